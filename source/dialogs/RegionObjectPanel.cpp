/*
 * Edits a set of region distributions through one page, working on a private copy of the object
 * they repeat. The constructor clones that object, buildPage creates the controls, initPage merges
 * the values of the distributions into them, and clicks change the copy or the controls. The
 * distributions themselves stay untouched until apply writes to them. Two flags steer the object
 * part: mPrototypeChanged decides whether apply hands the copy over, and mNamesDiffer decides
 * whether the name field shows a name or the text for several. A change of object ends with
 * showName, applyEnabling and paintPreview as needed, since each refreshes one part of the page
 * from mPrototype.
 */
#include "dialogs/RegionObjectPanel.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dc.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/coreWindow.h"
#include "dialogs/SampleBitmap.h"
#include "dialogs/modalDialog.h"
#include "dialogwidgets/OwnerDrawnItems.h"
#include "draw/windContext.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/TransformTypes.h"
#include "foundation/devTrans.h"
#include "host/DrawDevice.h"
#include "library/LibMgr.h"
#include "library/libraryManager.h"
#include "model/DistributedObject.h"
#include "model/DistributedObjectChild.h"
#include "model/lobject.h"
#include "shell/StringTable.h"

namespace {

constexpr const char* kRegionPanelSource = "RegionObjectPanel";
constexpr int kPlantPageTitle = 2904;
constexpr int kObjectPageTitle = 2905;
constexpr int kNoObjectText = 2130;
constexpr int kMultipleNamesText = 2131;
constexpr int kRegionObjectMissing = 272000004;
constexpr int kNothingChosen = 272032116;
constexpr int kItemHoldsNoObject = 272003616;
constexpr int kNotDistributable = 272000010;
// The library categories "Select" offers: plants alone in plant mode, else
// every kind of object a distribution can repeat.
constexpr uint32_t kPlantCategories = 0x200000;
// This mask contains the bit 0x200000 of the plant mask (0x600000 is 0x400000 plus 0x200000), so
// plants are on offer in both modes.
constexpr uint32_t kObjectCategories = 0x6FF247;
constexpr uint32_t kPreviewBackground = 0x00FFFFFF;

// The replacement picker sits in a function-local static, shared by all panels and created on
// first use. It is returned by reference so that setLibraryPick can swap it in place; while it is
// empty, pickFromLibrary goes to the library manager.
RegionObjectPanel::LibraryPick& regionLibraryPick()
{
    static RegionObjectPanel::LibraryPick pick;
    return pick;
}

// An installed picker takes over completely, and the library manager is then not asked at all. A
// null result means that nothing was chosen, and chooseFromLibrary reports it.
std::shared_ptr<libObjectElement> pickFromLibrary(coreWindow* owner, uint32_t mask)
{
    if (regionLibraryPick()) {
        return regionLibraryPick()(owner, mask);
    }
    libraryManager& manager = libraryManager::getInstance();
    if (!manager.chooseFromLibrary(owner, mask)) {
        return nullptr;
    }
    return manager.getChosenElement();
}

// A missing object gets the empty name. Two distributions without an object therefore agree, while
// one with a named object and one without count as different.
std::string prototypeName(const lobject* object)
{
    return object != nullptr ? object->getTypeName() : std::string();
}

} // namespace

// Keep the returned picker to put it back later; passing an empty one brings back the choice
// through the library manager.
RegionObjectPanel::LibraryPick RegionObjectPanel::setLibraryPick(LibraryPick pick)
{
    return std::exchange(regionLibraryPick(), std::move(pick));
}

