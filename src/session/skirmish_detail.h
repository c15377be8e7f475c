#pragma once
// What the computer players' files share: the chore words they fill and
// the home structure they act from.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>

#include "net/multiplayer_manager.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"

namespace skirmish {

constexpr int32_t FIRST_PLAYER = 1;
constexpr int32_t LAST_PLAYER = 4;
// How far the home's centre lies from its tile.
constexpr int32_t HOME_CENTRE_OFFSET = 7;

inline void setChoreArgs(std::initializer_list<int32_t> words) {
    MultiplayerManager& m = gMultiplayerManager;
    std::fill(std::begin(m.choreArgs), std::end(m.choreArgs), 0u);
    size_t i = 0;
    for (int32_t w : words) m.choreArgs[i++] = static_cast<uint32_t>(w);
}

// The player's home structure while it stands with its serial; null when
// it is gone.
inline StructureRecord* homeOf(const PlayerRecord& p) {
    if (p.homeStructure <= 0 || p.homeStructure >= STRUCTURE_SLOTS ||
        !gStructureManager.isLiveReference(p.homeStructure, p.homeStructureSerial))
        return nullptr;
    return &gStructureManager.records[p.homeStructure];
}

inline bool homeStands(const PlayerRecord& p) { return homeOf(p) != nullptr; }

}  // namespace skirmish
