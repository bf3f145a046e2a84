// The pages of solids and shapes, and the dialogs of those objects.
#include "shape/ui/SolidPanels.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/LinePanels.h"
#include "dialogs/attributesDlg.h"
#include "dialogs/modalDialog.h"
#include "document/basePlan.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "shape/OrientedBox3.h"
#include "shape/ShapeObject.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"

namespace {

// Builds the property pages of solids and shapes and runs the dialog that holds them. Each page
// follows the same path: its constructor merges the values of the edited objects into property
// controls, buildPage makes the fields, initPage binds controls to fields by item number, and
// apply writes the values back. A control whose objects disagree shows "No Change", and apply then
// keeps each object's own value. The openDialog methods at the end of the chain all go through
// openSolidDialog, which gathers the objects, adds the pages and rebuilds the shapes once the
// dialog is accepted. The pages hold plain pointers to the objects, so these must outlive the
// dialog.
constexpr double kLowestValue = std::numeric_limits<double>::lowest();
// Together these two limits leave a control's range open. The lower one has to come from lowest(),
// the most negative double; min() is the smallest positive normal double and would shut out zero
// and negative coordinates and angles.
constexpr double kLargestValue = std::numeric_limits<double>::max();
// The shared pages of a solid's dialog: line and fill styles and layers.
constexpr int32_t kSolidDialogPanels = kHasLineStylePanel | kHasFillStylePanel | kHasLayerPanel;

// One row of a field group: the item number the text field is created with, and the label shown to
// its left. The number must be the one initPage later passes for the same field, or the control is
// bound to another item.
struct SolidField {
    int32_t id;
    const char* label;
};

// A framed group of labelled fields.
wxStaticBoxSizer* solidFieldGroup(wxWindow* page, const char* caption, std::initializer_list<SolidField> fields)
{
    // The labels and fields are children of the static box, not of the page, as wxWidgets expects
    // for the contents of a wxStaticBoxSizer.
    auto* group = new wxStaticBoxSizer(wxVERTICAL, page, caption);
    // Two columns, 6 pixels apart, with rows 4 pixels apart. The sizer fills row by row, so adding
    // label then field for each entry puts them side by side; three entries give three rows.
    auto* grid = new wxFlexGridSizer(2, wxSize(6, 4));
    // The size is given in dialog units, which follow the page's font, so the fields grow with
    // larger text.
    const wxSize fieldSize = page->ConvertDialogToPixels(wxSize(50, 12));
    for (const SolidField& field : fields) {
        grid->Add(new wxStaticText(group->GetStaticBox(), wxID_ANY, field.label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxTextCtrl(group->GetStaticBox(), field.id, wxEmptyString, wxDefaultPosition, fieldSize));
    }
    group->Add(grid, 0, wxALL, 4);
    return group;
}

// Starts the panel's page and binds the controls to its items while the
// page counts as current, as the dialog finds items there. False, the
// controls left unbound, without an owner.
bool initSolidPage(dialogPanel& panel, int page,
                   std::initializer_list<std::pair<PropertyControl<double>*, int32_t>> fields,
                   std::pair<PropertyControl<bool>*, int32_t> check = {nullptr, 0})
{
    // The base version is named outright because the pages' own initPage overrides call this
    // helper; a plain virtual call would come straight back here and never end.
    panel.dialogPanel::initPage(page);
    modalDialog* owner = panel.getOwner();
    if (owner == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "getOwner()");
        return false;
    }
    const int16_t current = owner->getCurrentPage();
    // The page number is switched only for the attach calls and put back afterwards, so the dialog
    // is left on the page it was on. An early return added between the two setCurrentPage calls
    // would have to restore it as well.
    owner->modalDialog::setCurrentPage(page);
    for (const auto& [control, id] : fields) {
        control->attach(owner, id);
    }
    // Pages without a check box leave the default pair, whose null control skips this step.
    if (check.first != nullptr) {
        check.first->attach(owner, check.second);
    }
    owner->modalDialog::setCurrentPage(current);
    return true;
}

// A length read from its field, unless it shows "No Change".
bool takeValue(PropertyControl<double>& control, double& value)
{
    // On "No Change" the variable is left untouched, so callers load it with the object's own
    // value first. With two spheres of radius 5 and 8 the radius field has no common value, and
    // after apply they still have 5 and 8.
    if (control.isNoChange()) {
        return false;
    }
    value = control.getValue();
    return true;
}

// A shape's dialog: the solid's own page when it has one, then the "Shape"
// page, in front of the shared ones. After OK each edited shape is built
// again with what the pages wrote; the "Shape" page edits every shape of
// the selection, the solid's page only the solids of its class.
template <class Page, class Solid>
int32_t openSolidDialog(lobject& first, edit& context)
{
    // While another dialog is open no second one is started; the result is 0, the same as when
    // there is nothing to edit.
    if (gCurrentDialog != nullptr) {
        return 0;
    }
    // Two lists are needed because the pages reach different objects. With a cone and a cylinder
    // selected and the dialog opened from the cone, the cone page gets one object, while the
    // "Shape" page gets both.
    std::vector<Solid*> solids = editedObjectsOfClass<Solid>(context);
    std::vector<ShapeObject*> shapes = editedObjectsOfClass<ShapeObject>(context);
    if (solids.empty()) {
        return 0;
    }
    attributesDlg dialog(first.getDialogSelection(context), false, &context.getView(), nullptr, kSolidDialogPanels,
                         -1, -1);
    // Each page added goes in front of those added before it.
    dialog.addPanel(std::make_shared<SolidPanel>(&dialog, shapes));
    // For a plain shape the own page is the "Shape" page itself, already added above; without this
    // test it would appear twice.
    if constexpr (!std::is_same_v<Page, SolidPanel>) {
        // The list is copied through iterators because the page may edit a base class of the
        // solid: cones are gathered as ConeObject pointers, but the cone page takes
        // AxialSolidObject pointers, and a vector of one does not convert to a vector of the
        // other.
        dialog.addPanel(
            std::make_shared<Page>(&dialog, std::vector<typename Page::Edited*>(solids.begin(), solids.end())));
    }
    const int result = dialog.doModal();
    // Only a positive result counts as accepted; otherwise no shape is invalidated or rebuilt
    // here.
    if (result > 0) {
        basePlan* plan = dialog.getPlanPtr();
        // The loop runs over all edited shapes, not just the solids of the opener's class, since
        // the "Shape" page may have changed the others too.
        for (ShapeObject* shape : shapes) {
            if (plan != nullptr) {
                // The plan is told twice, before and after the update, so that both the shape as
                // it was last built and its rebuilt form are covered. Without a plan the shape is
                // still updated.
                plan->invalidateObject(shape, 2, true);
            }
            // A solid is made again from its parameters; any shape drops
            // its mesh and outline, made again with the new deflection.
            shape->update(0);
            if (plan != nullptr) {
                plan->invalidateObject(shape, 2, true);
            }
        }
    }
    return result;
}

} // namespace

