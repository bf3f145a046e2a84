// The Display Options dialog and the layer page of object dialogs under
// Xvfb, driven with the pointer: hiding and colouring layers reaches the
// document's layer set only on OK, Cancel leaves every set as it was, the
// room label layers exclude one another, and the layer page moves objects to
// another layer.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/uiaction.h>

#include "cad/Line.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/FileChooser.h"
#include "dialogs/attributesDlg.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"
#include "model/LayerPanel.h"
#include "model/LayersDialog.h"
#include "model/layerGroup.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "shell/TovelView.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using testing_support::HookGuard;

const rgbColor kGreen(0, 160, 0);

// What one spec of a set holds that the dialog can change.
struct SpecState {
    uint8_t flags;
    rgbColor colour;
    uint16_t weight;
    uint16_t style;
    bool operator==(const SpecState& other) const
    {
        return flags == other.flags && colour == other.colour && weight == other.weight && style == other.style;
    }
};

// Every spec of every set, by set name and id.
using GroupState = std::map<std::pair<std::string, int32_t>, SpecState>;

// The flags the dialog changes (the usage and selection marks are its own
// bookkeeping).
constexpr uint8_t kEditedFlags = layerSpec::kDisplayed | layerSpec::kMaterials | layerSpec::kLocked;

GroupState stateOf(const MainLayerGroup& group)
{
    GroupState state;
    for (const auto& [name, set] : group.getRegistry()) {
        for (const auto& [id, spec] : set->getSpecs()) {
            state[{name, id.value()}] = SpecState{static_cast<uint8_t>(spec->getFlags() & kEditedFlags),
                                                  spec->getColor(), spec->getLineWeight(), spec->getLineStyle()};
        }
    }
    return state;
}

class LayersDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        testing_support::ensureGui();
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        view.setDocument(&document);
    }

    std::shared_ptr<layerSet> documentSet() { return view.getLayerGroup().getLayerSet(); }

    // Opens Display Options over the owner frame; the user acts once it is
    // on screen. Answers whether OK was given.
    bool open(const std::function<void(LayersDialog&)>& act)
    {
        layerGroup& group = view.getLayerGroup();
        std::string name = group.getCurrentSetName();
        testing_support::WhenShown<LayersDialog> drive([&](LayersDialog& shown) {
            settle(80);
            act(shown);
        });
        return openDisplayOptions(view, owner.get(), group, name);
    }

    // The user clicks a cell of the layer's row.
    void clickCell(LayersDialog& dialog, LayerID id, LayersDialog::ColumnKind column)
    {
        const int row = dialog.findRow(id);
        ASSERT_GE(row, 0) << "layer " << id.value() << " is not listed";
        dialog.showRow(row);
        settle(40);
        const wxRect cell = dialog.getCellScreenRect(row, column);
        ASSERT_FALSE(cell.IsEmpty());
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
    bool hiddenWhileOpen = true;
    bool rowShowsHidden = false;
    const bool accepted = open([&](LayersDialog& dialog) {
        clickCell(dialog, shown, LayersDialog::kDisp);
        hiddenWhileOpen = !documentSet()->getLayerConst(shown)->isDisplayed();
        const int row = dialog.findRow(shown);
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
    HookGuard<ColourChooserHook> chooser(setColourChooserHook, [](rgbColor& colour, CustomColours&) {
        colour = kGreen;
        return true;
    });
    const GroupState before = stateOf(view.getLayerGroup().getMainLayerGroup());
    ASSERT_FALSE(before.empty());
    int changedInCopy = 0;
    const bool accepted = open([&](LayersDialog& dialog) {
        const GroupState copyBefore = stateOf(dialog.getEditedCopy());
        for (const LayerID id : {LayerID(0), LayerID(7), LayerID(8)}) {
            clickCell(dialog, id, LayersDialog::kDisp);
        }
        clickCell(dialog, LayerID(8), LayersDialog::kColor);
        const GroupState copyAfter = stateOf(dialog.getEditedCopy());
        for (const auto& [key, spec] : copyAfter) {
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
    ASSERT_NE(start, kGreen);
    const rgbColor neighbour = documentSet()->getLayerConst(LayerID(13))->getColor();
    int asked = 0;
    rgbColor offered;
    HookGuard<ColourChooserHook> chooser(setColourChooserHook, [&](rgbColor& colour, CustomColours&) {
        ++asked;
        offered = colour;
        colour = kGreen;
        return true;
    });
    EXPECT_TRUE(open([&](LayersDialog& dialog) {
        clickCell(dialog, coloured, LayersDialog::kColor);
        press(dialog, IDOK);
    }));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(offered, start) << "the chooser opens on the layer's colour";
    EXPECT_EQ(documentSet()->getLayerConst(coloured)->getColor(), kGreen);
    EXPECT_EQ(documentSet()->getLayerConst(LayerID(13))->getColor(), neighbour);

    // A chooser cancelled changes nothing.
    HookGuard<ColourChooserHook> cancel(setColourChooserHook, [](rgbColor& colour, CustomColours&) {
        colour = rgbColor(1, 2, 3);
        return false;
    });
    EXPECT_TRUE(open([&](LayersDialog& dialog) {
        clickCell(dialog, coloured, LayersDialog::kColor);
        press(dialog, IDOK);
    }));
    EXPECT_EQ(documentSet()->getLayerConst(coloured)->getColor(), kGreen);
}

TEST_F(LayersDialogTest, ShowingTheStandardRoomAreaHidesTheOtherRoomLabelsAndHidingItNothingElse)
{
    const LayerID standard(-13);
    const LayerID interiorArea(-29);
    const LayerID interiorDimensions(-14);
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
        clickHeader(dialog, LayersDialog::kName);
        sortedByName = !displayedFirst(dialog);
        clickHeader(dialog, LayersDialog::kDisp);
        sortedAfterClick = displayedFirst(dialog);
        press(dialog, IDCANCEL);
    }));
    EXPECT_TRUE(sortedByName);
    EXPECT_TRUE(sortedAfterClick);
    EXPECT_EQ(LayersDialog::getSortColumn(), LayersDialog::kDisp);
    bool sortedOnReopening = false;
    EXPECT_FALSE(open([&](LayersDialog& dialog) {
        sortedOnReopening = displayedFirst(dialog);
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
    LayerID layer(10);
    bool preselected = false;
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
                  shownAfter = combo->GetStringSelection().utf8_string();
                  clickOn(user, up.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_EQ(before, wxCHK_UNCHECKED);
    EXPECT_EQ(shownAfter, documentSet()->getLayerConst(typeLayer)->getName());
    LayerID stored;
    line.getLayerId(stored);
    EXPECT_EQ(stored, LayerID(kTypeDefaultLayer));
    EXPECT_EQ(line.getEffectiveLayerId(), typeLayer);
}

} // namespace

namespace {

TEST_F(LayersDialogTest, AnInstalledRunnerAnswersForTheUserAndItsOKChangesNoLayer)
{
    const GroupState before = stateOf(view.getLayerGroup().getMainLayerGroup());
    for (const int32_t answer : {1, 0}) {
        std::vector<DialogRequest> asked;
        HookGuard<DialogRunner> runner(setDialogRunner, [&](const DialogRequest& request) {
            asked.push_back(request);
            return answer;
        });
        layerGroup& group = view.getLayerGroup();
        std::string name = group.getCurrentSetName();
        EXPECT_EQ(openDisplayOptions(view, owner.get(), group, name), answer == 1);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked.front().resourceId, LayersDialog::kTemplate);
        EXPECT_EQ(asked.front().title, "Display Options");
        EXPECT_EQ(name, group.getCurrentSetName());
        EXPECT_TRUE(stateOf(group.getMainLayerGroup()) == before);
    }
}

} // namespace