// The parameter is moved into mDistributions, so the body must read the member and not the emptied
// argument. The pointers are not owned here, and the distributions have to outlive the panel's use
// of them.
RegionObjectPanel::RegionObjectPanel(modalDialog* owner, std::vector<RegionDistributedObject*> distributions,
                                     bool plantMode)
    : dialogPanel(owner), mDistributions(std::move(distributions)), mPlantMode(plantMode),
      mPanelTitle(loadResourceString(plantMode ? kPlantPageTitle : kObjectPageTitle))
{
    // Every entry is checked before the first is used, so the loops here, in initPage and in apply
    // can dereference without a test of their own.
    for (const RegionDistributedObject* distribution : mDistributions) {
        if (distribution == nullptr) {
            throw VixException(kRegionPanelSource, __LINE__, kRegionObjectMissing, "regionObject");
        }
    }
    std::string firstName;
    bool first = true;
    for (const RegionDistributedObject* distribution : mDistributions) {
        const lobject* object = distribution->getPrototypeObject();
        // The first object found is the one the page shows and edits, even if earlier
        // distributions have none. With no object in the first and a named one in the second, the
        // copy comes from the second and mNamesDiffer becomes true.
        if (mPrototype == nullptr && object != nullptr) {
            mPrototype.reset(object->clone());
        }
        const std::string name = prototypeName(object);
        if (first) {
            firstName = name;
            first = false;
        } else if (name != firstName) {
            // Comparing each name with the first is enough: if none differs from it, they are all
            // the same. The flag looks at names alone, so objects of one name with different
            // settings still count as equal.
            mNamesDiffer = true;
        }
    }
}

// Defaulted here because the header only forward-declares lobject, and destroying the unique_ptr
// needs the complete type.
RegionObjectPanel::~RegionObjectPanel() = default;