// --- The box page ----------------------------------------------------------------

Box3DPanel::Box3DPanel(attributesDlg* owner, std::vector<Box3DObject*> boxes)
    : dialogPanel(owner),
      mWidth(kLength, kLowestValue, kLargestValue),
      mDepth(kLength, kLowestValue, kLargestValue),
      mHeight(kLength, kLowestValue, kLargestValue),
      mOriginX(kLength, kLowestValue, kLargestValue),
      mOriginY(kLength, kLowestValue, kLargestValue),
      mOriginZ(kLength, kLowestValue, kLargestValue),
      mAzimuth(kAngle, kLowestValue, kLargestValue),
      mElevation(kAngle, kLowestValue, kLargestValue),
      mRoll(kAngle, kLowestValue, kLargestValue),
      mBoxes(std::move(boxes)),
      mTitle(loadResourceString(Box3DObject::kTypeName))
{
    // The loop reads mBoxes because the parameter has already been moved from. The three edge
    // vectors carry the sizes as their lengths: a width edge of (3, 4, 0) gives a width of 5. For
    // two boxes of equal width but different heights, the width is shown and the height becomes
    // "No Change".
    for (const Box3DObject* box : mBoxes) {
        OrientedBox3 frame;
        box->getAxes(frame);
        double azimuth = 0.0;
        double elevation = 0.0;
        double roll = 0.0;
        frame.getAngles(azimuth, elevation, roll);
        mWidth.mergeValue(frame.x.magnitude());
        mDepth.mergeValue(frame.y.magnitude());
        mHeight.mergeValue(frame.z.magnitude());
        mOriginX.mergeValue(frame.origin.x);
        mOriginY.mergeValue(frame.origin.y);
        mOriginZ.mergeValue(frame.origin.z);
        mAzimuth.mergeValue(azimuth);
        mElevation.mergeValue(elevation);
        mRoll.mergeValue(roll);
    }
}

