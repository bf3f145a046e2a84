/*
 * Shows the geometry of one or more arcs in a dialog page and lets part of it be edited. The
 * constructors gather the arcs, and initPage clones each into a working copy. A field that loses
 * the focus is applied to those copies, after which all fields are filled again, since one value
 * changes others. Only apply carries the copies' geometry over to the real arcs, so leaving the
 * dialog without it changes nothing. The arcs and their copies are matched by position, so both
 * lists have to keep the same order.
 */
#include "dialogs/ArcPanel.h"

#include <cmath>

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "cad/ArcConstruction.h"
#include "dialogs/LinePanels.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "dialogs/modalDialog.h"
#include "document/basePlan.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "foundation/transform.h"
#include "shell/StringTable.h"

namespace {

constexpr int kArcTitle = 6682;         // "Arc"
constexpr int kArcDialogTitle = 6379;   // "Arc Specification"
constexpr int kSelectedArcTitle = 6687; // "Selected Arc"

// The fields of the page, by item.
enum ArcField : int32_t {
    // The numbers run on without a gap because the page loops over every id from its first field
    // to its last and finds a control by the distance from the first.
    kCenterX = 1035,
    kCenterY = 1036,
    kRadius = 1037,
    kStartAngle = 1038,
    kEndAngle = 1039,
    kArcAngle = 1040,
    kArcLength = 1041,
    kStartX = 1042,
    kStartY = 1043,
    kStartDirection = 1044,
    kEndX = 1045,
    kEndY = 1046,
    kEndDirection = 1047,
    kChordLength = 1048,
    kChordAngle = 1049
};

struct FieldLayout {
    int32_t editId;
    int32_t labelId;
    const char* label;
    // Fields that are not editable are shown but disabled; they are the same ones applyValue has
    // no case for, so a field enabled here needs a case there.
    bool editable;
    bool angle;
};

// The groups of the page and their fields, in the order of the items.
struct GroupLayout {
    int32_t groupId;
    const char* caption;
    std::vector<FieldLayout> fields;
};

// The one table that setTitle, buildPage and initPage all walk. A field missing from it would get
// no control, while the loops over the ids would still ask for one.
const std::vector<GroupLayout>& pageLayout()
{
    static const std::vector<GroupLayout> layout = {
        {1050,
         "Arc",
         {{kCenterX, 1051, "Center X:", false, false},
          {kCenterY, 1052, "Center Y:", false, false},
          {kRadius, 1053, "Radius:", true, false},
          {kStartAngle, 1054, "Start Angle:", false, true},
          {kEndAngle, 1055, "End Angle:", true, true},
          {kArcAngle, 1056, "Arc Angle:", true, true},
          {kArcLength, 1057, "Arc Length:", true, false}}},
        {1058,
         "Start",
         {{kStartX, 1059, "Start X:", false, false},
          {kStartY, 1060, "Start Y:", false, false},
          {kStartDirection, 1061, "Start Direction:", true, true}}},
        {1062,
         "End",
         {{kEndX, 1063, "End X:", true, false},
          {kEndY, 1064, "End Y:", true, false},
          {kEndDirection, 1065, "End Direction:", false, true}}},
        {1066,
         "Chord",
         {{kChordLength, 1067, "Chord Length:", true, false}, {kChordAngle, 1068, "Chord Angle:", true, true}}}};
    return layout;
}

double directionAngle(const Vector2& v)
{
    // In radians, from -pi to pi: a direction straight down gives -pi / 2.
    return std::atan2(v.dy, v.dx);
}

// The value a field shows for an arc.
double valueOf(const cirArc& arc, int32_t itemId)
{
    const ArcGeometry& g = arc.getArcGeometry();
    switch (itemId) {
    case kCenterX:
        return g.center.x;
    case kCenterY:
        return g.center.y;
    case kRadius:
        return g.radius;
    case kStartAngle:
        return g.angle[STARTV];
    case kEndAngle:
        return g.angle[ENDV];
    case kArcAngle:
        // Signed, end minus start: from 0.5 to 2.0 it is 1.5. applyValue adds a typed angle to the
        // start angle in the same sense.
        return g.angle[ENDV] - g.angle[STARTV];
    case kArcLength:
        return arc.getLength();
    case kStartX:
        return arc.getEndPoint(STARTV).x;
    case kStartY:
        return arc.getEndPoint(STARTV).y;
    case kStartDirection:
        return directionAngle(arc.getDirection(STARTV));
    case kEndX:
        return arc.getEndPoint(ENDV).x;
    case kEndY:
        return arc.getEndPoint(ENDV).y;
    case kEndDirection:
        return directionAngle(arc.getDirection(ENDV));
    case kChordLength:
        return arc.getPvector().getLength();
    case kChordAngle:
        return directionAngle(arc.getPvector().getVector());
    default:
        return 0.0;
    }
}

Location2 onCircle(const ArcGeometry& g, double angle)
{
    return {g.center.x + g.radius * std::cos(angle), g.center.y + g.radius * std::sin(angle)};
}

// The arc from its start angle to a new end angle on its circle.
void rebuildEnd(cirArc& arc, double endAngle)
{
    // A copy, because setFromChord rewrites the geometry these values come from. The start, the
    // centre and the direction of travel stay; only the end moves round the circle.
    const ArcGeometry g = arc.getArcGeometry();
    arc.setFromChord(pvector(onCircle(g, g.angle[STARTV]), onCircle(g, endAngle)), g.center, g.direction);
}

void rotateAbout(cirArc& arc, const Location2& pivot, double angle)
{
    ::transform rotation;
    rotation.setRotationAbout(pivot, std::cos(angle), std::sin(angle));
    arc.transform(rotation);
}

// The arc on the chord from its start with its own radius and direction, of
// sweep up to a half turn; nothing for a chord longer than the diameter.
void setMinorArcOn(cirArc& arc, const pvector& chord)
{
    const ArcGeometry& g = arc.getArcGeometry();
    // The arc is left alone when its circle cannot reach: with radius 6 a chord of 13 is longer
    // than 12. The fields then go back to the old values when applyField refreshes them.
    if (chord.getLength() > 2.0 * g.radius) {
        return;
    }
    setFromChordAndRadius(arc, chord, g.direction, g.radius, true);
}

void applyValue(cirArc& arc, int32_t itemId, double v)
{
    const ArcGeometry g = arc.getArcGeometry();
    const Location2 start = arc.getEndPoint(STARTV);
    switch (itemId) {
    case kRadius: {
        // Written this way round, the test also turns away a value that is not a number.
        if (!(v > 0.0)) {
            return;
        }
        // The start point and both angles stay, and the centre slides along the line to the start.
        // An arc from (10, 0) at angle 0 to 90 degrees with radius 10, given radius 4, gets its
        // centre at (6, 0) and its end at (6, 4).
        const Location2 centre(start.x - v * std::cos(g.angle[STARTV]), start.y - v * std::sin(g.angle[STARTV]));
        const Location2 end(centre.x + v * std::cos(g.angle[ENDV]), centre.y + v * std::sin(g.angle[ENDV]));
        arc.setFromChord(pvector(start, end), centre, g.direction);
        return;
    }
    case kEndAngle:
        rebuildEnd(arc, v);
        return;
    case kArcAngle:
        rebuildEnd(arc, g.angle[STARTV] + v);
        return;
    case kArcLength: {
        if (!(g.radius > 0.0)) {
            return;
        }
        // Length over radius is the sweep in radians, negative for a clockwise arc: a length of 15
        // on radius 10 turns the end 1.5 away from the start angle.
        const double sweep = arc.isClockwise() ? -v / g.radius : v / g.radius;
        rebuildEnd(arc, g.angle[STARTV] + sweep);
        return;
    }
    case kStartDirection:
        // The whole arc turns about its start by the difference to the present direction, so its
        // radius and sweep stay the same. The chord angle below works alike.
        rotateAbout(arc, start, v - directionAngle(arc.getDirection(STARTV)));
        return;
    case kEndX:
    case kEndY: {
        Location2 end = arc.getEndPoint(ENDV);
        (itemId == kEndX ? end.x : end.y) = v;
        setMinorArcOn(arc, pvector(start, end));
        return;
    }
    case kChordLength: {
        const Vector2& chord = arc.getPvector().getVector();
        // The chord keeps its direction and takes the new length, which moves the end point and
        // leaves the start.
        setMinorArcOn(arc, pvector(start, Vector2(chord.dx, chord.dy, v)));
        return;
    }
    case kChordAngle:
        rotateAbout(arc, start, v - directionAngle(arc.getPvector().getVector()));
        return;
    default:
        return;
    }
}

} // namespace

