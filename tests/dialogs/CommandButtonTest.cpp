// Command buttons and tool buttons of dialogs on screen (under Xvfb): a
// click posts the command to the main frame or opens the help topic, the
// label is shortened or wrapped to the button's width, the pointer over the
// button raises its painted frame, and a tool button shows the agreed value
// of several objects or stays undecided.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "app/HelpManager.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/modalDialog.h"
#include "dialogwidgets/CommandButton.h"
#include "dialogwidgets/DialogToolbarButton.h"
#include "edit/FrameCommands.h"
#include "shell/CommandIds.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using testing_support::HookGuard;

// buildPage gives these ids to plain wxButtons, and initDialog passes the same ids to the
// CommandButton wrappers, so the two methods have to agree on them.
constexpr int kUpdateButton = 601;
constexpr int kHelpButton = 602;
constexpr int kLabelButton = 603;

// A dialog of three push buttons; its test acts once it is on screen.
class ButtonDialog : public modalDialog {
public:
    // Only the third button depends on the arguments: labelWidth is its full width in pixels, and
    // label is its UTF-8 text. The wrapping test relies on this to fit the button to measured
    // words.
    explicit ButtonDialog(int labelWidth = 120, std::string label = "Label")
        : modalDialog(nullptr, nullptr, 4610, kDialogBox), mLabelWidth(labelWidth), mLabel(std::move(label))
    {
    }

    bool ownerlessOK() const override { return true; }
    void buildPage(int, wxWindow* window) override
    {
        window->SetClientSize(420, 220);
        new wxButton(window, kUpdateButton, "Check for Updates", wxPoint(10, 10), wxSize(160, 40));
        new wxButton(window, kHelpButton, "Help Topic", wxPoint(10, 60), wxSize(160, 40));
        new wxButton(window, kLabelButton, wxString::FromUTF8(mLabel), wxPoint(10, 110), wxSize(mLabelWidth, 40));
        new wxButton(window, IDCANCEL, "Cancel", wxPoint(300, 170), wxSize(100, 30));
    }
    // Wraps the buttons that buildPage made, so the page has to exist by now. onShown is handed
    // over here too, which is why a test assigns it before calling doModal.
    void initDialog(long) override
    {
        update = std::make_unique<CommandButton>(this, kUpdateButton, 20106);
        help = std::make_unique<CommandButton>(this, kHelpButton, kCommandContextHelp);
        // The click test expects this number back as the context of the help request.
        help->setArgument(120);
        label = std::make_unique<CommandButton>(this, kLabelButton, 20107);
        dialog_driving::actOnceShown(*this, onShown);
    }

    // The dialog owns the wrappers. As members of the derived class they are destroyed before the
    // modalDialog base.
    std::unique_ptr<CommandButton> update, help, label;
    // The tests' callbacks capture locals by reference and copy out what they see. The
    // expectations run after doModal has returned, when the dialog's windows may no longer be
    // asked.
    std::function<void(ButtonDialog&)> onShown;

private:
    int mLabelWidth;
    std::string mLabel;
};

// A snapshot that can still be read after the dialog has closed. Coordinates must lie inside the
// image, from 0 to width - 1 and from 0 to height - 1.
struct Pixels {
    wxImage image;
    wxColour at(int x, int y) const
    {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }
};

// What the window shows on the screen.
Pixels screenOfInCommandButton(wxWindow& window)
{
    // The client area is copied from its own origin, so pixel (0, 0) is the button's top left
    // corner and the client size gives the last row and column.
    const wxSize size = window.GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        // The inner block ends the memory DC before the conversion, because a bitmap should not be
        // read while it is still selected into a DC.
        wxMemoryDC memory(bitmap);
        wxClientDC screen(&window);
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    return {bitmap.ConvertToImage()};
}

// The button painted off screen at its size.
Pixels paintedOf(const CommandButton& button, wxSize size)
{
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxMemoryDC memory(bitmap);
        // Calls the paint code directly instead of waiting for a paint event. The picture shows
        // the button's state at this moment, such as its focus, whatever covers it on screen.
        button.paint(memory, size.x, size.y);
    }
    return {bitmap.ConvertToImage()};
}

