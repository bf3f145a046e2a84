// The zoom spinner on screen (under Xvfb), driven with the keyboard: the
// arrow keys step by the zoom's own increments, typed values are limited to
// the range and shown with "%", and every change is announced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogwidgets/ZoomSpinner.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;

// Each test gets a fresh frame holding the spinner and a plain text field that serves as somewhere
// else to click. Input goes through simulated keys and clicks, so a test has to give the spinner
// focus before it types or calls press().
class ZoomSpinnerTest : public testing::Test {
protected:
    void SetUp() override
    {
        testing_support::ensureGui();
        mFrame = new wxFrame(nullptr, wxID_ANY, "zoom", wxPoint(40, 40), wxSize(320, 140));
        auto* column = new wxBoxSizer(wxVERTICAL);
        spinner = new ZoomSpinner(mFrame, 901, wxDefaultPosition, wxSize(140, -1));
        other = new wxTextCtrl(mFrame, 902, "other");
        column->Add(spinner, 0, wxALL, 6);
        column->Add(other, 0, wxALL, 6);
        mFrame->SetSizer(column);
        // The event travels up from the spinner to the frame. wxWidgets also sends wxEVT_UPDATE_UI
        // for its own purposes, and a second spinner in the same frame would reach this handler
        // too, hence the check of both text and sender.
        mFrame->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
            if (event.GetText() == ZoomSpinner::kZoomChangeText && event.GetEventObject() == spinner) {
                ++changes;
            }
        });
        mFrame->Show();
        testing_support::pumpEventsUntil([this] { return mFrame->IsShownOnScreen(); }, 3000);
        settle(80);
    }
    // The frame owns its child windows, so the spinner and the text field go with it.
    void TearDown() override { mFrame->Destroy(); }

    std::string shown() const { return spinner->GetTextValue().utf8_string(); }

    // The user presses an arrow key in the spinner; answers the zoom after it.
    int press(int key)
    {
        wxUIActionSimulator user;
        user.Char(key);
        settle(60);
        return spinner->getZoom();
    }

    void focusSpinner()
    {
        wxUIActionSimulator user;
        clickOn(user, spinner);
        settle(60);
    }

    wxFrame* mFrame = nullptr;
    ZoomSpinner* spinner = nullptr;
    wxTextCtrl* other = nullptr;
    // Running total since SetUp, which may already include a starting announcement; compare
    // differences, not the value itself.
    int changes = 0;
};

} // namespace

TEST_F(ZoomSpinnerTest, ArrowKeysStepByTheZoomsIncrements)
{
    focusSpinner();
    struct Case {
        int from;
        int key;
        int to;
    };
    // The step depends on the direction at a boundary: 100 goes up by 25 to 125 but down by 10 to
    // 90, and 25 goes up by 5 but down by 1. 4950 would step by 100 to 5050 and is held at 5000.
    const std::vector<Case> cases = {
        {24, WXK_UP, 25},     {25, WXK_UP, 30},     {90, WXK_UP, 100},    {100, WXK_UP, 125},
        {999, WXK_UP, 1024},  {1000, WXK_UP, 1100}, {4950, WXK_UP, 5000}, {26, WXK_DOWN, 21},
        {25, WXK_DOWN, 24},   {125, WXK_DOWN, 100}, {100, WXK_DOWN, 90},  {1001, WXK_DOWN, 901},
        {1, WXK_DOWN, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.key == WXK_UP ? " up" : " down"));
        spinner->setValue(c.from);
        // Read after setValue, so that an announcement made during that call is not counted as the
        // key's.
        const int before = changes;
        EXPECT_EQ(press(c.key), c.to);
        EXPECT_EQ(shown(), std::to_string(c.to) + "%");
        // At the bottom of the range nothing changes and nothing is told.
        EXPECT_EQ(changes - before, c.from == c.to ? 0 : 1);
    }
}

TEST_F(ZoomSpinnerTest, ATypedValueIsLimitedAndShownWithPercent)
{
    struct Case {
        const char* typed;
        int zoom;
    };
    for (const Case& c : {Case{"0", 1}, Case{"150", 150}, Case{"9000", 5000}, Case{"75%", 75}}) {
        SCOPED_TRACE(c.typed);
        // 100 differs from every expected result, so each case must cause a real change.
        spinner->setValue(100);
        focusSpinner();
        // Selects the whole text, so typing replaces "100%" instead of being inserted into it.
        spinner->SetSelection(-1, -1);
        const int before = changes;
        wxUIActionSimulator user;
        user.Text(c.typed);
        settle(60);
        // Leaving the field takes the text.
        clickOn(user, other);
        settle(100);
        EXPECT_EQ(spinner->getZoom(), c.zoom);
        EXPECT_EQ(shown(), std::to_string(c.zoom) + "%");
        // A lower bound, as typing and leaving the field may each announce.
        EXPECT_GE(changes - before, 1);
    }
}

TEST_F(ZoomSpinnerTest, TheStartIsTheKeptZoomAndIsAnnouncedLater)
{
    // Must precede the construction of the second spinner, which takes its starting zoom from this
    // preference.
    testing_support::IntPreferenceGuard kept(ZoomSpinner::kZoomPreference, 150);
    int heardAtOnce = -1;
    int heard = 0;
    auto* second = new ZoomSpinner(mFrame, 903);
    second->Bind(wxEVT_UPDATE_UI, [&](wxUpdateUIEvent& event) {
        if (event.GetText() == ZoomSpinner::kZoomChangeText) {
            ++heard;
        }
        event.Skip();
    });
    // Copied before any events are pumped, so it would show an announcement sent too early.
    heardAtOnce = heard;
    settle(60);
    EXPECT_EQ(heardAtOnce, 0);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(second->getZoom(), 150);
    EXPECT_EQ(second->GetTextValue().utf8_string(), "150%");
    EXPECT_EQ(second->GetName().utf8_string(), "wxSpinCtrl");
}
