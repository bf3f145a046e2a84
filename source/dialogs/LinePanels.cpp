/*
 * Edits the geometry of selected lines, shows the measures of selected polylines, and opens the
 * dialogs holding these pages. The line page works on copies: initPage takes one vector per line,
 * leaving a field changes the copies and refreshes the dependent fields, and apply writes
 * differing copies back and joins the neighbours. Lines and copies are paired by index, so apply
 * has nothing to write until initPage has run. The polyline page is read-only and computes its
 * texts in initPage. The pages hold plain pointers to model objects, which must outlive the
 * dialog.
 */
#include "dialogs/LinePanels.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/ArcPanel.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "dialogs/attributesDlg.h"
#include "dialogs/modalDialog.h"
#include "document/basePlan.h"
#include "edit/edit.h"
#include "edit/editEntry.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "model/lobject.h"
#include "roof/Roof.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "symbols/sprinklerObject.h"

namespace {

// The texts of the pages.
constexpr int kPolylineDialogTitle = 6377; // "Polyline Specification"
constexpr int kLineTitle = 6681;           // "Line"
constexpr int kPolylineTitle = 6683;       // "Polyline"
constexpr int kDifferentText = 6684;       // "Different"
constexpr int kNotClosedText = 6685;       // "Not closed"
constexpr int kSelectedLineTitle = 6686;   // "Selected Line"

// The items of the line page.
constexpr int32_t kStartXEdit = 1013;
constexpr int32_t kStartYEdit = 1014;
constexpr int32_t kEndXEdit = 1016;
constexpr int32_t kEndYEdit = 1017;
constexpr int32_t kLengthAngleGroup = 1024;
constexpr int32_t kLengthLabel = 1025;
constexpr int32_t kLineAngleLabel = 1026;
constexpr int32_t kStartGroup = 1027;
constexpr int32_t kStartXLabel = 1028;
constexpr int32_t kStartYLabel = 1029;
constexpr int32_t kEndGroup = 1030;
constexpr int32_t kEndXLabel = 1031;
constexpr int32_t kEndYLabel = 1032;
constexpr int32_t kLengthEdit = 1033;
constexpr int32_t kLineAngleEdit = 1034;

// The items of the polyline page.
constexpr int32_t kAreaEdit = 1084;
constexpr int32_t kPerimeterEdit = 1085;
constexpr int32_t kVolumeEdit = 1086;
constexpr int32_t kPerimeterGroup = 1137;
constexpr int32_t kAreaGroup = 1138;
constexpr int32_t kVolumeGroup = 1139;

// The display units of areas and volumes, by unit system.
constexpr int kSquareFeet = kUnitSquareFoot;
constexpr int kSquareMetres = kUnitSquareMetre;
constexpr int kCubicFeet = kUnitCubicFoot;
constexpr int kCubicMetres = kUnitCubicMetre;

// The source named by the edit's selection check.
constexpr const char* kEditSource = "Edit";

// The comparison is exact, without a tolerance: a copy nobody edited still holds the very numbers
// it was taken with. The length is compared besides dx and dy because a new length can leave the
// direction components as they were.
bool sameGeometry(const pvector& a, const pvector& b)
{
    return a.getStart() == b.getStart() && a.getVector().dx == b.getVector().dx &&
           a.getVector().dy == b.getVector().dy && a.getVector().length == b.getVector().length;
}

// The angle is in radians, from -pi to pi; direction (0, 1) gives pi / 2. Only the ratio of dx and
// dy and their signs count, not the length.
double angleOfInLinePanels(const pvector& segment)
{
    return std::atan2(segment.getVector().dy, segment.getVector().dx);
}

// A model area or volume in the display unit of the index, as a number in
// the stream's default form, a blank and the unit's name.
std::string quantityText(double value, const std::string& modelUnit, int displayIndex)
{
    unitConv& units = getUnitConv();
    const std::string& name = units.defaultUnitName(displayIndex);
    double shown = value;
    // A unit table that cannot convert leaves the value in the model unit,
    // named as such.
    const bool converted = units.convert(modelUnit, name, value, &shown);
    // The default form keeps six significant digits, so 1234.5678 is shown as 1234.57 and
    // 1234567.8 as 1.23457e+06.
    std::ostringstream text;
    text << shown << ' ' << (converted ? name : modelUnit);
    return text.str();
}

// A grouped box with labelled edit fields, one row per field.
wxStaticBoxSizer* fieldGroup(wxWindow* page, int32_t groupId, const char* caption,
                             std::initializer_list<std::tuple<int32_t, const char*, int32_t>> fields, bool readOnly)
{
    auto* group = new wxStaticBoxSizer(new wxStaticBox(page, groupId, caption), wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, wxSize(6, 4));
    // The size is given in dialog units, so the fields grow with the page's font.
    const wxSize editSize = page->ConvertDialogToPixels(wxSize(70, 12));
    for (const auto& [labelId, label, editId] : fields) {
        // A label id of 0 means no label. The grid has two columns and fills cell by cell, so a
        // group should not mix labelled and unlabelled fields.
        if (labelId != 0) {
            grid->Add(new wxStaticText(page, labelId, label), 0, wxALIGN_CENTER_VERTICAL);
        }
        grid->Add(new wxTextCtrl(page, editId, wxEmptyString, wxDefaultPosition, editSize,
                                 readOnly ? wxTE_READONLY : 0));
    }
    group->Add(grid, 0, wxALL, 4);
    return group;
}

} // namespace