// Measures in the default GUI font. The limits computed from it hold for the labels only as long
// as the buttons measure in that font too. The one-pixel bitmap merely gives the DC something to
// be selected into.
int textWidth(const std::string& text)
{
    wxBitmap bitmap(1, 1);
    wxMemoryDC dc(bitmap);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    return dc.GetTextExtent(wxString::FromUTF8(text)).x;
}

class CommandButtonTest : public testing::Test {
protected:
    void SetUp() override { testing_support::ensureGui(); }
};

} // namespace

TEST_F(CommandButtonTest, AClickPostsTheCommandOrOpensTheHelpTopic)
{
    std::vector<int32_t> posted;
    // Commands are recorded here instead of going to a main frame. The vector is declared before
    // the guard, so it outlives the hook that refers to it.
    HookGuard poster(setFrameCommandPoster, [&](int32_t command) { posted.push_back(command); });
    std::vector<HelpManager::Request> help;
    HookGuard helpHook(HelpManager::setRequestHandler, [&](const HelpManager::Request& r) { help.push_back(r); });
    ButtonDialog dialog;
    bool replaced = false;
    std::vector<int32_t> postedAfterHelp;
    dialog.onShown = [&](ButtonDialog& shown) {
        // Wrapping must have put another window under the id. The cast alone would also give null
        // for a missing item, so the handle is compared with the wrapper's own as well.
        replaced = dynamic_cast<wxButton*>(shown.getItemHandle(kUpdateButton)) == nullptr &&
                   shown.getItemHandle(kUpdateButton) == shown.update->getHandle();
        wxUIActionSimulator user;
        clickOn(user, shown.getItemHandle(kHelpButton));
        // Copied between the two clicks: it proves that the help button posted no command, which
        // the final list could not tell apart from a command posted later.
        postedAfterHelp = posted;
        clickOn(user, shown.getItemHandle(kUpdateButton));
    };
    dialog.doModal();
    EXPECT_TRUE(replaced);
    EXPECT_TRUE(postedAfterHelp.empty());
    EXPECT_EQ(posted, std::vector<int32_t>{20106});
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].command, kCommandContextHelp);
    EXPECT_EQ(help[0].context, 120);
}

