// The fireplace dialog, and the opening of it from either kind of fireplace.
#include "shape/ui/fireplaceDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/LinePanels.h"
#include "document/basePlan.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "shape/firePlaceC.h"
#include "shape/firePlaceO.h"
#include "shell/StringTable.h"
#include "wall/Wall.h"

namespace {

// "Fireplace Specification,General,Firebox".
constexpr int kFireplaceTitles = 2092;
// The shared pages: materials and layers.
constexpr int32_t kFireplacePanels = kHasMaterialPanel | kHasLayerPanel;

// The limits of the fields, in whole plan units.
struct LengthLimits {
    // Both ends are in plan units; the constructor passes them through fieldSteps before handing
    // them to a field, because the fields count in steps.
    int16_t low;
    int16_t high;
};
constexpr LengthLimits kFireplaceHeightLimits{18, 512};
constexpr LengthLimits kWidthLimits{24, 256};
constexpr LengthLimits kDepthLimits{1, 240};
constexpr LengthLimits kHearthDepthLimits{0, 72};
constexpr LengthLimits kHearthHeightLimits{0, 96};
constexpr LengthLimits kFireboxHeightLimits{0, 96};
constexpr LengthLimits kFireboxWidthLimits{0, 96};
constexpr LengthLimits kFireboxDepthLimits{0, 240};
constexpr LengthLimits kDistanceLimits{0, 24};

// Whole plan units of a field's integer steps, and back.
int16_t fireplaceUnitsOf(short steps)
{
    // Rounds to the nearest unit, halves away from zero. If a unit had 16 steps, 40 steps (2.5
    // units) would give 3 and 39 steps would give 2. The division is done in double so that the
    // fraction is still there to round.
    return int16_t(std::lround(double(steps) / gLengthSubdivisions));
}
short fieldSteps(int16_t units)
{
    // The product can outgrow a short, so it is clamped before the cast. At 64 steps to a unit,
    // the height limit of 512 units would be 32768 steps and becomes 32767, which fireplaceUnitsOf
    // still rounds back to 512.
    return short(std::clamp<int>(units * gLengthSubdivisions, -32768, 32767));
}

// The value the fireplaces share, or "No Change" over the first one's.
void showValue(PropertyControl<short>& field, const FireplaceSettings::Value& value, int16_t first)
{
    // The field gets a number even when the fireplaces differ; the no-change mark is put on after
    // it, so the mark is what the field ends up with.
    field.mergeValue(fieldSteps(value.value_or(first)));
    if (!value) {
        field.setNoChange();
    }
}

// Null for an object that is neither kind of fireplace, which is how the constructor filters the
// selection. The pointer leads into the object, so it is not owned and must not outlive it.
firePlace* fireplacePartOf(lobject* object)
{
    if (auto* inWall = dynamic_cast<firePlaceO*>(object)) {
        return &inWall->getFirePlace();
    }
    if (auto* standing = dynamic_cast<firePlaceC*>(object)) {
        return &standing->getFirePlace();
    }
    return nullptr;
}

// The height belongs to the object around the fireplace part, so each kind is asked for it
// separately. The constructor passes only objects that fireplacePartOf accepted, so the final 0
// does not come up there.
int32_t bottomHeightOf(const lobject* object)
{
    if (const auto* inWall = dynamic_cast<const firePlaceO*>(object)) {
        return inWall->getBottomHeight();
    }
    if (const auto* standing = dynamic_cast<const firePlaceC*>(object)) {
        return standing->getBottomHeight();
    }
    return 0;
}

// Adds two cells, a label and its field, so in a two-column grid each call fills one row. Callers
// pass a real label id only where the label has to be greyed out later; the others pass wxID_ANY.
// The page, as parent window, owns both controls.
wxWindow* labelledField(wxWindow* page, wxFlexGridSizer* grid, int32_t labelId, const char* label, int32_t itemId)
{
    // The size is in dialog units, so the field grows with the page's font.
    const wxSize fieldSize = page->ConvertDialogToPixels(wxSize(60, 12));
    grid->Add(new wxStaticText(page, labelId, label), 0, wxALIGN_CENTER_VERTICAL);
    auto* field = new wxTextCtrl(page, itemId, wxEmptyString, wxDefaultPosition, fieldSize);
    grid->Add(field);
    return field;
}

} // namespace