// Lays out sizes and origin side by side, with the width edge's angles below across the full
// width. The fields start empty; the values come in when initPage binds the controls.
void Box3DPanel::buildPage(wxWindow* page)
{
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(solidFieldGroup(page, "Dimensions",
                             {{kWidthItem, "Width:"}, {kDepthItem, "Depth:"}, {kHeightItem, "Height:"}}),
             0, wxALL, 4);
    top->Add(solidFieldGroup(page, "Origin", {{kOriginXItem, "X:"}, {kOriginYItem, "Y:"}, {kOriginZItem, "Z:"}}), 0,
             wxALL, 4);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(top, 0, wxALL, 4);
    column->Add(solidFieldGroup(page, "Width Vector",
                                {{kAzimuthItem, "Angle In XY Plane:"},
                                 {kElevationItem, "Angle From XY Plane:"},
                                 {kRollItem, "Angle Around Width Vector:"}}),
                0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 8);
    page->SetSizer(column);
}

int Box3DPanel::initPage(int page)
{
    // The page number is returned whether or not the binding succeeded. A field added to this page
    // has to be listed here, in the constructor, in apply and in redisplayValues.
    initSolidPage(*this, page,
                      {{&mWidth, kWidthItem},
                       {&mDepth, kDepthItem},
                       {&mHeight, kHeightItem},
                       {&mOriginX, kOriginXItem},
                       {&mOriginY, kOriginYItem},
                       {&mOriginZ, kOriginZItem},
                       {&mAzimuth, kAzimuthItem},
                       {&mElevation, kElevationItem},
                       {&mRoll, kRollItem}});
    return page;
}

void Box3DPanel::itemLostFocus(int32_t itemId, wxWindow*)
{
    // Only the three size fields are corrected; for any other item the pointer stays null and
    // nothing happens. An unbound control, or one showing "No Change", is left alone too, so
    // differing sizes are not overwritten just by tabbing through the field.
    PropertyControl<double>* size = itemId == kWidthItem    ? &mWidth
                                    : itemId == kDepthItem  ? &mDepth
                                    : itemId == kHeightItem ? &mHeight
                                                            : nullptr;
    if (size == nullptr || !size->isAttached() || size->isNoChange()) {
        return;
    }
    // A box has some size along every edge.
    if (size->getValue() <= 0.0) {
        // The size controls accept any number, so the correction is made here: a typed -3 or 0
        // turns into 1.
        size->setValue(1.0);
    }
}

void Box3DPanel::apply()
{
    // A page that was never initialised has no bound fields, so its objects are left as they are.
    if (!isInitialised()) {
        return;
    }
    for (Box3DObject* box : mBoxes) {
        // Each box starts from its own current frame, so whatever is not taken from the page stays
        // as it was for that box.
        OrientedBox3 frame;
        box->getAxes(frame);
        double length = 0.0;
        if (takeValue(mWidth, length)) {
            // The edge keeps its direction and gets a new length: (3, 4, 0) with a typed width of
            // 10 becomes (0.6, 0.8, 0) and then (6, 8, 0).
            frame.x = frame.x.normalized().scaled(length);
        }
        if (takeValue(mDepth, length)) {
            frame.y = frame.y.normalized().scaled(length);
        }
        if (takeValue(mHeight, length)) {
            frame.z = frame.z.normalized().scaled(length);
        }
        // The origin's coordinates are passed directly, so the return value is not needed; each
        // coordinate is replaced or kept independently of the others.
        takeValue(mOriginX, frame.origin.x);
        takeValue(mOriginY, frame.origin.y);
        takeValue(mOriginZ, frame.origin.z);
        // Angles left at "No Change" keep the box's own.
        double azimuth = 0.0;
        double elevation = 0.0;
        double roll = 0.0;
        frame.getAngles(azimuth, elevation, roll);
        takeValue(mAzimuth, azimuth);
        takeValue(mElevation, elevation);
        takeValue(mRoll, roll);
        // The frame is turned even when no angle was typed, with the box's own angles standing in
        // for those fields. The three always go together, so one new angle is combined with the
        // box's other two.
        box->setFrame(frame.turnedTo(azimuth, elevation, roll));
    }
}

