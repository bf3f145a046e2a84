// The dimension line dialog (under Xvfb): its pages for
// one line, two lines, a line with an angular dimension and angular
// dimensions alone; the number height shown as "No Change" or as the plan's
// default and kept so on OK; and the extension page's rules on its copy of
// the marks: one reference mark, and Apply to All keeping reference flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <wx/notebook.h>
#include <wx/uiaction.h>

#include "DialogDriving.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/DialogRunner.h"
#include "dimensions/dimenArc.h"
#include "dimensions/dimenLine.h"
#include "dimensions/ui/DimEditDlg.h"
#include "document/Document.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "host/SystemMessageBox.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"

namespace {

using dialog_driving::settle;
using testing_support::HookGuard;

// Opens the dialog on objects selected in an edit controller. The fixture owns the lines and arcs
// it makes as well as the controller, and the titles recorded by the last open() stay readable
// after the dialog has closed.
class DimensionLineDialog : public testing::Test {
protected:
    void SetUp() override
    {
        dialog_driving::showFirstFloor(document, view);
        floor = document.getFloorPlan(0);
        controller = new edit(view);
    }
    void TearDown() override
    {
        // The order matters: the controller lets go of its selection, then is destroyed, and only
        // then are the objects deleted. Deleting them first would leave the controller holding
        // pointers to freed objects. All this happens while the document and the view still exist,
        // since members are destroyed after TearDown.
        controller->setObject(nullptr);
        edit::destroy(controller);
        for (lobject* object : owned) {
            delete object;
        }
    }
    // Makes a manual dimension on a base segment 100 long, with marks 40 apart from its start,
    // each at distance -12. Two marks stand at 0 and 40, three at 0, 40 and 80; a fourth would be
    // at 120, past the segment's end.
    dimenLine* line(int16_t textSize, size_t marks = 2)
    {
        auto* made = new dimenLine(&document, nullptr);
        made->setPlan(floor);
        made->setDimensionKind(dimenLine::kDimenManual);
        made->setBaseSegment(pvector(Location2(0, 0), Location2(100, 0)));
        made->setTextSize(textSize);
        for (size_t i = 0; i < marks; ++i) {
            dimenMark mark;
            mark.mPosition = 40.0 * double(i);
            mark.mDistance = -12.0;
            made->getMarks().push_back(mark);
        }
        // TearDown deletes the object, so a test must not delete it itself.
        owned.push_back(made);
        return made;
    }
    dimenArc* arc()
    {
        auto* made = new dimenArc(Location2(0, 0), 24.0, 0.0, 1.0, false);
        made->setBasePlan(floor);
        owned.push_back(made);
        return made;
    }
    // Opens the dialog over the objects; the action gets the dialog shown
    // with the titles of its pages.
    int open(const std::vector<lobject*>& objects, const std::function<void(DimEditDlg&)>& act)
    {
        // The dialog is given only the controller, so the objects have to be selected before it is
        // constructed.
        controller->selectObjects(objects);
        DimEditDlg dialog(*controller);
        testing_support::WhenShown<DimEditDlg> drive([&](DimEditDlg& shown) {
            settle(60);
            // Cleared at each opening, so the list describes the latest dialog only. It stays
            // empty when the dialog has no sheet book.
            titles.clear();
            if (wxNotebook* book = shown.getSheetBook()) {
                for (size_t page = 0; page < book->GetPageCount(); ++page) {
                    titles.push_back(book->GetPageText(page).utf8_string());
                }
            }
            act(shown);
        });
        // Blocks until the action closes the dialog. The tests take a result above 0 as OK.
        return dialog.doModal();
    }

    Document document;
    TovelView view;
    plan* floor = nullptr;
    edit* controller = nullptr;
    std::vector<lobject*> owned;
    std::vector<std::string> titles;
    wxUIActionSimulator user;
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
};

// Looks for the whole title, wherever its page stands in the book.
bool has(const std::vector<std::string>& titles, const std::string& title)
{
    return std::find(titles.begin(), titles.end(), title) != titles.end();
}

} // namespace