// The entries take precedence; the edit's single object counts only when there are none. The
// result keeps the order of the entries and holds no null pointers, but it may be empty.
std::vector<lobject*> editedObjectsOf(const edit& controller)
{
    std::vector<lobject*> objects;
    if (controller.getEntries().empty()) {
        if (lobject* object = controller.getObject()) {
            objects.push_back(object);
        }
        return objects;
    }
    for (const auto& entry : controller.getEntries()) {
        lobject* object = entry != nullptr ? entry->getEEObj() : nullptr;
        if (object == nullptr) {
            getMessagingSystem().assertionFailed(kEditSource, __LINE__, -1, "object");
            continue;
        }
        objects.push_back(object);
    }
    return objects;
}

// The line must already have its new geometry, because the neighbours are moved to its present end
// points. Without moveNeighbours they stay where they are, but the owning polyline is recalculated
// all the same, since the line itself has changed.
void rejoinNeighbours(Line& line, bool moveNeighbours)
{
    if (moveNeighbours) {
        // The end of the line before meets this line's start, and below the start of the line
        // after meets its end. A line that is its own neighbour is left out, or it would be moved
        // onto itself.
        if (Line* before = line.next(STARTV); before != nullptr && before != &line) {
            before->moveEnd(ENDV, line.getEndPoint(STARTV));
        }
        if (Line* after = line.next(ENDV); after != nullptr && after != &line) {
            after->moveEnd(STARTV, line.getEndPoint(ENDV));
        }
    }
    if (polyLine* owner = line.getOwnerPolyLine()) {
        owner->recalculate();
    }
}

// --- The line page ---------------------------------------------------------------------

LinePanel::LinePanel(attributesDlg* owner, Line* line) : dialogPanel(owner)
{
    // A null line gives a page without lines, whose fields get no values and whose apply changes
    // nothing.
    if (line != nullptr) {
        mLines.push_back(line);
    }
    setTitle();
}

LinePanel::LinePanel(attributesDlg* owner, const edit& controller) : dialogPanel(owner)
{
    // Arcs keep their chord in agreement with their curve: they are edited
    // on their own page.
    for (lobject* object : editedObjectsOf(controller)) {
        if (auto* line = dynamic_cast<Line*>(object); line != nullptr && !line->isArc()) {
            mLines.push_back(line);
        }
    }
    setTitle();
}

void LinePanel::setTitle()
{
    // The first line alone decides the title, so both constructors call this after filling mLines.
    const bool edge = !mLines.empty() && mLines.front()->getOwnerPolyLine() != nullptr;
    mTitle = loadResourceString(edge ? kSelectedLineTitle : kLineTitle);
}

