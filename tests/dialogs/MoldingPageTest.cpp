// The moldings page of an object dialog on screen: it lists the moldings of
// the objects numbered in order, shows the selected one's sizes, edits and
// deletes entries of a copy of the list, and gives every object the edited
// list on OK; Cancel, and objects whose lists differ, leave them alone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "cad/ExtrusionPolyLine.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/WindowPicture.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/attributesDlg.h"
#include "document/Document.h"
#include "document/SparsePtrArray.h"
#include "library/FloatingLibraryDialog.h"
#include "library/LibMgr.h"
#include "library/libraryManager.h"
#include "shape/ManufacturerTable.h"
#include "shape/MoldingProfile.h"
#include "shape/moldingObject.h"
#include "shape/ui/MoldingPanel.h"
#include "shell/TovelView.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using dialog_driving::typeInto;

class MoldingSheet : public attributesDlg {
public:
    MoldingSheet(std::vector<lobject*> objects, TovelView* view)
        : attributesDlg(std::move(objects), false, view, nullptr, kHasMoldingPanel, -1, -1)
    {
    }
};

// What the page showed when it came forward.
struct PageSeen {
    std::vector<std::string> lines;
    std::string height, width, offset;
    bool listEnabled = false, deleteEnabled = false, fromTop = false, fromBottom = false, radiosEnabled = false;
};

class MoldingPage : public testing::Test {
protected:
    void SetUp() override { dialog_driving::showFirstFloor(document, view); }

    // A molding polyline with moldings of the profile names, each of
    // height 4 + its slot, width 2 and offset 0 from the top.
    static std::unique_ptr<ExtrusionPolyLine> owner(const std::vector<std::string>& names)
    {
        auto made = std::make_unique<ExtrusionPolyLine>();
        for (size_t i = 0; i < names.size(); ++i) {
            auto* molding = new moldingObject();
            auto* profile = new MoldingProfile();
            profile->setProfileName(names[i]);
            molding->setProfileSource(profile);
            molding->setHeight(4.0 + double(i));
            molding->setProjection(2.0);
            made->getMoldings().setAt(int32_t(i), molding);
        }
        return made;
    }

    static PageSeen read(MoldingSheet& on, int page)
    {
        PageSeen seen;
        auto* list = dynamic_cast<wxChoice*>(on.getItemHandle(MoldingPanel::kListItem, page));
        if (list != nullptr) {
            for (unsigned i = 0; i < list->GetCount(); ++i) {
                seen.lines.push_back(list->GetString(i).utf8_string());
            }
            seen.listEnabled = list->IsEnabled();
        }
        seen.height = on.getItemText(MoldingPanel::kHeightItem, page);
        seen.width = on.getItemText(MoldingPanel::kWidthItem, page);
        seen.offset = on.getItemText(MoldingPanel::kOffsetItem, page);
        wxWindow* remove = on.getItemHandle(MoldingPanel::kDeleteItem, page);
        seen.deleteEnabled = remove != nullptr && remove->IsEnabled();
        seen.fromTop = on.getItemValue(MoldingPanel::kFromTopItem, page) != 0;
        seen.fromBottom = on.getItemValue(MoldingPanel::kFromBottomItem, page) != 0;
        wxWindow* top = on.getItemHandle(MoldingPanel::kFromTopItem, page);
        wxWindow* bottom = on.getItemHandle(MoldingPanel::kFromBottomItem, page);
        seen.radiosEnabled = top != nullptr && bottom != nullptr && (top->IsEnabled() || bottom->IsEnabled());
        return seen;
    }