TEST_F(DimensionLineDialog, OneLineHasDimensionAndExtensionsTwoLinesNoExtensionsAMixNeither)
{
    dimenLine* first = line(20);
    dimenLine* second = line(20);
    dimenArc* angular = arc();
    struct Case {
        std::vector<lobject*> objects;
        bool dimension;
        bool extensions;
    };
    // The same three objects serve all the cases, which works because each dialog is cancelled.
    // The trace gives only the number of objects: 1 for the first and last case, 2 for the middle
    // ones. The last case shows that angular dimensions alone also have a page titled "Dimension";
    // it is the mix that loses it.
    for (const Case& c : {Case{{first}, true, true}, Case{{first, second}, true, false},
                          Case{{first, angular}, false, false}, Case{{angular}, true, false}}) {
        SCOPED_TRACE(c.objects.size());
        open(c.objects, [&](DimEditDlg& shown) { dialog_driving::clickOn(user, shown.FindWindow(wxID_CANCEL)); });
        EXPECT_EQ(has(titles, "Dimension"), c.dimension);
        EXPECT_EQ(has(titles, "Extensions"), c.extensions);
        EXPECT_FALSE(titles.empty()) << "the shared pages are always there";
    }
}

TEST_F(DimensionLineDialog, DifferentHeightsShowNoChangeAndTheDefaultMarkerSurvivesOk)
{
    dimenLine* a = line(20);
    dimenLine* b = line(30);
    std::string shown;
    ASSERT_GT(open({a, b},
                   [&](DimEditDlg& dialog) {
                       shown = dialog.getItemText(DimenLineSpecSetupPanel::kHeightItem, 0);
                       dialog_driving::clickOn(user, dialog.FindWindow(wxID_OK));
                   }),
              0);
    // Heights of 20 and 30 have no common value to show, so the field holds a string from the
    // table instead. OK must not read that string as a height: each line keeps its own number.
    EXPECT_EQ(shown, loadResourceString(8068));
    EXPECT_EQ(a->getTextSize(), 20);
    EXPECT_EQ(b->getTextSize(), 30);

    // This line holds the default marker in place of a number. The field shows the height it
    // stands for with " (D)" after it, and OK has to store the marker again, not that height.
    // Angular dimensions differ: there the number is stored.
    dimenLine* byDefault = line(dimenLine::kDefaultTextSize);
    ASSERT_GT(open({byDefault},
                   [&](DimEditDlg& dialog) {
                       shown = dialog.getItemText(DimenLineSpecSetupPanel::kHeightItem, 0);
                       dialog_driving::clickOn(user, dialog.FindWindow(wxID_OK));
                   }),
              0);
    EXPECT_NE(shown.find(" (D)"), std::string::npos) << shown;
    EXPECT_EQ(byDefault->getTextSize(), dimenLine::kDefaultTextSize);
}

TEST_F(DimensionLineDialog, TheExtensionPageKeepsOneReferenceMarkAndApplyToAllLeavesTheFlags)
{
    dimenLine* measured = line(20, 3);
    // The line starts with two reference marks, at both ends, which the page reduces to one. The
    // middle mark is no reference and has its own gap and length, so it can serve as the source
    // for the others.
    measured->getMarks()[0].mExtension.isReference = 1;
    measured->getMarks()[2].mExtension.isReference = 1;
    measured->getMarks()[1].mExtension.useDefaults = 0;
    measured->getMarks()[1].mExtension.gap = 2.0;
    measured->getMarks()[1].mExtension.length = 9.0;
    ASSERT_GT(open({measured},
                   [&](DimEditDlg& dialog) {
                       // Page 1 is the extension page of a single line, after the "Dimension"
                       // page; the cast confirms it before its own methods are used.
                       auto* page = dynamic_cast<DimenLineSpecExtensionPanel*>(dialog.getPanels().at(1).get());
                       ASSERT_NE(page, nullptr);
                       dialog.getSheetBook()->SetSelection(1);
                       settle(60);
                       // The mark has to be selected first, because applyToAll() copies the
                       // settings of the selected mark to the rest.
                       page->selectMark(1);
                       page->applyToAll();
                       dialog_driving::clickOn(user, dialog.FindWindow(wxID_OK));
                   }),
              0);
    const std::vector<dimenMark>& marks = measured->getMarks();
    ASSERT_EQ(marks.size(), 3u);
    // The source mark has the flag at 0, so a 1 here shows that applyToAll() leaves the flag out
    // of what it copies. Of the two reference marks the first is the one kept.
    EXPECT_EQ(marks[0].mExtension.isReference, 1);
    EXPECT_EQ(marks[2].mExtension.isReference, 0) << "a second reference mark stayed";
    for (const size_t i : {size_t(0), size_t(2)}) {
        EXPECT_EQ(marks[i].mExtension.useDefaults, 0) << i;
        EXPECT_DOUBLE_EQ(marks[i].mExtension.gap, 2.0) << i;
        EXPECT_DOUBLE_EQ(marks[i].mExtension.length, 9.0) << i;
    }
}