// The ids given to the fields here are the ones initPage attaches to; the controls have to exist
// by then.
void LinePanel::buildPage(wxWindow* page)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(fieldGroup(page, kLengthAngleGroup, "Length / Angle",
                           {{kLengthLabel, "Length:", kLengthEdit}, {kLineAngleLabel, "Angle:", kLineAngleEdit}}, false),
                0, wxEXPAND | wxALL, 6);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(fieldGroup(page, kStartGroup, "Start",
                        {{kStartXLabel, "X:", kStartXEdit}, {kStartYLabel, "Y:", kStartYEdit}}, false),
             0, wxRIGHT, 6);
    row->Add(fieldGroup(page, kEndGroup, "End", {{kEndXLabel, "X:", kEndXEdit}, {kEndYLabel, "Y:", kEndYEdit}}, false));
    column->Add(row, 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    page->SetSizer(column);
}

int LinePanel::initPage(int page)
{
    dialogPanel::initPage(page);
    modalDialog* owner = getOwner();
    // Without an owner the fields cannot be attached, so the page is left before any copies are
    // taken.
    if (owner == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "getDialog()");
        return page;
    }
    length.attach(owner, kLengthEdit);
    angle.attach(owner, kLineAngleEdit);
    startX.attach(owner, kStartXEdit);
    startY.attach(owner, kStartYEdit);
    endX.attach(owner, kEndXEdit);
    endY.attach(owner, kEndYEdit);
    // Emptied first, so that opening the page again starts from the lines' present geometry and
    // keeps one copy per line at the same index.
    mWorking.clear();
    for (const Line* line : mLines) {
        mWorking.push_back(line->getPvector());
    }
    // Writing into a field can raise the same notices as typing. While the flag is set,
    // itemChanged and itemLostFocus ignore them, so filling the page neither marks a field as
    // pending nor alters a copy.
    mHandling = true;
    showLengthAndAngle();
    showStart();
    showEnd();
    mHandling = false;
    // The start of every line stays where it is while the page is open.
    for (const int32_t item : {kStartGroup, kStartXLabel, kStartYLabel, kStartXEdit, kStartYEdit}) {
        setItemEnabled(item, false);
    }
    for (const int32_t item : {kEndGroup, kEndXLabel, kEndYLabel, kEndXEdit, kEndYEdit, kLengthAngleGroup,
                               kLengthLabel, kLineAngleLabel, kLengthEdit, kLineAngleEdit}) {
        setItemEnabled(item, true);
    }
    return page;
}

// Each copy is merged into both fields. Lines that disagree leave a field in the no-change state,
// which itemLostFocus skips, so their separate values survive.
void LinePanel::showLengthAndAngle()
{
    length.reset();
    angle.reset();
    for (const pvector& copy : mWorking) {
        length.mergeValue(copy.getLength());
        angle.mergeValue(angleOfInLinePanels(copy));
    }
}

void LinePanel::showStart()
{
    startX.reset();
    startY.reset();
    for (const pvector& copy : mWorking) {
        startX.mergeValue(copy.getStart().x);
        startY.mergeValue(copy.getStart().y);
    }
}

void LinePanel::showEnd()
{
    endX.reset();
    endY.reset();
    for (const pvector& copy : mWorking) {
        const Location2 end = copy.getEndPoint(ENDV);
        endX.mergeValue(end.x);
        endY.mergeValue(end.y);
    }
}

