// The dialog of placed library symbols, and the opening of it from the
// object.
#include "dialogs/cabinetDlg.h"

#include <algorithm>
#include <limits>
#include <numbers>
#include <utility>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/CabinetDialogValues.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "model/privilegedObject.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "symbols/SymbolObject.h"
#include "symbols/baseSymbol.h"

namespace {

// The framework's pages: fill style, materials, label, layer, manufacturer.
constexpr int32_t kSymbolDialogPanels =
    kHasFillStylePanel | kHasMaterialPanel | kHasLabelPanel | kHasLayerPanel | kHasManufacturerPanel;
constexpr int kSymbolGeneralTitle = 2773; // "General"
// getPageTemplateId replaces the first of these ids with the second.
constexpr int kSharedSheetTemplate = 960;
constexpr int kSymbolSheetTemplate = 957;
constexpr int32_t kSymbolDialogForSeveral = 314067747;
// The plan lets placed symbols be resized.
constexpr int kSymbolsResizableOption = 54;
// Symbol flags: the symbol follows roofs, or ceilings (not for kinds 5
// and 14).
constexpr uint32_t kFollowsRoofFlag = 0x40000;
constexpr uint32_t kFollowsCeilingFlag = 0x200;
constexpr int kFollowRoofText = 8011;
constexpr int kFollowCeilingText = 8012;
constexpr int kHeightAboveRoofText = 8013;
constexpr int kHeightAboveCeilingText = 8014;
constexpr int kFloorToBottomText = 8015;
constexpr int32_t kSprinklerKind = 22;
// The source named by the dialog's internal checks.
constexpr const char* kSymbolDialogSource = "source/CabDlg";

// Chooses the caption by the symbol's kind; a kind without a case of its own is called a fixture,
// and a missing symbol gives "Error" rather than a null access.
std::string symbolCaption(const baseSymbol* symbol)
{
    if (symbol == nullptr) {
        return "Error";
    }
    switch (symbol->getSymbolKind()) {
    case 1:
    case 17:
        return "Furniture Specification";
    case 14:
        return "Hardware Specification";
    case 15:
        return "Millwork Specification";
    case 18:
        return "Geometric Shape Specification";
    case 21:
        return "Plant Specification";
    case kSprinklerKind:
        return "Sprinkler Specification";
    default:
        return "Fixture Specification";
    }
}

// Adds two cells, a label and its field, so that each call fills one row of a two-column grid. The
// size is given in dialog units and converted, which lets the field scale with the page's font.
// The page, as parent, owns both controls.
wxTextCtrl* addSymbolField(wxWindow* page, wxFlexGridSizer* grid, int32_t labelId, const char* label, int32_t id)
{
    grid->Add(new wxStaticText(page, labelId, label), 0, wxALIGN_CENTER_VERTICAL);
    auto* field =
        new wxTextCtrl(page, id, wxEmptyString, wxDefaultPosition, page->ConvertDialogToPixels(wxSize(60, 12)));
    grid->Add(field);
    return field;
}

} // namespace

// The sheet edits this one object, and the working copy is made from it before a page is built.
// The manufacturer flag takes the label page out of the mask: 0x54C without 0x40 leaves 0x50C.
// Spray angles are held from 0 to a full turn in radians, and the radius has no practical upper
// limit. The object and the controller are kept by reference and must outlive the dialog.
cabinetDlg::cabinetDlg(SymbolObject& object, edit& controller, coreWindow* owner)
    : attributesDlg({&object}, false, &controller.getView(), owner,
                    object.getManufacturerFlag() ? kSymbolDialogPanels & ~kHasLabelPanel : kSymbolDialogPanels, -1,
                    -1),
      mSprayAngle(kAngle, 0.0, 2.0 * std::numbers::pi),
      mSprayRadius(kLength, 0.0, std::numeric_limits<double>::max()), mObject(object), mController(controller),
      mValues(std::make_unique<CabinetDialogValues>(object))
{
    const baseSymbol* symbol = object.getLinkedSymbol();
    mCaption = symbolCaption(symbol);
    setTitle(mCaption);
    if (symbol != nullptr) {
        const uint32_t flags = symbol->getSymbolFlags();
        const int32_t kind = symbol->getSymbolKind();
        // Roofs win when both flags are set: 0x40200 gives 1. A kind 5 symbol with only 0x200
        // stays at 0, the terrain, as does an object without a symbol.
        if ((flags & kFollowsRoofFlag) != 0) {
            mFollowKind = 1;
        } else if ((flags & kFollowsCeilingFlag) != 0 && kind != 5 && kind != 14) {
            mFollowKind = 2;
        }
    }
}

