#pragma once
// Driving dialogs on the test display as the user does: the pointer moved
// onto a control and clicked (without a window manager the keyboard follows
// the pointer), with the toolkit's events run in between.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <memory>

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include "app/coreWindowDeprecated.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/attributesDlg.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "foundation/DisplayStyles.h"
#include "foundation/LengthFormatting.h"
#include "shell/TovelView.h"

namespace dialog_driving {

inline void settle(int milliseconds = 60)
{
    testing_support::pumpEventsUntil([] { return false; }, milliseconds);
}

inline void clickOn(wxUIActionSimulator& user, wxWindow* window)
{
    ASSERT_NE(window, nullptr);
    const wxRect place = window->GetScreenRect();
    user.MouseMove(place.GetLeft() + place.GetWidth() / 2, place.GetTop() + place.GetHeight() / 2);
    settle(30);
    user.MouseClick();
    settle();
}

// The user replaces the text of a field: a click into it, every character
// selected, the new text typed.
inline void typeInto(wxUIActionSimulator& user, wxTextCtrl* field, const std::string& text)
{
    ASSERT_NE(field, nullptr);
    clickOn(user, field);
    testing_support::pumpEventsUntil([&] { return wxWindow::FindFocus() == field; }, 2000);
    field->SelectAll();
    user.Text(text.c_str());
    // A busy machine delivers the keys late: wait for them to arrive rather
    // than reading the field half typed.
    testing_support::pumpEventsUntil([&] { return field->GetValue().utf8_string() == text; }, 3000);
    settle(60);
}

// The user drags the trackbar to the position; it tells its owner as the
// toolkit does.
inline void moveTrackbar(wxSlider* bar, int position)
{
    ASSERT_NE(bar, nullptr);
    bar->SetValue(position);
    wxCommandEvent moved(wxEVT_SLIDER, bar->GetId());
    moved.SetEventObject(bar);
    moved.SetInt(position);
    bar->ProcessWindowEvent(moved);
    settle(30);
}

// The user opens a drop-down list and clicks its entry, the entries being
// entryHeight pixels high below the list.
inline void pickListEntry(wxUIActionSimulator& user, wxWindow* list, int entry, int entryHeight)
{
    clickOn(user, list);
    settle(100);
    const wxRect place = list->GetScreenRect();
    user.MouseMove(place.GetLeft() + place.GetWidth() / 2, place.GetBottom() + 2 + entry * entryHeight + entryHeight / 2);
    settle(30);
    user.MouseClick();
    settle(100);
}

// The user clicks the text of a tree's item.
inline void clickTreeItem(wxUIActionSimulator& user, wxTreeCtrl* tree, wxTreeItemId item)
{
    ASSERT_NE(tree, nullptr);
    wxRect place;
    ASSERT_TRUE(tree->GetBoundingRect(item, place, true));
    user.MouseMove(tree->ClientToScreen(place.GetPosition() + wxPoint(place.GetWidth() / 2, place.GetHeight() / 2)));
    settle(30);
    user.MouseClick();
    settle();
}

// The user clicks the selected item of a tree again, slowly, which starts
// editing its text, and replaces the text, ending with Return. Answers
// whether the editor showed.
inline bool editTreeLabel(wxUIActionSimulator& user, wxTreeCtrl* tree, const std::string& text)
{
    testing_support::pumpEventsUntil([&] { return wxWindow::FindFocus() == tree; }, 2000);
    settle(700);
    user.MouseClick();
    // The tree opens its editor from a timer after the click; a busy machine
    // can take a few seconds to get there.
    const bool shown = testing_support::pumpEventsUntil([&] { return tree->GetEditControl() != nullptr; }, 3500);
    if (wxTextCtrl* editor = tree->GetEditControl()) {
        testing_support::pumpEventsUntil([&] { return wxWindow::FindFocus() == editor; }, 2000);
        editor->SelectAll();
        user.Text(text.c_str());
        settle(30);
        user.Char(WXK_RETURN);
        testing_support::pumpEventsUntil([&] { return tree->GetEditControl() == nullptr; }, 2000);
        settle();
    }
    return shown;
}

// The user clicks every tab of a sheet's notebook, found on the strip by
// hit testing (scanned across the strip's rows, last tab first). A tab that
// runs past the sheet's edge fails the test. Answers the pages that came
// forward; a tab hidden behind the strip's scroll arrows is not reached.
inline std::vector<int> pagesBroughtForwardByTheirTabs(wxUIActionSimulator& user, wxNotebook& book)
{
    std::vector<int> reached;
    const int width = book.GetClientSize().x;
    for (size_t page = book.GetPageCount(); page-- > 0;) {
        std::optional<wxPoint> at;
        int right = 0;
        for (int y = 2; y < 60 && !at; y += 3) {
            for (int x = 0; x < width + 200; ++x) {
                if (book.HitTest(wxPoint(x, y)) == int(page)) {
                    at = at.value_or(wxPoint(x, y));
                    right = x;
                }
            }
        }
        if (!at) {
            continue;
        }
        EXPECT_LT(right, width) << "tab " << page << " runs past the sheet";
        const wxPoint middle((at->x + right) / 2, at->y + 2);
        user.MouseMove(book.ClientToScreen(middle));
        settle(40);
        user.MouseClick();
        settle(120);
        if (book.GetSelection() == int(page)) {
            reached.push_back(int(page));
        }
    }
    return reached;
}

// Runs the action on the dialog once it is on screen (mapped and placed, not
// only asked to show), from a timer of the dialog's own modal loop.
class OnScreen {
public:
    OnScreen(wxDialog& dialog, std::function<void()> action) : mDialog(dialog), mAction(std::move(action))
    {
        mTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (!mDialog.IsShownOnScreen()) {
                mTimer.StartOnce(5);
                return;
            }
            ++mRuns;
            mAction();
        });
        mTimer.StartOnce(5);
    }
    ~OnScreen() { mTimer.Stop(); }
    OnScreen(const OnScreen&) = delete;
    OnScreen& operator=(const OnScreen&) = delete;
    int runs() const { return mRuns; }