ArcPanel::ArcPanel(attributesDlg* owner, cirArc* arc) : dialogPanel(owner)
{
    if (arc != nullptr) {
        mArcs.push_back(arc);
    }
    setTitle();
}

ArcPanel::ArcPanel(attributesDlg* owner, const edit& controller) : dialogPanel(owner)
{
    for (lobject* object : editedObjectsOf(controller)) {
        if (auto* arc = dynamic_cast<cirArc*>(object)) {
            // Selected objects of other kinds are passed over, so the page works on the arcs
            // alone.
            mArcs.push_back(arc);
        }
    }
    setTitle();
}

ArcPanel::~ArcPanel() = default;

void ArcPanel::setTitle()
{
    // Only the first arc decides the title: one that is an edge of a polyline is called the
    // selected arc.
    const bool edge = !mArcs.empty() && mArcs.front()->getOwnerPolyLine() != nullptr;
    mTitle = loadResourceString(edge ? kSelectedArcTitle : kArcTitle);
    for (const GroupLayout& group : pageLayout()) {
        for (const FieldLayout& f : group.fields) {
            // Besides the title, the controls are made here, so both constructors have to call
            // this before initPage attaches them. The range is open because applyValue decides
            // which values an arc can take.
            mFields[static_cast<size_t>(f.editId - kFirstField)] = std::make_unique<PropertyControl<double>>(
                f.angle ? kAngle : kLength, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());
        }
    }
}