cabinetDlg::~cabinetDlg() = default;

int cabinetDlg::doModal()
{
    const int answer = attributesDlg::doModal();
    if (answer > 0) {
        // Without a document there is nothing to mark, so the failure is reported and the answer
        // is still returned as it was.
        if (mController.getView().getDocument() == nullptr) {
            getMessagingSystem().assertionFailed(kSymbolDialogSource, __LINE__, -1,
                                                 "edit.getView().getDocPtr() != NULL");
        } else {
            markDocumentChanged();
        }
    }
    return answer;
}

std::string cabinetDlg::getPageTitle(int title) const
{
    if (title == 0) {
        return mCaption;
    }
    // Titles run one ahead of pages, because title 0 is the sheet's caption.
    if (title == kGeneralPage + 1) {
        return loadResourceString(kSymbolGeneralTitle);
    }
    return attributesDlg::getPageTitle(title);
}

int cabinetDlg::getPageTemplateId(int page) const
{
    if (page == kGeneralPage) {
        return kTemplate;
    }
    const int id = attributesDlg::getPageTemplateId(page);
    // The base class chooses the template first; only its id 960 is exchanged, for 957, and other
    // ids pass through.
    return id == kSharedSheetTemplate ? kSymbolSheetTemplate : id;
}

// Creates the controls with placeholder texts and empty fields, then lets initGeneralPage fill,
// hide or disable them, so each id must exist before that call.
void cabinetDlg::buildPage(int page, wxWindow* pageWindow)
{
    if (page != kGeneralPage) {
        attributesDlg::buildPage(page, pageWindow);
        return;
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(new wxStaticText(pageWindow, kNameLabel, "Name:  "), 0, wxALIGN_CENTER_VERTICAL);
    nameRow->Add(new wxStaticText(pageWindow, kNameText, wxEmptyString), 1, wxALIGN_CENTER_VERTICAL);
    column->Add(nameRow, 0, wxEXPAND | wxALL, 8);

    auto* sizeBox = new wxStaticBoxSizer(new wxStaticBox(pageWindow, kSizeGroup, "Size/Position"), wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, wxSize(6, 4));
    addSymbolField(pageWindow, grid, kHeightLabel, "Height", kHeightItem);
    addSymbolField(pageWindow, grid, kWidthLabel, "Width", kWidthItem);
    addSymbolField(pageWindow, grid, kDepthLabel, "Depth", kDepthItem);
    addSymbolField(pageWindow, grid, kFloorToBottomLabel, "Floor to Bottom", kFloorToBottomItem);
    sizeBox->Add(grid, 0, wxALL, 4);
    // This wording stays for a symbol that follows the terrain; initGeneralPage replaces it for
    // one that follows roofs or ceilings.
    sizeBox->Add(new wxCheckBox(pageWindow, kFollowItem, "Follow Terrain"), 0, wxALL, 4);
    sizeBox->Add(new wxButton(pageWindow, kResetItem, "Reset"), 0, wxALL, 4);
    column->Add(sizeBox, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* optionsBox = new wxStaticBoxSizer(new wxStaticBox(pageWindow, kOptionsGroup, "Options"), wxVERTICAL);
    optionsBox->Add(new wxCheckBox(pageWindow, kReverseItem, "Reverse Symbol"), 0, wxALL, 4);
    column->Add(optionsBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);

    // The spray fields are built for every symbol and hidden later unless it is a sprinkler, so
    // the lookups by id need no special case.
    auto* sprayBox =
        new wxStaticBoxSizer(new wxStaticBox(pageWindow, kSprinklerGroup, "Sprinkler Settings"), wxVERTICAL);
    auto* sprayGrid = new wxFlexGridSizer(2, wxSize(6, 4));
    addSymbolField(pageWindow, sprayGrid, kSprayAngleLabel, "Spray Angle:", kSprayAngleItem);
    addSymbolField(pageWindow, sprayGrid, kSprayRadiusLabel, "Spray Radius:", kSprayRadiusItem);
    sprayBox->Add(sprayGrid, 0, wxALL, 4);
    column->Add(sprayBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);

    auto* attribution = new wxFlexGridSizer(2, wxSize(6, 2));
    attribution->Add(new wxStaticText(pageWindow, kCopyrightLabel, "Copyright:"));
    attribution->Add(new wxStaticText(pageWindow, kCopyrightText, wxEmptyString));
    attribution->Add(new wxStaticText(pageWindow, kWebLabel, "Web:"));
    attribution->Add(new wxStaticText(pageWindow, kWebText, wxEmptyString));
    column->Add(attribution, 0, wxALL, 8);
    pageWindow->SetSizer(column);

    // The page's items are found on the current page while they are bound.
    const int16_t current = getCurrentPage();
    // Most item calls in initGeneralPage name no page and work on the current one, so the switch
    // must come before it and be undone after it.
    modalDialog::setCurrentPage(page);
    initGeneralPage();
    modalDialog::setCurrentPage(current);
}

// Fills the page from the working copy and then narrows what can be edited. The steps that disable
// items add up: none enables an item again, so an item stays disabled if any one of the conditions
// asks for it.
void cabinetDlg::initGeneralPage()
{
    CabinetDialogValues& values = *mValues;
    // Only the labels change for a corner object; the two fields still edit the width and depth of
    // the working copy.
    if (mObject.isCorner()) {
        setItemText(kWidthLabel, "Left Side Width");
        setItemText(kDepthLabel, "Right Side Width");
    }
    showSizes();
    const plan* floor = getPlanPtr() != nullptr ? getPlanPtr()->getPlanPtr() : nullptr;
    // Floor to bottom stays editable here, since the option concerns size and not position.
    // Without a plan no limit is applied.
    if (floor != nullptr && !floor->hasDisplayOption(kSymbolsResizableOption)) {
        for (const int32_t id : {kHeightItem, kWidthItem, kDepthItem, kResetItem}) {
            disableItem(id);
        }
    }
    const baseSymbol* symbol = mObject.getLinkedSymbol();
    setItemString(kNameText, symbol != nullptr ? symbol->getSymbolName() : std::string());
    privilegedObject* attributed = mObject.getPrivilegedObject();
    setItemString(kCopyrightText, attributed != nullptr ? attributed->getCopyright() : std::string());

    if (!values.hasSymbol()) {
        disableItem(kReverseItem);
    } else {
        setItemValue(kReverseItem, values.getReversed());
    }

    // Three things must hold: the working copy has a sprinkler, a symbol is linked, and the
    // symbol's kind is 22.
    const bool sprinkler = values.hasSprinkler() && symbol != nullptr && symbol->getSymbolKind() == kSprinklerKind;
    for (const int32_t id : {kSprayAngleItem, kSprayRadiusItem, kSprinklerGroup, kSprayAngleLabel,
                             kSprayRadiusLabel}) {
        setItemVisible(id, sprinkler);
    }
    if (sprinkler) {
        // The controls are attached to their fields before they get values, so that setValue has
        // an item to show them in. For other symbols they stay unattached.
        mSprayAngle.attach(this, kSprayAngleItem);
        mSprayRadius.attach(this, kSprayRadiusItem);
        mSprayAngle.setValue(values.getSprayAngle());
        mSprayRadius.setValue(values.getSprayRadius());
    }

    if (mFollowKind == 1) {
        setItemString(kFollowItem, loadResourceString(kFollowRoofText));
    } else if (mFollowKind == 2) {
        setItemString(kFollowItem, loadResourceString(kFollowCeilingText));
    }
    // Only the checked state needs work: the box starts cleared and the label already reads "Floor
    // to Bottom".
    if (values.getFollows()) {
        setItemValue(kFollowItem, true);
        showFollowLabel(true);
    }

    // Goes further than the plan option above: in a block the follow box and the floor to bottom
    // field are disabled too.
    if (mObject.isInBlock()) {
        for (const int32_t id : {kFollowItem, kHeightItem, kWidthItem, kDepthItem, kFloorToBottomItem, kSizeGroup,
                                 kHeightLabel, kDepthLabel, kFloorToBottomLabel, kWidthLabel}) {
            disableItem(id);
        }
    }
    // A lock covers the size, the reset button and the spray, but leaves the follow box, floor to
    // bottom and the reverse box as the earlier steps set them.
    if (values.isLocked()) {
        for (const int32_t id : {kHeightItem, kWidthItem, kDepthItem, kHeightLabel, kDepthLabel, kWidthLabel,
                                 kResetItem, kSprayAngleItem, kSprayRadiusItem, kSprinklerGroup, kSprayAngleLabel,
                                 kSprayRadiusLabel}) {
            disableItem(id);
        }
    }
}

// Names the General page outright, so it works both while the page is being built and later from
// the reset button.
void cabinetDlg::showSizes()
{
    const CabinetDialogValues& values = *mValues;
    setItemLength(kHeightItem, values.getHeight(), false, true, kGeneralPage);
    setItemLength(kWidthItem, values.getWidth(), false, true, kGeneralPage);
    setItemLength(kDepthItem, values.getDepth(), false, true, kGeneralPage);
    setItemLength(kFloorToBottomItem, values.getFloorToBottom(), false, true, kGeneralPage);
}

// Does nothing for a symbol that follows the terrain, whose label stays as built. For the others
// an unchecked box brings back the floor to bottom text.
void cabinetDlg::showFollowLabel(bool follows)
{
    if (mFollowKind == 1) {
        setItemString(kFloorToBottomLabel, loadResourceString(follows ? kHeightAboveRoofText : kFloorToBottomText),
                      kGeneralPage);
    } else if (mFollowKind == 2) {
        setItemString(kFloorToBottomLabel,
                      loadResourceString(follows ? kHeightAboveCeilingText : kFloorToBottomText), kGeneralPage);
    }
}

// Passes the typed length to the working copy, whose edit call returns the value to show. The
// field is rewritten only if the text could not be read or the value came back different: if 500
// is typed and 300 comes back, the field shows 300, but if 500 comes back the user's own text is
// left alone.
void cabinetDlg::sizeFieldFinished(int32_t itemId)
{
    // Starts at 1, the value that counts as readable; any other value after the call means the
    // text was not a length.
    int16_t status = 1;
    const int32_t typed = getItemLengthShort(itemId, false, &status, kGeneralPage);
    const bool readable = status == 1;
    CabinetDialogValues& values = *mValues;
    int32_t shown = 0;
    switch (itemId) {
    case kHeightItem:
        shown = values.editHeight(typed, readable);
        break;
    case kWidthItem:
        shown = values.editWidth(typed, readable);
        break;
    case kDepthItem:
        shown = values.editDepth(typed, readable);
        break;
    // Stands for the floor to bottom field, the only other item onEditKillFocus sends here. A new
    // size field needs its own case, or it would change this value.
    default:
        shown = values.editFloorToBottom(typed, readable);
        break;
    }
    if (!readable || shown != typed) {
        setItemLength(itemId, shown, false, true, kGeneralPage);
    }
}

void cabinetDlg::onEditKillFocus(int32_t itemId, wxWindow* control)
{
    attributesDlg::onEditKillFocus(itemId, control);
    // Items are known by number within a page, so without this test an item of a shared page with
    // the same number would be taken for one of these fields.
    if (getCurrentPage() != kGeneralPage) {
        return;
    }
    switch (itemId) {
    case kHeightItem:
    case kWidthItem:
    case kDepthItem:
    case kFloorToBottomItem:
        sizeFieldFinished(itemId);
        break;
    case kSprayAngleItem:
        // Spray values go into the working copy as soon as the field is left; the object itself is
        // not touched until applyPage.
        mValues->setSprayAngle(mSprayAngle.getValue());
        break;
    case kSprayRadiusItem:
        mValues->setSprayRadius(mSprayRadius.getValue());
        break;
    default:
        break;
    }
}

void cabinetDlg::onClicked(int32_t itemId, wxWindow* control)
{
    attributesDlg::onClicked(itemId, control);
    if (getCurrentPage() != kGeneralPage) {
        return;
    }
    switch (itemId) {
    case kFollowItem: {
        const bool follows = isItemChecked(kFollowItem, kGeneralPage);
        // The working copy is told first, then the label is changed to name the height the field
        // now stands for.
        mValues->setFollows(follows);
        showFollowLabel(follows);
        break;
    }
    case kResetItem:
        // The reset changes only the working copy, so the fields must be shown again afterwards or
        // they would keep the old sizes.
        mValues->resetToSymbolSize();
        showSizes();
        break;
    case kReverseItem:
        mValues->setReversed(isItemChecked(kReverseItem, kGeneralPage));
        break;
    default:
        break;
    }
}

void cabinetDlg::applyPage(int page)
{
    if (page != kGeneralPage) {
        attributesDlg::applyPage(page);
        return;
    }
    // Null when the dialog has no plan; the values are then applied without any invalidation.
    basePlan* where = getPlanPtr();
    if (where != nullptr) {
        where->invalidateObject(&mObject, 2, true);
    }
    // The fields are not read here: the focus and click handlers have already put each edit into
    // the working copy. The object is invalidated on both sides of this call, for its old and its
    // new extent.
    mValues->apply(mObject);
    if (where != nullptr) {
        where->invalidateObject(&mObject, 2, true);
    }
}

int32_t SymbolObject::openDialog(edit& controller)
{
    // The General page holds the values of a single object, so a larger selection is reported as
    // an internal error and no dialog opens.
    if (controller.getSelection().size() > 1) {
        reportInternalError(__FILE_NAME__, __LINE__, kSymbolDialogForSeveral);
        return 0;
    }
    // One dialog at a time.
    if (gCurrentDialog != nullptr) {
        return 0;
    }
    // The pages work on copies of the object; copies of a symbol set into
    // the countertop mark the plan's countertops as they change and go.
    // Cancel leaves the countertops as they were.
    plan* floor = getPlan() != nullptr ? getPlan()->getPlanPtr() : nullptr;
    // Read before the dialog exists, because making the working copies may already touch the mark.
    const bool countertopsWereDirty = floor != nullptr && floor->areCounterTopsDirty();
    int32_t result = 0;
    {
        // The inner block destroys the dialog and its copies before the mark is restored. If the
        // dialog lived to the end of the function, its copies could mark the countertops again
        // after the restore.
        cabinetDlg dialog(*this, controller, nullptr);
        result = dialog.doModal();
    }
    // After OK the marks stay, since the object may really have changed; a result of 0 puts back
    // the state read before the dialog opened.
    if (result == 0 && floor != nullptr) {
        floor->setCounterTopsDirty(countertopsWereDirty);
    }
    return result;
}