// Takes one field's value into every working copy and then refreshes the fields that depend on it.
// The lines themselves are not touched before apply.
void LinePanel::itemLostFocus(int32_t itemId, wxWindow*)
{
    if (mHandling) {
        return;
    }
    PropertyControl<double>* field = nullptr;
    switch (itemId) {
    case kLengthEdit:
        field = &length;
        break;
    case kLineAngleEdit:
        field = &angle;
        break;
    case kEndXEdit:
        field = &endX;
        break;
    case kEndYEdit:
        field = &endY;
        break;
    default:
        // The start fields are disabled: the start stays.
        return;
    }
    // Cleared even if the field turns out to be in the no-change state, since leaving it settles
    // it and apply need not come back to it.
    mPendingItem = 0;
    if (field->isNoChange()) {
        return;
    }
    // The refreshes further down write into other fields; without the flag their notices would
    // enter this method again or mark those fields as pending.
    mHandling = true;
    const double value = field->getStoredValue();
    // A copy that already has the value is left as it is, so that passing
    // through a field changes nothing.
    for (pvector& copy : mWorking) {
        const Vector2& v = copy.getVector();
        switch (itemId) {
        case kLengthEdit:
            if (value != copy.getLength()) {
                // Start and direction stay and the end moves along the line: from (0, 0) towards
                // (1, 0), a length of 25 puts the end at (25, 0).
                copy = pvector(copy.getStart(), Vector2(v.dx, v.dy, value));
            }
            break;
        case kLineAngleEdit:
            if (value != angleOfInLinePanels(copy)) {
                // The line turns about its start and keeps its length: a length of 10 from (0, 0)
                // at pi / 2 ends at about (0, 10).
                copy = pvector(copy.getStart(), Vector2(std::cos(value), std::sin(value), v.length));
            }
            break;
        default: {
            // The other coordinate keeps its value in each copy, and length and direction follow:
            // from (0, 0) to (3, 0), a new Y of 4 gives the end (3, 4) and the length 5.
            Location2 end = copy.getEndPoint(ENDV);
            double& coordinate = itemId == kEndXEdit ? end.x : end.y;
            if (value != coordinate) {
                coordinate = value;
                copy.setEndPoint(ENDV, end);
            }
            break;
        }
        }
    }
    if (itemId == kLengthEdit) {
        // A negative length turns the direction round: the angle shows it,
        // so that leaving the angle field does not turn it back.
        angle.reset();
        for (const pvector& copy : mWorking) {
            angle.mergeValue(angleOfInLinePanels(copy));
        }
        showEnd();
    } else if (itemId == kLineAngleEdit) {
        // Turning leaves the length alone, so only the end fields need new values.
        showEnd();
    } else {
        // A moved end changes length and angle, while the other end coordinate is still right.
        showLengthAndAngle();
    }
    mHandling = false;
}

// One remembered item is enough: moving on to another field runs itemLostFocus for the one left
// behind, so at most the last field typed into is still open.
void LinePanel::itemChanged(int32_t itemId, wxWindow*)
{
    if (!mHandling && (itemId == kLengthEdit || itemId == kLineAngleEdit || itemId == kEndXEdit || itemId == kEndYEdit)) {
        mPendingItem = itemId;
    }
}

// Settles the pending field first, so that the copies are complete, and then writes those that
// differ from their lines into the model.
void LinePanel::apply()
{
    // A field typed into that never lost the focus gives its value too.
    if (mPendingItem != 0) {
        // Its text as it stands now.
        for (auto [item, shown] : {std::pair{kLengthEdit, &length}, {kLineAngleEdit, &angle}, {kEndXEdit, &endX},
                                   {kEndYEdit, &endY}}) {
            if (item == mPendingItem && !shown->isNoChange()) {
                // The result is dropped: the call is made to bring the stored value, which
                // itemLostFocus reads, up to the typed text.
                shown->getValue();
            }
        }
        itemLostFocus(mPendingItem, nullptr);
    }
    basePlan* plan = getOwner() != nullptr ? getOwner()->getPlanPtr() : nullptr;
    // With this preference on, lines are changed by themselves and their neighbours are not pulled
    // along.
    const bool polyEdit = getPrefMgr().getFlag(kPrefPolyEdit);
    for (size_t i = 0; i < mLines.size() && i < mWorking.size(); ++i) {
        Line* line = mLines[i];
        const pvector& copy = mWorking[i];
        if (sameGeometry(copy, line->getPvector())) {
            continue;
        }
        lobject* shown = line->getRootOwner();
        // The outermost owner is invalidated before and after the change, so that both the old
        // place and the new one are drawn again, including any neighbours that move with the line.
        if (plan != nullptr) {
            plan->invalidateObject(shown, 2, true);
        }
        // Has to come before rejoinNeighbours, which reads the new end points from the line.
        line->setPvector(copy);
        rejoinNeighbours(*line, !polyEdit);
        if (plan != nullptr) {
            plan->invalidateObject(shown, 2, true);
        }
    }
}