void Box3DPanel::redisplayValues()
{
    for (PropertyControl<double>* control :
         {&mWidth, &mDepth, &mHeight, &mOriginX, &mOriginY, &mOriginZ, &mAzimuth, &mElevation, &mRoll}) {
        control->redisplay();
    }
}

// --- The cone and cylinder page ----------------------------------------------------------

AxialSolidPanel::AxialSolidPanel(attributesDlg* owner, std::vector<AxialSolidObject*> solids, int templateId,
                                 int32_t titleId)
    : dialogPanel(owner),
      mRadius(kLength, 0.0, kLargestValue),
      mHeight(kLength, 0.0, kLargestValue),
      mCentreX(kLength, kLowestValue, kLargestValue),
      mCentreY(kLength, kLowestValue, kLargestValue),
      mCentreZ(kLength, kLowestValue, kLargestValue),
      mAzimuth(kAngle, kLowestValue, kLargestValue),
      mElevation(kAngle, kLowestValue, kLargestValue),
      mSolids(std::move(solids)),
      mTemplate(templateId),
      mTitle(loadResourceString(titleId))
{
    // Cones and cylinders are described by the same frame of radius, height, base centre and axis,
    // so one loop serves both. The axis is shown as two angles worked out from the frame.
    for (const AxialSolidObject* solid : mSolids) {
        const AxialSolidFrame& p = solid->getParameters();
        double azimuth = 0.0;
        double elevation = 0.0;
        p.getAxisAngles(azimuth, elevation);
        mRadius.mergeValue(p.radius);
        mHeight.mergeValue(p.height);
        mCentreX.mergeValue(p.baseCentre.x);
        mCentreY.mergeValue(p.baseCentre.y);
        mCentreZ.mergeValue(p.baseCentre.z);
        mAzimuth.mergeValue(azimuth);
        mElevation.mergeValue(elevation);
    }
}

void AxialSolidPanel::buildPage(wxWindow* page)
{
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(solidFieldGroup(page, "Dimensions", {{kRadiusItem, "Radius:"}, {kHeightItem, "Height:"}}), 0, wxALL, 4);
    top->Add(solidFieldGroup(page, "Center", {{kCentreXItem, "X:"}, {kCentreYItem, "Y:"}, {kCentreZItem, "Z:"}}), 0,
             wxALL, 4);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(top, 0, wxALL, 4);
    column->Add(solidFieldGroup(page, "Axis",
                                {{kAzimuthItem, "Angle In XY Plane:"}, {kElevationItem, "Angle From XY Plane:"}}),
                0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 8);
    page->SetSizer(column);
}

int AxialSolidPanel::initPage(int page)
{
    // The derived cone and cylinder pages add no fields, so this binding covers them both.
    initSolidPage(*this, page,
                      {{&mRadius, kRadiusItem},
                       {&mHeight, kHeightItem},
                       {&mCentreX, kCentreXItem},
                       {&mCentreY, kCentreYItem},
                       {&mCentreZ, kCentreZItem},
                       {&mAzimuth, kAzimuthItem},
                       {&mElevation, kElevationItem}});
    return page;
}

