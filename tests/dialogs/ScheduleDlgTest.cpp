// The schedule dialog on screen, opened from a placed schedule through its
// edit: it shows the offered columns with the schedule's own checked, the
// kind's objects with the include mask's checked, the title and the floor;
// OK writes the checked columns and objects, the title and every floor into
// the schedule and the table is made again; Cancel changes nothing.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/textctrl.h>

#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/uiaction.h>

#include "DialogDriving.h"
#include "cad/picture.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/scheduleDlg.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "model/layerSpec.h"
#include "shell/AppPaths.h"
#include "shell/FileChooser.h"
#include "shell/TovelView.h"
#include "host/SystemMessageBox.h"
#include "text/fontObj.h"
#include "text/schedule.h"

using dialog_driving::clickOn;
using dialog_driving::settle;
using dialog_driving::typeInto;

namespace {

// Fixture giving each test a document with two floors and a view on it. The view is declared after
// the document, so it is destroyed first. A test places a schedule, registers a callback that
// works the dialog, opens the dialog, and checks the schedule once the modal call has returned.
class ScheduleDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program folder is process-wide state, so TearDown has to put the old one back or
        // later tests would read their data from here.
        setProgramFolder(OLVARO_SOURCE_DATA_DIR);
        dialog_driving::showFirstFloor(document, view);
        // Floor 1 is added beside the first floor so that a schedule can name a floor other than
        // 0. The floor tests count on 0 and 1 existing and on 7 not existing.
        document.setFloorPlan(1, std::make_unique<plan>(&document));
    }
    void TearDown() override { setProgramFolder(mOldFolder); }

    // Puts a schedule of the given kind on floor 0 and returns it for the test to change. The
    // default flag is cleared because the dialog treats default schedules differently: another
    // caption, a hidden floor field and a visible label offset.
    schedule* placed(int32_t kind)
    {
        auto* table = new schedule(kind, &document);
        table->setDefaultObject(false);
        table->setFloor(0);
        document.getFloorPlan(0)->getPicture().addObject(table, -1, 0);
        return table;
    }

    // The member initializer runs when the fixture is constructed, before SetUp changes the
    // folder, so this holds the folder that TearDown must restore.
    std::string mOldFolder = getProgramFolder();
    Document document;
    TovelView view;
};

// Reads the rows of a check list from top to bottom, either all of them or just the checked ones.
// A null list, as a failed cast gives, yields an empty vector, so the caller's comparison fails
// instead of the loop crashing.
std::vector<std::string> scheduleListEntries(wxCheckListBox* list, bool checkedOnly)
{
    std::vector<std::string> out;
    for (unsigned int i = 0; list != nullptr && i < list->GetCount(); ++i) {
        if (!checkedOnly || list->IsChecked(i)) {
            out.push_back(list->GetString(i).utf8_string());
        }
    }
    return out;
}

// The user clicks the tab of the sheet's page.
void clickTab(wxUIActionSimulator& user, wxWindow& sheet, int page)
{
    wxNotebook* book = nullptr;
    // Only direct children of the sheet are looked at, and the first notebook found is kept.
    for (wxWindow* child : sheet.GetChildren()) {
        book = book != nullptr ? book : dynamic_cast<wxNotebook*>(child);
    }
    // ASSERT returns from this helper alone. The calling callback goes on, with a failure
    // recorded.
    ASSERT_NE(book, nullptr);
    // The tab's position isn't known beforehand, so the top 60 pixels of the notebook are probed
    // in steps of 2 across and 3 down until HitTest names the wanted page.
    for (int y = 2; y < 60; y += 3) {
        for (int x = 0; x < book->GetClientSize().x; x += 2) {
            if (book->HitTest(wxPoint(x, y)) == page) {
                // The first hit lies near the tab's upper left edge. Moving 6 right and 2 down
                // puts the pointer inside the tab; a hit at (40, 5), for example, is clicked at
                // (46, 7).
                user.MouseMove(book->ClientToScreen(wxPoint(x + 6, y + 2)));
                settle(40);
                user.MouseClick();
                // Simulated clicks arrive through the event loop, so the selection changes only
                // while events are pumped. The wait ends when the page is selected or after 2000
                // ms, and the short settle lets the page's controls appear.
                testing_support::pumpEventsUntil([&] { return book->GetSelection() == page; }, 2000);
                settle(120);
                return;
            }
        }
    }
    ADD_FAILURE() << "no tab of page " << page;
}

// Lists the column codes in the table's own order. The codes don't follow that order as numbers:
// the first three columns of a door schedule are 0, 26 and 1.
std::vector<int32_t> columnsOf(const schedule& table)
{
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < table.numColumns(); ++i) {
        ids.push_back(table.getColumnCode(i));
    }
    return ids;
}

} // namespace