void LinePanel::redisplayValues()
{
    for (PropertyControl<double>* field : {&length, &angle, &startX, &startY, &endX, &endY}) {
        field->redisplay();
    }
}

// --- The polyline page -------------------------------------------------------------------

PolylinePanel::PolylinePanel(attributesDlg* owner, const edit& controller)
    : dialogPanel(owner), mTitle(loadResourceString(kPolylineTitle))
{
    // Objects that are not polylines are passed over, so the list may be empty; initPage allows
    // for that.
    for (lobject* object : editedObjectsOf(controller)) {
        if (auto* poly = dynamic_cast<polyLine*>(object)) {
            mPolyLines.push_back(poly);
        }
    }
}

void PolylinePanel::buildPage(wxWindow* page)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    // The label id 0 leaves out the label, as the box's caption already names the single value.
    column->Add(fieldGroup(page, kPerimeterGroup, "Perimeter", {{0, "", kPerimeterEdit}}, true), 0, wxEXPAND | wxALL,
                6);
    column->Add(fieldGroup(page, kAreaGroup, "Area", {{0, "", kAreaEdit}}, true), 0,
                wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    column->Add(fieldGroup(page, kVolumeGroup, "Volume", {{0, "", kVolumeEdit}}, true), 0,
                wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    page->SetSizer(column);
}

int PolylinePanel::initPage(int page)
{
    dialogPanel::initPage(page);
    modalDialog* owner = getOwner();
    if (owner == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "getDialog()");
        return page;
    }
    perimeter.attach(owner, kPerimeterEdit);
    area.attach(owner, kAreaEdit);
    volume.attach(owner, kVolumeEdit);
    const std::string different = loadResourceString(kDifferentText);
    perimeter.reset();
    bool anyOpen = false;
    for (polyLine* poly : mPolyLines) {
        perimeter.mergeValue(poly->sumEdges());
        // One open polyline is enough to replace area and volume by the "Not closed" text for the
        // whole selection; the perimeter is still shown.
        anyOpen = anyOpen || poly->isOpen();
    }
    // The text is set after the last merge, because only then is it known whether the perimeters
    // agree.
    if (perimeter.isNoChange()) {
        perimeter.setText(different);
    }
    // The test for an empty list also protects the calls of front() below.
    if (anyOpen || mPolyLines.empty()) {
        const std::string notClosed = loadResourceString(kNotClosedText);
        area.setValue(notClosed);
        volume.setValue(notClosed);
        return page;
    }
    bool areasDiffer = false;
    bool volumesDiffer = false;
    // The sign of the area is dropped, so polylines with areas 12 and -12 count as equal.
    const double firstArea = std::fabs(mPolyLines.front()->getSignedArea());
    const double firstVolume = firstArea * mPolyLines.front()->getHeight();
    for (polyLine* poly : mPolyLines) {
        const double a = std::fabs(poly->getSignedArea());
        // Area and volume are judged separately: areas 6 and 4 with heights 2 and 3 differ, yet
        // both volumes are 12 and are shown. Equal areas with different heights give the reverse.
        areasDiffer = areasDiffer || a != firstArea;
        volumesDiffer = volumesDiffer || a * poly->getHeight() != firstVolume;
    }
    unitConv& units = getUnitConv();
    const bool metric = gUseMetric != 0;
    // The comparison above uses model units; conversion to feet or metres is done just for a value
    // that all the polylines share.
    area.setValue(areasDiffer ? different
                              : quantityText(firstArea, units.modelAreaUnit(), metric ? kSquareMetres : kSquareFeet));
    volume.setValue(volumesDiffer ? different
                                  : quantityText(firstVolume, units.modelVolumeUnit(),
                                                 metric ? kCubicMetres : kCubicFeet));
    return page;
}