// Shared by all fireplace dialogs and kept while the program runs; 0 is the General page.
int fireplaceDlg::sLastPage = 0;

// The limits are converted to steps here, so the fields depend on gLengthSubdivisions as it stands
// when the dialog is made. The body then collects the fireplaces, builds the settings from them
// and fills the fields; the controls themselves come later, in buildPage.
fireplaceDlg::fireplaceDlg(edit& controller, coreWindow* owner)
    : attributesDlg(controller.getSelection(), false, &controller.getView(), owner, kFireplacePanels, -1, -1),
      mTitles(loadCommaFields(kFireplaceTitles, 3)),
      mHeight(kIntegerLength, fieldSteps(kFireplaceHeightLimits.low), fieldSteps(kFireplaceHeightLimits.high)),
      mWidth(kIntegerLength, fieldSteps(kWidthLimits.low), fieldSteps(kWidthLimits.high)),
      mDepth(kIntegerLength, fieldSteps(kDepthLimits.low), fieldSteps(kDepthLimits.high)),
      mHearthDepth(kIntegerLength, fieldSteps(kHearthDepthLimits.low), fieldSteps(kHearthDepthLimits.high)),
      mHearthHeight(kIntegerLength, fieldSteps(kHearthHeightLimits.low), fieldSteps(kHearthHeightLimits.high)),
      mFloorToBottom(kIntegerLength, INT32_MIN, INT32_MAX),
      mFireboxHeight(kIntegerLength, fieldSteps(kFireboxHeightLimits.low), fieldSteps(kFireboxHeightLimits.high)),
      mFireboxWidth(kIntegerLength, fieldSteps(kFireboxWidthLimits.low), fieldSteps(kFireboxWidthLimits.high)),
      mFireboxDepth(kIntegerLength, fieldSteps(kFireboxDepthLimits.low), fieldSteps(kFireboxDepthLimits.high)),
      mDistance(kIntegerLength, fieldSteps(kDistanceLimits.low), fieldSteps(kDistanceLimits.high))
{
    setTitle(mTitles.empty() ? std::string() : mTitles.front());
    for (lobject* object : editedObjectsOf(controller)) {
        if (firePlace* part = fireplacePartOf(object)) {
            // The two lists grow together, so the same index means the same fireplace in both. The
            // objects are needed for walls, cabinets and redrawing, the parts for the sizes.
            mObjects.push_back(object);
            mParts.push_back(part);
        }
    }
    if (mObjects.empty()) {
        if (getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "fireplaces[0]")) {
            ::host::breakIntoDebugger();
        }
        // getSettings dereferences the pointer without a test, so even a dialog without fireplaces
        // gets a settings object. The fields stay unfilled, and openFireplaceDialog returns before
        // showing anything.
        mSettings = std::make_unique<FireplaceSettings>(std::vector<firePlace*>{}, gUseMetric != 0);
        return;
    }
    mFirstInWall = dynamic_cast<firePlaceO*>(mObjects.front()) != nullptr;
    mSettings = std::make_unique<FireplaceSettings>(mParts, gUseMetric != 0);
    const firePlace& first = mSettings->getWorking();
    showValue(mHeight, mSettings->getHeight(), first.mHeight);
    showValue(mWidth, mSettings->getWidth(), first.mWidth);
    // The depth shown is the total that the part works out, not a stored member like the sizes
    // around it; takeLength reads it the same way when it restores an emptied field.
    showValue(mDepth, mSettings->getDepth(), first.getTotalDepth());
    showValue(mHearthDepth, mSettings->getHearthDepth(), first.mHearthDepth);
    showValue(mHearthHeight, mSettings->getHearthHeight(), first.mHearthHeight);
    showValue(mFireboxHeight, mSettings->getFireboxHeight(), first.mFireboxHeight);
    showValue(mFireboxWidth, mSettings->getFireboxWidth(), first.mFireboxWidth);
    showValue(mFireboxDepth, mSettings->getFireboxDepth(), first.mFireboxDepth);
    // The offset carries a sign, but the field shows only its size: both -6 and 6 appear as 6
    // units. The side is shown by the radio buttons instead.
    showValue(mDistance, mSettings->getDistance(), int16_t(std::abs(int(first.mFireboxOffset))));
    for (const lobject* object : mObjects) {
        // This height goes in without fieldSteps and comes out of the field without
        // fireplaceUnitsOf in applyToFireplaces. Both ends must change together if one does.
        mFloorToBottom.mergeValue(bottomHeightOf(object));
    }
}

