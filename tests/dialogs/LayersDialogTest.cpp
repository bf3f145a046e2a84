// The Display Options dialog and the layer page of object dialogs under
// Xvfb, driven with the pointer: hiding and colouring layers reaches the
// document's layer set only on OK, Cancel leaves every set as it was, the
// room label layers exclude one another, and the layer page moves objects to
// another layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "cad/Line.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/FileChooser.h"
#include "dialogs/SmallDialogs.h"
#include "dialogwidgets/LayerComboBox.h"
#include "error/MessagingSystem.h"
#include "host/SystemMessageBox.h"
#include "dialogs/attributesDlg.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "draw/lineStyleList.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"
#include "dialogs/LayerPanel.h"
#include "dialogs/LayersDialog.h"
#include "model/layerGroup.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "shell/TovelView.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using testing_support::HookGuard;

const rgbColor kLayersDialogGreen(0, 160, 0);

// What one spec of a set holds that the dialog can change.
struct SpecState {
    // Holds the flags after masking with kEditedFlags, not the raw byte of the spec. A difference
    // in the dialog's own marks therefore does not count as a change.
    uint8_t flags;
    rgbColor colour;
    uint16_t weight;
    uint16_t style;
    std::string name;
    bool operator==(const SpecState& other) const
    {
        return flags == other.flags && colour == other.colour && weight == other.weight && style == other.style &&
               name == other.name;
    }
};

// Every spec of every set, by set name and id.
using GroupState = std::map<std::pair<std::string, int32_t>, SpecState>;

// The flags the dialog changes (the usage and selection marks are its own
// bookkeeping).
constexpr uint8_t kEditedFlags = layerSpec::kDisplayed | layerSpec::kMaterials | layerSpec::kLocked;

// Takes a snapshot by value, so later edits to the group do not reach it. Comparing two snapshots
// also finds layers or sets that were added or removed, since two maps are equal only with the
// same keys and the same values.
GroupState stateOf(const MainLayerGroup& group)
{
    GroupState state;
    for (const auto& [name, set] : group.getRegistry()) {
        for (const auto& [id, spec] : set->getSpecs()) {
            // The & yields an int, and brace initialisation does not allow that to narrow to
            // uint8_t silently, hence the cast.
            state[{name, id.value()}] = SpecState{static_cast<uint8_t>(spec->getFlags() & kEditedFlags),
                                                  spec->getColor(), spec->getLineWeight(), spec->getLineStyle(),
                                                  spec->getName()};
        }
    }
    return state;
}

// Fixture for tests that drive the dialog with a simulated pointer and then look at the document's
// layer sets. The dialog edits a copy of all the sets, reachable through getEditedCopy, and the
// sets of the view's layer group change at OK. Tests tell the two apart by reading the group while
// the dialog is still open.
class LayersDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        testing_support::ensureGui();
        // The plan info has to be in place before the view is given the document; tests also read
        // the list of line styles from it.
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        view.setDocument(&document);
    }

    // Asks the group anew at each call instead of keeping a pointer, so an expectation after OK
    // reads whatever set the group holds by then.
    std::shared_ptr<layerSet> documentSet() { return view.getLayerGroup().getLayerSet(); }

    // Opens Display Options over the owner frame; the user acts once it is
    // on screen. Answers whether OK was given.
    bool open(const std::function<void(LayersDialog&)>& act)
    {
        layerGroup& group = view.getLayerGroup();
        // The call takes the set name by reference and gives back the set chosen in the dialog.
        // Here it is a local that is dropped; a test that cares about the chosen set makes the
        // call itself.
        std::string name = group.getCurrentSetName();
        // Has to exist before the dialog is opened, because openDisplayOptions does not return
        // until the dialog is closed. The callback must therefore press OK or Cancel, or the test
        // would wait on the open dialog.
        testing_support::WhenShown<LayersDialog> drive([&](LayersDialog& shown) {
            settle(80);
            act(shown);
        });
        return openDisplayOptions(view, owner.get(), group, name);
    }

    // The user clicks a cell of the layer's row.
    void clickCell(LayersDialog& dialog, LayerID id, LayersDialog::ColumnKind column)
    {
        // The row is looked up at each click, because sorting, adding and deleting move layers to
        // other rows. The ASSERTs leave just this helper; the caller's callback goes on and can
        // still close the dialog.
        const int row = dialog.findRow(id);
        ASSERT_GE(row, 0) << "layer " << id.value() << " is not listed";
        // A row outside the visible part has no place on the screen to click, so it is scrolled
        // into view and given time to be drawn before its rectangle is asked for.
        dialog.showRow(row);
        settle(40);
        const wxRect cell = dialog.getCellScreenRect(row, column);
        ASSERT_FALSE(cell.IsEmpty());
        // Aims at the middle of the cell, in screen coordinates, since the simulated pointer knows
        // nothing of windows.
        user.MouseMove(cell.GetLeft() + cell.GetWidth() / 2, cell.GetTop() + cell.GetHeight() / 2);
        settle(30);
        user.MouseClick();
        settle(60);
    }

    void press(LayersDialog& dialog, int id) { clickOn(user, dialog.FindWindow(id)); }

    Document document;
    TovelView view;
    dialog_driving::OwnerFrame owner;
    wxUIActionSimulator user;
    HookGuard<DialogRunner> noRunner{setDialogRunner, {}};
    testing_support::PreferencesGuard preferences;
};

TEST_F(LayersDialogTest, HidingALayerAndOKHidesItInTheDocumentsSetOnlyOnOK)
{
    const LayerID shown(0);
    const LayerID other(7);
    documentSet()->getLayer(shown)->setDisplayed(true);
    documentSet()->getLayer(other)->setDisplayed(true);
    // Starts as true, the failing value, so that the check of the document's set counts only if
    // the callback has really read it.
    bool hiddenWhileOpen = true;
    bool rowShowsHidden = false;
    const bool accepted = open([&](LayersDialog& dialog) {
        clickCell(dialog, shown, LayersDialog::kDisp);
        hiddenWhileOpen = !documentSet()->getLayerConst(shown)->isDisplayed();
        const int row = dialog.findRow(shown);
        // Reads the row's spec from the dialog's copy, while the line above reads the document's
        // set: at the same moment the one is hidden and the other still shown.
        rowShowsHidden = dialog.isRowSelected(row) && !dialog.getRowSpec(row)->isDisplayed();
        press(dialog, IDOK);
    });
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(rowShowsHidden) << "the clicked row is selected and shows its layer hidden";
    EXPECT_FALSE(hiddenWhileOpen) << "the document's set changed before OK";
    EXPECT_FALSE(documentSet()->getLayerConst(shown)->isDisplayed());
    EXPECT_TRUE(documentSet()->getLayerConst(other)->isDisplayed());

    // Clicking the cell again shows it again.
    EXPECT_TRUE(open([&](LayersDialog& dialog) {
        clickCell(dialog, shown, LayersDialog::kDisp);
        press(dialog, IDOK);
    }));
    EXPECT_TRUE(documentSet()->getLayerConst(shown)->isDisplayed());
}