private:
    wxDialog& mDialog;
    std::function<void()> mAction;
    wxTimer mTimer;
    int mRuns = 0;
};

// Runs the modal dialog; once it is on screen and settled the action acts
// on it (from the dialog's own modal loop). Answers the dialog's result.
template <class Dialog>
int runWhenShown(Dialog& dialog, const std::function<void(Dialog&)>& act)
{
    testing_support::WhenShown<Dialog> drive([&](Dialog& shown) {
        settle(60);
        act(shown);
    });
    return dialog.doModal();
}

// A shown frame that owns the dialogs of a test, for the test's lifetime.
class OwnerFrame {
public:
    explicit OwnerFrame(const wxPoint& place = wxPoint(100, 80))
    {
        testing_support::ensureGui();
        mFrame = new wxFrame(nullptr, wxID_ANY, "Owner", place, wxSize(300, 200));
        mFrame->Show();
        mOwner = std::make_unique<coreWindowDeprecated>(mFrame);
    }
    ~OwnerFrame()
    {
        mOwner.reset();
        mFrame->Destroy();
        settle(50);
    }
    OwnerFrame(const OwnerFrame&) = delete;
    OwnerFrame& operator=(const OwnerFrame&) = delete;
    coreWindowDeprecated* get() const { return mOwner.get(); }
    wxFrame* frame() const { return mFrame; }

private:
    wxFrame* mFrame = nullptr;
    std::unique_ptr<coreWindowDeprecated> mOwner;
};

// Called from a modal dialog's initialisation: once the dialog is on screen
// and settled the action acts on it, and the dialog is then cancelled unless
// the action ended it.
template <class Dialog>
void actOnceShown(Dialog& dialog, std::function<void(Dialog&)> act)
{
    dialog.CallAfter([&dialog, act = std::move(act)] {
        testing_support::pumpEventsUntil([&] { return dialog.IsShownOnScreen(); }, 3000);
        settle(80);
        if (act) {
            act(dialog);
        }
        if (dialog.IsModal()) {
            dialog.dismissDialog(0);
        }
    });
}

// The document of a dialog test: plan defaults and one floor, which the view
// shows; the toolkit is up.
inline void showFirstFloor(Document& document, TovelView& view)
{
    testing_support::ensureGui();
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(0, std::make_unique<plan>(&document));
    view.setDocument(&document);
    view.setBasePlanPtr(document.getFloorPlan(0));
}

// Opens the first object's dialog with the objects selected in an edit of
// the view and acts on the sheet once it is on screen; the dialog's answer.
inline int openObjectDialog(TovelView& view, lobject& first, const std::vector<lobject*>& selection,
                            const std::function<void(attributesDlg&)>& act)
{
    edit controller(view);
    controller.selectObjects(selection);
    testing_support::WhenShown<attributesDlg> drive([&](attributesDlg& shown) {
        settle(60);
        act(shown);
    });
    return first.openDialog(controller);
}

// Lengths are shown and read in whole inches while the guard lives.
class InchLengths {
public:
    InchLengths() : mStyle(gLengthDisplayStyle) { gLengthDisplayStyle = kLengthStyleInches; }
    ~InchLengths() { gLengthDisplayStyle = mStyle; }
    InchLengths(const InchLengths&) = delete;
    InchLengths& operator=(const InchLengths&) = delete;

private:
    int16_t mStyle;
};

// Selects the objects in the view and opens the first one's own dialog; once
// the dialog of the class is on screen, its caption is kept and the action
// runs on it. Answers the dialog's result.
template <class Dialog>
int openOwnDialog(TovelView& view, const std::vector<lobject*>& selection, std::string& caption,
                  const std::function<void(Dialog&)>& act)
{
    edit controller(view);
    controller.selectObjects(selection);
    testing_support::WhenShown<Dialog> drive([&](Dialog& shown) {
        settle(60);
        caption = shown.GetTitle().utf8_string();
        act(shown);
    });
    return selection.front()->openDialog(controller);
}

} // namespace dialog_driving