fireplaceDlg::~fireplaceDlg() = default;

std::string fireplaceDlg::getPageTitle(int title) const
{
    if (title >= 0 && title <= 2) {
        // A title string with fewer than three parts gives an empty title here rather than a read
        // past the end of the list.
        return size_t(title) < mTitles.size() ? mTitles[size_t(title)] : std::string();
    }
    return attributesDlg::getPageTitle(title);
}

int fireplaceDlg::getPageTemplateId(int page) const
{
    if (page == kGeneralPage) {
        return kGeneralTemplate;
    }
    if (page == kFireboxPage) {
        return kFireboxTemplate;
    }
    return attributesDlg::getPageTemplateId(page);
}

int fireplaceDlg::getStartPage() const
{
    return sLastPage;
}

void fireplaceDlg::setCurrentPage(int page)
{
    // Recorded at each page change, so the page is remembered however the dialog is closed.
    sLastPage = page;
    attributesDlg::setCurrentPage(page);
}

void fireplaceDlg::buildPage(int page, wxWindow* pageWindow)
{
    if (page != kGeneralPage && page != kFireboxPage) {
        attributesDlg::buildPage(page, pageWindow);
        return;
    }
    // The page's items are found on the current page while they are bound.
    const int16_t current = getCurrentPage();
    // The modalDialog version is called on purpose: this class's own setCurrentPage would store
    // the page in sLastPage, and merely building a page would then change where the next dialog
    // opens.
    modalDialog::setCurrentPage(page);
    if (page == kGeneralPage) {
        buildGeneralPage(pageWindow);
    } else {
        buildFireboxPage(pageWindow);
    }
    // Puts back the page that was current before, since building one page must not switch the
    // dialog to it.
    modalDialog::setCurrentPage(current);
}

void fireplaceDlg::buildGeneralPage(wxWindow* pageWindow)
{
    auto* grid = new wxFlexGridSizer(2, wxSize(6, 4));
    labelledField(pageWindow, grid, wxID_ANY, "Height", kHeightItem);
    labelledField(pageWindow, grid, wxID_ANY, "Width", kWidthItem);
    labelledField(pageWindow, grid, wxID_ANY, "Depth", kDepthItem);
    labelledField(pageWindow, grid, wxID_ANY, "Hearth Depth", kHearthDepthItem);
    labelledField(pageWindow, grid, wxID_ANY, "Hearth Height", kHearthHeightItem);
    labelledField(pageWindow, grid, wxID_ANY, "Floor to Bottom", kFloorToBottomItem);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxALL, 8);
    column->Add(new wxCheckBox(pageWindow, kFollowTerrainItem, "Follow Terrain"), 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
    pageWindow->SetSizer(column);

    // Attaching has to wait until the controls above exist, as the fields look them up by item id.
    // It also marks the page as built: applyToFireplaces asks mHeight whether it is attached.
    mHeight.attach(this, kHeightItem);
    mWidth.attach(this, kWidthItem);
    mDepth.attach(this, kDepthItem);
    mHearthDepth.attach(this, kHearthDepthItem);
    mHearthHeight.attach(this, kHearthHeightItem);
    mFloorToBottom.attach(this, kFloorToBottomItem);
    // The free-standing fireplaces' follow-terrain flags.
    int follows = -1;
    for (const lobject* object : mObjects) {
        if (const auto* standing = dynamic_cast<const firePlaceC*>(object)) {
            const int flag = (standing->getCabinetFlags() & cabinet::kFollowsSurroundings) != 0 ? 1 : 0;
            // Folds the flags into one number: -1 while none has been seen, 0 or 1 while they
            // agree, 2 once they differ. Flags 1, 0, 1 run from -1 to 1, then 2, and 2 stays
            // because it equals neither flag.
            follows = follows < 0 ? flag : (follows == flag ? flag : 2);
        }
    }
    // Fireplaces that differ show the box undecided.
    if (follows > 0) {
        setItemValue(kFollowTerrainItem, int32_t(follows));
    }
    if (mFirstInWall) {
        // A disabled box counts as "leave as it is" in applyToFireplaces. When the first fireplace
        // is in a wall, free-standing ones selected with it therefore keep their own flags.
        disableItem(kFollowTerrainItem);
    }
}

