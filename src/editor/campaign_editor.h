#pragma once
// The campaign editor screen (game state 113): the missions of the campaign
// being edited, their chains (dialog 150), the copy of a mission's map
// (dialog 151), and the ways to add maps and to save the campaign through
// the file lists in campaign mode.
//
// It edits the mission manager's campaign record directly: no simulation
// runs in state 113, and no editor state is entered in a network session.
#include <cstdint>

struct LayoutControl;
struct MissionRecord;
class ScreenLayout;

constexpr int32_t CAMPAIGN_EDITOR_STATE = 113;
constexpr int32_t DIALOG_CAMPAIGN_MISSION = 150;
constexpr int32_t DIALOG_MISSION_COPY = 151;
// A next-mission word at or beyond the mission count ends the campaign.
constexpr int32_t CHAIN_END_WORD = 1000;

// The chain mode dialog 150 shows for mission n of count missions.
int32_t chainModeOf(const MissionRecord& mission, int32_t n);

void handleCampaignEditorButton(int32_t id);
void handleCampaignMissionRow(int32_t row);
void handleCampaignMissionDialog(int32_t id);
void handleMissionCopyDialog(int32_t id);
void drawCampaignMissionRow(int32_t row);
// The text of a mission row's chain, as drawn ("( -> ... )").
void campaignChainText(int32_t n, char* out, int32_t capacity);

void drawCampaignMissionDialog(int32_t x, int32_t y, int32_t w, int32_t h);
void drawMissionCopyDialog(int32_t x, int32_t y, int32_t w, int32_t h);
ScreenLayout* campaignMissionDialogLayout();
ScreenLayout* missionCopyDialogLayout();

LayoutControl* campaignEditorControls();
void fillCampaignEditorControls();

// --campaign-editor NAME: the campaign file into the record when it exists,
// else an empty campaign; the name into the save list's field; state 113.
// A file that exists but cannot be read is refused (false, with the reason
// on standard error, nothing started): an empty campaign in its place would
// overwrite it at the first Save.
bool startCampaignEditor(const char* name);
