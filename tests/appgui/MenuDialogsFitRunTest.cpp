// Every dialog that the menus of a plan window open, in the real program:
// each control of a dialog lies inside the dialog's client area, so nothing
// is clipped at the size the dialog is shown at. The items whose texts end in
// "..." open dialogs; those that leave the program (web pages, help, updates,
// the printer's own dialog) are left out.
#include <algorithm>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>

#include "app/frameWindow.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "foundation/Units.h"
#include "host/WindowCursor.h"
#include <wx/timer.h>
#include "shell/CommandIds.h"

namespace {

struct MenuDialogItem {
    int id = 0;
    std::string text;
};

// Items whose command leaves the program or shows a dialog of the platform
// that the window tree does not hold.
bool leavesTheProgram(const std::string& text)
{
    static const char* const kLeaving[] = {"Help",     "Guide",   "Manual",  "Web",   "Videos",   "Upgrade",
                                           "Download", "Support", "Print",   "Vesker"};
    return std::any_of(std::begin(kLeaving), std::end(kLeaving),
                       [&](const char* word) { return text.find(word) != std::string::npos; });
}

// Dialogs that a cancel from outside does not end in this run; their own
// tests drive them.
const std::set<int> kNotDrivenHere = {20125};

void collectDialogItems(wxMenu& menu, const std::string& path, std::vector<MenuDialogItem>& items, std::set<int>& seen)
{
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator()) {
            continue;
        }
        const std::string text = item->GetItemLabelText().utf8_string();
        if (wxMenu* sub = item->GetSubMenu()) {
            collectDialogItems(*sub, path + text + " > ", items, seen);
            continue;
        }
        const bool opensDialog = text.size() > 3 && text.compare(text.size() - 3, 3, "...") == 0;
        if (opensDialog && !leavesTheProgram(text) && !kNotDrivenHere.count(item->GetId()) &&
            seen.insert(item->GetId()).second) {
            items.push_back({item->GetId(), path + text});
        }
    }
}

// The shown controls of the window's tree that reach out of the client area
// of the dialog (screen boxes); what scrolls inside a window of its own is
// that window's to show.
void findCut(wxWindow& window, const wxRect& client, const std::string& dialog, std::vector<std::string>& cut)
{
    for (wxWindow* child : window.GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown()) {
            continue;
        }
        const wxRect box = child->GetScreenRect();
        if (box.width > 0 && box.height > 0 && !client.Contains(box)) {
            cut.push_back(dialog + ": '" + child->GetLabel().utf8_string() + "' (" + wxString(child->GetClassInfo()->GetClassName()).utf8_string() +
                          ", id " + std::to_string(child->GetId()) + ") reaches out of the dialog");
        }
        if (dynamic_cast<wxScrolledWindow*>(child) == nullptr) {
            findCut(*child, client, dialog, cut);
        }
    }
}

// Checks a shown dialog and all its pages, then cancels it when it is modal.
void checkAndClose(wxDialog& dialog, std::vector<std::string>& cut, std::vector<std::string>& seen)
{
    testing_support::pumpEventsUntil([] { return false; }, 300);
    const std::string title = dialog.GetTitle().utf8_string();
    seen.push_back(title);
    const wxPoint origin = dialog.ClientToScreen(wxPoint(0, 0));
    const wxRect client(origin, dialog.GetClientSize());
    findCut(dialog, client, title, cut);
    if (dialog.IsModal()) {
        dialog.EndModal(wxID_CANCEL);
    }
}

// A shown dialog that is not on its way out; a modal one first.
wxDialog* shownDialog(bool modalOnly)
{
    wxDialog* found = nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog == nullptr || !dialog->IsShown() || dialog->IsBeingDeleted()) {
            continue;
        }
        if (dialog->IsModal()) {
            return dialog;
        }
        if (!modalOnly && found == nullptr) {
            found = dialog;
        }
    }
    return found;
}

// Checks and cancels each modal dialog that shows while it lives, from a
// timer that the dialog's own modal loop fires.
class ModalDialogCloser {
public:
    ModalDialogCloser(std::vector<std::string>& cut, std::vector<std::string>& seen)
    {
        mTimer.Bind(wxEVT_TIMER, [this, &cut, &seen](wxTimerEvent&) {
            if (wxDialog* dialog = shownDialog(true)) {
                checkAndClose(*dialog, cut, seen);
            }
        });
        mTimer.Start(40);
    }
    ~ModalDialogCloser() { mTimer.Stop(); }
    ModalDialogCloser(const ModalDialogCloser&) = delete;
    ModalDialogCloser& operator=(const ModalDialogCloser&) = delete;

private:
    wxTimer mTimer;
};

} // namespace

TEST(MenuDialogsFitRun, EveryDialogThePlanMenusOpenHoldsItsControlsInsideItself)
{
    testing_support::PreferencesGuard preferences;
    // New plans and the mode commands set these for the run.
    UnitSystemGuard units(gUseMetric != 0);
    testing_support::PickDistanceGuard pickDistance;
    const auto cursor = host::getWindowCursor();
    std::vector<MenuDialogItem> items;
    std::vector<std::string> cut;
    std::vector<std::string> shown;

    const testing_support::ProgramRun run = testing_support::runProgramInProcess([&] {
        ASSERT_NE(gFrameWindow, nullptr);
        testing_support::sendMenuCommand(*gFrameWindow, kCommandNewPlan);
        testing_support::pumpEventsUntil([] { return false; }, 500);
        wxMenuBar* bar = gFrameWindow->GetMenuBar();
        ASSERT_NE(bar, nullptr);
        std::set<int> seen;
        std::set<wxDialog*> checkedModeless;
        for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
            collectDialogItems(*bar->GetMenu(i), bar->GetMenuLabelText(i).utf8_string() + " > ", items, seen);
        }
        for (const MenuDialogItem& item : items) {
            if (gFrameWindow == nullptr) {
                break;
            }
            std::cerr << "menu item " << item.id << " " << item.text << std::endl;
            {
                const ModalDialogCloser closer(cut, shown);
                testing_support::sendMenuCommand(*gFrameWindow, item.id);
            }
            testing_support::pumpEventsUntil([] { return false; }, 200);
            // A dialog that stays on the screen after its command (a modeless
            // one, which the program owns and closes itself) is checked once.
            for (wxWindow* window : wxTopLevelWindows) {
                auto* dialog = dynamic_cast<wxDialog*>(window);
                if (dialog != nullptr && dialog->IsShown() && !dialog->IsModal() && checkedModeless.insert(dialog).second) {
                    checkAndClose(*dialog, cut, shown);
                }
            }
        }
    });

    host::setWindowCursor(cursor);
    EXPECT_TRUE(run.scriptRan);
    EXPECT_GT(items.size(), 10u);
    EXPECT_GT(shown.size(), 5u) << "few of the menus' dialogs were seen";
    for (const std::string& what : cut) {
        ADD_FAILURE() << what;
    }
    std::string titles;
    for (const std::string& title : shown) {
        titles += "'" + title + "' ";
    }
    RecordProperty("dialogs", titles);
    std::cout << "dialogs seen: " << shown.size() << " of " << items.size() << " items: " << titles << "\n";
}
