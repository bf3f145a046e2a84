// The layer commands of the Display Options dialog: new, copy, delete and
// rename layers, reset their names, choose the set shown, select every row,
// and give the selected layers a line style or weight. All of them work on
// the edited copy; only OK hands it to the document.
#include "dialogs/LayersDialog.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <wx/choice.h>
#include <wx/textctrl.h>

#include "dialogs/SmallDialogs.h"
#include "dialogwidgets/LayerComboBox.h"
#include "document/basePlan.h"
#include "error/MessagingSystem.h"
#include "images/sheetSetup.h"
#include "model/layerGroup.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"

namespace {

// The name is handed to the messaging system with each report, question and failed assertion
// raised here.
constexpr const char* kLayersDialogEditsSource = "LayersDialog.cpp";
constexpr int kNewLayerName = 8384;   // "New Layer"
constexpr int kNewLayerTitle = 8382;  // "New Layer Name"
constexpr int kNewLayerLabel = 8383;  // "New Layer Name"
constexpr int kEmptyLayerName = 272003617;
constexpr int kLayerNameTaken = 272032115;
constexpr int kResetNamesQuestion = 272012936;
// A plan's line width value counts hundredths of a millimetre; a layer's
// weight counts 18 to the inch.
constexpr double kWeightFactor = 18.0 / 25.4 / 100.0;

// Cuts blanks, tabs and line breaks from both ends and keeps those inside: " a b " has first = 1
// and last = 3, so three characters, "a b", are returned. Text made up of nothing else becomes
// empty, which lets callers catch a blank name with a plain empty() test.
std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return std::string();
    }
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The in-place editor of a row's name: Enter and leaving it rename, Escape
// keeps the old name. Leaving it for OK renames before OK is handled.
class LayerNameEditor : public wxTextCtrl {
public:
    // The cell is in the parent's client coordinates. The dialog is held by reference and must
    // outlive the editor. The whole name starts out selected, so typing replaces it.
    LayerNameEditor(wxWindow* parent, const wxRect& cell, const std::string& name, LayersDialog& dialog)
        : wxTextCtrl(parent, wxID_ANY, wxString::FromUTF8(name), cell.GetPosition(), cell.GetSize(),
                     wxTE_PROCESS_ENTER),
          mDialog(dialog)
    {
        Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { finish(true, true); });
        // The hook sees Escape before the dialog can take it as Cancel. Not skipping the event
        // there keeps the dialog open; other keys are skipped so that they still reach the text
        // field.
        Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
            if (event.GetKeyCode() == WXK_ESCAPE) {
                finish(false, true);
                return;
            }
            event.Skip();
        });
        // The event is skipped first because the native control has to see its own loss of focus.
        Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
            event.Skip();
            finish(true, false);
        });
        SelectAll();
        SetFocus();
    }

private:
    // A key that ends the editing gives the focus back to the list; leaving
    // the editor keeps it where the user put it.
    void finish(bool commit, bool backToList)
    {
        // Hiding the editor or giving the focus to the list raises a kill-focus event while finish
        // is still at work, or after it. The flag turns that second call away, so Enter does not
        // rename twice and Escape is not followed by a rename.
        if (mDone) {
            return;
        }
        mDone = true;
        // The parent is fetched before endRename, which hides the editor and queues its
        // destruction.
        wxWindow* list = GetParent();
        mDialog.endRename(commit);
        if (backToList && list != nullptr) {
            list->SetFocus();
        }
    }

    LayersDialog& mDialog;
    bool mDone = false;
};

} // namespace

// Maps a control's id to its command. An id that is not listed does nothing, and the result of
// newLayer and resetLayerNames is not needed, since both deal with cancelling and report problems
// themselves.
void LayersDialog::runLayerCommand(int32_t command)
{
    switch (command) {
    case kNewLayer:
        newLayer();
        break;
    case kCopyLayers:
        copySelectedLayers();
        break;
    case kDeleteLayers:
        deleteSelectedLayers();
        break;
    case kResetNames:
        resetLayerNames();
        break;
    case kSelectAll:
        selectAllRows();
        break;
    case kModifyAllSets:
        setModifyAllSets(isItemChecked(kModifyAllSets));
        break;
    default:
        break;
    }
}