void fireplaceDlg::buildFireboxPage(wxWindow* pageWindow)
{
    // The group boxes have ids of their own so that enableFireboxItems can grey them out along
    // with their contents.
    auto* sizes = new wxStaticBoxSizer(new wxStaticBox(pageWindow, kSizeGroup, wxEmptyString), wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, wxSize(6, 4));
    labelledField(sizes->GetStaticBox(), grid, kFireboxHeightLabel, "Height", kFireboxHeightItem);
    labelledField(sizes->GetStaticBox(), grid, kFireboxWidthLabel, "Width", kFireboxWidthItem);
    labelledField(sizes->GetStaticBox(), grid, kFireboxDepthLabel, "Depth", kFireboxDepthItem);
    sizes->Add(grid, 0, wxALL, 6);
    auto* side = new wxStaticBoxSizer(new wxStaticBox(pageWindow, kSideGroup, wxEmptyString), wxVERTICAL);
    auto* distance = new wxFlexGridSizer(2, wxSize(6, 4));
    labelledField(side->GetStaticBox(), distance, kDistanceLabel, "Distance", kDistanceItem);
    side->Add(distance, 0, wxALL, 6);
    // wxRB_GROUP starts a new group that the following radio button joins, so Right must be
    // created directly after Left for the two to exclude each other.
    auto* left = new wxRadioButton(side->GetStaticBox(), kLeftItem, "Left", wxDefaultPosition, wxDefaultSize,
                                   wxRB_GROUP);
    auto* right = new wxRadioButton(side->GetStaticBox(), kRightItem, "Right");
    side->Add(left, 0, wxLEFT | wxRIGHT | wxTOP, 6);
    side->Add(right, 0, wxALL, 6);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(sizes, 0, wxALL | wxEXPAND, 8);
    column->Add(side, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 8);
    pageWindow->SetSizer(column);

    mFireboxHeight.attach(this, kFireboxHeightItem);
    mFireboxWidth.attach(this, kFireboxWidthItem);
    mFireboxDepth.attach(this, kFireboxDepthItem);
    mDistance.attach(this, kDistanceItem);
    // The numbers 0 for left and 1 for right must match those passed to setValue below.
    mSide.addButton(0, left);
    mSide.addButton(1, right);
    if (const std::optional<bool> isRight = mSettings->isRight()) {
        mSide.setValue(*isRight ? 1 : 0);
    } else {
        mSide.setNoChange();
    }
    // Comes last because it addresses the page's controls by id, and they must all exist by then.
    enableFireboxItems();
}

void fireplaceDlg::enableFireboxItems()
{
    // Fireplaces that are plain boxes, or that differ in it, offer no
    // firebox to size.
    const std::optional<bool> none = mSettings->hasNoFirebox();
    // An optional without a value means the fireplaces differ. Only a shared "false", meaning that
    // all of them have a firebox, enables the items.
    const bool enable = none.has_value() && !*none;
    for (const int32_t id : {kFireboxHeightItem, kFireboxWidthItem, kFireboxDepthItem, kDistanceItem, kLeftItem,
                             kRightItem, kSizeGroup, kFireboxHeightLabel, kFireboxWidthLabel, kFireboxDepthLabel,
                             kSideGroup, kDistanceLabel}) {
        setItemEnabled(id, enable, kFireboxPage);
    }
}