TEST_F(CommandButtonTest, ThePointerOverTheButtonRaisesItsFrame)
{
    ButtonDialog dialog;
    // Both flags start at the opposite of the expected result, so a callback that never ran fails
    // the test.
    bool hotInside = false, hotAfter = true;
    Pixels hot, cold;
    wxSize size;
    bool handCursor = false;
    dialog.onShown = [&](ButtonDialog& shown) {
        wxWindow* window = shown.getItemHandle(kUpdateButton);
        size = window->GetClientSize();
        // The focus elsewhere, so that only the frame is drawn at the edges.
        shown.getItemHandle(IDCANCEL)->SetFocus();
        testing_support::pumpEventsUntil([&] { return !shown.update->isFocused(); }, 2000);
        wxUIActionSimulator user;
        // The simulator moves the pointer in screen coordinates, hence the screen rectangle and
        // not the position inside the dialog.
        const wxRect place = window->GetScreenRect();
        user.MouseMove(place.GetLeft() + 20, place.GetTop() + 20);
        testing_support::pumpEventsUntil([&] { return shown.update->isHot(); }, 2000);
        // The hot state can change before the repaint has reached the screen, so events run on a
        // little before the pixels are copied. The state is then read again, to catch a button
        // that did not stay hot.
        settle(120);
        hotInside = shown.update->isHot();
        hot = screenOfInCommandButton(*window);
        // The event is made by hand and sent to the window's handler. HasCursor stays false unless
        // that handler sets a cursor.
        wxSetCursorEvent cursor(5, 5);
        cursor.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(cursor);
        handCursor = cursor.HasCursor() && cursor.GetCursor().IsSameAs(CommandButton::getHandCursor());
        // Lands on bare dialog: the button spans x 10 to 169, so the pointer goes to x 319 and y
        // 30, inside the page of 420 by 220 and well above Cancel, which starts at y 170.
        user.MouseMove(place.GetRight() + 150, place.GetTop() + 20);
        testing_support::pumpEventsUntil([&] { return !shown.update->isHot(); }, 2000);
        settle(120);
        hotAfter = shown.update->isHot();
        cold = screenOfInCommandButton(*window);
    };
    dialog.doModal();
    // The pixels below mean nothing if the button was never hot, so the test stops here in that
    // case.
    ASSERT_TRUE(hotInside);
    EXPECT_FALSE(hotAfter);
    EXPECT_TRUE(handCursor);
    const int w = size.x;
    const int h = size.y;
    ASSERT_GT(w, 20);
    const wxColour light(241, 239, 226), dark(113, 111, 100), shade(172, 168, 153);
    // The outer edge: light along the top and the left, dark along the
    // bottom and the right, the last corner pixel left out as lines end.
    EXPECT_EQ(hot.at(0, 0), light);
    EXPECT_EQ(hot.at(w / 2, 0), light);
    EXPECT_EQ(hot.at(0, h / 3), light);
    EXPECT_EQ(hot.at(w / 2, h - 1), dark);
    EXPECT_EQ(hot.at(w - 1, h / 3), dark);
    EXPECT_NE(hot.at(w - 1, h - 1), dark);
    // The inner edge: white at the top and left, the shade at bottom and right.
    EXPECT_EQ(hot.at(1, h / 3), *wxWHITE);
    EXPECT_EQ(hot.at(w / 2, 1), *wxWHITE);
    EXPECT_EQ(hot.at(w / 2, h - 2), shade);
    EXPECT_EQ(hot.at(w - 2, h / 3), shade);
    // Without the pointer the frame is gone.
    EXPECT_NE(cold.at(0, 0), light);
    // The same places as in the hot picture, to show that those colours came from the frame and
    // not from the button's face.
    EXPECT_NE(cold.at(w / 2, h - 1), dark);
    EXPECT_NE(cold.at(1, h / 3), *wxWHITE);
}

TEST_F(CommandButtonTest, TheFocusedButtonShowsADottedRectangle)
{
    ButtonDialog dialog;
    bool focused = false;
    Pixels painted, unfocused;
    wxSize size;
    dialog.onShown = [&](ButtonDialog& shown) {
        wxWindow* window = shown.getItemHandle(kHelpButton);
        size = window->GetClientSize();
        window->SetFocus();
        testing_support::pumpEventsUntil([&] { return shown.help->isFocused(); }, 2000);
        focused = shown.help->isFocused();
        // Both pictures are painted off screen from the same button at the same size, so that the
        // focus is what sets them apart.
        painted = paintedOf(*shown.help, size);
        shown.getItemHandle(IDCANCEL)->SetFocus();
        testing_support::pumpEventsUntil([&] { return !shown.help->isFocused(); }, 2000);
        unfocused = paintedOf(*shown.help, size);
    };
    dialog.doModal();
    ASSERT_TRUE(focused);
    // The rectangle lies one pixel inside the edge and sets every second pixel: x 1 and 3 are
    // black and x 2 is not. The left side follows the same step, with y 1 and 3.
    EXPECT_EQ(painted.at(1, 1), *wxBLACK);
    EXPECT_NE(painted.at(2, 1), *wxBLACK);
    EXPECT_EQ(painted.at(3, 1), *wxBLACK);
    EXPECT_EQ(painted.at(1, 3), *wxBLACK);
    EXPECT_NE(unfocused.at(1, 1), *wxBLACK);
}