void AxialSolidPanel::apply()
{
    if (!isInitialised()) {
        return;
    }
    for (AxialSolidObject* solid : mSolids) {
        // This is a copy, unlike the reference in the constructor: the changes are gathered in it
        // and handed to the solid in one setParameters call.
        AxialSolidFrame p = solid->getParameters();
        takeValue(mRadius, p.radius);
        takeValue(mHeight, p.height);
        takeValue(mCentreX, p.baseCentre.x);
        takeValue(mCentreY, p.baseCentre.y);
        takeValue(mCentreZ, p.baseCentre.z);
        double azimuth = 0.0;
        double elevation = 0.0;
        // setAxisAngles needs both angles, so the solid's own are read first. If only the azimuth
        // was typed, the solid's own elevation goes back in with it.
        p.getAxisAngles(azimuth, elevation);
        takeValue(mAzimuth, azimuth);
        takeValue(mElevation, elevation);
        p.setAxisAngles(azimuth, elevation);
        solid->setParameters(p);
    }
}

void AxialSolidPanel::redisplayValues()
{
    for (PropertyControl<double>* control :
         {&mRadius, &mHeight, &mCentreX, &mCentreY, &mCentreZ, &mAzimuth, &mElevation}) {
        control->redisplay();
    }
}

// The cone and cylinder pages differ only in the template number and title they pass to the shared
// base.
ConePanel::ConePanel(attributesDlg* owner, std::vector<AxialSolidObject*> cones)
    : AxialSolidPanel(owner, std::move(cones), kTemplate, ConeObject::kTypeName)
{
}

CylinderPanel::CylinderPanel(attributesDlg* owner, std::vector<AxialSolidObject*> cylinders)
    : AxialSolidPanel(owner, std::move(cylinders), kTemplate, CylinderObject::kTypeName)
{
}

int32_t Box3DObject::openDialog(edit& context)
{
    return openSolidDialog<Box3DPanel, Box3DObject>(*this, context);
}

int32_t ConeObject::openDialog(edit& context)
{
    return openSolidDialog<ConePanel, ConeObject>(*this, context);
}

int32_t CylinderObject::openDialog(edit& context)
{
    return openSolidDialog<CylinderPanel, CylinderObject>(*this, context);
}

int32_t SphereObject::openDialog(edit& context)
{
    return openSolidDialog<SpherePanel, SphereObject>(*this, context);
}

// The plain shape's version passes the "Shape" page as the own page, so its dialog has that single
// page besides the shared ones.
int32_t ShapeObject::openDialog(edit& context)
{
    return openSolidDialog<SolidPanel, ShapeObject>(*this, context);
}

// --- The sphere page ---------------------------------------------------------------

SpherePanel::SpherePanel(attributesDlg* owner, std::vector<SphereObject*> spheres)
    : dialogPanel(owner),
      mRadius(kLength, 0.0, kLargestValue),
      mCentreX(kLength, kLowestValue, kLargestValue),
      mCentreY(kLength, kLowestValue, kLargestValue),
      mCentreZ(kLength, kLowestValue, kLargestValue),
      mSpheres(std::move(spheres)),
      mTitle(loadResourceString(SphereObject::kTypeName))
{
    // The centre's coordinates are merged one by one, so spheres standing at the same height still
    // show a common Z while X and Y read "No Change".
    for (const SphereObject* sphere : mSpheres) {
        mRadius.mergeValue(sphere->getRadius());
        mCentreX.mergeValue(sphere->getCenter().x);
        mCentreY.mergeValue(sphere->getCenter().y);
        mCentreZ.mergeValue(sphere->getCenter().z);
    }
}

void SpherePanel::buildPage(wxWindow* page)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(solidFieldGroup(page, "Sphere",
                                {{kRadiusItem, "Radius:"},
                                 {kCentreXItem, "Center X:"},
                                 {kCentreYItem, "Center Y:"},
                                 {kCentreZItem, "Center Z:"}}),
                0, wxALL, 8);
    page->SetSizer(column);
}

int SpherePanel::initPage(int page)
{
    initSolidPage(*this, page,
                      {{&mRadius, kRadiusItem}, {&mCentreX, kCentreXItem}, {&mCentreY, kCentreYItem},
                       {&mCentreZ, kCentreZItem}});
    return page;
}