TEST_F(ScheduleDialogTest, OkWritesColumnsObjectsTitleAndFloorAndCancelNothing)
{
    schedule* table = placed(schedule::kScheduleDoor);
    table->setTitle("Doors");
    edit controller(view);
    // openDialog works through the controller, so the schedule is made its selection first.
    controller.selectObjects({table});

    // Cancel: nothing changes.
    {
        std::vector<std::string> shownColumns;
        std::vector<std::string> shownObjects;
        std::string caption;
        // The callback has to be registered before openDialog, which does not return until the
        // dialog closes. Everything read from the controls is copied into locals here, because the
        // dialog is gone when the expectations run.
        testing_support::WhenShown<scheduleDlg> drive([&](scheduleDlg& open) {
            settle(60);
            caption = open.GetTitle().utf8_string();
            // Columns are read as checked rows only, and objects below as all rows, because the
            // object list is checked for what it offers and the mask is checked separately.
            shownColumns = scheduleListEntries(dynamic_cast<wxCheckListBox*>(open.FindWindow(scheduleDlg::kColumnsItem)), true);
            shownObjects = scheduleListEntries(dynamic_cast<wxCheckListBox*>(open.FindWindow(scheduleDlg::kObjectsItem)), false);
            testing_support::clickControl(open, wxID_CANCEL);
        });
        // A cancelled dialog gives a result of 0 or less, and OK gives a positive one.
        EXPECT_LE(table->openDialog(controller), 0);
        EXPECT_EQ(caption, "Door Schedule Specification");
        EXPECT_EQ(shownColumns, (std::vector<std::string>{"Number", "Label", "Qty", "Floor", "Rough Opening", "Size",
                                                          "Width", "Height", "Type", "Description", "Jamb Width",
                                                          "Swing", "Manufacturer"}));
        EXPECT_EQ(shownObjects.size(), 8u);
        EXPECT_EQ(shownObjects.front(), "Single Doors");
        EXPECT_EQ(table->getTitle(), "Doors");
        // 510 is 0x1FE, bits 1 to 8, one for each of the eight listed object kinds. Bit 0 is clear
        // and has no row, so row n stands for bit n + 1.
        EXPECT_EQ(table->getIncludeMask(), 510u);
    }

    // OK with the first three columns only, no garage doors, a title shown,
    // every floor.
    testing_support::WhenShown<scheduleDlg> drive([&](scheduleDlg& open) {
        settle(60);
        auto* columns = dynamic_cast<wxCheckListBox*>(open.FindWindow(scheduleDlg::kColumnsItem));
        // Rows 0 to 2, Number, Label and Qty, stay checked, and each later row is cleared. Check
        // sends no event, so the outcome rests on what OK reads from the list.
        for (unsigned int i = 3; columns != nullptr && i < columns->GetCount(); ++i) {
            columns->Check(i, false);
        }
        auto* objects = dynamic_cast<wxCheckListBox*>(open.FindWindow(scheduleDlg::kObjectsItem));
        if (objects != nullptr) {
            // Row 6 stands for bit 7 of the include mask, since the rows begin at bit 1.
            objects->Check(6, false);
        }
        if (auto* title = dynamic_cast<wxTextCtrl*>(open.FindWindow(scheduleDlg::kTitleItem))) {
            // ChangeValue sets the text without a text event, so the title reaches the schedule
            // through OK and not through a handler that runs while typing.
            title->ChangeValue("Front doors");
        }
        if (auto* show = dynamic_cast<wxCheckBox*>(open.FindWindow(scheduleDlg::kShowTitleItem))) {
            show->SetValue(true);
        }
        if (auto* all = dynamic_cast<wxCheckBox*>(open.FindWindow(scheduleDlg::kAllFloorsItem))) {
            all->SetValue(true);
        }
        testing_support::clickControl(open, wxID_OK);
    });
    EXPECT_GT(table->openDialog(controller), 0);
    // The codes of Number, Label and Qty, in row order.
    EXPECT_EQ(columnsOf(*table), (std::vector<int32_t>{0, 26, 1}));
    // 510 less bit 7, whose value is 128, leaves 382. The other seven kinds stay included.
    EXPECT_EQ(table->getIncludeMask(), 510u & ~(1u << 7));
    EXPECT_EQ(table->getTitle(), "Front doors");
    // A floor of -1 stands for every floor.
    EXPECT_EQ(table->getFloor(), -1);
    EXPECT_TRUE(table->isTextCurrent()) << "the table is made again";
    // The title is stored as typed but appears in capitals in the table's text. "FRONT DOORS" has
    // 11 characters, and with the line break of two characters that makes the 13 compared here.
    EXPECT_EQ(table->getText().substr(0, 13), "FRONT DOORS\r\n");
}