// Runs the change on each selected layer and, while modifyAllSets is on, on the same layer in the
// other sets too. The change must not alter mSelected, which is being walked. The list is redrawn
// once, after the last change.
void LayersDialog::forSelectedInScope(const std::function<void(layerSpec&)>& change)
{
    for (const std::shared_ptr<layerSpec>& spec : mSelected) {
        if (!spec) {
            getMessagingSystem().assertionFailed(kLayersDialogEditsSource, 1550, -1, "spec != NULL");
            continue;
        }
        change(*spec);
        if (modifyAllSets) {
            for (const std::shared_ptr<layerSpec>& other : sameLayerInOtherSets(*spec)) {
                change(*other);
            }
        }
    }
    redrawList();
}

void LayersDialog::setLineStyle(long style)
{
    // The style is stored in 16 bits. Without this test the cast would wrap, so that 65536 would
    // arrive as style 0.
    if (style < 0 || style > 65535) {
        return;
    }
    // The reset drops a mixed state left by layers of different styles, so that the control holds
    // just the new style.
    mLineStyle.reset();
    mLineStyle.mergeValue(style);
    forSelectedInScope([style](layerSpec& spec) { spec.setLineStyle(static_cast<uint16_t>(style)); });
}

void LayersDialog::setLineWeight(long weight)
{
    // Out-of-range weights are pulled to the nearest limit instead of being refused: -5 becomes 0
    // and 70000 becomes 65534, which the 16-bit cast below can hold.
    weight = std::clamp<long>(weight, 0, 65534);
    forSelectedInScope([weight](layerSpec& spec) { spec.setLineWeight(static_cast<uint16_t>(weight)); });
}

// The base class handles the event first. The weight is then applied unless the dialog is in pick
// mode, the field is not attached, or it is in the no-change state, in which case the layers keep
// their own weights.
void LayersDialog::onEditKillFocus(int32_t itemId, wxWindow* control)
{
    modalDialog::onEditKillFocus(itemId, control);
    if (itemId == kLineWeightItem && !mPickMode && mLineWeight.isAttached() && !mLineWeight.isNoChange()) {
        const long weight = mLineWeight.getValue();
        // Leaving the field without typing changes nothing.
        bool differs = false;
        // One layer with another weight is enough: with 5 in the field, weights 5 and 5 leave
        // everything alone, while 5 and 7 set both to 5.
        for (const std::shared_ptr<layerSpec>& spec : mSelected) {
            differs = differs || (spec && spec->getLineWeight() != weight);
        }
        if (differs) {
            setLineWeight(weight);
        }
    }
}

// Carries the merged style over to the list: no-change for a mixed selection, the common style if
// there is one, and the bare reset state if nothing has been merged.
void LayersDialog::showLineControls()
{
    if (mStyleList != nullptr) {
        mStyleList->reset();
        if (mLineStyle.isNoChange()) {
            mStyleList->setNoChange();
        } else if (mLineStyle.hasValue()) {
            mStyleList->mergeValue(mLineStyle.getStoredValue());
        }
    }
}

void LayersDialog::fillSetChoice()
{
    auto* choice = dynamic_cast<wxChoice*>(getItemHandle(kSetChoice));
    if (choice == nullptr) {
        return;
    }
    choice->Clear();
    for (const auto& [name, set] : mEdited->getRegistry()) {
        if (set) {
            choice->Append(wxString::FromUTF8(name));
        }
    }
    // Selecting from code raises no choice event in wxWidgets, so filling the list does not lead
    // back into chooseSet.
    choice->SetStringSelection(wxString::FromUTF8(mEdited->getCurrentSetName()));
}

void LayersDialog::chooseSet(const std::string& name)
{
    // Picking the set already shown ends here and spares the list a refill; a name that is not
    // registered leaves the current set in place.
    if (!mEdited->isRegistered(name) || name == mEdited->getCurrentSetName()) {
        return;
    }
    mEdited->setCurrentSet(name);
    fillList();
}

void LayersDialog::selectAllRows()
{
    for (Row& row : mRows) {
        row.selected = true;
    }
    // Called after the last row is marked, so that it runs once for the complete selection and not
    // once per row.
    selectionChanged();
    redrawList();
}