void SpherePanel::apply()
{
    if (!isInitialised()) {
        return;
    }
    for (SphereObject* sphere : mSpheres) {
        // Centre and radius are loaded from the sphere before the fields are read, so both setters
        // can be called without checking which fields were typed.
        Location3 centre = sphere->getCenter();
        double radius = sphere->getRadius();
        takeValue(mRadius, radius);
        takeValue(mCentreX, centre.x);
        takeValue(mCentreY, centre.y);
        takeValue(mCentreZ, centre.z);
        sphere->setCenter(centre);
        sphere->setRadius(radius);
    }
}

void SpherePanel::redisplayValues()
{
    for (PropertyControl<double>* control : {&mRadius, &mCentreX, &mCentreY, &mCentreZ}) {
        control->redisplay();
    }
}

// --- The shape page ----------------------------------------------------------------

SolidPanel::SolidPanel(attributesDlg* owner, std::vector<ShapeObject*> shapes)
    : dialogPanel(owner),
      mAutomatic(kPlain, false, true),
      mMaxDeflection(kLength, kSmallestDeflection, kLargestValue),
      mShapes(std::move(shapes)),
      mTitle(loadResourceString(ShapeObject::kTypeName))
{
    for (const ShapeObject* shape : mShapes) {
        // The flag and the deflection are merged separately: shapes that are all automatic can
        // still differ in deflection because each has its own value in use.
        mAutomatic.mergeValue(shape->isAutomaticDeflection());
        // The deflection in use, worked out or typed.
        mMaxDeflection.mergeValue(shape->getDeflection());
    }
}

void SolidPanel::buildPage(wxWindow* page)
{
    auto* group = new wxStaticBoxSizer(wxVERTICAL, page, "3D Surface Quality");
    // The three-state style lets the box show that the shapes disagree. Clicking it gives only
    // checked or unchecked, since wxWidgets offers the third state to the user only with an
    // additional style.
    group->Add(new wxCheckBox(group->GetStaticBox(), kAutomaticItem, "Automatic", wxDefaultPosition, wxDefaultSize,
                              wxCHK_3STATE),
               0, wxALL, 4);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(group->GetStaticBox(), kDeflectionLabelItem, "Maximum Deflection:"), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    row->Add(new wxTextCtrl(group->GetStaticBox(), kDeflectionItem, wxEmptyString, wxDefaultPosition,
                            page->ConvertDialogToPixels(wxSize(50, 12))));
    group->Add(row, 0, wxALL, 4);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(group, 0, wxALL | wxEXPAND, 8);
    page->SetSizer(column);
}

int SolidPanel::initPage(int page)
{
    // The field's state depends on the bound check box, so it is set only after binding succeeded.
    if (initSolidPage(*this, page, {{&mMaxDeflection, kDeflectionItem}}, {&mAutomatic, kAutomaticItem})) {
        enableDeflection();
    }
    return page;
}

void SolidPanel::enableDeflection()
{
    // "No Change" is tested first, as there is no common value to ask for then. The field is
    // closed only when every shape is automatic.
    const bool open = mAutomatic.isNoChange() || !mAutomatic.getValue();
    setItemEnabled(kDeflectionItem, open);
}

int SolidPanel::onCommand(int32_t itemId, uint32_t command, wxWindow* control)
{
    // Commands that arrive before the page is initialised do not touch the field. Every command,
    // this one included, still goes on to the base class.
    if (itemId == kAutomaticItem && isInitialised()) {
        enableDeflection();
    }
    return dialogPanel::onCommand(itemId, command, control);
}

void SolidPanel::apply()
{
    if (!isInitialised()) {
        return;
    }
    for (ShapeObject* shape : mShapes) {
        // The two settings are written independently: where the flag differs between shapes each
        // keeps its own, even if a new deflection was typed for all of them.
        if (!mAutomatic.isNoChange()) {
            shape->setAutomaticDeflection(mAutomatic.getValue());
        }
        if (!mMaxDeflection.isNoChange()) {
            // The lower limit is applied again on writing, so a value of 0.004 reaches the shape
            // as 0.01.
            shape->setMaxDeflection(std::max(mMaxDeflection.getValue(), kSmallestDeflection));
        }
    }
}

// Only the deflection is a length with a number to show again; the check box has none.
void SolidPanel::redisplayValues() { mMaxDeflection.redisplay(); }