TEST_F(ScheduleDialogTest, APlantScheduleListsNoObjectKindsAndKeepsItsFloor)
{
    schedule* table = placed(schedule::kSchedulePlant);
    // Floor 1 differs from the 0 that placed() sets, so the field and the stored value can only
    // match if the dialog really carries this schedule's floor through OK.
    table->setFloor(1);
    edit controller(view);
    controller.selectObjects({table});
    // Starts as true, the opposite of what is expected, so the test fails if the callback never
    // runs.
    bool objectsShown = true;
    std::string floor;
    testing_support::WhenShown<scheduleDlg> drive([&](scheduleDlg& open) {
        settle(60);
        // The object list exists for a plant schedule too and is merely hidden, so the test asks
        // for its visibility and not for its absence.
        objectsShown = open.FindWindow(scheduleDlg::kObjectsItem)->IsShown();
        if (auto* field = dynamic_cast<wxTextCtrl*>(open.FindWindow(scheduleDlg::kFloorItem))) {
            floor = field->GetValue().utf8_string();
        }
        testing_support::clickControl(open, wxID_OK);
    });
    EXPECT_GT(table->openDialog(controller), 0);
    EXPECT_FALSE(objectsShown);
    EXPECT_EQ(floor, "1");
    EXPECT_EQ(table->getFloor(), 1);
    EXPECT_EQ(table->getIncludeMask(), 0u);
}

TEST_F(ScheduleDialogTest, NoCheckedColumnWarnsAndKeepsTheSheetUntilOneIsChecked)
{
    schedule* table = placed(schedule::kScheduleDoor);
    // Taken before the dialog opens. It serves both as proof that a refused OK changes nothing and
    // as the source of the code expected at the end.
    const std::vector<int32_t> before = columnsOf(*table);
    edit controller(view);
    controller.selectObjects({table});
    std::vector<host::MessageBoxRequest> warnings;
    // The warning would otherwise be a modal box waiting for a user. The hook records each request
    // and answers OK at once, and the guard limits the hook to this test.
    testing_support::HookGuard boxes(host::setMessageBoxAnswerer, [&](const host::MessageBoxRequest& request) {
        warnings.push_back(request);
        return host::kIdOk;
    });
    bool stayed = false;
    std::vector<int32_t> whileRefused;
    testing_support::WhenShown<scheduleDlg> drive([&](scheduleDlg& open) {
        settle(60);
        auto* columns = dynamic_cast<wxCheckListBox*>(open.FindWindow(scheduleDlg::kColumnsItem));
        ASSERT_NE(columns, nullptr);
        for (unsigned int i = 0; i < columns->GetCount(); ++i) {
            columns->Check(i, false);
        }
        // The first OK is refused. The dialog's visibility and the schedule's columns are read
        // before the second OK, since afterwards they could no longer show what the refusal did.
        testing_support::clickControl(open, wxID_OK);
        settle(60);
        stayed = open.IsShown();
        whileRefused = columnsOf(*table);
        // One checked row is enough for OK to be accepted. Row 1 is Label, the second column of
        // the schedule as it was, which is why before.at(1) is the one code left.
        columns->Check(1, true);
        testing_support::clickControl(open, wxID_OK);
    });
    EXPECT_GT(table->openDialog(controller), 0);
    // Exactly one warning: the refused OK gives it and the accepted one adds none.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text, "No columns were selected. Please select at least one column.");
    EXPECT_EQ(warnings[0].caption, "No Columns Selected");
    EXPECT_TRUE(stayed);
    EXPECT_EQ(whileRefused, before) << "a refused page applies nothing";
    EXPECT_EQ(columnsOf(*table), (std::vector<int32_t>{before.at(1)}));
}