TEST_F(LayersDialogTest, CancelAfterSeveralTogglesAndAColourLeavesEverySetUnchanged)
{
    // Stands in for the colour chooser: it writes green into the colour it is given and answers
    // true, as if the user had pressed OK. No chooser window opens.
    HookGuard<ColourChooserHook> chooser(setColourChooserHook, [](rgbColor& colour, CustomColours&) {
        colour = kLayersDialogGreen;
        return true;
    });
    // Covers every set of the document, not just the current one, so a stray change in a set that
    // is not on screen is found too.
    const GroupState before = stateOf(view.getLayerGroup().getMainLayerGroup());
    ASSERT_FALSE(before.empty());
    int changedInCopy = 0;
    const bool accepted = open([&](LayersDialog& dialog) {
        const GroupState copyBefore = stateOf(dialog.getEditedCopy());
        for (const LayerID id : {LayerID(0), LayerID(7), LayerID(8)}) {
            clickCell(dialog, id, LayersDialog::kDisp);
        }
        // Layer 8 is both hidden and coloured. It is one entry in the snapshot, so four clicks
        // make three changed layers.
        clickCell(dialog, LayerID(8), LayersDialog::kColor);
        const GroupState copyAfter = stateOf(dialog.getEditedCopy());
        for (const auto& [key, spec] : copyAfter) {
            // The entry is looked up with at, which throws on a key that was not there before, so
            // a layer appearing in the copy would not pass unnoticed.
            changedInCopy += copyBefore.at(key) == spec ? 0 : 1;
        }
        press(dialog, IDCANCEL);
    });
    EXPECT_FALSE(accepted);
    EXPECT_EQ(changedInCopy, 3) << "three layers of the shown set were edited in the copy";
    EXPECT_TRUE(stateOf(view.getLayerGroup().getMainLayerGroup()) == before);
}

TEST_F(LayersDialogTest, AColourChosenReachesTheLayerAndOnlyIt)
{
    const LayerID coloured(10);
    const rgbColor start = documentSet()->getLayerConst(coloured)->getColor();
    // Were the layer green from the start, choosing green would prove nothing.
    ASSERT_NE(start, kLayersDialogGreen);
    const rgbColor neighbour = documentSet()->getLayerConst(LayerID(13))->getColor();
    int asked = 0;
    rgbColor offered;
    HookGuard<ColourChooserHook> chooser(setColourChooserHook, [&](rgbColor& colour, CustomColours&) {
        ++asked;
        // The colour passed in is noted before it is overwritten, as the same reference carries
        // the starting colour in and the choice out.
        offered = colour;
        colour = kLayersDialogGreen;
        return true;
    });
    EXPECT_TRUE(open([&](LayersDialog& dialog) {
        clickCell(dialog, coloured, LayersDialog::kColor);
        press(dialog, IDOK);
    }));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(offered, start) << "the chooser opens on the layer's colour";
    EXPECT_EQ(documentSet()->getLayerConst(coloured)->getColor(), kLayersDialogGreen);
    EXPECT_EQ(documentSet()->getLayerConst(LayerID(13))->getColor(), neighbour);

    // A chooser cancelled changes nothing.
    HookGuard<ColourChooserHook> cancel(setColourChooserHook, [](rgbColor& colour, CustomColours&) {
        // The colour is changed although the answer is false, so the dialog has to go by the
        // answer and not by what was left in the reference.
        colour = rgbColor(1, 2, 3);
        return false;
    });
    EXPECT_TRUE(open([&](LayersDialog& dialog) {
        clickCell(dialog, coloured, LayersDialog::kColor);
        press(dialog, IDOK);
    }));
    EXPECT_EQ(documentSet()->getLayerConst(coloured)->getColor(), kLayersDialogGreen);
}

TEST_F(LayersDialogTest, ShowingTheStandardRoomAreaHidesTheOtherRoomLabelsAndHidingItNothingElse)
{
    const LayerID standard(-13);
    const LayerID interiorArea(-29);
    const LayerID interiorDimensions(-14);
    // The standard label starts hidden with both others shown, so the first click has to change
    // all three layers.
    documentSet()->getLayer(standard)->setDisplayed(false);
    documentSet()->getLayer(interiorArea)->setDisplayed(true);
    documentSet()->getLayer(interiorDimensions)->setDisplayed(true);
    EXPECT_TRUE(open([&](LayersDialog& dialog) {
        clickCell(dialog, standard, LayersDialog::kDisp);
        press(dialog, IDOK);
    }));
    EXPECT_TRUE(documentSet()->getLayerConst(standard)->isDisplayed());
    EXPECT_FALSE(documentSet()->getLayerConst(interiorArea)->isDisplayed());
    EXPECT_FALSE(documentSet()->getLayerConst(interiorDimensions)->isDisplayed());

    // Set directly in the document's set, past the dialog's rule, so that the standard label and
    // another one are shown together. The second click then hides the standard label, and the two
    // others must stay as they are: one shown, one hidden.
    documentSet()->getLayer(interiorArea)->setDisplayed(true);
    EXPECT_TRUE(open([&](LayersDialog& dialog) {
        clickCell(dialog, standard, LayersDialog::kDisp);
        press(dialog, IDOK);
    }));
    EXPECT_FALSE(documentSet()->getLayerConst(standard)->isDisplayed());
    EXPECT_TRUE(documentSet()->getLayerConst(interiorArea)->isDisplayed());
    EXPECT_FALSE(documentSet()->getLayerConst(interiorDimensions)->isDisplayed());
}

TEST_F(LayersDialogTest, UserLayersFromThirtyThreeAndTheDefaultAndOldRoofLayersAreNotListed)
{
    // The id lies above the limit in the test's name. The layer exists in the set, so its absence
    // from the rows comes from the list leaving it out.
    documentSet()->addLayer(LayerID(45), "Upper User Layer", 1);
    std::vector<int32_t> listed;
    EXPECT_FALSE(open([&](LayersDialog& dialog) {
        for (int row = 0; row < dialog.getRowCount(); ++row) {
            listed.push_back(dialog.getRowSpec(row)->getId().value());
        }
        press(dialog, IDCANCEL);
    }));
    ASSERT_FALSE(listed.empty());
    for (const int32_t absent : {45, -55, -16}) {
        EXPECT_EQ(std::count(listed.begin(), listed.end(), absent), 0) << absent;
    }
    // Layer 32 is the last user layer still listed. A count of exactly 1 also rules out a layer
    // listed twice.
    for (const int32_t present : {0, 32, -13}) {
        EXPECT_EQ(std::count(listed.begin(), listed.end(), present), 1) << present;
    }
}