    // Opens the dialog on the objects with the moldings page in front, reads
    // it (before), acts on it, reads it again (after) and presses the button.
    int run(std::vector<lobject*> objects, const std::function<void(MoldingSheet&, int page)>& act, int button)
    {
        MoldingSheet dialog(std::move(objects), &view);
        return dialog_driving::runWhenShown<MoldingSheet>(dialog, [&](MoldingSheet& shown) {
            wxNotebook* book = shown.getSheetBook();
            ASSERT_NE(book, nullptr);
            int page = -1;
            for (size_t i = 0; i < book->GetPageCount(); ++i) {
                if (book->GetPageText(i) == "Moldings") {
                    page = int(i);
                }
            }
            ASSERT_GE(page, 0) << "no Moldings page";
            book->SetSelection(size_t(page));
            settle(100);
            before = read(shown, page);
            act(shown, page);
            settle(60);
            after = read(shown, page);
            clickOn(user, shown.FindWindow(button));
        });
    }

    // The user picks a line of the molding list.
    static void pick(MoldingSheet& on, int page, int line)
    {
        auto* list = dynamic_cast<wxChoice*>(on.getItemHandle(MoldingPanel::kListItem, page));
        ASSERT_NE(list, nullptr);
        list->SetSelection(line);
        wxCommandEvent chosen(wxEVT_CHOICE, list->GetId());
        chosen.SetEventObject(list);
        chosen.SetInt(line);
        list->GetEventHandler()->ProcessEvent(chosen);
        settle(30);
    }

    void click(MoldingSheet& on, int page, int32_t item) { clickOn(user, on.getItemHandle(item, page)); }
    void type(MoldingSheet& on, int page, int32_t item, const std::string& text)
    {
        typeInto(user, dynamic_cast<wxTextCtrl*>(on.getItemHandle(item, page)), text);
    }

    static std::vector<std::string> names(ExtrusionPolyLine& object)
    {
        std::vector<std::string> found;
        for (int32_t i = 0; i < object.getMoldings().size(); ++i) {
            const moldingObject* molding = object.getMoldings().getAt(i);
            found.push_back(molding != nullptr ? molding->getName() : "(gap)");
        }
        return found;
    }

    Document document;
    TovelView view;
    wxUIActionSimulator user;
    PageSeen before, after;
    testing_support::HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    dialog_driving::InchLengths mInches;
};

} // namespace

TEST_F(MoldingPage, TheListIsNumberedAndAnEditOfTheSecondReachesBothOwnersOnOkButNotOnCancel)
{
    for (const int button : {wxID_CANCEL, wxID_OK}) {
        auto wall = owner({"Crown", "Cove"});
        auto room = owner({"Crown", "Cove"});
        const int answer = run(
            {wall.get(), room.get()},
            [&](MoldingSheet& on, int page) {
                pick(on, page, 1);
                type(on, page, MoldingPanel::kHeightItem, "7");
                click(on, page, MoldingPanel::kFromBottomItem);
                pick(on, page, 0);
            },
            button);
        EXPECT_EQ(answer > 0, button == wxID_OK);
        EXPECT_EQ(before.lines, (std::vector<std::string>{"1:  Crown", "2:  Cove"}));
        EXPECT_TRUE(before.listEnabled);
        EXPECT_TRUE(before.deleteEnabled);
        EXPECT_EQ(before.height, "4\"");
        EXPECT_EQ(before.width, "2\"");
        EXPECT_EQ(before.offset, "0\"");
        EXPECT_TRUE(before.fromTop);
        EXPECT_FALSE(before.fromBottom);
        EXPECT_TRUE(before.radiosEnabled);
        // Back on the first, the page shows the first's sizes again.
        EXPECT_EQ(after.height, "4\"");
        EXPECT_TRUE(after.fromTop);
        for (ExtrusionPolyLine* object : {wall.get(), room.get()}) {
            ASSERT_EQ(object->getMoldings().size(), 2);
            const moldingObject& first = *object->getMoldings().getAt(0);
            const moldingObject& second = *object->getMoldings().getAt(1);
            EXPECT_DOUBLE_EQ(first.getHeight(), 4.0) << button;
            EXPECT_EQ(first.getElevationReference(), 0) << button;
            EXPECT_DOUBLE_EQ(second.getHeight(), button == wxID_OK ? 7.0 : 5.0) << button;
            EXPECT_EQ(second.getElevationReference(), button == wxID_OK ? 1 : 0) << button;
        }
        // Each owner keeps a list of its own.
        EXPECT_NE(wall->getMoldings().getAt(1), room->getMoldings().getAt(1));
    }
}