TEST_F(ScheduleDialogTest, TheFloorIsStoredOnlyWhenItExistsAndADefaultScheduleHasNone)
{
    // One round of the floor test: whether the schedule is a default, what is typed into the floor
    // field, and the floor expected after OK.
    struct Case {
        bool isDefault;
        const char* typed;
        int16_t stored;
    };
    // Floors 0 and 1 exist.
    const Case cases[] = {{false, "1", 1}, {false, "7", -1}, {false, "-3", -1}, {true, "1", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        schedule* table = placed(schedule::kScheduleWindow);
        table->setDefaultObject(c.isDefault);
        // A placed schedule starts at floor 1, so the -1 expected for "7" and "-3" can't be a
        // leftover. A default starts at 0, so a stored 1 would show that the hidden field was
        // read.
        table->setFloor(c.isDefault ? int16_t(0) : int16_t(1));
        std::string caption;
        bool floorShown = true;
        testing_support::WhenShown<scheduleDlg> drive([&](scheduleDlg& open) {
            settle(60);
            caption = open.GetTitle().utf8_string();
            auto* floor = dynamic_cast<wxTextCtrl*>(open.FindWindow(scheduleDlg::kFloorItem));
            ASSERT_NE(floor, nullptr);
            floorShown = floor->IsShown();
            // The field can be filled even when hidden, as it is for a default schedule. The typed
            // "1" must then be ignored, leaving floor 0.
            floor->ChangeValue(c.typed);
            testing_support::clickControl(open, wxID_OK);
        });
        // Here the dialog is made directly on the table instead of through the edit, so no
        // controller or selection is needed.
        scheduleDlg dialog(*table, &view, nullptr);
        EXPECT_GT(dialog.doModal(), 0);
        // An existing floor is stored as typed. Both a floor beyond the last one and a negative
        // one turn into -1, every floor.
        EXPECT_EQ(table->getFloor(), c.stored);
        EXPECT_EQ(floorShown, !c.isDefault);
        EXPECT_EQ(caption, c.isDefault ? "Window Schedule Defaults" : "Window Schedule Specification");
    }
}

TEST_F(ScheduleDialogTest, ADoorScheduleNeverTakesTheFirstCategoryBit)
{
    schedule* table = placed(schedule::kScheduleDoor);
    // Bit 0 has no row in a door schedule's list, and bit 2 is the second row, Double Doors.
    table->setIncludeMask(0x1u | 0x4u);
    std::vector<std::string> checked;
    testing_support::WhenShown<scheduleDlg> drive([&](scheduleDlg& open) {
        settle(60);
        checked = scheduleListEntries(dynamic_cast<wxCheckListBox*>(open.FindWindow(scheduleDlg::kObjectsItem)), true);
        testing_support::clickControl(open, wxID_OK);
    });
    scheduleDlg dialog(*table, &view, nullptr);
    EXPECT_GT(dialog.doModal(), 0);
    EXPECT_EQ(checked, (std::vector<std::string>{"Double Doors"}));
    // Bit 0 is gone after OK: a mask given as 0x5 comes back as 0x4, so a door schedule's mask
    // holds only bits that the user can see and clear.
    EXPECT_EQ(table->getIncludeMask(), 0x4u);
}

// The Attributes page, as the user meets it: the tab clicked, the tab stops
// typed and the focus moved on, then OK.
TEST_F(ScheduleDialogTest, TypedTabStopsFillZerosAndRefuseStopsThatDoNotIncrease)
{
    // One round of the tab stop test: the text typed, the text in the field once the focus has
    // left it, the stops stored by OK, and how many refusals are reported.
    struct Case {
        const char* typed;
        std::string shown;
        std::vector<int16_t> stored;
        int refusals;
    };
    const std::vector<int16_t> start = {8, 16, 24};
    // A zero becomes the stop before it plus 10, counting from 0: "0 0 0" gives 10, 20, 30 and "5
    // 0 40" gives 5, 15, 40. The field keeps the zeros as typed. Equal stops (30 30), falling
    // stops (20 10) and text that is no number (x) are each refused once, and the field returns to
    // the old stops.
    const Case cases[] = {
        {"0 0 0", "0 0 0", {10, 20, 30}, 0},
        {"5 0 40", "5 0 40", {5, 15, 40}, 0},
        {"12 30 30", "8 16 24", start, 1},
        {"20 10", "8 16 24", start, 1},
        {"4 x", "8 16 24", start, 1},
    };
    wxUIActionSimulator user;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        schedule* table = placed(schedule::kScheduleDoor);
        table->clearTabStops();
        // The starting stops are neither the filled values nor any typed ones, so the refused
        // rounds show a real return to them.
        for (size_t i = 0; i < start.size(); ++i) {
            table->setTabStop(int32_t(i), start[i]);
        }
        std::string shown;
        // A new watch for each round, created before the dialog, so a refusal in one round is not
        // counted in the next.
        const testing_support::ReportWatch watch;
        // -1 is a count that the watch can't give, so a callback that stops early is noticed even
        // in the rounds that expect 0.
        int refusals = -1;
        testing_support::WhenShown<scheduleDlg> drive([&](scheduleDlg& open) {
            settle(60);
            clickTab(user, open, scheduleDlg::kAttributesPage);
            auto* stops = dynamic_cast<wxTextCtrl*>(open.FindWindow(scheduleDlg::kTabStopsItem));
            // A failed ASSERT in the callback leaves only the callback, not the test body.
            ASSERT_NE(stops, nullptr);
            EXPECT_EQ(stops->GetValue().utf8_string(), "8 16 24");
            typeInto(user, stops, c.typed);
            // The stops are checked when the field loses the focus. Clicking another control does
            // that the way a user would, and it also toggles Bold, which is checked after OK.
            clickOn(user, open.FindWindow(scheduleDlg::kBoldItem));
            shown = stops->GetValue().utf8_string();
            // Counted before OK is clicked, so only the refusal caused by leaving the field is in
            // the number.
            refusals = watch.countCode(272011632);
            testing_support::clickControl(open, wxID_OK);
        });
        scheduleDlg dialog(*table, &view, nullptr);
        EXPECT_GT(dialog.doModal(), 0);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(refusals, c.refusals);
        EXPECT_EQ(table->getTabStops(), c.stored);
        // The click on the way out checked Bold.
        EXPECT_TRUE(table->getTextFont().isBold());
    }
}