// --- The layer page -------------------------------------------------------------------

class LayerPageTest : public LayersDialogTest {};

TEST_F(LayerPageTest, TwoObjectsOnDifferentLayersShowNoChangeAndOKMovesBothToTheChosenLayer)
{
    Line a(pvector(Location2(0, 0), Location2(10, 0)));
    Line b(pvector(Location2(0, 5), Location2(10, 5)));
    a.assignLayerId(LayerID(7));
    b.assignLayerId(LayerID(8));
    const LayerID target(10);
    std::string shownFirst;
    std::string shownSecond;
    attributesDlg dialog({&a, &b}, false, &view, owner.get(), kHasLayerPanel, -1, -1);
    const int result = dialog_driving::runWhenShown<attributesDlg>(dialog, [&](attributesDlg& shown) {
        auto* combo = dynamic_cast<wxChoice*>(shown.getItemHandle(LayerPanel::kLayerCombo, 0));
        // Without the list there is nothing to pick, so the failure is recorded and the dialog
        // closed by hand; returning alone would leave it open with nobody to press a button.
        if (combo == nullptr) {
            ADD_FAILURE() << "the layer page has no layer list";
            shown.dismissDialog(0);
            return;
        }
        shownFirst = combo->GetStringSelection().utf8_string();
        // The user picks the layer's entry; the list tells the page as the
        // toolkit does.
        const int entry = combo->FindString(wxString::FromUTF8(documentSet()->getLayerConst(target)->getName()));
        ASSERT_NE(entry, wxNOT_FOUND);
        // SetSelection changes the list without sending an event, so the choice event is built by
        // hand and given to the control. Without it the page would not learn of the pick and OK
        // would keep the old layers.
        combo->SetSelection(entry);
        wxCommandEvent picked(wxEVT_CHOICE, LayerPanel::kLayerCombo);
        picked.SetEventObject(combo);
        picked.SetInt(entry);
        combo->ProcessWindowEvent(picked);
        settle(30);
        shownSecond = combo->GetStringSelection().utf8_string();
        clickOn(user, shown.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(shownFirst, "No Change");
    EXPECT_EQ(shownSecond, documentSet()->getLayerConst(target)->getName());
    // The effective id is compared, which is the layer an object ends up on even when it stores
    // the marker for its type's layer instead of an id of its own.
    EXPECT_EQ(a.getEffectiveLayerId(), target);
    EXPECT_EQ(b.getEffectiveLayerId(), target);
}

TEST_F(LayerPageTest, ObjectsOnOneLayerShowItAndCancelOrNoChangeKeepsEachObjectsLayer)
{
    Line a(pvector(Location2(0, 0), Location2(10, 0)));
    Line b(pvector(Location2(0, 5), Location2(10, 5)));
    a.assignLayerId(LayerID(13));
    b.assignLayerId(LayerID(13));
    std::string shown;
    {
        // The inner block ends the first dialog's life before the second is opened on the same two
        // lines.
        attributesDlg dialog({&a, &b}, false, &view, owner.get(), kHasLayerPanel, -1, -1);
        EXPECT_EQ(dialog_driving::runWhenShown<attributesDlg>(dialog, [&](attributesDlg& up) {
                      auto* combo = dynamic_cast<wxChoice*>(up.getItemHandle(LayerPanel::kLayerCombo, 0));
                      ASSERT_NE(combo, nullptr);
                      shown = combo->GetStringSelection().utf8_string();
                      clickOn(user, up.FindWindow(wxID_CANCEL));
                  }),
                  0);
    }
    EXPECT_EQ(shown, documentSet()->getLayerConst(LayerID(13))->getName());
    EXPECT_EQ(a.getEffectiveLayerId(), LayerID(13));

    // Differing layers left at "No Change" stay each object's own on OK.
    b.assignLayerId(LayerID(16));
    attributesDlg dialog({&a, &b}, false, &view, owner.get(), kHasLayerPanel, -1, -1);
    EXPECT_EQ(dialog_driving::runWhenShown<attributesDlg>(
                  dialog, [&](attributesDlg& up) { clickOn(user, up.FindWindow(wxID_OK)); }),
              1);
    EXPECT_EQ(a.getEffectiveLayerId(), LayerID(13));
    EXPECT_EQ(b.getEffectiveLayerId(), LayerID(16));
}

} // namespace

namespace {

TEST_F(LayersDialogTest, AHeaderClickSortsTheRowsAndReopeningKeepsThatOrder)
{
    // Two listed layers hidden, so that sorting by display moves them last.
    documentSet()->getLayer(LayerID(7))->setDisplayed(false);
    // Both hidden layers are ones the dialog lists. With a hidden layer missing from the rows
    // there would be no change from displayed to hidden to look for.
    documentSet()->getLayer(LayerID(0))->setDisplayed(false);
    const auto clickHeader = [&](LayersDialog& dialog, LayersDialog::ColumnKind column) {
        const wxRect header = dialog.getHeaderScreenRect(column);
        ASSERT_FALSE(header.IsEmpty());
        user.MouseMove(header.GetLeft() + header.GetWidth() / 2, header.GetTop() + header.GetHeight() / 2);
        settle(30);
        user.MouseClick();
        settle(60);
    };
    // Whether the rows run displayed first, then hidden, with one break.
    const auto displayedFirst = [](LayersDialog& dialog) {
        // Counts the places where neighbouring rows differ. Rows shown, shown, hidden, hidden have
        // one break; shown, hidden, shown have two. One break with a shown first row and a hidden
        // last row means that all shown rows come first.
        int breaks = 0;
        for (int row = 1; row < dialog.getRowCount(); ++row) {
            breaks += dialog.getRowSpec(row - 1)->isDisplayed() != dialog.getRowSpec(row)->isDisplayed() ? 1 : 0;
        }
        return breaks == 1 && dialog.getRowSpec(0)->isDisplayed() &&
               !dialog.getRowSpec(dialog.getRowCount() - 1)->isDisplayed();
    };
    bool sortedByName = false;
    bool sortedAfterClick = false;
    EXPECT_FALSE(open([&](LayersDialog& dialog) {
        // Sorting by name first gives a known start: the hidden layers are then not gathered at
        // the end, so the order seen after the next click is the work of that click.
        clickHeader(dialog, LayersDialog::kName);
        sortedByName = !displayedFirst(dialog);
        clickHeader(dialog, LayersDialog::kDisp);
        sortedAfterClick = displayedFirst(dialog);
        press(dialog, IDCANCEL);
    }));
    EXPECT_TRUE(sortedByName);
    EXPECT_TRUE(sortedAfterClick);
    // The sort column belongs to the class and can be read with no dialog open, which is how the
    // order survives even a Cancel.
    EXPECT_EQ(LayersDialog::getSortColumn(), LayersDialog::kDisp);
    bool sortedOnReopening = false;
    EXPECT_FALSE(open([&](LayersDialog& dialog) {
        sortedOnReopening = displayedFirst(dialog);
        // Goes back to sorting by name, so that dialogs opened later in the same process do not
        // inherit the order by display.
        clickHeader(dialog, LayersDialog::kName);
        press(dialog, IDCANCEL);
    }));
    EXPECT_TRUE(sortedOnReopening);
    EXPECT_EQ(LayersDialog::getSortColumn(), LayersDialog::kName);
}

} // namespace

namespace {

TEST_F(LayersDialogTest, ChoosingALayerStartsOnTheGivenOneAndAnswersTheRowClicked)
{
    // Passed by reference: 10 is the row selected at the start, and the layer clicked, 13, comes
    // back in the same variable.
    LayerID layer(10);
    bool preselected = false;
    // Stays at -1 if the callback does not run, which is different from a dialog with no row
    // selected.
    int selectedRows = -1;
    testing_support::WhenShown<LayersDialog> drive([&](LayersDialog& dialog) {
        settle(80);
        preselected = dialog.isRowSelected(dialog.findRow(LayerID(10)));
        clickCell(dialog, LayerID(13), LayersDialog::kName);
        selectedRows = 0;
        for (int row = 0; row < dialog.getRowCount(); ++row) {
            selectedRows += dialog.isRowSelected(row) ? 1 : 0;
        }
        press(dialog, IDOK);
    });
    EXPECT_TRUE(chooseLayer(view, owner.get(), view.getLayerGroup(), layer));
    EXPECT_TRUE(preselected);
    EXPECT_EQ(selectedRows, 1);
    EXPECT_EQ(layer, LayerID(13));
}

} // namespace

namespace {

TEST_F(LayerPageTest, TickingUseDefaultLayerShowsTheTypesLayerAndOKMakesTheObjectFollowIt)
{
    Line line(pvector(Location2(0, 0), Location2(10, 0)));
    LayerID typeLayer;
    line.getTypeLayerId(typeLayer);
    // The line must start on a layer other than its type's, or following the type would change
    // nothing. Layer 13 serves unless the type itself uses it, in which case 16 is taken.
    const LayerID own = typeLayer == LayerID(13) ? LayerID(16) : LayerID(13);
    line.assignLayerId(own);
    wxCheckBoxState before = wxCHK_UNDETERMINED;
    std::string shownAfter;
    attributesDlg dialog({&line}, false, &view, owner.get(), kHasLayerPanel, -1, -1);
    EXPECT_EQ(dialog_driving::runWhenShown<attributesDlg>(dialog, [&](attributesDlg& up) {
                  auto* box = dynamic_cast<wxCheckBox*>(up.getItemHandle(LayerPanel::kUseDefault, 0));
                  auto* combo = dynamic_cast<wxChoice*>(up.getItemHandle(LayerPanel::kLayerCombo, 0));
                  ASSERT_NE(box, nullptr);
                  ASSERT_NE(combo, nullptr);
                  before = box->Get3StateValue();
                  clickOn(user, box);
                  // Read right after the tick and before OK: the list has to change to the type's
                  // layer at once, while the line still stores its own.
                  shownAfter = combo->GetStringSelection().utf8_string();
                  clickOn(user, up.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_EQ(before, wxCHK_UNCHECKED);
    EXPECT_EQ(shownAfter, documentSet()->getLayerConst(typeLayer)->getName());
    LayerID stored;
    line.getLayerId(stored);
    // What is stored is the marker kTypeDefaultLayer and not the id of the type's layer. The line
    // thus follows its type, and the effective layer below is worked out from the marker.
    EXPECT_EQ(stored, LayerID(kTypeDefaultLayer));
    EXPECT_EQ(line.getEffectiveLayerId(), typeLayer);
}

} // namespace

namespace {

TEST_F(LayersDialogTest, AnInstalledRunnerAnswersForTheUserAndItsOKChangesNoLayer)
{
    const GroupState before = stateOf(view.getLayerGroup().getMainLayerGroup());
    // The runner answers 1 and then 0, and the call has to turn these into true and false. As
    // nobody edits anything in either round, the sets must equal the snapshot even after an OK.
    for (const int32_t answer : {1, 0}) {
        std::vector<DialogRequest> asked;
        HookGuard<DialogRunner> runner(setDialogRunner, [&](const DialogRequest& request) {
            asked.push_back(request);
            return answer;
        });
        layerGroup& group = view.getLayerGroup();
        std::string name = group.getCurrentSetName();
        EXPECT_EQ(openDisplayOptions(view, owner.get(), group, name), answer == 1);
        // One request proves that the runner was asked in place of the dialog, and asked once.
        // This also guards the use of front below.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked.front().resourceId, LayersDialog::kTemplate);
        EXPECT_EQ(asked.front().title, "Display Options");
        EXPECT_EQ(name, group.getCurrentSetName());
        EXPECT_TRUE(stateOf(group.getMainLayerGroup()) == before);
    }
}

} // namespace

// --- The layer commands -----------------------------------------------------------------

namespace {

// The layer commands under Xvfb: every edit lands in every set of the
// document at OK, and Cancel leaves every set as it was.
class LayerCommandsTest : public LayersDialogTest {
protected:
    void SetUp() override
    {
        // The base sets up the document and the view that the next lines need, so it has to run
        // first.
        LayersDialogTest::SetUp();
        // A second set beside the current one, so that "every set" is seen.
        ASSERT_NE(view.getLayerGroup().createPresetSet(11, kSecondSet, false), nullptr);
        // Making the preset must not switch the group to it: the tests below rely on documentSet
        // being kFirstSet and on kSecondSet being the one not on screen.
        ASSERT_EQ(view.getLayerGroup().getCurrentSetName(), kFirstSet);
    }

    static constexpr const char* kFirstSet = "Default Set";
    static constexpr const char* kSecondSet = "All On Set";

    MainLayerGroup& mainGroup() { return view.getLayerGroup().getMainLayerGroup(); }
    std::shared_ptr<layerSet> setNamed(const std::string& name) { return mainGroup().findSet(name); }

    // The message codes shown since the mark.
    std::vector<int> codesSince(size_t mark) const
    {
        // The mark is the record count taken before the action, so messages from earlier cases of
        // the same test are left out.
        std::vector<int> codes;
        for (const MessageRecord& record : getMessagingSystem().historySince(mark)) {
            codes.push_back(record.code);
        }
        return codes;
    }

    // The user clicks the layer's name, then the command's button.
    void selectAndPress(LayersDialog& dialog, LayerID id, int command)
    {
        // The name cell is used because a single click there selects the row without toggling
        // anything, as a click on the display cell would.
        clickCell(dialog, id, LayersDialog::kName);
        press(dialog, command);
    }

    // The user double-clicks the layer's name, replaces it and ends with the
    // key. Answers whether the editor showed.
    bool editName(LayersDialog& dialog, LayerID id, const std::string& text, int endKey)
    {
        const int row = dialog.findRow(id);
        dialog.showRow(row);
        settle(40);
        const wxRect cell = dialog.getCellScreenRect(row, LayersDialog::kName);
        if (cell.IsEmpty()) {
            return false;
        }
        user.MouseMove(cell.GetLeft() + 40, cell.GetTop() + cell.GetHeight() / 2);
        settle(30);
        user.MouseDblClick();
        // Simulated keys go to whichever window has the focus, so it is not enough that the editor
        // exists. Typing before it has the focus would send letters elsewhere in the dialog.
        const bool shown = testing_support::pumpEventsUntil(
            [&] { return dialog.getNameEditor() != nullptr && wxWindow::FindFocus() == dialog.getNameEditor(); },
            2000);
        if (auto* editor = dynamic_cast<wxTextCtrl*>(dialog.getNameEditor())) {
            editor->SelectAll();
            user.Text(text.c_str());
            // The keys arrive through the event loop one at a time. Without this wait the ending
            // key or a click on OK could come while half of the name is still on its way.
            testing_support::pumpEventsUntil([&] { return editor->GetValue().utf8_string() == text; }, 3000);
            // No key: the user goes on to the dialog's buttons.
            if (endKey != 0) {
                user.Char(endKey);
                // Return and Escape both close the editor, so its disappearance shows that the key
                // has been dealt with. The copy can then be read for the result.
                testing_support::pumpEventsUntil([&] { return dialog.getNameEditor() == nullptr; }, 2000);
                settle();
            }
        }
        return shown;
    }

    // Message boxes answered as the test says, their texts kept.
    int boxAnswer = host::kIdYes;
    std::vector<std::string> boxTexts;
    // The answerer reads boxAnswer when a box is put up, so a test can change the answer between
    // two dialogs. It uses this and the two members above; being declared after them, it is
    // destroyed before them.
    HookGuard<host::MessageBoxAnswerer> boxes{host::setMessageBoxAnswerer, [this](const host::MessageBoxRequest& r) {
                                                   boxTexts.push_back(r.text);
                                                   return boxAnswer;
                                               }};
};

TEST_F(LayerCommandsTest, ANewLayerNamedInThePromptReachesEverySetAtOKOnlyAndIsRefusedWhenEmptyOrTaken)
{
    // A set other than the current one already has the default name, so the
    // offer is numbered.
    setNamed(kSecondSet)->getLayer(LayerID(12))->setName("New Layer");
    std::string takenName = documentSet()->getLayerConst(LayerID(10))->getName();
    for (char& ch : takenName) {
        // Plain char may be signed, and tolower is undefined for negative values other than EOF,
        // so each byte goes through unsigned char first.
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    struct Case {
        const char* what;
        bool type;           // false: the offered name is kept
        std::string typed;
        int okOrCancel;      // the layers dialog's button
        bool added;
        int message;         // 0: none
    };
    // Two cases add the layer, one adds it to the copy and then cancels, and two are refused with
    // a message. The refused ones still end with OK, so an unchanged document there is due to the
    // refusal and not to Cancel.
    const Case cases[] = {
        {"named and OK", true, "Garden Lights", IDOK, true, 0},
        {"the offered name kept", false, "", IDOK, true, 0},
        {"named, then Cancel", true, "Garden Lights", IDCANCEL, false, 0},
        {"blanks only", true, "   ", IDOK, false, 272003617},
        {"another layer's name in other case", true, takenName, IDOK, false, 272032115},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GroupState before = stateOf(mainGroup());
        // Worked out before the dialog opens, as the id the new layer will get. The same id is
        // then expected in both sets, not the first free id of each.
        const LayerID expectedId = documentSet()->firstFreeId();
        const size_t mark = getMessagingSystem().recordCount();
        std::string offered;
        std::vector<std::string> offeredTitles;
        bool inCopy = false;
        open([&](LayersDialog& dialog) {
            // Set up before the button is pressed, because the prompt opens inside that press and
            // holds it until the prompt is closed.
            testing_support::WhenShown<promptDlg> prompt([&](promptDlg& shown) {
                settle(60);
                auto* field = dynamic_cast<wxTextCtrl*>(shown.FindWindow(101));
                ASSERT_NE(field, nullptr);
                offered = field->GetValue().utf8_string();
                offeredTitles.push_back(shown.GetTitle().utf8_string());
                if (c.type) {
                    dialog_driving::typeInto(user, field, c.typed);
                }
                clickOn(user, shown.FindWindow(IDOK));
            });
            press(dialog, LayersDialog::kNewLayer);
            settle(100);
            // Looks in the set that is not on screen, to show that the command reaches the other
            // sets already in the copy and not first at OK.
            inCopy = dialog.getEditedCopy().findSet(kSecondSet)->contains(expectedId);
            press(dialog, c.okOrCancel);
        });
        // Expected in every round: each case takes its layer out again, so the plain name is taken
        // by layer 12 of the second set and number 1 is free each time.
        EXPECT_EQ(offered, "New Layer 1");
        ASSERT_EQ(offeredTitles.size(), 1u);
        EXPECT_EQ(offeredTitles[0], "New Layer Name");
        // In the cancelled case the copy does hold the layer although the document does not get
        // it. Only the two cases with a message leave the copy without it.
        EXPECT_EQ(inCopy, c.message == 0) << "the copy holds the layer while the dialog is open";
        const std::vector<int> codes = codesSince(mark);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), c.message), c.message == 0 ? 0 : 1);
        if (!c.added) {
            EXPECT_TRUE(stateOf(mainGroup()) == before);
            continue;
        }
        const std::string name = c.type ? c.typed : "New Layer 1";
        for (const char* setName : {kFirstSet, kSecondSet}) {
            const std::shared_ptr<layerSet> set = setNamed(setName);
            ASSERT_TRUE(set->contains(expectedId)) << setName;
            EXPECT_EQ(set->getLayerConst(expectedId)->getName(), name) << setName;
            // A plan without a sheet draws lines 100 hundredths of a millimetre
            // wide: 0.71 at 18 to the inch, at least 1.
            EXPECT_EQ(set->getLayerConst(expectedId)->getLineWeight(), 1) << setName;
        }
        EXPECT_TRUE(documentSet()->getLayerConst(expectedId)->isDisplayed()) << "shown in the set it was made in";
        // Nothing else changed.
        GroupState after = stateOf(mainGroup());
        // The new layer is taken out of the later snapshot in both sets; what is left has to equal
        // the earlier one. For a new id of 20, say, the two entries with id 20 are erased.
        for (const char* setName : {kFirstSet, kSecondSet}) {
            after.erase({setName, expectedId.value()});
        }
        EXPECT_TRUE(after == before);
        // The next case starts without it.
        mainGroup().removeLayersFromAllSets(std::vector<LayerID>{expectedId});
    }
}

TEST_F(LayerCommandsTest, CopyAndDeleteActOnTheSelectedLayerInEverySet)
{
    const LayerID source(10);
    const LayerID below(11);
    // Green is given to the source in the current set only, so the source can look different from
    // set to set. The copy is compared with the source of its own set below, which would show a
    // colour carried over from the current one.
    documentSet()->getLayer(source)->setColor(kLayersDialogGreen);
    // Read before any dialog, as the layer itself will take this id. The cancelled copy does not
    // use it up, so it is still right for the second dialog.
    const LayerID copyId = documentSet()->firstFreeId();
    const GroupState before = stateOf(mainGroup());

    // Copy, then Cancel: nothing.
    EXPECT_FALSE(open([&](LayersDialog& dialog) {
        selectAndPress(dialog, source, LayersDialog::kCopyLayers);
        press(dialog, IDCANCEL);
    }));
    EXPECT_TRUE(stateOf(mainGroup()) == before);

    // Copy, then OK: a copy under the first free id with a name of its own.
    EXPECT_TRUE(open([&](LayersDialog& dialog) {
        selectAndPress(dialog, source, LayersDialog::kCopyLayers);
        press(dialog, IDOK);
    }));
    for (const char* setName : {kFirstSet, kSecondSet}) {
        const std::shared_ptr<layerSet> set = setNamed(setName);
        ASSERT_TRUE(set->contains(copyId)) << setName;
        EXPECT_EQ(set->getLayerConst(copyId)->getColor(), set->getLayerConst(source)->getColor()) << setName;
        // Compares the keys of the names rather than the names themselves, so a copy whose name
        // has the same key as its source's does not pass as differently named.
        EXPECT_NE(layerNameKey(set->getLayerConst(copyId)->getName()), layerNameKey(set->getLayerConst(source)->getName()));
    }

    // Delete: the row below takes the selection; Cancel keeps the layer.
    LayerID selectedAfter;
    int rowsBefore = 0;
    int rowsAfter = 0;
    EXPECT_FALSE(open([&](LayersDialog& dialog) {
        rowsBefore = dialog.getRowCount();
        const int row = dialog.findRow(source);
        // The neighbour's id is noted before the deletion, because the rows below move up by one
        // and row + 1 is then another layer.
        const LayerID next = dialog.getRowSpec(row + 1)->getId();
        selectAndPress(dialog, source, LayersDialog::kDeleteLayers);
        rowsAfter = dialog.getRowCount();
        selectedAfter = dialog.currentLayer();
        EXPECT_EQ(selectedAfter, next);
        // A negative row is the answer for a layer that is not listed.
        EXPECT_LT(dialog.findRow(source), 0);
        press(dialog, IDCANCEL);
    }));
    EXPECT_EQ(rowsAfter, rowsBefore - 1);
    EXPECT_TRUE(setNamed(kFirstSet)->contains(source));
    EXPECT_TRUE(setNamed(kSecondSet)->contains(source));

    // The last row deleted: the one before takes the selection; OK removes
    // the layer from every set and leaves its neighbours.
    EXPECT_TRUE(open([&](LayersDialog& dialog) {
        // The last row has none below it, so the selection has to go up instead. The row is
        // scrolled to first, as it can lie outside the visible part of the list.
        const int last = dialog.getRowCount() - 1;
        const LayerID lastId = dialog.getRowSpec(last)->getId();
        const LayerID before = dialog.getRowSpec(last - 1)->getId();
        dialog.showRow(last);
        selectAndPress(dialog, lastId, LayersDialog::kDeleteLayers);
        EXPECT_EQ(dialog.currentLayer(), before);
        // The same dialog now deletes a second layer, so that one OK has to carry both deletions
        // to every set.
        clickCell(dialog, source, LayersDialog::kName);
        press(dialog, LayersDialog::kDeleteLayers);
        press(dialog, IDOK);
    }));
    EXPECT_FALSE(setNamed(kFirstSet)->contains(source));
    EXPECT_FALSE(setNamed(kSecondSet)->contains(source));
    EXPECT_TRUE(setNamed(kSecondSet)->contains(below));
}

TEST_F(LayerCommandsTest, RenamingInPlaceReachesEverySetAndANameInUseIsRefused)
{
    const LayerID renamed(13);
    const std::string otherName = documentSet()->getLayerConst(LayerID(16))->getName();
    const std::string oldName = documentSet()->getLayerConst(renamed)->getName();
    const GroupState before = stateOf(mainGroup());
    struct Case {
        const char* what;
        std::string typed;
        int endKey;
        int ending;
        std::string expected;
        int warnings;
    };
    // The order matters, as the cases share one document. The first three must leave the old name,
    // which each of them expects; the fourth stores "Roof Lines", and the last one renames from
    // there.
    const Case cases[] = {
        {"Escape keeps the old name", "Roof Lines", WXK_ESCAPE, IDOK, oldName, 0},
        {"a name another layer has", otherName, WXK_RETURN, IDOK, oldName, 1},
        {"renamed, then Cancel", "Roof Lines", WXK_RETURN, IDCANCEL, oldName, 0},
        {"renamed and OK", "Roof Lines", WXK_RETURN, IDOK, "Roof Lines", 0},
        {"typed and OK at once", "Eaves", 0, IDOK, "Eaves", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t mark = getMessagingSystem().recordCount();
        bool shown = false;
        std::string inCopy;
        open([&](LayersDialog& dialog) {
            shown = editName(dialog, renamed, c.typed, c.endKey);
            // Read while the dialog is still open, so that the effect of the ending key is seen
            // apart from that of the dialog's button.
            inCopy = dialog.getEditedCopy().getLayerSet()->getLayerConst(renamed)->getName();
            press(dialog, c.ending);
        });
        EXPECT_TRUE(shown);
        // With no ending key the editor is still open when the copy is read, and the name is taken
        // first when OK is pressed. There is nothing to expect of the copy before that.
        if (c.endKey != 0) {
            // For "renamed, then Cancel" the copy already has the typed name and the document
            // keeps the old one. In the other cases the copy agrees with what the document holds
            // after OK.
            EXPECT_EQ(inCopy, c.ending == IDOK ? c.expected : c.typed);
        }
        const std::vector<int> codes = codesSince(mark);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), 272032115), c.warnings);
        for (const char* setName : {kFirstSet, kSecondSet}) {
            EXPECT_EQ(setNamed(setName)->getLayerConst(renamed)->getName(), c.expected) << setName;
        }
    }
    GroupState after = stateOf(mainGroup());
    for (const char* setName : {kFirstSet, kSecondSet}) {
        // Puts the old name back in the later snapshot, so that any remaining difference is
        // something other than this rename.
        after[{setName, renamed.value()}].name = oldName;
    }
    EXPECT_TRUE(after == before) << "only the name of the one layer changed";
}

TEST_F(LayerCommandsTest, ResettingTheNamesAsksFirstAndRestoresEverySetsDefaultNames)
{
    const LayerID layer(13);
    // The standard name is read before the loop below overwrites it in both sets.
    const std::string defaultName = documentSet()->getLayerConst(layer)->getName();
    for (const char* setName : {kFirstSet, kSecondSet}) {
        setNamed(setName)->getLayer(layer)->setName("My Own Name");
    }
    // The question is put to the user in a message box.
    MessageModeGuard asked(kModeMessageBox);
    // The No comes first because it leaves "My Own Name" in place, so the Yes that follows still
    // has something to restore.
    for (const int answer : {host::kIdNo, host::kIdYes}) {
        boxAnswer = answer;
        boxTexts.clear();
        EXPECT_TRUE(open([&](LayersDialog& dialog) {
            press(dialog, LayersDialog::kResetNames);
            // OK ends the dialog after either answer. With No the names thus stay because nothing
            // was reset in the copy, not because the copy was thrown away.
            press(dialog, IDOK);
        }));
        ASSERT_EQ(boxTexts.size(), 1u);
        EXPECT_NE(boxTexts[0].find("reset the layer names"), std::string::npos) << boxTexts[0];
        for (const char* setName : {kFirstSet, kSecondSet}) {
            EXPECT_EQ(setNamed(setName)->getLayerConst(layer)->getName(),
                      answer == host::kIdYes ? defaultName : "My Own Name")
                << setName;
        }
    }
}

TEST_F(LayerCommandsTest, EditsReachTheChosenSetOrEverySetWhenAskedAndTheChosenSetIsGivenBack)
{
    const LayerID layer(7);
    for (const char* setName : {kFirstSet, kSecondSet}) {
        setNamed(setName)->getLayer(layer)->setDisplayed(true);
    }
    // The other set chosen: the click hides the layer there only.
    layerGroup& group = view.getLayerGroup();
    std::string name = group.getCurrentSetName();
    bool listedChanged = false;
    {
        testing_support::WhenShown<LayersDialog> drive([&](LayersDialog& dialog) {
            settle(80);
            auto* choice = dynamic_cast<wxChoice*>(dialog.FindWindow(LayersDialog::kSetChoice));
            ASSERT_NE(choice, nullptr);
            EXPECT_EQ(choice->GetStringSelection().utf8_string(), kFirstSet);
            const int entry = choice->FindString(kSecondSet);
            ASSERT_NE(entry, wxNOT_FOUND);
            // As with the layer page's list, the selection made in code sends no event, so the
            // dialog is told by the event built below; otherwise its rows would go on showing the
            // first set.
            choice->SetSelection(entry);
            wxCommandEvent picked(wxEVT_CHOICE, LayersDialog::kSetChoice);
            picked.SetEventObject(choice);
            picked.SetInt(entry);
            choice->ProcessWindowEvent(picked);
            settle(30);
            // Compares the owner of the first row's spec with the second set of the edited copy by
            // address. Sets that merely look alike would not pass.
            listedChanged = dialog.getRowSpec(0)->getOwner() == dialog.getEditedCopy().findSet(kSecondSet).get();
            clickCell(dialog, layer, LayersDialog::kDisp);
            press(dialog, IDOK);
        });
        EXPECT_TRUE(openDisplayOptions(view, owner.get(), group, name));
    }
    EXPECT_TRUE(listedChanged) << "the rows show the chosen set";
    EXPECT_EQ(name, kSecondSet);
    EXPECT_EQ(group.getCurrentSetName(), kFirstSet) << "the group keeps its set; the caller is given the chosen one";
    EXPECT_TRUE(setNamed(kFirstSet)->getLayerConst(layer)->isDisplayed());
    EXPECT_FALSE(setNamed(kSecondSet)->getLayerConst(layer)->isDisplayed());

    // "Modify All Sets" ticked: one click shows the layer in both.
    setNamed(kFirstSet)->getLayer(layer)->setDisplayed(false);
    EXPECT_TRUE(open([&](LayersDialog& dialog) {
        // At this point the layer is hidden in both sets: in the second by the dialog before, in
        // the first by the line above. A single click must therefore show it in each.
        clickOn(user, dialog.FindWindow(LayersDialog::kModifyAllSets));
        clickCell(dialog, layer, LayersDialog::kDisp);
        press(dialog, IDOK);
    }));
    EXPECT_TRUE(setNamed(kFirstSet)->getLayerConst(layer)->isDisplayed());
    EXPECT_TRUE(setNamed(kSecondSet)->getLayerConst(layer)->isDisplayed());
}

TEST_F(LayerCommandsTest, SelectAllAndATypedWeightOrAChosenStyleReachEverySelectedLayerOfTheSet)
{
    const GroupState before = stateOf(mainGroup());
    std::vector<int32_t> listed;
    std::string weightShownForAll;
    std::string weightShownForOne;
    EXPECT_TRUE(open([&](LayersDialog& dialog) {
        auto* weight = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(LayersDialog::kLineWeightItem));
        ASSERT_NE(weight, nullptr);
        press(dialog, LayersDialog::kSelectAll);
        // The field as it stands with every row selected. It is later required not to be "7", so
        // that the typed 7 is a real change.
        weightShownForAll = weight->GetValue().utf8_string();
        for (int row = 0; row < dialog.getRowCount(); ++row) {
            EXPECT_TRUE(dialog.isRowSelected(row)) << row;
            listed.push_back(dialog.getRowSpec(row)->getId().value());
        }
        dialog_driving::typeInto(user, weight, "7");
        // Leaving the field takes the weight.
        clickOn(user, dialog.FindWindow(LayersDialog::kModifyAllSets));
        // The first click had ticked the box, and this one unticks it again. The weight is meant
        // for the shown set alone, and the second set is checked for its old weights below.
        clickOn(user, dialog.FindWindow(LayersDialog::kModifyAllSets));
        // Selecting a single layer fills the field from that layer, so the "7" read next comes
        // from the edited copy and not from what was typed.
        clickCell(dialog, LayerID(10), LayersDialog::kName);
        weightShownForOne = weight->GetValue().utf8_string();
        press(dialog, IDOK);
    }));
    EXPECT_EQ(weightShownForOne, "7");
    EXPECT_NE(weightShownForAll, "7");
    ASSERT_FALSE(listed.empty());
    for (const int32_t id : listed) {
        EXPECT_EQ(setNamed(kFirstSet)->getLayerConst(LayerID(id))->getLineWeight(), 7) << id;
        EXPECT_EQ(setNamed(kSecondSet)->getLayerConst(LayerID(id))->getLineWeight(),
                  before.at({kSecondSet, id}).weight)
            << id;
    }

    // A style chosen for one layer.
    const LayerID styled(10);
    const long style = 2;
    // The plan must have more than two styles for the value 2 to be there to choose.
    ASSERT_GT(static_cast<long>(document.getGenInfo()->getLineStyles().size()), style);
    EXPECT_TRUE(open([&](LayersDialog& dialog) {
        clickCell(dialog, styled, LayersDialog::kName);
        auto* list = dynamic_cast<LineStyleComboBox*>(dialog.FindWindow(LayersDialog::kLineStyleItem));
        ASSERT_NE(list, nullptr);
        int entry = -1;
        for (int i = 0; i < static_cast<int>(list->GetCount()); ++i) {
            // Looks for the entry by its value, as a style's place in the list need not equal its
            // number. Without a match entry stays at -1 and the ASSERT below stops the callback.
            entry = list->getEntryValue(i) == style ? i : entry;
        }
        ASSERT_GE(entry, 0);
        list->SetSelection(entry);
        // This list is a combo box, so the event sent by hand is wxEVT_COMBOBOX and not the
        // wxEVT_CHOICE used for the set list.
        wxCommandEvent picked(wxEVT_COMBOBOX, LayersDialog::kLineStyleItem);
        picked.SetEventObject(list);
        picked.SetInt(entry);
        list->ProcessWindowEvent(picked);
        settle(30);
        press(dialog, IDOK);
    }));
    EXPECT_EQ(setNamed(kFirstSet)->getLayerConst(styled)->getLineStyle(), style);
    // Layer 11 was not selected and has to keep its style: with one row selected the choice must
    // not spread to other layers.
    EXPECT_EQ(setNamed(kFirstSet)->getLayerConst(LayerID(11))->getLineStyle(), before.at({kFirstSet, 11}).style);
}

// --- Pick mode ----------------------------------------------------------------------------

class LayerPickModeTest : public LayersDialogTest {};

TEST_F(LayerPickModeTest, ADoubleClickAnswersTheRowAndClicksEditNothing)
{
    const GroupState before = stateOf(view.getLayerGroup().getMainLayerGroup());
    layerGroup& group = view.getLayerGroup();
    // Built here and not through chooseLayer, so that the test can read its result, its copy and
    // its current layer directly. The pick template gives the same list of layers without the
    // editing commands.
    LayersDialog dialog(&view, owner.get(), group, group.getCurrentSetName(), LayerID(kTypeDefaultLayer),
                        LayersDialog::kPickTemplate);
    // The flags and the counter start at values that would fail or be corrected, so that the
    // expectations at the end depend on what the callback saw.
    bool commandsOffered = true;
    std::string title;
    int rowsSelected = 0;
    int chooserOpened = 0;
    bool copyChanged = true;
    HookGuard<ColourChooserHook> chooser(setColourChooserHook, [&](rgbColor& colour, CustomColours&) {
        // Counts how often a chooser is asked for. A click on a colour cell must not get this far
        // in pick mode, so 0 is expected.
        ++chooserOpened;
        colour = kLayersDialogGreen;
        return true;
    });
    const int result = dialog_driving::runWhenShown<LayersDialog>(dialog, [&](LayersDialog& shown) {
        const GroupState copyBefore = stateOf(shown.getEditedCopy());
        commandsOffered = shown.FindWindow(LayersDialog::kNewLayer) != nullptr ||
                          shown.FindWindow(LayersDialog::kLineWeightItem) != nullptr;
        title = shown.GetTitle().utf8_string();
        // A click on a display cell selects the row and toggles nothing.
        clickCell(shown, LayerID(0), LayersDialog::kDisp);
        // A colour cell would open the chooser in the full dialog; here the click does no more
        // than move the selection from layer 0 to layer 7.
        clickCell(shown, LayerID(7), LayersDialog::kColor);
        copyChanged = !(stateOf(shown.getEditedCopy()) == copyBefore);
        // Two rows have been clicked by now, and one may be selected: each plain click replaces
        // the selection instead of adding to it.
        for (int row = 0; row < shown.getRowCount(); ++row) {
            rowsSelected += shown.isRowSelected(row) ? 1 : 0;
        }
        shown.showRow(shown.findRow(LayerID(13)));
        settle(40);
        const wxRect cell = shown.getCellScreenRect(shown.findRow(LayerID(13)), LayersDialog::kName);
        user.MouseMove(cell.GetLeft() + 40, cell.GetTop() + cell.GetHeight() / 2);
        settle(30);
        // The double click has to close the dialog by itself. No button is pressed in this
        // callback, so the result of 1 can come from nothing else.
        user.MouseDblClick();
        settle(200);
    });
    EXPECT_EQ(result, 1) << "the double click is OK";
    EXPECT_FALSE(commandsOffered);
    EXPECT_EQ(title, "Layer");
    EXPECT_EQ(rowsSelected, 1);
    EXPECT_FALSE(copyChanged);
    EXPECT_EQ(chooserOpened, 0);
    // The dialog object outlives its time on screen, so the layer chosen can still be asked of it
    // after it has closed.
    EXPECT_EQ(dialog.currentLayer(), LayerID(13));
    EXPECT_TRUE(stateOf(view.getLayerGroup().getMainLayerGroup()) == before);
}

} // namespace