void ArcPanel::buildPage(wxWindow* page)
{
    const wxSize editSize = page->ConvertDialogToPixels(wxSize(60, 12));
    auto* grid = new wxFlexGridSizer(2, wxSize(6, 6));
    for (const GroupLayout& group : pageLayout()) {
        auto* box = new wxStaticBoxSizer(new wxStaticBox(page, group.groupId, group.caption), wxVERTICAL);
        auto* rows = new wxFlexGridSizer(2, wxSize(6, 4));
        for (const FieldLayout& f : group.fields) {
            rows->Add(new wxStaticText(page, f.labelId, f.label), 0, wxALIGN_CENTER_VERTICAL);
            rows->Add(new wxTextCtrl(page, f.editId, wxEmptyString, wxDefaultPosition, editSize));
        }
        box->Add(rows, 0, wxALL, 4);
        grid->Add(box, 0, wxEXPAND);
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxALL, 6);
    page->SetSizer(column);
}

int ArcPanel::initPage(int page)
{
    dialogPanel::initPage(page);
    modalDialog* owner = getOwner();
    if (owner == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "getDialog()");
        return page;
    }
    for (int32_t id = kFirstField; id <= kLastField; ++id) {
        // The controls have to know their dialog items before showValues writes into them.
        field(id).attach(owner, id);
    }
    mWorkingCopies.clear();
    for (const cirArc* arc : mArcs) {
        mWorkingCopies.emplace_back(static_cast<cirArc*>(arc->clone()));
    }
    showValues();
    for (const GroupLayout& group : pageLayout()) {
        setItemEnabled(group.groupId, true);
        for (const FieldLayout& f : group.fields) {
            setItemEnabled(f.editId, f.editable);
            setItemEnabled(f.labelId, f.editable);
        }
    }
    return page;
}