TEST_F(MoldingPage, DeletingCompactsTheListAndTheLastLeavesNoSelectionAndBlankSizes)
{
    auto wall = owner({"Crown", "Cove", "Base"});
    PageSeen middle;
    EXPECT_GT(run(
                  {wall.get()},
                  [&](MoldingSheet& on, int page) {
                      pick(on, page, 1);
                      click(on, page, MoldingPanel::kDeleteItem);
                      settle(30);
                      middle = read(on, page);
                      click(on, page, MoldingPanel::kDeleteItem);
                      click(on, page, MoldingPanel::kDeleteItem);
                  },
                  wxID_OK),
              0);
    EXPECT_EQ(middle.lines, (std::vector<std::string>{"1:  Crown", "2:  Base"}));
    EXPECT_EQ(middle.height, "4\"") << "the first molding is selected after a delete";
    EXPECT_TRUE(after.lines.empty());
    EXPECT_FALSE(after.listEnabled);
    EXPECT_FALSE(after.deleteEnabled);
    EXPECT_EQ(after.height, " ");
    EXPECT_EQ(after.width, " ");
    EXPECT_EQ(after.offset, " ");
    // The toolkit keeps one radio of a set on; without a molding both are
    // unusable instead.
    EXPECT_FALSE(after.radiosEnabled);
    EXPECT_EQ(wall->getMoldings().size(), 0);
}

TEST_F(MoldingPage, OwnersWithDifferentListsShowNothingAndKeepTheirMoldings)
{
    auto wall = owner({"Crown", "Cove"});
    auto room = owner({"Crown"});
    EXPECT_GT(run(
                  {wall.get(), room.get()},
                  [&](MoldingSheet& on, int page) { click(on, page, MoldingPanel::kDeleteItem); }, wxID_OK),
              0);
    EXPECT_TRUE(before.lines.empty());
    EXPECT_FALSE(before.listEnabled);
    EXPECT_FALSE(before.deleteEnabled);
    EXPECT_EQ(before.height, " ");
    EXPECT_EQ(names(*wall), (std::vector<std::string>{"Crown", "Cove"}));
    EXPECT_EQ(names(*room), (std::vector<std::string>{"Crown"}));
}

// The library buttons: "Add New..." appends the item taken in the library
// and selects it, "Select..." puts it in the selected molding's place; a
// cross-section without a name takes the library item's.
TEST_F(MoldingPage, AddNewAppendsTheLibrarysMoldingAndSelectPutsOneInTheSelectedPlace)
{
    const auto element = [](const std::string& profileName, const std::string& itemName, double height) {
        auto* profile = new MoldingProfile();
        profile->setProfileName(profileName);
        auto* molding = new moldingObject();
        molding->setProfileSource(profile);
        molding->setHeight(height);
        molding->setProjection(1.0);
        auto made = std::make_shared<libObjectElement>(std::shared_ptr<lobject>(molding), false);
        made->setName(itemName);
        return made;
    };
    std::shared_ptr<libObjectElement> offered;
    testing_support::HookGuard<FloatingLibraryDialog::ChooserAnswerer> chooser(
        FloatingLibraryDialog::setChooserAnswerer, [&](uint32_t, const LibraryItemData&) { return offered; });
    auto wall = owner({"Crown", "Cove"});
    PageSeen added, addedAgain, cancelled;
    EXPECT_GT(run(
                  {wall.get()},
                  [&](MoldingSheet& on, int page) {
                      offered = element("", "Ogee", 3.0);
                      click(on, page, MoldingPanel::kAddNewItem);
                      settle(30);
                      added = read(on, page);
                      offered = element("Bead", "Library Bead", 0.75);
                      click(on, page, MoldingPanel::kAddNewItem);
                      settle(30);
                      addedAgain = read(on, page);
                      // Cancel in the library changes nothing.
                      offered = nullptr;
                      click(on, page, MoldingPanel::kAddNewItem);
                      settle(30);
                      cancelled = read(on, page);
                      offered = element("Astragal", "", 2.0);
                      pick(on, page, 0);
                      click(on, page, MoldingPanel::kSelectItem);
                  },
                  wxID_OK),
              0);
    EXPECT_EQ(added.lines, (std::vector<std::string>{"1:  Crown", "2:  Cove", "3:  Ogee"}));
    EXPECT_EQ(added.height, "3\"") << "the molding added is the one shown";
    EXPECT_EQ(addedAgain.lines, (std::vector<std::string>{"1:  Crown", "2:  Cove", "3:  Ogee", "4:  Bead"}));
    EXPECT_EQ(addedAgain.height, "3/4\"");
    EXPECT_EQ(cancelled.lines, addedAgain.lines);
    EXPECT_EQ(after.lines, (std::vector<std::string>{"1:  Astragal", "2:  Cove", "3:  Ogee", "4:  Bead"}));
    EXPECT_EQ(after.height, "2\"") << "the replacement stays selected";
    EXPECT_EQ(names(*wall), (std::vector<std::string>{"Astragal", "Cove", "Ogee", "Bead"}));
}

