#pragma once
// The mission editor tests' start: the definitions built once, a text
// table whose strings name their section and number, a live mission of
// the test's own, and clicks given to a layout's controls by id.
#include <gtest/gtest.h>

#include <string>

#include "editor/mission_editor.h"
#include "session/mission_records.h"
#include "ui/screen_layout.h"

class MissionEditorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

public:

    // "S<n>" for string n of section 235, "C<n>" for condition names, "A<n>"
    // action names, "G<n>" goods, "K<n>" skills, "P<n>" cast, "D<n>" the
    // drop rows' sections, "Day" and "Hour"; section 228 holds four texts
    // and "XXX" as string 5.
    static void loadTexts();

    // The live mission holds these events.
    static void setEvents(std::initializer_list<MissionEvent> events);
    // Runs the handler of the control with the id in the layout; false when
    // the layout has none.
    static bool click(LayoutControl* controls, int32_t id);
    static bool click(ScreenLayout* layout, int32_t id) { return click(layout->controls, id); }
    // The shown dialog's layout.
    static bool clickDialog(int32_t id);
    // Operation op of the value control with the id in the shown dialog.
    static bool slide(LayoutControl* controls, int32_t id, int32_t op, int32_t* value, int32_t* low = nullptr,
                      int32_t* high = nullptr);
    static bool slideDialog(int32_t id, int32_t op, int32_t* value, int32_t* low = nullptr, int32_t* high = nullptr);
    // The text of pieces as drawn one after the other.
    static std::string joined(const TextPieces& pieces);
    // Every control of the layout drawn once, and the frame of the state.
    static void drawAll(LayoutControl* controls);
};