TEST_F(ScheduleDialogTest, FontStylesOfSelectedSchedulesThatDifferAreLeftAloneUnlessClicked)
{
    schedule* plain = placed(schedule::kScheduleDoor);
    schedule* styled = placed(schedule::kScheduleDoor);
    // The font is taken as a copy, changed and set back, because the styles belong to the
    // schedule's font as a whole.
    fontObj italic = styled->getTextFont();
    italic.setStyleFlag(fontObj::kFontItalic, true);
    italic.setStyleFlag(fontObj::kFontUnderline, true);
    styled->setTextFont(italic);
    // Both schedules end up underlined but only one is italic. That gives the dialog one style
    // that differs and one that agrees.
    fontObj underlined = plain->getTextFont();
    underlined.setStyleFlag(fontObj::kFontUnderline, true);
    plain->setTextFont(underlined);
    wxUIActionSimulator user;
    int italicShown = -1;
    int underlineShown = -1;
    testing_support::WhenShown<scheduleDlg> drive([&](scheduleDlg& open) {
        settle(60);
        clickTab(user, open, scheduleDlg::kAttributesPage);
        auto* italicBox = dynamic_cast<wxCheckBox*>(open.FindWindow(scheduleDlg::kItalicItem));
        auto* underlineBox = dynamic_cast<wxCheckBox*>(open.FindWindow(scheduleDlg::kUnderlineItem));
        ASSERT_NE(italicBox, nullptr);
        ASSERT_NE(underlineBox, nullptr);
        // The three-state value is needed here, as a plain checked or unchecked reading could not
        // tell "differs" from "off".
        italicShown = int(italicBox->Get3StateValue());
        underlineShown = int(underlineBox->Get3StateValue());
        // Underline shows as checked, so one click clears it for both schedules. The italic box is
        // left untouched on purpose.
        clickOn(user, underlineBox);
        testing_support::clickControl(open, wxID_OK);
    });
    // The first argument is the schedule being edited, and the list names every selected schedule,
    // the edited one included.
    scheduleDlg dialog(*plain, {plain, styled}, &view, nullptr);
    EXPECT_GT(dialog.doModal(), 0);
    EXPECT_EQ(italicShown, int(wxCHK_UNDETERMINED));
    EXPECT_EQ(underlineShown, int(wxCHK_CHECKED));
    // The untouched undetermined box writes nothing, so each schedule keeps its own italic
    // setting, off for one and on for the other.
    EXPECT_FALSE(plain->getTextFont().isItalic());
    EXPECT_TRUE(styled->getTextFont().isItalic());
    EXPECT_FALSE(plain->getTextFont().hasStyle(fontObj::kFontUnderline));
    EXPECT_FALSE(styled->getTextFont().hasStyle(fontObj::kFontUnderline));
}