void ArcPanel::showValues()
{
    const bool handling = mHandling;
    // Filling the fields can set off change events; the flag makes itemChanged and itemLostFocus
    // ignore them, so shown values are not taken for typed ones. The former state is put back, not
    // simply cleared, in case a caller had set it.
    mHandling = true;
    for (int32_t id = kFirstField; id <= kLastField; ++id) {
        PropertyControl<double>& shown = field(id);
        shown.reset();
        for (const auto& copy : mWorkingCopies) {
            // The value of every copy goes into the same control, so one field stands for all the
            // arcs.
            shown.mergeValue(valueOf(*copy, id));
        }
    }
    mHandling = handling;
}

void ArcPanel::itemLostFocus(int32_t itemId, wxWindow*)
{
    if (mHandling || itemId < kFirstField || itemId > kLastField) {
        return;
    }
    applyField(itemId);
}

void ArcPanel::itemChanged(int32_t itemId, wxWindow*)
{
    if (!mHandling && itemId >= kFirstField && itemId <= kLastField) {
        // Typing only notes the field; the value is taken when the focus leaves it or when apply
        // runs.
        mPendingItem = itemId;
    }
}

void ArcPanel::applyField(int32_t itemId)
{
    // Cleared first, so that apply does not take the same field a second time.
    mPendingItem = 0;
    PropertyControl<double>& edited = field(itemId);
    // A field that shows "No Change" gives no value; neither does one whose
    // text was not read.
    if (edited.isNoChange()) {
        return;
    }
    const double v = edited.getStoredValue();
    for (const auto& copy : mWorkingCopies) {
        // A copy that has the value already stays as it is: passing through
        // a field changes nothing.
        if (valueOf(*copy, itemId) != v) {
            applyValue(*copy, itemId, v);
        }
    }
    showValues();
}

void ArcPanel::apply()
{
    // A field typed into that never lost the focus gives its value too.
    if (mPendingItem != 0) {
        // Its text as it stands now.
        if (!field(mPendingItem).isNoChange()) {
            // Called for its effect, not its result: applyField reads the stored value, which has
            // to catch up with the text first.
            field(mPendingItem).getValue();
        }
        applyField(mPendingItem);
    }
    basePlan* plan = getOwner() != nullptr ? getOwner()->getPlanPtr() : nullptr;
    for (size_t i = 0; i < mArcs.size() && i < mWorkingCopies.size(); ++i) {
        cirArc* arc = mArcs[i];
        // An arc that is an edge of a polyline is redrawn with the whole object it belongs to.
        lobject* shown = arc->getRootOwner();
        if (plan != nullptr) {
            // Marked once before the change and once after it, so that both the old place and the
            // new one are redrawn.
            plan->invalidateObject(shown, 2, true);
        }
        arc->setGeometryFrom(*mWorkingCopies[i]);
        // Follows the new geometry, since the neighbouring edges have to meet the ends where they
        // are now.
        rejoinNeighbours(*arc, true);
        if (plan != nullptr) {
            plan->invalidateObject(shown, 2, true);
        }
    }
}

void ArcPanel::redisplayValues()
{
    for (int32_t id = kFirstField; id <= kLastField; ++id) {
        field(id).redisplay();
    }
}

// --- Opening the arc's dialog ------------------------------------------------------------

int32_t cirArc::openDialog(edit& controller)
{
    // An arc that is not a managed object gets no dialog, and the caller gets 0.
    if (!isManagedObject()) {
        return 0;
    }
    attributesDlg dialog(getDialogSelection(controller), false, &controller.getView(), nullptr, kLineDialogKind, -1,
                         -1);
    dialog.setTitle(loadResourceString(kArcDialogTitle));
    dialog.addPanel(std::make_shared<ArcPanel>(&dialog, controller));
    return dialog.doModal();
}