// Returns true only when a layer was added. A cancelled prompt, a blank name or a name already in
// use returns false before the edited copy is touched.
bool LayersDialog::newLayer()
{
    // The default name, numbered until no set has it.
    const std::string base = loadResourceString(kNewLayerName);
    std::string name = base;
    // With "New Layer" and "New Layer 1" both in use, the loop stops at "New Layer 2". The number
    // is always added to the base, never to the previous try.
    for (int number = 1; mEdited->nameTakenInAnySet(name); ++number) {
        name = base + " " + std::to_string(number);
    }
    if (!runPromptDialogString(getView(), this, kNewLayerTitle, kNewLayerLabel, name)) {
        return false;
    }
    name = trimmed(name);
    if (name.empty()) {
        getMessagingSystem().report(kLayersDialogEditsSource, __LINE__, kWarning, kEmptyLayerName);
        return false;
    }
    // The user may have typed over the free default, so the name is tested again, against every
    // set because the layer goes into all of them.
    if (mEdited->nameTakenInAnySet(name)) {
        getMessagingSystem().report(kLayersDialogEditsSource, __LINE__, kWarning, kLayerNameTaken);
        return false;
    }
    // The weight the view's plan gives new lines.
    double planWidth = lineWeightScale().getValue();
    // The general line weight scale chosen above stays in force if there is no view, no plan shown
    // in it or no sheet setup.
    if (TovelView* view = getView()) {
        if (const basePlan* shown = view->getBasePlanPtr()) {
            if (const sheetSetup* sheet = shown->findSheetSetup()) {
                planWidth = sheet->getLineWeights().getValue();
            }
        }
    }
    // A width of 300, which is 3 mm, gives 300 * 18 / 25.4 / 100 = 2.13 and so weight 2. A width
    // of 25 gives 0.18, which rounds to 0 and is raised to 1, so a new layer does not start with
    // weight 0. The upper limit keeps the cast within 16 bits.
    const long weight = std::max(1L, std::lround(planWidth * kWeightFactor));
    const LayerID id = mEdited->addLayerToAllSets(name, static_cast<uint16_t>(std::min(weight, 65534L)));
    const std::shared_ptr<layerSet> current = mEdited->getLayerSet();
    // The layer is switched on explicitly in the current set alone; in the other sets it keeps the
    // state addLayerToAllSets gave it.
    if (current->contains(id)) {
        current->getLayer(id)->setDisplayed(true);
    }
    // The old selection goes first, which leaves the new layer as the one selected in the sets.
    mEdited->clearSelection();
    mEdited->setSelectedInAllSets(id, true);
    fillList();
    return true;
}

void LayersDialog::copySelectedLayers()
{
    if (mSelected.empty()) {
        return;
    }
    mEdited->duplicateLayersInAllSets(mSelected);
    // Names are made unique after the copies are in place, set by set, so that a clash between a
    // copy and a layer of that set is resolved there.
    for (const auto& [name, set] : mEdited->getRegistry()) {
        if (set) {
            set->makeNamesUnique();
        }
    }
    fillList();
}

void LayersDialog::deleteSelectedLayers()
{
    if (mSelected.empty()) {
        return;
    }
    // The row after the deleted block takes the selection, else the one
    // before it.
    int firstDeleted = -1;
    int lastDeleted = -1;
    // With rows 2 and 4 of six selected, the scan ends with 2 and 4 and row 5 is selected next.
    // With rows 4 and 5 selected nothing follows, so row 3 takes over. If the last row and row 0
    // are both selected, no layer is selected afterwards.
    for (int row = 0; row < getRowCount(); ++row) {
        if (isRowSelected(row)) {
            firstDeleted = firstDeleted < 0 ? row : firstDeleted;
            lastDeleted = row;
        }
    }
    std::shared_ptr<layerSpec> next;
    if (lastDeleted + 1 < getRowCount()) {
        next = getRowSpec(lastDeleted + 1);
    } else if (firstDeleted > 0) {
        next = getRowSpec(firstDeleted - 1);
    }
    // The neighbour is remembered by id, since row numbers shift with the deletion. The default
    // layer's id stands for no neighbour.
    const LayerID nextId = next ? next->getId() : LayerID(kTypeDefaultLayer);
    std::vector<LayerID> ids;
    for (const std::shared_ptr<layerSpec>& spec : mSelected) {
        if (spec) {
            ids.push_back(spec->getId());
        }
    }
    // The ids were collected beforehand, so the dialog can let go of its selected layers before
    // the sets remove them.
    mSelected.clear();
    mEdited->removeLayersFromAllSets(ids);
    mEdited->clearSelection();
    if (nextId != kTypeDefaultLayer) {
        mEdited->setSelectedInAllSets(nextId, true);
    }
    fillList();
}