// The Text page's look of the table: a typed character height reaches every
// selected schedule (schedules of different heights show "No Change"), the
// transparent box clears the table's fill, and "Don't Rotate with Plan"
// keeps it upright.
TEST_F(ScheduleDialogTest, TheCharacterHeightReachesEverySelectedScheduleAndTheBoxesTheEditedOne)
{
    // Fixes the unit settings for this test so that the typed "9" means a text size of 9.0
    // whatever was set before.
    UnitSystemGuard imperial(false);
    dialog_driving::InchLengths inches;
    schedule* edited = placed(schedule::kScheduleDoor);
    schedule* other = placed(schedule::kScheduleDoor);
    // Two different heights, 4 and 6, make the field show "No Change" instead of a number.
    edited->setTextSize(4.0);
    other->setTextSize(6.0);
    // The table starts with a background fill and not upright, so both boxes start clear and one
    // click on each turns it on.
    edited->setFillStyleNumber(textObj::kBackgroundFillStyle);
    edited->setUpright(false);
    wxUIActionSimulator user;
    std::string shownHeight;
    bool transparentShown = true;
    testing_support::WhenShown<scheduleDlg> drive([&](scheduleDlg& open) {
        settle(60);
        auto* height = dynamic_cast<wxTextCtrl*>(open.FindWindow(scheduleDlg::kCharacterHeightItem));
        ASSERT_NE(height, nullptr);
        shownHeight = height->GetValue().utf8_string();
        transparentShown = dynamic_cast<wxCheckBox*>(open.FindWindow(scheduleDlg::kTransparentItem))->GetValue();
        // Real typing replaces "No Change", which marks the height as changed for every selected
        // schedule.
        typeInto(user, height, "9");
        clickOn(user, open.FindWindow(scheduleDlg::kTransparentItem));
        clickOn(user, open.FindWindow(scheduleDlg::kNoRotateItem));
        testing_support::clickControl(open, wxID_OK);
    });
    scheduleDlg dialog(*edited, {edited, other}, &view, nullptr);
    EXPECT_GT(dialog.doModal(), 0);
    EXPECT_EQ(shownHeight, "No Change");
    EXPECT_FALSE(transparentShown);
    // Both heights become 9, although they began at 4 and 6.
    EXPECT_DOUBLE_EQ(edited->getTextSize(), 9.0);
    EXPECT_DOUBLE_EQ(other->getTextSize(), 9.0);
    // Checking the transparent box leaves fill style number 0, which is no background fill.
    EXPECT_EQ(edited->getFillStyleNumber(), 0);
    EXPECT_TRUE(edited->isUpright());
    EXPECT_FALSE(other->isUpright()) << "only the edited schedule takes the boxes";
}

// The text colour on the Attributes page: the swatch shows the schedule's
// colour, the layer's while "Use Layer Color" is checked and the one held
// before once it is cleared again; a colour chosen from the swatch clears
// the box; OK stores what the page shows.
TEST_F(ScheduleDialogTest, TheSwatchShowsTheTextColourOrTheLayersAndAChosenColourEndsTheLayers)
{
    const rgbColor blue(0, 0, 255);
    const rgbColor green(0, 160, 0);
    // Stands in for the colour chooser: it writes green into the colour passed by reference and
    // returns true, as if the user had confirmed the choice.
    testing_support::HookGuard chooser(setColourChooserHook, [&](rgbColor& colour, CustomColours&) {
        colour = green;
        return true;
    });
    wxUIActionSimulator user;
    // Both rounds go through the same clicks. The second then checks the layer box once more, to
    // show that a chosen colour and the layer flag are stored separately.
    for (const bool finallyByLayer : {false, true}) {
        SCOPED_TRACE(finallyByLayer);
        schedule* table = placed(schedule::kScheduleDoor);
        table->setByLayerColor(byLayerColor(blue, false));
        const basePlan* where = table->getOwnerPlan();
        ASSERT_NE(where, nullptr);
        // The colour of the layer the schedule effectively lies on, read from its own plan, since
        // the swatch must show this while the box is checked.
        const rgbColor layer = where->getLayerSpecConst(table->getEffectiveLayerId())->getColor();
        // If the layer were blue as well, the swatch would look the same in each state and the
        // comparisons would prove nothing.
        ASSERT_FALSE(layer == blue);
        // The swatch has no value of its own to ask for, so its colour is read from the window's
        // background.
        auto swatchOf = [](scheduleDlg& open) {
            const wxColour c = open.FindWindow(scheduleDlg::kColourItem)->GetBackgroundColour();
            return rgbColor(c.Red(), c.Green(), c.Blue());
        };
        rgbColor first, byLayer, back, chosen;
        bool boxAfterChoice = true;
        testing_support::WhenShown<scheduleDlg> drive([&](scheduleDlg& open) {
            settle(60);
            clickTab(user, open, scheduleDlg::kAttributesPage);
            ASSERT_NE(open.FindWindow(scheduleDlg::kColourItem), nullptr);
            first = swatchOf(open);
            // The order matters: checking the box shows the layer's colour, clearing it must bring
            // back the blue held before, and only then is a new colour chosen from the swatch.
            clickOn(user, open.FindWindow(scheduleDlg::kByLayerItem));
            byLayer = swatchOf(open);
            clickOn(user, open.FindWindow(scheduleDlg::kByLayerItem));
            back = swatchOf(open);
            clickOn(user, open.FindWindow(scheduleDlg::kColourItem));
            chosen = swatchOf(open);
            boxAfterChoice = dynamic_cast<wxCheckBox*>(open.FindWindow(scheduleDlg::kByLayerItem))->GetValue();
            if (finallyByLayer) {
                clickOn(user, open.FindWindow(scheduleDlg::kByLayerItem));
            }
            testing_support::clickControl(open, wxID_OK);
        });
        scheduleDlg dialog(*table, &view, nullptr);
        EXPECT_GT(dialog.doModal(), 0);
        EXPECT_TRUE(first == blue);
        EXPECT_TRUE(byLayer == layer);
        EXPECT_TRUE(back == blue);
        EXPECT_TRUE(chosen == green);
        EXPECT_FALSE(boxAfterChoice);
        EXPECT_EQ(table->getByLayerColor().isByLayer(), finallyByLayer);
        // Green is stored in both rounds. With the layer flag set it is kept underneath, ready for
        // when the flag is cleared.
        EXPECT_TRUE(table->getByLayerColor().colour == green);
    }
}