TEST_F(CommandButtonTest, ALongLabelIsShortenedToItsWidth)
{
    const std::string text = "Import the terrain from a GPS track";
    struct Seen {
        std::vector<std::string> lines;
        int available = 0;
    };
    std::vector<Seen> seen;
    ButtonDialog dialog(120, text);
    dialog.onShown = [&](ButtonDialog& shown) {
        for (int mode = 0; mode <= 3; ++mode) {
            shown.label->setLabel(text, mode);
            // The label may use the client width less 4 pixels, so a client area 120 wide leaves
            // 116 for text.
            seen.push_back({shown.label->getLines(), shown.getItemHandle(kLabelButton)->GetClientSize().x - 4});
        }
    };
    dialog.doModal();
    ASSERT_EQ(seen.size(), 4u);
    const int available = seen[0].available;
    // Precondition of the whole test: a label that fitted would not be shortened, and no dots
    // would be found.
    ASSERT_LT(available, textWidth(text));
    // Mode 0: the whole label, clipped by the button.
    EXPECT_EQ(seen[0].lines, std::vector<std::string>{text});
    const int ellipsis = textWidth("...");
    for (int mode = 1; mode <= 3; ++mode) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(seen[mode].lines.size(), 1u);
        const std::string& line = seen[mode].lines[0];
        // The text has no dots of its own, so the first match splits the line cleanly into the
        // kept start and the kept end.
        const size_t dots = line.find("...");
        ASSERT_NE(dots, std::string::npos);
        const std::string head = line.substr(0, dots);
        const std::string tail = line.substr(dots + 3);
        EXPECT_EQ(text.compare(0, head.size(), head), 0);
        // The size is compared first because the subtraction would wrap around for a tail longer
        // than the text.
        EXPECT_TRUE(text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0);
        // The width the kept start may take: none in mode 1, half of what the dots leave in mode
        // 2, all of it in mode 3. With 116 available and dots 12 wide, that is 0, 52 and 104.
        const int budget = mode == 1 ? 0 : mode == 2 ? (available - ellipsis) / 2 : available - ellipsis;
        // The longest head narrower than the budget.
        EXPECT_LT(textWidth(head), std::max(budget, 1));
        if (mode != 1) {
            // One more character would reach the budget, so the head could not have been longer.
            // Mode 1 is left out because its head is empty whatever the widths are.
            EXPECT_GE(textWidth(text.substr(0, head.size() + 1)), budget);
        }
        // Mode 3 cuts the end and keeps nothing after the dots, while modes 1 and 2 must keep some
        // of the end and still fit as a whole line.
        if (mode == 3) {
            EXPECT_TRUE(tail.empty());
        } else {
            EXPECT_FALSE(tail.empty());
            EXPECT_LE(textWidth(line), available);
        }
    }
    // With a start position of 0, rfind tests only for a prefix: mode 1 puts the dots before
    // everything else.
    EXPECT_EQ(seen[1].lines[0].rfind("...", 0), 0u);
}

TEST_F(CommandButtonTest, WrappingPutsOneWordOnALineInANarrowButton)
{
    const std::vector<std::string> words = {"Alpha", "Bravo", "Delta", "Gamma"};
    int widest = 0;
    int narrowestPair = 1 << 30;
    for (size_t i = 0; i < words.size(); ++i) {
        // The trailing space is measured too, because a wrapped line keeps it, as in "Alpha ".
        widest = std::max(widest, textWidth(words[i] + " "));
        if (i + 1 < words.size()) {
            narrowestPair = std::min(narrowestPair, textWidth(words[i] + " " + words[i + 1]));
        }
    }
    // One pixel more than the widest word with its space, so each word fits by itself. The check
    // below makes sure that no two neighbours fit together, or the expected lines would be wrong
    // for the font in use.
    const int available = widest + 1;
    ASSERT_LT(available, narrowestPair);
    std::vector<std::string> lines;
    std::vector<std::string> fitting;
    // Adds back the 4 pixels that the label cannot use.
    ButtonDialog dialog(available + 4, "Alpha Bravo Delta Gamma");
    dialog.onShown = [&](ButtonDialog& shown) {
        shown.label->setLabel("Alpha Bravo Delta Gamma", 4);
        lines = shown.label->getLines();
        // The same button is labelled again, so this also shows that the earlier lines are
        // replaced and not added to.
        shown.label->setLabel("Fits", 4);
        fitting = shown.label->getLines();
    };
    dialog.doModal();
    EXPECT_EQ(lines, (std::vector<std::string>{"Alpha ", "Bravo ", "Delta ", "Gamma"}));
    EXPECT_EQ(fitting, std::vector<std::string>{"Fits"});
}