// --- The polyline dialog -----------------------------------------------------------------

int PolyLineDialog::sLastPage = 0;

// Collects the polylines and adds the pages. The page of the selected edge, if there is one, comes
// before the polyline page, so the index of the latter is 1 or 0 accordingly.
PolyLineDialog::PolyLineDialog(edit& controller, coreWindow* owner, int32_t panelMask)
    : attributesDlg(controller.getSelection(), false, &controller.getView(), owner, panelMask, -1, -1)
{
    setTitle(loadResourceString(kPolylineDialogTitle));
    const std::vector<lobject*> objects = editedObjectsOf(controller);
    for (lobject* object : objects) {
        if (auto* poly = dynamic_cast<polyLine*>(object)) {
            mPolyLines.push_back(poly);
        }
    }
    lobject* first = objects.empty() ? nullptr : objects.front();
    const auto* roof = dynamic_cast<const Roof*>(first);
    // For the skylight hole of a roof the constructor ends here and adds neither page.
    if (roof != nullptr && roof->isSkylightHole()) {
        return;
    }
    // The page of the selected edge, for a plain CAD polyline.
    const auto* withHeights = dynamic_cast<const polyLineS2*>(first);
    Line* edge = controller.getSelectedEdgeLine();
    // The edge page needs a CAD object without an owner that is not a spline, and a selected edge.
    // If one of these fails, the polyline page stands alone.
    if (!hasOptionalValue() && first != nullptr && first->isCADObject() && first->getOwnerLink() == nullptr &&
        (withHeights == nullptr || !withHeights->isSpline()) && edge != nullptr) {
        // Arcs are tested for first: they have their own page, and the LinePanel constructor for a
        // single line does not filter them out.
        if (auto* arc = dynamic_cast<cirArc*>(edge)) {
            addPanel(std::make_shared<ArcPanel>(this, arc));
        } else {
            addPanel(std::make_shared<LinePanel>(this, edge));
        }
    }
    addPanel(std::make_shared<PolylinePanel>(this, controller));
}

PolyLineDialog::~PolyLineDialog() = default;

// The page index is static, so a new polyline dialog starts on the page last shown in an earlier
// one; the first starts on page 0.
int PolyLineDialog::getStartPage() const
{
    return sLastPage;
}

void PolyLineDialog::setCurrentPage(int page)
{
    sLastPage = page;
    attributesDlg::setCurrentPage(page);
}

// --- Opening the dialogs --------------------------------------------------------------------

int32_t polyLine::openDialog(edit& controller)
{
    // An object that is not managed opens nothing and returns 0; otherwise the result is that of
    // the modal dialog.
    if (!isManagedObject()) {
        return 0;
    }
    PolyLineDialog dialog(controller, nullptr, kPolyLineDialogMask);
    return dialog.doModal();
}

// Sprinkler lines open the polyline dialog in their own variant.
int32_t SprinklerLine::openDialog(edit& controller)
{
    constexpr int32_t kSprinklerLineDialogMask = 34;
    // The dialog class and its pages are those of polyLine::openDialog; the mask passed to it
    // makes the variant.
    PolyLineDialog dialog(controller, nullptr, kSprinklerLineDialogMask);
    return dialog.doModal();
}

// The Line Specification dialog of a line (defined beside its panels, so
// that the line's own code needs no window).
int32_t Line::openDialog(edit& controller)
{
    if (!isManagedObject()) {
        return 0;
    }
    // A line has no dialog class of its own: the general attributes dialog gets a single page. The
    // dialog lives on the stack, so the address given to the page is valid until doModal has
    // returned.
    attributesDlg dialog(getDialogSelection(controller), false, &controller.getView(), nullptr, kLineDialogKind, -1,
                         -1);
    dialog.setTitle(loadResourceString(6378));
    // The page gets the whole edit and not just this line, so all the straight lines among its
    // entries are edited together.
    dialog.addPanel(std::make_shared<LinePanel>(&dialog, controller));
    return dialog.doModal();
}