// Creates the controls empty; initPage finds them again by item id and fills them, so an id used
// here must match the one attached there. The controls of each group are children of its static
// box, which is why box is set anew before each group.
void RegionObjectPanel::buildPage(wxWindow* page)
{
    auto* column = new wxBoxSizer(wxVERTICAL);

    auto* current = new wxStaticBoxSizer(wxVERTICAL, page, "Current Object");
    current->GetStaticBox()->SetId(kCurrentObjectGroup);
    wxWindow* box = current->GetStaticBox();
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(new wxTextCtrl(box, kNameItem, wxEmptyString, wxDefaultPosition,
                                page->ConvertDialogToPixels(wxSize(110, 12)), wxTE_READONLY),
                 1, wxALIGN_CENTER_VERTICAL);
    current->Add(nameRow, 0, wxEXPAND | wxALL, 4);
    auto* objectRow = new wxBoxSizer(wxHORIZONTAL);
    objectRow->Add(new SampleButton(box, kPreviewItem, page->ConvertDialogToPixels(wxSize(50, 40))), 0, wxRIGHT, 6);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(new wxButton(box, kSelectItem, "Select"), 0, wxBOTTOM, 2);
    buttons->Add(new wxButton(box, kDeleteItem, "Delete"), 0, wxBOTTOM, 2);
    buttons->Add(new wxButton(box, kEditItem, "Edit"));
    objectRow->Add(buttons);
    current->Add(objectRow, 0, wxALL, 4);
    // Both boxes have a third state because several distributions may disagree on the flag.
    current->Add(new wxCheckBox(box, kShowObjectsItem, "Show Objects", wxDefaultPosition, wxDefaultSize,
                                wxCHK_3STATE),
                 0, wxALL, 4);
    current->Add(new wxCheckBox(box, kShowRegionItem, "Show Region", wxDefaultPosition, wxDefaultSize,
                                wxCHK_3STATE),
                 0, wxLEFT | wxRIGHT | wxBOTTOM, 4);
    column->Add(current, 0, wxEXPAND | wxALL, 6);

    const wxSize field = page->ConvertDialogToPixels(wxSize(60, 12));
    auto* spacing = new wxStaticBoxSizer(wxVERTICAL, page, "Object Spacing");
    spacing->GetStaticBox()->SetId(kSpacingGroup);
    box = spacing->GetStaticBox();
    // wxRB_GROUP starts a new set of radio buttons, and those created after it join that set until
    // the next one with the style. Creation order therefore matters: a button moved elsewhere
    // would exclude the wrong partners.
    spacing->Add(new wxRadioButton(box, kStandardGridItem, "Standard Grid", wxDefaultPosition, wxDefaultSize,
                                   wxRB_GROUP),
                 0, wxALL, 2);
    spacing->Add(new wxRadioButton(box, kAlternateGridItem, "Alternate Grid"), 0, wxALL, 2);
    auto* distanceRow = new wxBoxSizer(wxHORIZONTAL);
    distanceRow->Add(new wxStaticText(box, kDistanceLabel, "Distance:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    distanceRow->Add(new wxTextCtrl(box, kDistanceItem, wxEmptyString, wxDefaultPosition, field));
    spacing->Add(distanceRow, 0, wxALL, 2);
    column->Add(spacing, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);

    auto* orientation = new wxStaticBoxSizer(wxVERTICAL, page, "Object Orientation");
    orientation->GetStaticBox()->SetId(kOrientationGroup);
    box = orientation->GetStaticBox();
    auto* angleRow = new wxBoxSizer(wxHORIZONTAL);
    angleRow->Add(new wxStaticText(box, kAngleLabel, "Angle:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    angleRow->Add(new wxTextCtrl(box, kAngleItem, wxEmptyString, wxDefaultPosition, field));
    orientation->Add(angleRow, 0, wxALL, 2);
    orientation->Add(new wxRadioButton(box, kAbsoluteAngleItem, "Absolute Angle", wxDefaultPosition, wxDefaultSize,
                                       wxRB_GROUP),
                     0, wxALL, 2);
    orientation->Add(new wxRadioButton(box, kRelativeAngleItem, "Relative Angle"), 0, wxALL, 2);
    orientation->Add(new wxRadioButton(box, kRandomAngleItem, "Random Angle"), 0, wxALL, 2);
    orientation->Add(new wxRadioButton(box, kAngleNoChangeItem, "No Change"), 0, wxALL, 2);
    column->Add(orientation, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);

    auto* positioning = new wxStaticBoxSizer(wxVERTICAL, page, "Object Positioning");
    positioning->GetStaticBox()->SetId(kPositioningGroup);
    box = positioning->GetStaticBox();
    auto* offsets = new wxFlexGridSizer(2, 4, 6);
    offsets->Add(new wxStaticText(box, kXOffsetLabel, "X Offset:"), 0, wxALIGN_CENTER_VERTICAL);
    offsets->Add(new wxTextCtrl(box, kXOffsetItem, wxEmptyString, wxDefaultPosition, field));
    offsets->Add(new wxStaticText(box, kYOffsetLabel, "Y Offset:"), 0, wxALIGN_CENTER_VERTICAL);
    offsets->Add(new wxTextCtrl(box, kYOffsetItem, wxEmptyString, wxDefaultPosition, field));
    positioning->Add(offsets, 0, wxALL, 2);
    positioning->Add(new wxRadioButton(box, kFromCenterItem, "From Polyline Center", wxDefaultPosition,
                                       wxDefaultSize, wxRB_GROUP),
                     0, wxALL, 2);
    positioning->Add(new wxRadioButton(box, kFromStartItem, "From Polyline Start"), 0, wxALL, 2);
    column->Add(positioning, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    page->SetSizer(column);
}

// Fills the page from the distributions and answers the page number it was given. Without an owner
// dialog there are no items to attach to, so the fields stay unattached, which validate and apply
// take as a page that was not filled.
int RegionObjectPanel::initPage(int page)
{
    dialogPanel::initPage(page);
    modalDialog* owner = getOwner();
    if (owner == nullptr) {
        return page;
    }
    // Attaching comes before merging, so that each field already has its item when the values
    // arrive.
    mShowObjects.attach(owner, kShowObjectsItem);
    mShowRegion.attach(owner, kShowRegionItem);
    mDistance.attach(owner, kDistanceItem);
    mAngle.attach(owner, kAngleItem);
    mXOffset.attach(owner, kXOffsetItem);
    mYOffset.attach(owner, kYOffsetItem);
    bool first = true;
    for (const RegionDistributedObject* distribution : mDistributions) {
        mShowObjects.mergeValue(distribution->getShowObjects());
        mShowRegion.mergeValue(distribution->getShowPath());
        mDistance.mergeValue(distribution->getSpacing());
        mAngle.mergeValue(distribution->getRotation());
        mXOffset.mergeValue(distribution->getXOffset());
        mYOffset.mergeValue(distribution->getYOffset());
        const int32_t mode = distribution->getOrientationMode();
        const int32_t alternate = distribution->getAlternate() ? 1 : 0;
        const int32_t fromStart = distribution->getFromStart() ? 1 : 0;
        if (first) {
            mMode = mode;
            mAlternate = alternate;
            mFromStart = fromStart;
            first = false;
        } else {
            // Once a group has become -1 it stays so, because the real values are 0 or more.
            // Alternate flags 0, 1, 1 give 0, then -1, then -1 again, although the last two agree.
            mMode = mMode == mode ? mMode : -1;
            mAlternate = mAlternate == alternate ? mAlternate : -1;
            mFromStart = mFromStart == fromStart ? mFromStart : -1;
        }
    }
    const auto check = [owner, page](int32_t id, bool on) { owner->setItemValue(id, on, page); };
    // A group whose distributions differ has none of its buttons checked.
    check(kStandardGridItem, mAlternate == 0);
    check(kAlternateGridItem, mAlternate == 1);
    check(kFromCenterItem, mFromStart == 0);
    check(kFromStartItem, mFromStart == 1);
    check(kAbsoluteAngleItem, mMode == DistributedObject::kAbsoluteAngle);
    check(kRelativeAngleItem, mMode == DistributedObject::kRelativeAngle);
    check(kRandomAngleItem, mMode == DistributedObject::kRandomAngle);
    check(kAngleNoChangeItem, mMode < 0);
    // The "No Change" button appears only if the modes differ. With one common mode there is
    // nothing to leave alone, and the button stays hidden.
    setItemVisible(kAngleNoChangeItem, mMode < 0);
    setItemVisible(kShowRegionItem, !mPlantMode);
    showName();
    // This must follow the radio buttons being set above, because applyEnabling reads the angle
    // mode back from them through shownMode.
    applyEnabling();
    paintPreview();
    return page;
}

// Checks the four typed fields in turn and stops at the first that fails. The distance stands for
// all of them, since initPage attaches them together; an unfilled page passes because it has
// nothing to check.
bool RegionObjectPanel::validate()
{
    if (!mDistance.isAttached()) {
        return true;
    }
    return mDistance.check() && mAngle.check() && mXOffset.check() && mYOffset.check();
}

// Reads the buttons and not mMode, which keeps the value found by initPage and does not follow
// later clicks. It falls back on mMode only without an owner. A result of -1 covers both "No
// Change" and no button checked, and apply then leaves the modes as they are.
int32_t RegionObjectPanel::shownMode() const
{
    modalDialog* owner = getOwner();
    if (owner == nullptr) {
        return mMode;
    }
    if (owner->isItemChecked(kAbsoluteAngleItem, getPage())) {
        return DistributedObject::kAbsoluteAngle;
    }
    if (owner->isItemChecked(kRelativeAngleItem, getPage())) {
        return DistributedObject::kRelativeAngle;
    }
    if (owner->isItemChecked(kRandomAngleItem, getPage())) {
        return DistributedObject::kRandomAngle;
    }
    return -1;
}

// Writes the page to every distribution. The radio buttons are read once before the loop, as their
// state is the same for all. A page that was not filled returns early, so its default values
// cannot overwrite anything.
void RegionObjectPanel::apply()
{
    modalDialog* owner = getOwner();
    if (owner == nullptr || !mDistance.isAttached()) {
        return;
    }
    const int16_t page = getPage();
    const int32_t mode = shownMode();
    const bool standard = owner->isItemChecked(kStandardGridItem, page);
    const bool alternate = owner->isItemChecked(kAlternateGridItem, page);
    const bool fromCenter = owner->isItemChecked(kFromCenterItem, page);
    const bool fromStart = owner->isItemChecked(kFromStartItem, page);
    for (RegionDistributedObject* distribution : mDistributions) {
        if (mPrototypeChanged) {
            // Each distribution is passed the same pointer, which the panel goes on owning. After
            // Delete it is null, which is how the removal reaches the distributions.
            distribution->setPrototype(mPrototype.get());
        }
        if (!mShowObjects.isNoChange()) {
            distribution->setShowObjects(mShowObjects.getValue());
        }
        if (!mShowRegion.isNoChange()) {
            distribution->setShowPath(mShowRegion.getValue());
        }
        if (!mDistance.isNoChange()) {
            // A distance of a thousandth or less leaves the spacing.
            distribution->setSpacing(mDistance.getValue());
        }
        if (!mAngle.isNoChange()) {
            distribution->setRotation(mAngle.getValue());
        }
        if (!mXOffset.isNoChange()) {
            distribution->setXOffset(mXOffset.getValue());
        }
        if (!mYOffset.isNoChange()) {
            distribution->setYOffset(mYOffset.getValue());
        }
        if (mode >= 0) {
            distribution->setOrientationMode(mode);
        }
        // With neither button checked the distributions differ and each keeps its own grid.
        // Otherwise the alternate flag alone tells the choice: it is false when the standard grid
        // is checked. The starting point below works the same way.
        if (standard || alternate) {
            distribution->setAlternate(alternate);
        }
        if (fromCenter || fromStart) {
            distribution->setFromStart(fromStart);
        }
    }
}

void RegionObjectPanel::itemClicked(int32_t itemId, wxWindow*)
{
    modalDialog* owner = getOwner();
    if (owner == nullptr) {
        return;
    }
    const int16_t page = getPage();
    switch (itemId) {
    case kShowObjectsItem:
    case kShowRegionItem: {
        // One of the two stays on: the region would show nothing at all.
        const int32_t other = itemId == kShowObjectsItem ? kShowRegionItem : kShowObjectsItem;
        PropertyControl<bool>& clicked = itemId == kShowObjectsItem ? mShowObjects : mShowRegion;
        PropertyControl<bool>& partner = itemId == kShowObjectsItem ? mShowRegion : mShowObjects;
        // Both boxes must be plainly off before the partner is switched on. For example, clearing
        // "Show Objects" while "Show Region" is off turns "Show Region" on; a partner in the "No
        // Change" state is left alone.
        if (!clicked.isNoChange() && !clicked.getValue() && !partner.isNoChange() && !partner.getValue()) {
            partner.setValue(true);
            owner->setItemValue(other, true, page);
        }
        break;
    }
    case kSelectItem:
        chooseFromLibrary();
        break;
    case kDeleteItem:
        deletePrototype();
        break;
    case kEditItem:
        editPrototype();
        break;
    case kAbsoluteAngleItem:
    case kRelativeAngleItem:
    case kRandomAngleItem:
    case kAngleNoChangeItem:
        // The new button decides whether the angle can be typed, so the enabling is worked out
        // again.
        applyEnabling();
        break;
    default:
        break;
    }
}

// Replaces the object by one made from a library element. All the checks come before the first
// change to the members, so a cancelled or unsuitable choice leaves the former object, its name
// and its preview in place.
void RegionObjectPanel::chooseFromLibrary()
{
    modalDialog* owner = getOwner();
    const std::shared_ptr<libObjectElement> element =
        pickFromLibrary(owner != nullptr ? toCoreWindow(owner) : nullptr, mPlantMode ? kPlantCategories
                                                                                      : kObjectCategories);
    if (element == nullptr) {
        getMessagingSystem().report(kRegionPanelSource, __LINE__, kInformation, kNothingChosen);
        return;
    }
    TovelView* view = getView();
    // Without a view no instance can be made, and that case ends in the same message as an element
    // that yields no object.
    lobject* made = view != nullptr ? element->createInstance(*view, Location2(0.0, 0.0)) : nullptr;
    if (made == nullptr) {
        getMessagingSystem().report(kRegionPanelSource, __LINE__, kInformation, kItemHoldsNoObject);
        return;
    }
    // Ownership is taken before the type check, so that a refused object is freed on the early
    // return.
    std::unique_ptr<lobject> object(made);
    if (dynamic_cast<DistributedObjectChild*>(object.get()) == nullptr) {
        getMessagingSystem().report(kRegionPanelSource, __LINE__, kInformation, kNotDistributable);
        return;
    }
    object->detach();
    mPrototype = std::move(object);
    mPrototypeChanged = true;
    // The new object is meant for all the distributions alike, so their old names no longer matter
    // and the field shows the new one.
    mNamesDiffer = false;
    showName();
    applyEnabling();
    paintPreview();
}

// An empty object counts as a change too, otherwise apply would leave the old objects standing.
// "Show Region" is switched on because without an object the region is all that remains to be
// seen.
void RegionObjectPanel::deletePrototype()
{
    mPrototype.reset();
    mPrototypeChanged = true;
    mNamesDiffer = false;
    mShowRegion.setValue(true);
    if (modalDialog* owner = getOwner()) {
        owner->setItemValue(kShowRegionItem, true, getPage());
    }
    showName();
    applyEnabling();
    paintPreview();
}

// The dialog works directly on the panel's copy, so the distributions see the edit only through
// apply. Where their objects differ, that copy stems from the first one found, and accepting the
// edit gives it to all of them. Other results than 1 do not mark a change.
void RegionObjectPanel::editPrototype()
{
    TovelView* view = getView();
    if (mPrototype == nullptr || view == nullptr) {
        return;
    }
    if (openDialogOutsidePlan(*view, *mPrototype) == 1) {
        mPrototypeChanged = true;
        mNamesDiffer = false;
        showName();
        paintPreview();
    }
}

// The order of the tests matters: differing names win over the object, because mPrototype then
// holds just one of several.
void RegionObjectPanel::showName()
{
    modalDialog* owner = getOwner();
    if (owner == nullptr) {
        return;
    }
    std::string text;
    if (mNamesDiffer) {
        text = loadResourceString(kMultipleNamesText);
    } else if (mPrototype == nullptr) {
        text = loadResourceString(kNoObjectText);
    } else {
        text = prototypeName(mPrototype.get());
    }
    owner->setItemString(kNameItem, text, getPage());
}

// Without an object there is nothing to space, turn or place, so those controls go grey. "Select"
// and "Show Region" are not in the list, which leaves the way to a new object open.
void RegionObjectPanel::applyEnabling()
{
    const bool object = mPrototype != nullptr;
    for (const int32_t id : {kShowObjectsItem, kPositioningGroup, kXOffsetLabel, kXOffsetItem, kYOffsetLabel,
                             kYOffsetItem, kSpacingGroup, kDistanceLabel, kDistanceItem, kOrientationGroup,
                             kDeleteItem, kAbsoluteAngleItem, kRelativeAngleItem, kRandomAngleItem,
                             kAngleNoChangeItem, kStandardGridItem, kAlternateGridItem, kFromCenterItem,
                             kFromStartItem, kEditItem}) {
        setItemEnabled(id, object);
    }
    // A random angle leaves nothing to type.
    const bool angle = object && shownMode() != DistributedObject::kRandomAngle;
    setItemEnabled(kAngleLabel, angle);
    setItemEnabled(kAngleItem, angle);
}

// Installs a painter that draws a snapshot of the object, so it has to be called again after each
// change of mPrototype to show the new state.
void RegionObjectPanel::paintPreview()
{
    modalDialog* owner = getOwner();
    auto* sample = owner != nullptr ? dynamic_cast<SampleButton*>(owner->getItemHandle(kPreviewItem, getPage()))
                                    : nullptr;
    if (sample == nullptr) {
        return;
    }
    // The painter gets its own clone because mPrototype may be replaced or deleted while the
    // button still repaints. A shared pointer keeps the lambda copyable, which a captured
    // unique_ptr would not.
    std::shared_ptr<lobject> shown(mPrototype != nullptr ? mPrototype->clone() : nullptr);
    TovelView* view = getView();
    sample->setPainter([shown, view](wxDC& dc, const wxRect& face) {
        // An empty face has no pixels to draw on, so this returns before a bitmap of that size is
        // made.
        if (face.width <= 0 || face.height <= 0) {
            return;
        }
        if (shown == nullptr) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
            dc.DrawRectangle(face);
        } else {
            auto bitmap = std::make_shared<host::Bitmap>(face.width, face.height);
            std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), kPreviewBackground);
            auto holder = std::make_shared<host::DCHolder>(std::make_unique<host::Device>(bitmap));
            windContext context(view, holder);
            context.setTransform(devTrans());
            // The object is drawn in bitmap coordinates starting at 0, 0, and the finished bitmap
            // is then placed at the corner of the face. For a face of 40 by 30 at 3, 3 the drawing
            // fills 0, 0, 40, 30 and lands at 3, 3.
            shown->drawPreview(context, IntRect{0, 0, face.width, face.height});
            drawSampleBitmap(dc, *bitmap, face.GetTopLeft());
        }
        // The frame comes last, so that neither the background nor the bitmap covers it; the
        // transparent brush keeps the inside visible.
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(face);
    });
    sample->Refresh();
}
