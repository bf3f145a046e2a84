// The handrail page of an object dialog on screen: it names the rail's
// profile after the first molding present in its list (nothing, and its
// profile button and name unusable, without one), and its button gives the
// selected molding a new handrail profile, which the dialog takes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "cad/Line.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/ObjectPanels.h"
#include "dialogs/attributesDlg.h"
#include "document/Document.h"
#include "foundation/pvector.h"
#include "shape/moldingObject.h"
#include "shell/TovelView.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using testing_support::HookGuard;

// An object dialog with the handrail page, keeping the moldings it is handed.
class RailDialog : public attributesDlg {
public:
    // Of the optional pages, kHasHandrailPanel is the one asked of the base class here, and rail()
    // depends on it: without that flag there would be no panel for it to find.
    RailDialog(std::vector<lobject*> objects, TovelView* view)
        : attributesDlg(std::move(objects), false, view, nullptr, kHasHandrailPanel, -1, -1)
    {
    }
    // Records the pointer and takes no ownership. Calls are kept in order and repeats are not
    // merged, so a second notice for the same molding would show as an extra entry.
    void onMoldingChanged(moldingObject* molding) override { changed.push_back(molding); }
    // Finds the page by its dynamic type, so its position among the panels does not matter. The
    // result is null when the dialog has no such panel, and show() checks for that.
    HandrailPanel* rail() const
    {
        for (const PanelPtr& panel : getPanels()) {
            if (auto* found = dynamic_cast<HandrailPanel*>(panel.get())) {
                return found;
            }
        }
        return nullptr;
    }
    std::vector<moldingObject*> changed;
};

class HandrailPage : public testing::Test {
protected:
    void SetUp() override { dialog_driving::showFirstFloor(document, view); }

    // Shows the dialog with the list, brings the handrail page forward and
    // acts on it; the dialog's answer.
    int show(RailDialog& dialog, std::vector<moldingObject*> list, int32_t selected,
             const std::function<void(RailDialog&, int page)>& act)
    {
        HandrailPanel* rail = dialog.rail();
        // An ASSERT cannot be used in a function that returns int, hence the expectation followed
        // by a return. The -1 also differs from the 0 and 1 the tests expect of a cancelled and an
        // accepted dialog.
        EXPECT_NE(rail, nullptr);
        if (rail == nullptr) {
            return -1;
        }
        // The list and the selection go in before the dialog runs, so the page already has them
        // when it comes on screen.
        rail->setMoldings(std::move(list));
        rail->setSelectedIndex(selected);
        return dialog_driving::runWhenShown<RailDialog>(dialog, [&](RailDialog& shown) {
            wxNotebook* book = shown.getSheetBook();
            ASSERT_NE(book, nullptr);
            int page = -1;
            // The tab is looked up by its title because the item calls in the tests need the page
            // number beside the item id.
            for (size_t i = 0; i < book->GetPageCount(); ++i) {
                if (book->GetPageText(i) == "Handrail") {
                    page = int(i);
                }
            }
            ASSERT_GE(page, 0) << "no Handrail page";
            // Simulated clicks land on whatever is visible at that spot, so the page must be in
            // front and drawn before act runs.
            book->SetSelection(size_t(page));
            settle(100);
            act(shown, page);
        });
    }

    Document document;
    TovelView view;
    Line line{pvector(Location2(0, 0), Location2(100, 0))};
    wxUIActionSimulator user;
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
};

} // namespace

TEST_F(HandrailPage, AnEmptyListNamesNoProfileAndLeavesItsControlsUnusable)
{
    RailDialog dialog({&line}, &view);
    // These start as the opposite of what is expected, so the test also fails if the steps never
    // run.
    std::string name = "?";
    bool nameEnabled = true, buttonEnabled = true;
    // The list has two entries and a valid selected index, yet both entries are null: a list
    // without a molding must behave like an empty one.
    EXPECT_EQ(show(dialog, {nullptr, nullptr}, 0,
                   [&](RailDialog& shown, int page) {
                       name = shown.getItemText(HandrailPanel::kNameItem, page);
                       nameEnabled = shown.isItemEnabled(HandrailPanel::kNameItem, page);
                       buttonEnabled = shown.isItemEnabled(HandrailPanel::kProfileItem, page);
                       clickOn(user, shown.FindWindow(wxID_CANCEL));
                   }),
              0);
    EXPECT_EQ(name, "");
    EXPECT_FALSE(nameEnabled);
    EXPECT_FALSE(buttonEnabled);
    EXPECT_TRUE(dialog.changed.empty());
}

TEST_F(HandrailPage, TheFirstMoldingPresentNamesTheProfileAndTheButtonMakesTheSelectedOneAHandrail)
{
    moldingObject rail;
    rail.setIndex(moldingObject::kHandrail);
    moldingObject chair;
    chair.setIndex(moldingObject::kChairRail);
    // The selected molding has a profile of its own until the click.
    chair.setProfileSource(new Line(pvector(Location2(0, 0), Location2(1, 1))));
    // The name is taken before the dialog runs. It must be non-empty and differ from a default
    // molding's, or the later comparison could pass without the page having read this rail.
    const std::string railName = rail.getName();
    ASSERT_FALSE(railName.empty());
    ASSERT_NE(railName, moldingObject().getName());
    RailDialog dialog({&line}, &view);
    std::string name;
    bool nameEnabled = false, buttonEnabled = false;
    // Index 0 is null, so the name comes from index 1, the rail, while index 2, the chair, is
    // selected. The named molding and the changed one are therefore different objects.
    EXPECT_EQ(show(dialog, {nullptr, &rail, &chair}, 2,
                   [&](RailDialog& shown, int page) {
                       name = shown.getItemText(HandrailPanel::kNameItem, page);
                       nameEnabled = shown.isItemEnabled(HandrailPanel::kNameItem, page);
                       buttonEnabled = shown.isItemEnabled(HandrailPanel::kProfileItem, page);
                       clickOn(user, shown.getItemHandle(HandrailPanel::kProfileItem, page));
                       clickOn(user, shown.FindWindow(wxID_OK));
                   }),
              1);
    EXPECT_EQ(name, railName);
    EXPECT_TRUE(nameEnabled);
    EXPECT_TRUE(buttonEnabled);
    // The click must drop the chair's own profile line as well as change its index.
    EXPECT_EQ(chair.getProfileSource(), nullptr);
    EXPECT_EQ(chair.getIndex(), moldingObject::kHandrail);
    EXPECT_EQ(dialog.changed, (std::vector<moldingObject*>{&chair}));
    EXPECT_EQ(rail.getIndex(), moldingObject::kHandrail) << "only the selected molding changes";
}