TEST_F(DimensionLineDialog, AnAngularSizeEqualToTheDefaultIsShownAsDefaultAndKeptAsANumberStylesMixed)
{
    // Turns the plan's default height into the whole number that a text size is stored as, by
    // dividing it by the plan's fine increment. Rounding matters: a quotient of 95.9999 gives 96,
    // where a plain cast would give 95.
    const int16_t plain =
        int16_t(std::lround(floor->getDefaultDimensionTextHeight() / floor->getFineIncrement()));
    ASSERT_GT(plain, 0);
    dimenArc* first = arc();
    dimenArc* second = arc();
    // One arc holds the default height as a number, the other the default marker. Both come to the
    // same height, so the field can show a single value marked " (D)" although the stored sizes
    // differ.
    first->setTextSize(plain);
    second->setTextSize(dimenArc::kDefaultTextSize);
    first->setAngleStyle(1);
    second->setAngleStyle(3);
    std::string shown;
    std::string pitch;
    bool mixed = false;
    ASSERT_GT(open({first, second},
                   [&](DimEditDlg& dialog) {
                       shown = dialog.getItemText(AngDimenSpecSetupPanel::kHeightItem, 0);
                       pitch = dialog.getItemText(AngDimenSpecSetupPanel::kPitchItem, 0);
                       mixed = dialog.isButtonChecked(AngDimenSpecSetupPanel::kMixedStyleItem, 0);
                       dialog_driving::clickOn(user, dialog.FindWindow(wxID_OK));
                   }),
              0);
    EXPECT_NE(shown.find(" (D)"), std::string::npos) << shown;
    EXPECT_EQ(pitch, "Pitch ( x / 12)");
    EXPECT_TRUE(mixed);
    EXPECT_EQ(first->getTextSize(), plain);
    EXPECT_EQ(second->getTextSize(), plain) << "a default shown is stored as its number";
    // The styles 1 and 3 differ, so the mixed button is the one checked, and OK with it still
    // checked writes no style to either arc.
    EXPECT_EQ(first->getAngleStyle(), 1) << "mixed styles stay";
    EXPECT_EQ(second->getAngleStyle(), 3);
}

TEST_F(DimensionLineDialog, OldStyleExtensionLinesAreToldOnceAndTurnedOffEvenWhenTheDialogIsCancelled)
{
    dimenLine* measured = line(20, 2);
    floor->setDisplayOption(50, true);
    std::vector<host::MessageBoxRequest> told;
    // Records each message and answers OK at once, so no real box waits for a click. The list is
    // declared before the guard and so outlives it, which the captured reference needs.
    const HookGuard<host::MessageBoxAnswerer> answerer{host::setMessageBoxAnswerer,
                                                       [&told](const host::MessageBoxRequest& request) {
                                                           told.push_back(request);
                                                           return host::kIdOk;
                                                       }};
    const auto openAndCancel = [&] {
        return open({measured}, [&](DimEditDlg& dialog) {
            // Brings up the extension page, the one the message concerns, before Cancel is
            // clicked.
            dialog.getSheetBook()->SetSelection(1);
            settle(60);
            dialog_driving::clickOn(user, dialog.FindWindow(wxID_CANCEL));
        });
    };
    openAndCancel();
    // Cancel does not bring the option back: it is changed on the plan itself while the dialog is
    // up.
    EXPECT_FALSE(floor->hasDisplayOption(50)) << "the old extension lines stayed on after Cancel";
    // Stops the test here if the count is wrong, since the next lines read the first message.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].caption, "Extension Line Editing");
    EXPECT_EQ(told[0].text, "You currently have 8.0 compatible extension lines turned on.\n\nThis option will now be "
                            "turned off so you can edit extension lines.");
    // With the option off the page opens without a word.
    openAndCancel();
    // The list is not cleared between the two openings, so a count of 1 means that the second one
    // added nothing.
    EXPECT_EQ(told.size(), 1u);
}