bool LayersDialog::resetLayerNames()
{
    if (getMessagingSystem().ask(kLayersDialogEditsSource, __LINE__, kQuestion, kResetNamesQuestion, kButtonsYesNo) != kAnswerYes) {
        return false;
    }
    // The reach depends on renameInAllSets, as in renameLayer, and not on modifyAllSets, which
    // governs style and weight.
    if (renameInAllSets) {
        mEdited->resetNamesInAllSets();
    } else {
        mEdited->getLayerSet()->resetNames();
    }
    fillList();
    return true;
}

// A blank or unchanged name returns false quietly; a name in use is reported. All tests come
// before the first setName, so a refused name leaves no set partly renamed.
bool LayersDialog::renameLayer(int row, const std::string& text)
{
    const std::shared_ptr<layerSpec> spec = getRowSpec(row);
    const std::string name = trimmed(text);
    if (!spec || name.empty() || name == spec->getName()) {
        return false;
    }
    // Another layer of the set, or of any set when all sets are renamed,
    // may not carry the name.
    bool taken = spec->getOwner() != nullptr && spec->getOwner()->nameTaken(name, spec.get());
    if (renameInAllSets) {
        // In each other set the layer itself is left out of the test, so a copy that already bears
        // the new name there is no clash.
        for (const std::shared_ptr<layerSpec>& other : sameLayerInOtherSets(*spec)) {
            taken = taken || other->getOwner()->nameTaken(name, other.get());
        }
        // A set without this layer has nothing to leave out, so any layer of that name in it
        // blocks the renaming.
        for (const auto& [setName, set] : mEdited->getRegistry()) {
            if (set && !set->contains(spec->getId())) {
                taken = taken || set->nameTaken(name, nullptr);
            }
        }
    }
    if (taken) {
        getMessagingSystem().report(kLayersDialogEditsSource, __LINE__, kWarning, kLayerNameTaken);
        return false;
    }
    spec->setName(name);
    spec->setNameDefaulted(false);
    if (renameInAllSets) {
        for (const std::shared_ptr<layerSpec>& other : sameLayerInOtherSets(*spec)) {
            other->setName(name);
            other->setNameDefaulted(false);
        }
    }
    // Sorting may move the renamed layer, so the row number passed in must not be used for it
    // after this.
    sortRows();
    redrawList();
    return true;
}

void LayersDialog::beginRename(int row)
{
    // One editor at a time: while mNameEditor is set, a further call is ignored until endRename
    // clears it.
    if (mPickMode || mNameEditor != nullptr || !getRowSpec(row) || mList == nullptr) {
        return;
    }
    // The row is brought into view before its cell is measured, because scrolling afterwards would
    // leave the editor in the wrong place.
    showRow(row);
    const wxRect cell = getCellScreenRect(row, kName);
    if (cell.IsEmpty()) {
        return;
    }
    mRenamedRow = row;
    // The editor is a child of the list, so the screen position has to be turned into the list's
    // client coordinates.
    const wxRect inList(mList->ScreenToClient(cell.GetPosition()), cell.GetSize());
    mNameEditor = new LayerNameEditor(mList, inList, getRowSpec(row)->getName(), *this);
}

void LayersDialog::endRename(bool commit)
{
    auto* editor = dynamic_cast<wxTextCtrl*>(mNameEditor);
    if (editor == nullptr) {
        return;
    }
    // Text and row are copied and the members cleared before the editor is hidden and the name
    // stored. A focus event or message box on the way then finds no open editor, and a nested call
    // of endRename returns at once.
    const std::string text = editor->GetValue().utf8_string();
    const int row = mRenamedRow;
    mNameEditor = nullptr;
    mRenamedRow = -1;
    // The editor is still inside its own event: it goes once that is over
    // (or with the dialog).
    editor->Hide();
    CallAfter([editor] { editor->Destroy(); });
    if (commit) {
        renameLayer(row, text);
    }
}