TEST_F(MoldingPage, ALibraryItemThatIsNoMoldingIsReportedAndChangesNothing)
{
    std::shared_ptr<libObjectElement> offered = std::make_shared<libObjectElement>(std::make_shared<Line>(), false);
    testing_support::HookGuard<FloatingLibraryDialog::ChooserAnswerer> chooser(
        FloatingLibraryDialog::setChooserAnswerer, [&](uint32_t, const LibraryItemData&) { return offered; });
    testing_support::ReportWatch reports;
    auto wall = owner({"Crown"});
    EXPECT_GT(run(
                  {wall.get()},
                  [&](MoldingSheet& on, int page) {
                      click(on, page, MoldingPanel::kAddNewItem);
                      settle(30);
                      click(on, page, MoldingPanel::kSelectItem);
                  },
                  wxID_OK),
              0);
    EXPECT_EQ(reports.countCode(MoldingPanel::kNoMoldingChosenMessage), 2);
    EXPECT_EQ(after.lines, (std::vector<std::string>{"1:  Crown"}));
    EXPECT_EQ(names(*wall), (std::vector<std::string>{"Crown"}));
}

// A maker's cross-section fixes the molding's height and width; a built-in
// one (base, chair rail, crown or none) takes its width from its height.
TEST_F(MoldingPage, TheSizeItemsFollowTheSelectedMoldingsCrossSection)
{
    constexpr int32_t kLockingMaker = 8431;
    const ManufacturerRecord kept = ManufacturerTable::instance().getRecord(kLockingMaker);
    ManufacturerRecord locking;
    locking.name = "Locking Maker";
    locking.materialLock = true;
    ManufacturerTable::instance().setRecord(kLockingMaker, locking);
    struct Case {
        const char* what;
        std::function<void(moldingObject&)> make;
        bool height, width;
    };
    const std::vector<Case> cases = {
        {"drawn profile", [](moldingObject&) {}, true, true},
        {"maker's profile",
         [&](moldingObject& m) { dynamic_cast<MoldingProfile*>(m.getProfileSource())->setGeometryManufacturer(kLockingMaker); },
         false, false},
        {"crown without cross-section",
         [](moldingObject& m) {
             m.setProfileSource(nullptr);
             m.setIndex(moldingObject::kCrownMolding);
         },
         true, false},
        {"none without cross-section", [](moldingObject& m) { m.setProfileSource(nullptr); }, true, false},
        {"handrail without cross-section",
         [](moldingObject& m) {
             m.setProfileSource(nullptr);
             m.setIndex(moldingObject::kHandrail);
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto wall = owner({"Crown"});
        c.make(*wall->getMoldings().getAt(0));
        bool height = false, width = false, offset = false;
        EXPECT_GT(run(
                      {wall.get()},
                      [&](MoldingSheet& on, int page) {
                          height = on.getItemHandle(MoldingPanel::kHeightItem, page)->IsEnabled();
                          width = on.getItemHandle(MoldingPanel::kWidthItem, page)->IsEnabled();
                          offset = on.getItemHandle(MoldingPanel::kOffsetItem, page)->IsEnabled();
                      },
                      wxID_CANCEL),
                  -1);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(width, c.width);
        EXPECT_TRUE(offset);
    }
    ManufacturerTable::instance().setRecord(kLockingMaker, kept);
}

// The preview beside the sizes draws the selected molding's cross-section
// to fit, up as up, under its name; a molding without one leaves it white.
TEST_F(MoldingPage, ThePreviewDrawsTheSelectedCrossSectionAndNothingWithoutOne)
{
    auto wall = owner({"Crown", "Cove"});
    // An L standing on its foot: a 4 x 4 square's left and bottom arms.
    polyLineS outline;
    outline.setFromPoints({{0.0, 0.0}, {4.0, 0.0}, {4.0, 1.0}, {1.0, 1.0}, {1.0, 4.0}, {0.0, 4.0}}, false, true);
    auto* shape = new MoldingProfile(outline);
    shape->setProfileName("Ell");
    wall->getMoldings().getAt(0)->setProfileSource(shape);
    wall->getMoldings().getAt(1)->setProfileSource(nullptr);
    testing_support::Picture shown, blank;
    const auto look = [](wxWindow& preview) {
        preview.Refresh();
        preview.Update();
        settle(60);
        return testing_support::screenOf(preview);
    };
    EXPECT_EQ(run(
                  {wall.get()},
                  [&](MoldingSheet& on, int page) {
                      wxWindow* preview = on.getItemHandle(MoldingPanel::kPreviewItem, page);
                      ASSERT_NE(preview, nullptr);
                      shown = look(*preview);
                      pick(on, page, 1);
                      blank = look(*preview);
                  },
                  wxID_CANCEL),
              0);
    ASSERT_GT(shown.width, 80);
    ASSERT_GT(shown.height, 40);
    const auto dark = [&](int x, int y) {
        const uint32_t pixel = shown.at(x, y);
        return ((pixel >> 16) & 0xFF) < 128 && ((pixel >> 8) & 0xFF) < 128 && (pixel & 0xFF) < 128;
    };
    // The name stands at the top left; the outline is centred right of it.
    const int nameRight = shown.width / 4;
    int nameInk = 0;
    int left = shown.width, right = -1, top = shown.height, bottom = -1;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            if (!dark(x, y)) {
                continue;
            }
            if (x < nameRight) {
                nameInk += 1;
                continue;
            }
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    EXPECT_GT(nameInk, 10) << "no name beside the outline";
    ASSERT_GE(right, left) << "no outline";
    const int across = right - left;
    const int down = bottom - top;
    EXPECT_GT(down, shown.height / 2) << "the outline fills the field";
    EXPECT_NEAR(across, down, 6) << "a square's bounds stay square";
    // High up only the left arm is drawn; near the bottom the foot runs
    // across the whole width.
    const auto rightmostInRow = [&](int y) {
        int last = -1;
        for (int x = nameRight; x < shown.width; ++x) {
            last = dark(x, y) ? x : last;
        }
        return last;
    };
    EXPECT_LT(rightmostInRow(top + down / 4), left + across / 2) << "the arm stands on the left, upwards";
    EXPECT_GT(rightmostInRow(top + down * 7 / 8), left + across * 3 / 4) << "the foot lies at the bottom";
    int notWhite = 0;
    for (const uint32_t pixel : blank.pixels) {
        notWhite += pixel != 0xFFFFFFu ? 1 : 0;
    }
    EXPECT_EQ(notWhite, 0) << "a molding without a cross-section shows an empty field";
}