namespace {

class ToolButtonTest : public testing::Test {
protected:
    void SetUp() override
    {
        testing_support::ensureGui();
        mFrame = new wxFrame(nullptr, wxID_ANY, "tools", wxPoint(40, 40), wxSize(200, 120));
        mFrame->Show();
        testing_support::pumpEventsUntil([this] { return mFrame->IsShownOnScreen(); }, 3000);
    }
    // A wxWidgets frame is ended with Destroy rather than delete, and takes its remaining child
    // windows with it.
    void TearDown() override { mFrame->Destroy(); }

    // The frame is the parent of the button. Each one is placed at the same spot, so a test
    // destroys its button before it makes the next.
    DialogToolbarButton* makeButton()
    {
        auto* button = new DialogToolbarButton(mFrame, wxPoint(10, 10));
        button->setTool("btn100_24", "Show in plan", 7001);
        settle(60);
        return button;
    }

    wxFrame* mFrame = nullptr;
};

// A real click on the button's one tool.
void clickTool(DialogToolbarButton& button)
{
    wxUIActionSimulator user;
    clickOn(user, button.getToolBar());
    settle(60);
}

} // namespace

TEST_F(ToolButtonTest, MergedValuesCheckTheToolOrLeaveItUndecided)
{
    // The first value sets the check mark, and a later one that differs makes the tool undecided
    // and disabled. In {false, true, false} the third value agrees with the first again, yet the
    // tool stays undecided.
    struct Case {
        std::vector<bool> values;
        bool checked, enabled, undecided;
    };
    const std::vector<Case> cases = {
        {{true}, true, true, false},
        {{true, true}, true, true, false},
        {{true, false}, true, false, true},
        {{false, true, false}, false, false, true},
        {{false, false}, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.values));
        // Values add up over the calls to setChecked, so each case needs a fresh button.
        DialogToolbarButton* button = makeButton();
        for (bool value : c.values) {
            button->setChecked(value);
        }
        EXPECT_EQ(button->isChecked(), c.checked);
        EXPECT_EQ(button->getToolBar()->GetToolEnabled(7001), c.enabled);
        EXPECT_EQ(button->isUndecided(), c.undecided);
        button->Destroy();
    }
}

TEST_F(ToolButtonTest, AReadOnlyToolKeepsItsStateAgainstClicks)
{
    DialogToolbarButton* free = makeButton();
    free->setChecked(false);
    clickTool(*free);
    // The click reaches the tool: a toggleable tool changes.
    EXPECT_TRUE(free->isChecked());
    free->Destroy();

    DialogToolbarButton* unchecked = makeButton();
    unchecked->setChecked(false);
    unchecked->setUserToggleable(false);
    // A read-only tool that is off is disabled. One that is on stays enabled, as checked further
    // down, so there it takes a real click to show that the state holds.
    EXPECT_FALSE(unchecked->getToolBar()->GetToolEnabled(7001));
    unchecked->Destroy();

    DialogToolbarButton* checked = makeButton();
    checked->setChecked(true);
    checked->setUserToggleable(false);
    EXPECT_TRUE(checked->getToolBar()->GetToolEnabled(7001));
    clickTool(*checked);
    EXPECT_TRUE(checked->isChecked());
    checked->Destroy();
}

TEST_F(ToolButtonTest, TheButtonIsMadeByItsClassNameAndSizedToItsTool)
{
    // Creation by name works through the wxWidgets class table, which gives null for a class that
    // is not registered. The object is never given a parent, so the pointer alone owns it.
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("DialogToolbarButton"));
    EXPECT_NE(dynamic_cast<DialogToolbarButton*>(made.get()), nullptr);
    DialogToolbarButton* button = makeButton();
    EXPECT_EQ(button->GetClientSize(), button->getToolBar()->GetSize());
    // Lives on the stack and goes out of scope before TearDown destroys its parent frame, which
    // would otherwise delete it a second time. Without a tool it reads as unchecked and keeps a
    // size of 30 by 30.
    DialogToolbarButton empty(mFrame, wxPoint(60, 10));
    EXPECT_FALSE(empty.isChecked());
    EXPECT_EQ(empty.GetSize(), wxSize(30, 30));
    button->Destroy();
}
