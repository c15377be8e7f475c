// The social icons over a peep the selected colonist was sent to (talk,
// encounter, outings), and the people operation that carries out the
// choice once it comes back as a command, at the same tick on every
// machine. The icons only draw and report; they change no simulation word.
#include <iterator>

#include "app/input.h"
#include "app/interface_colours.h"
#include "audio/speech_manager.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "world/map_view.h"

namespace {

constexpr int32_t ICON_DISABLED_SET = 804;
constexpr int32_t ICON_MASK_SET = 805;
constexpr int32_t ICON_HOVERED_SET = 806;
constexpr int32_t ICON_ENABLED_SET = 807;
constexpr int32_t ICON_SLOT_OFFSETS[OUTING_KINDS_OFFERED][2] = {{0, 0},    {58, -55},  {131, -65}, {201, -33},
                                                                  {246, 34}, {262, 110}, {228, 178}};
constexpr int32_t TALK_LINE = 90;
constexpr uint16_t ACTIVITY_IDLE = 1;
constexpr int32_t OPEN_OUTINGS = -1;  // the main menu's third icon opens the outings menu

struct Icon {
    int32_t slot;
    int32_t image;
    int32_t maskImage;
    bool enabled;
    int32_t hint;
    int32_t choice;  // SocialChoiceKind, or OPEN_OUTINGS
    int32_t outingKind;
};

// The outings by kind: icon image, the leisure flag needed (-1 none) and the
// meeting byte the sender must hold towards the target.
struct OutingRow {
    int32_t image;
    int32_t leisureFlag;
    int32_t meetByte;
};
constexpr OutingRow OUTINGS[OUTING_KINDS_OFFERED] = {{4, 1, 0}, {7, 2, 0}, {8, 3, 1}, {5, 4, 1},
                                                     {6, 5, 2}, {9, 6, 2}, {10, -1, 3}};
constexpr int32_t ONLY_WHEN_OFFERED = 6;  // the last outing has no disabled form

int32_t menuIcons(const PeepRecord& sender, const PeepRecord& target, Icon* out) {
    const int32_t* leisure = gStructureManager.leisureFlags;
    int32_t n = 0;
    if (gPeepManager.outingsMenuOpen == 0) {
        out[n++] = Icon{0, 1, 2, leisure[0] != 0, 1, SOCIAL_CHOICE_TALK, 0};
        out[n++] = Icon{1, 2, 1, true, 2, SOCIAL_CHOICE_ENCOUNTER, 0};
        out[n++] = Icon{2, 3, 3, gGameSession.outingsEnabled != 0, 3, OPEN_OUTINGS, 0};
        return n;
    }
    // An outing is offered only towards a member of the sender's own roster.
    const int32_t index = sender.rosterIndexOf(target.slot);
    const int32_t b = index >= 0 ? sender.meetFlags[index] : -1;
    for (int32_t kind = 0; kind < OUTING_KINDS_OFFERED; ++kind) {
        const OutingRow& row = OUTINGS[kind];
        const bool enabled = b == row.meetByte && (row.leisureFlag < 0 || leisure[row.leisureFlag] != 0);
        if (kind == ONLY_WHEN_OFFERED && !enabled) continue;
        out[n++] = Icon{kind, row.image, row.image, enabled, 4 + kind, SOCIAL_CHOICE_OUTING, kind};
    }
    return n;
}

void drawIcon(int32_t set, const Icon& icon, int32_t x, int32_t y) {
    WorldSpriteCall c;
    c.op = WorldSpriteOp::ThroughMask;
    c.set = set;
    c.image = icon.image;
    c.x = x;
    c.y = y;
    c.maskSet = ICON_MASK_SET;
    c.maskImage = icon.maskImage;
    drawWorldSprite(c);
}

bool isLivePeep(const PeepRecord* p, uint32_t serial) {
    return p != nullptr && (p->state == PEEP_NEW || p->state == PEEP_LIVE) && p->serial == serial && p->dead == 0;
}

}  // namespace