// The Label page as the user meets it: it shows the schedule's label
// settings; a shape clicked clears the other shape, a kind, flag, size and
// text are taken on OK; only the defaults show and store the offset; with
// no shape the label is text of the checked kind. Cabinet schedules choose
// no text kind, room finish schedules have no Label page.
TEST_F(ScheduleDialogTest, TheLabelPageShowsAndStoresHowTheListedObjectsShowTheirNumbers)
{
    UnitSystemGuard imperial(false);
    dialog_driving::InchLengths inches;
    wxUIActionSimulator user;
    // Places a door schedule with known label settings: square shape (style 11), the second text
    // kind (31), number and turned text, size 4, offset 24 and the text "D". The settings are
    // changed through a reference, so they take effect in the schedule itself.
    auto labelled = [&](bool isDefault) {
        schedule* table = placed(schedule::kScheduleDoor);
        table->setDefaultObject(isDefault);
        objectLabel& label = table->getLabelSettings();
        label.setStyle(11);
        label.setTextKind(31);
        label.setFlags(objectLabel::kNumberText | objectLabel::kTextOrientation);
        label.setSize(4.0);
        label.setOffset(24);
        label.setText("D");
        return table;
    };
    // Item 130 stands on the Text page too: the Label page's own.
    auto item = [](scheduleDlg& open, int32_t id) { return open.getItemHandle(id, scheduleDlg::kLabelPage); };
    // Gives null for a control that is not a check box. The text kinds are radio buttons, so they
    // are clicked through item instead.
    auto box = [&](scheduleDlg& open, int32_t id) { return dynamic_cast<wxCheckBox*>(item(open, id)); };

    // A placed schedule.
    schedule* table = labelled(false);
    std::vector<int32_t> shownChecked;
    std::string size, text;
    bool offsetShown = true, squareAfterCircle = true;
    testing_support::WhenShown<scheduleDlg> drive([&](scheduleDlg& open) {
        settle(60);
        clickTab(user, open, scheduleDlg::kLabelPage);
        std::vector<int32_t> ids;
        // Walks the whole range of ids and takes whatever is checked, so a box that is wrongly on
        // is caught too. An id that is neither a check box nor a radio button is skipped. The
        // turned text item has its id outside the range and is added by hand.
        for (int32_t id = scheduleDlg::kFirstMarkerItem; id <= scheduleDlg::kListTextItem; ++id) {
            ids.push_back(id);
        }
        ids.push_back(scheduleDlg::kTurnTextItem);
        for (const int32_t id : ids) {
            auto* check = dynamic_cast<wxCheckBox*>(item(open, id));
            auto* radio = dynamic_cast<wxRadioButton*>(item(open, id));
            if ((check != nullptr && check->GetValue()) || (radio != nullptr && radio->GetValue())) {
                shownChecked.push_back(id);
            }
        }
        size = dynamic_cast<wxTextCtrl*>(item(open, scheduleDlg::kLabelSizeItem))->GetValue().utf8_string();
        text = dynamic_cast<wxTextCtrl*>(item(open, scheduleDlg::kLabelTextItem))->GetValue().utf8_string();
        offsetShown = item(open, scheduleDlg::kOffsetItem)->IsShown();
        // The first marker is the circle. Clicking it must clear the square beside it, which is
        // read back straight away.
        clickOn(user, box(open, scheduleDlg::kFirstMarkerItem));
        squareAfterCircle = box(open, scheduleDlg::kFirstMarkerItem + 1)->GetValue();
        clickOn(user, item(open, scheduleDlg::kLastKindItem));
        // Adds the own texts flag to the two already set. None of them is cleared, so three are
        // expected after OK.
        clickOn(user, box(open, scheduleDlg::kOwnTextsItem));
        typeInto(user, dynamic_cast<wxTextCtrl*>(item(open, scheduleDlg::kLabelSizeItem)), "6");
        typeInto(user, dynamic_cast<wxTextCtrl*>(item(open, scheduleDlg::kLabelTextItem)), "DR");
        testing_support::clickControl(open, wxID_OK);
    });
    {
        scheduleDlg dialog(*table, &view, nullptr);
        EXPECT_GT(dialog.doModal(), 0);
    }
    // Square, the second kind, the number and turned text.
    EXPECT_EQ(shownChecked, (std::vector<int32_t>{113, 119, 122, 130}));
    EXPECT_EQ(size, "4");
    EXPECT_EQ(text, "D");
    EXPECT_FALSE(offsetShown);
    EXPECT_FALSE(squareAfterCircle);
    const objectLabel& stored = table->getLabelSettings();
    // Style 0 is the circle, and text kind 32 is the last of the three kinds, 30 to 32.
    EXPECT_EQ(stored.getStyle(), 0);
    EXPECT_EQ(stored.getTextKind(), 32);
    EXPECT_EQ(stored.getFlags(), objectLabel::kOwnTexts | objectLabel::kNumberText | objectLabel::kTextOrientation);
    EXPECT_DOUBLE_EQ(stored.getSize(), 6.0);
    EXPECT_EQ(stored.getOffset(), 24) << "a placed schedule keeps its offset";
    EXPECT_EQ(stored.getText(), "DR");

    // The door defaults: the offset shows with its sign; no shape makes the
    // label text of the checked kind.
    schedule* defaults = labelled(true);
    std::string offset;
    bool positive = false;
    testing_support::WhenShown<scheduleDlg> again([&](scheduleDlg& open) {
        settle(60);
        clickTab(user, open, scheduleDlg::kLabelPage);
        offset = dynamic_cast<wxTextCtrl*>(item(open, scheduleDlg::kOffsetItem))->GetValue().utf8_string();
        positive = box(open, scheduleDlg::kOffsetSignItem)->GetValue();
        // The square is checked at the start, so this click clears it and leaves no shape at all.
        clickOn(user, box(open, scheduleDlg::kFirstMarkerItem + 1));
        clickOn(user, item(open, scheduleDlg::kFirstKindItem));
        typeInto(user, dynamic_cast<wxTextCtrl*>(item(open, scheduleDlg::kOffsetItem)), "2");
        // The sign box shows a positive offset. Clearing it makes the typed 2 count as negative.
        clickOn(user, box(open, scheduleDlg::kOffsetSignItem));
        testing_support::clickControl(open, wxID_OK);
    });
    {
        scheduleDlg dialog(*defaults, &view, nullptr);
        EXPECT_GT(dialog.doModal(), 0);
    }
    // The offset is held in sixteenths of an inch: 24 / 16 is 1 1/2 inches, and the typed 2 with
    // the sign cleared becomes -32.
    EXPECT_EQ(offset, "1 1/2\"");
    EXPECT_TRUE(positive);
    // With no shape checked, the style takes the number of the checked text kind, so both read 30.
    EXPECT_EQ(defaults->getLabelSettings().getStyle(), 30);
    EXPECT_EQ(defaults->getLabelSettings().getTextKind(), 30);
    EXPECT_EQ(defaults->getLabelSettings().getOffset(), -32);

    // Cabinets choose no text kind; room finishes have no Label page.
    schedule* cabinets = placed(schedule::kScheduleCabinet);
    bool kindEnabled = true;
    testing_support::WhenShown<scheduleDlg> third([&](scheduleDlg& open) {
        settle(60);
        clickTab(user, open, scheduleDlg::kLabelPage);
        // The kind buttons are present on a cabinet schedule's page but disabled, so the test asks
        // for their state and not whether they exist.
        kindEnabled = item(open, scheduleDlg::kFirstKindItem)->IsEnabled();
        testing_support::clickControl(open, wxID_CANCEL);
    });
    {
        scheduleDlg dialog(*cabinets, &view, nullptr);
        EXPECT_EQ(dialog.doModal(), 0);
    }
    EXPECT_FALSE(kindEnabled);
    schedule* finishes = placed(schedule::kScheduleRoomFinish);
    scheduleDlg finishDialog(*finishes, &view, nullptr);
    // The pages are counted without showing the dialog, since the constructor already settles
    // them. Room finishes have two pages and cabinets three, the third being Label.
    EXPECT_EQ(finishDialog.getPageCount(), 2);
    EXPECT_EQ(scheduleDlg(*cabinets, &view, nullptr).getPageCount(), 3);
}