// Floor to Bottom is left out: its field holds a long, and its value goes straight to the objects
// on OK without passing through the working copy. Null also tells onEditKillFocus that an item is
// not one of these lengths.
PropertyControl<short>* fireplaceDlg::lengthControl(int32_t itemId)
{
    switch (itemId) {
    case kHeightItem:
        return &mHeight;
    case kWidthItem:
        return &mWidth;
    case kDepthItem:
        return &mDepth;
    case kHearthDepthItem:
        return &mHearthDepth;
    case kHearthHeightItem:
        return &mHearthHeight;
    case kFireboxHeightItem:
        return &mFireboxHeight;
    case kFireboxWidthItem:
        return &mFireboxWidth;
    case kFireboxDepthItem:
        return &mFireboxDepth;
    case kDistanceItem:
        return &mDistance;
    default:
        return nullptr;
    }
}

void fireplaceDlg::onEditKillFocus(int32_t itemId, wxWindow* control)
{
    // The field checks its entry first (what cannot be read is reported,
    // what lies outside its limits is brought into them).
    attributesDlg::onEditKillFocus(itemId, control);
    // takeLength dereferences the control without testing it, so this check has to stay in front
    // of the call.
    if (lengthControl(itemId) != nullptr) {
        takeLength(itemId);
    }
}

void fireplaceDlg::takeLength(int32_t itemId)
{
    PropertyControl<short>& field = *lengthControl(itemId);
    if (!field.isAttached() || !hasFireplaces()) {
        return;
    }
    const firePlace& working = mSettings->getWorking();
    // Relies on the four Firebox length ids, 106 to 109, being consecutive, with no General id
    // among them. A new length item outside that range would be looked up on the General page.
    const int page = itemId >= kFireboxHeightItem && itemId <= kDistanceItem ? kFireboxPage : kGeneralPage;
    // "No Change" keeps the first fireplace's value as it is.
    if (field.isNoChange()) {
        return;
    }
    // An emptied field shows the working copy's value again.
    if (getItemText(itemId, page).empty()) {
        int16_t now = 0;
        switch (itemId) {
        case kHeightItem:
            now = working.mHeight;
            break;
        case kWidthItem:
            now = working.mWidth;
            break;
        case kDepthItem:
            // These cases must read the same quantities the constructor showed, here the total
            // depth and further down the offset without its sign; otherwise emptying a field would
            // bring back a different number.
            now = working.getTotalDepth();
            break;
        case kHearthDepthItem:
            now = working.mHearthDepth;
            break;
        case kHearthHeightItem:
            now = working.mHearthHeight;
            break;
        case kFireboxHeightItem:
            now = working.mFireboxHeight;
            break;
        case kFireboxWidthItem:
            now = working.mFireboxWidth;
            break;
        case kFireboxDepthItem:
            now = working.mFireboxDepth;
            break;
        case kDistanceItem:
            now = int16_t(std::abs(int(working.mFireboxOffset)));
            break;
        default:
            break;
        }
        field.setValue(fieldSteps(now));
        return;
    }
    if (field.isInvalid()) {
        // An entry that could not be read leaves the working copy untouched.
        return;
    }
    // The fireplace keeps whole units, so a finer entry is rounded first. At 16 steps to a unit,
    // 390 steps (24.375 units) become 24, and the field is set back to 384 steps below.
    const int16_t typed = fireplaceUnitsOf(field.getValue());
    int16_t taken = typed;
    switch (itemId) {
    case kHeightItem:
        // Each setter returns the value the working copy really took, which can differ from the
        // typed one because the other sizes limit it.
        taken = mSettings->setHeight(typed);
        break;
    case kWidthItem:
        taken = mSettings->setWidth(typed);
        break;
    case kDepthItem:
        taken = mSettings->setDepth(typed);
        break;
    case kHearthDepthItem:
        taken = mSettings->setHearthDepth(typed);
        break;
    case kHearthHeightItem:
        taken = mSettings->setHearthHeight(typed);
        break;
    case kFireboxHeightItem:
        taken = mSettings->setFireboxHeight(typed);
        break;
    case kFireboxWidthItem:
        taken = mSettings->setFireboxWidth(typed);
        break;
    case kFireboxDepthItem:
        taken = mSettings->setFireboxDepth(typed);
        break;
    case kDistanceItem:
        taken = mSettings->setDistance(typed);
        break;
    default:
        break;
    }
    // Shows what was taken, so the field and the working copy agree after each committed entry,
    // whether it was rounded, limited or accepted as typed.
    field.setValue(fieldSteps(taken));
}