void PeepRecord::drawSocialIcons() {
    relationshipIconTicks = 0;
    PeepManager& m = gPeepManager;
    const PeepRecord* sender = m.peepInSlot(m.selectedPeep);
    if (sender == nullptr) return;
    gStructureManager.surveyLeisureTypes(sender->owner);
    Icon icons[OUTING_KINDS_OFFERED];
    const int32_t count = menuIcons(*sender, *this, icons);

    // The pointer lies on an icon when its draw covers the pick pixel.
    MapView& view = gMapView;
    uint16_t* pick = view.pickPixel;
    const uint16_t onEntry = pick != nullptr ? *pick : 0;
    uint16_t covered = onEntry;
    bool anyUnder = false;
    const Icon* chosen = nullptr;
    bool disabledUnder = false;
    view.iconHint = 0;
    const int32_t baseX = screenX - 55;
    const int32_t baseY = screenY + 30;
    for (int32_t i = 0; i < count; ++i) {
        const Icon& icon = icons[i];
        const int32_t x = baseX + ICON_SLOT_OFFSETS[icon.slot][0];
        const int32_t y = baseY + ICON_SLOT_OFFSETS[icon.slot][1];
        if (pick != nullptr) *pick = COLOUR_MAGENTA;
        drawIcon(icon.enabled ? ICON_ENABLED_SET : ICON_DISABLED_SET, icon, x, y);
        const bool under = pick != nullptr && *pick != COLOUR_MAGENTA;
        if (!under) continue;
        anyUnder = true;
        covered = *pick;
        if (icon.enabled && chosen == nullptr) {
            drawIcon(ICON_HOVERED_SET, icon, x, y);
            if (pick != nullptr && *pick != COLOUR_MAGENTA) covered = *pick;
            chosen = &icon;
            view.iconHint = icon.hint;
        } else if (!icon.enabled && chosen == nullptr && !disabledUnder) {
            disabledUnder = true;
            view.iconHint = -icon.hint;
        }
    }
    if (pick != nullptr) *pick = anyUnder ? covered : onEntry;

    MouseInput& mouse = gMouseInput;
    if (!anyUnder || mouse.leftPressed == 0) return;
    // The click belongs to the icons, whether or not the icon under it is on.
    mouse.leftPressed = 0;
    if (chosen == nullptr) return;
    if (chosen->choice == OPEN_OUTINGS) {
        m.outingsMenuOpen = 1;
        return;
    }
    SocialChoice& c = m.clickedSocialChoice;
    c.kind = chosen->choice;
    c.outingKind = chosen->outingKind;
    c.sender = m.selectedPeep;
    c.senderSerial = sender->serial;
    c.target = slot;
    c.targetSerial = serial;
}

bool PeepManager::carryOutSocialChoice(int32_t issuingPlayer, const SocialChoice& choice) {
    PeepRecord* s = peepInSlot(choice.sender);
    PeepRecord* t = peepInSlot(choice.target);
    if (!isLivePeep(s, choice.senderSerial) || !isLivePeep(t, choice.targetSerial) || s == t) return false;
    if (!s->isNamedColonist() || s->owner != issuingPlayer) return false;
    switch (choice.kind) {
    case SOCIAL_CHOICE_TALK:
        t->activity = ACTIVITY_IDLE;
        if (t->startConversationWith(choice.sender) != 0)
            gSpeechManager.sayPeepLine(choice.sender, TALK_LINE, s->tileX, s->tileY);
        return true;
    case SOCIAL_CHOICE_ENCOUNTER:
        t->activity = ACTIVITY_IDLE;
        s->tryEncounter(choice.target, t->affectionCastId == s->castId() ? 1 : -1);
        return true;
    case SOCIAL_CHOICE_OUTING:
        if (choice.outingKind < 0 || choice.outingKind >= OUTING_KINDS_OFFERED) return false;
        if (s->rosterIndexOf(choice.target) < 0) return false;
        t->activity = ACTIVITY_IDLE;
        proposeOuting(choice.sender, choice.target, choice.outingKind);
        return true;
    default: return false;
    }
}