int fireplaceDlg::onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page)
{
    // Only the button that is now on writes the side, so a command from the one being switched off
    // falls through to the base class.
    if (page == kFireboxPage && (itemId == kLeftItem || itemId == kRightItem) && hasFireplaces() &&
        isButtonChecked(itemId, page)) {
        mSettings->setRight(itemId == kRightItem);
        return 1;
    }
    return attributesDlg::onCommand(itemId, value, control, page);
}

void fireplaceDlg::applyPage(int page)
{
    if (page != kGeneralPage && page != kFireboxPage) {
        attributesDlg::applyPage(page);
        return;
    }
    // Both pages write through one pass over the fireplaces, whichever of
    // them was shown.
    if (!mApplied && hasFireplaces()) {
        // OK may apply both pages, but the second call finds the flag set and does nothing, so
        // each fireplace is written and redrawn in one pass.
        mApplied = true;
        applyToFireplaces();
    }
}

void fireplaceDlg::applyToFireplaces()
{
    // A page has controls only once it has been built. If only the Firebox page was opened, the
    // terrain box cannot be read and the bottom heights are kept.
    const bool generalShown = mHeight.isAttached();
    const bool bottomKept = !generalShown || mFloorToBottom.isNoChange();
    const int32_t bottom = bottomKept ? 0 : int32_t(mFloorToBottom.getValue());
    // 0 and 1 are written to the free-standing fireplaces; 2 leaves their flags alone and stands
    // in when the box is disabled or was never built.
    const int32_t follows = generalShown && isItemEnabled(kFollowTerrainItem, kGeneralPage)
                                ? getItemValue(kFollowTerrainItem, kGeneralPage)
                                : 2;
    // The sizes must be in the parts before the loop, because syncOpening and syncCabinet bring
    // the surrounding objects into line with them.
    mSettings->apply();
    basePlan* plan = getPlanPtr();
    for (lobject* object : mObjects) {
        if (plan != nullptr) {
            // Called before and again after the change, so that both the area the fireplace
            // covered and the one it covers now are redrawn.
            plan->invalidateObject(object, 2, true);
        }
        if (auto* inWall = dynamic_cast<firePlaceO*>(object)) {
            if (!bottomKept) {
                inWall->setBottomHeight(bottom);
            }
            // Follows the new bottom height and comes before the wall's update, so that the wall
            // is redrawn with the opening already in step.
            inWall->syncOpening();
            if (Wall* wall = inWall->getWall()) {
                wall->update(Wall::kUpdateInPlan);
            }
        } else if (auto* standing = dynamic_cast<firePlaceC*>(object)) {
            if (!bottomKept) {
                standing->setBottomHeight(bottom);
            }
            if (follows == 0 || follows == 1) {
                // Clears just the one bit and sets it again if wanted, so the cabinet's other
                // flags survive.
                const uint32_t flags = standing->getCabinetFlags() & ~cabinet::kFollowsSurroundings;
                standing->setCabinetFlags(follows == 1 ? flags | cabinet::kFollowsSurroundings : flags);
            }
            standing->syncCabinet();
            standing->update();
        }
        if (plan != nullptr) {
            plan->invalidateObject(object, 2, true);
        }
    }
    markDocumentChanged();
}

bool openFireplaceDialog(edit& controller, coreWindow* owner)
{
    fireplaceDlg dialog(controller, owner);
    // The constructor has already searched the selection; without a fireplace the dialog is never
    // run and the answer is the same as for Cancel.
    if (!dialog.hasFireplaces()) {
        return false;
    }
    return dialog.doModal() > 0;
}

// What is edited comes from the context's selection, not from this object. The result is 1 after
// OK, and 0 after Cancel as well as when another dialog is open.
int32_t firePlaceC::openDialog(edit& context)
{
    // One dialog at a time.
    if (gCurrentDialog != nullptr) {
        return 0;
    }
    return openFireplaceDialog(context, nullptr) ? 1 : 0;
}

// Goes the same way as the free-standing kind, since the dialog sorts out the two kinds itself and
// can edit them together.
int32_t firePlaceO::openDialog(edit& context)
{
    if (gCurrentDialog != nullptr) {
        return 0;
    }
    return openFireplaceDialog(context, nullptr) ? 1 : 0;
}
