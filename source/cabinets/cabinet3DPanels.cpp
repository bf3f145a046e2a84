// The solid pieces of a cabinet body in a 3D model: the top and bottom
// panels of the box, a soffit's slab, slabs between two segments, strips of
// faces along part of an outline, and the copy of a face specification that
// lets a back or a side be built like the front.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cabinets/CabinetChains.h"
#include "cabinets/CounterTop.h"
#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/PolyLineFaces.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "symbols/baseSymbol.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

// Three quarters of an inch in model units. It serves as the thickness of the panels and also as
// the distance by which the reduced bottom panel is pulled in from the edges tagged 0 and 1.
double slabPanelStock() { return 0.75 * gRoundUnitsPerInch; }

constexpr int16_t kSlabPartsPlain = FaceRequest::kTop | FaceRequest::kBottom | FaceRequest::kSides;
constexpr int16_t kSlabPartsFlagged = kSlabPartsPlain | FaceRequest::kSideOption;
// Used twice by the strip builder: as the least distance between start and end, and as the length
// below which edges are dropped from the finished outline.
constexpr double kSlabShortestStrip = 0.01;
constexpr int32_t kSlabNotInPlan = -100;

// Any negative sequence number is folded into one marker, so -1 and -7 both give -100, while 0 and
// above pass through unchanged.
int32_t slabPlanIndexOf(const cabinet& box)
{
    return box.getSequenceNumber() >= 0 ? box.getSequenceNumber() : kSlabNotInPlan;
}

} // namespace

// Extrudes the outline downward from top by thickness and stamps the new faces with this cabinet's
// plan index. The outline is handed on by pointer, so it must outlive the call. Faces are appended
// to made without clearing it first; pass null when they are not needed.
void cabinet::addSlab(plan3D& model, const polyLineS& outline, int32_t kind, double top, double thickness,
                      int16_t parts, std::vector<Face*>* made)
{
    std::vector<Face*> faces;
    FaceRequest request;
    request.polyline = &outline;
    request.owner = this;
    request.category = kind;
    request.materialIndex = 0;
    request.top = top;
    request.thickness = thickness;
    request.parts = parts;
    // The extrusion reports its faces through this local list, so the loop below stamps the faces
    // of this slab and leaves the others in the model alone.
    request.list = &faces;
    addExtrusionFaces(model, request);
    const int32_t planIndex = slabPlanIndexOf(*this);
    for (Face* face : faces) {
        face->mKind = static_cast<int16_t>(kind);
        face->mObjectNumber = planIndex;
        // This replaces the index 0 given in the request, so it has to come after the extrusion.
        // The cast turns 0x8000 into the lowest 16-bit value, -32768.
        face->mMaterialIndex = static_cast<int16_t>(0x8000);
        if (made != nullptr) {
            made->push_back(face);
        }
    }
}

// Answers for the kinds up to kWall. Soffits do not depend on this result, because buildTopPanel
// lets them through by a test of its own.
bool cabinet::hasTopPanel() const
{
    if (getKind() > kWall || hasNoSideSwitches()) {
        return false;
    }
    // A framed base cabinet has one only under a top section of kind 12.
    const cabFaceSpec* front = getCabFace(3);
    // The section count is checked before section 0 is read, so a front without sections counts as
    // having no such top section.
    const bool topSection = front != nullptr && front->numSections() > 0 && front->getSectionKind(0) == 12;
    if (getKind() == kBase && !hasFramelessFront() && !topSection) {
        return false;
    }
    const baseSymbol* fixture = getFixtureSymbol();
    // Fixtures of subtype 1, 2 or 3 take the panel away; with subtype 0 or 4, or with no fixture
    // at all, it stays.
    return fixture == nullptr || fixture->getSubtype() < 1 || fixture->getSubtype() > 3;
}

void cabinet::buildBoxPanels(plan3D& model, const polyLineS& outline)
{
    polyLineS& own = const_cast<polyLineS&>(outline);
    // The area is signed, so an outline running the opposite way round is turned away here
    // together with one that is empty or nearly flat. Callers must pass it in the direction that
    // gives a positive area.
    if (outline.numEdges() == 0 || own.getSignedArea() < 0.001) {
        return;
    }
    buildTopPanel(model, outline);
    // The front's items hold the shelves of a box with panels.
    if (!hasNoSideSwitches()) {
        if (const cabFaceSpec* front = getCabFace(3); front != nullptr) {
            front->buildSectionFaces(model, outline);
        }
    }
    buildBottomPanel(model, outline);
}

void cabinet::buildTopPanel(plan3D& model, const polyLineS& outline)
{
    if (!hasTopPanel() && getKind() != kSoffit) {
        return;
    }
    // The panel's upper face starts at the cabinet's top height above the floor; the cases below
    // can only lower it for cabinets other than soffits.
    double z = getFloorElevation() + getTopHeight() * gFineIncrement;
    if (getKind() != kSoffit) {
        const cabFaceSpec* front = getCabFace(3);
        if (!hasFramelessFront() && front != nullptr && front->numSections() > 0 && front->getSectionKind(0) == 12) {
            // A top section of kind 12 holds the panel half an inch down.
            const double s = front->getSectionSize(0);
            // Shallow sections lower the panel by less, and never raise it: a size of 6 gives
            // min(5.5, 0.5) = 0.5 inch, 0.75 gives 0.25, and 0.3 gives max(0, -0.2) = 0.
            z -= std::max(0.0, std::min(s - 0.5, 0.5)) * gRoundUnitsPerInch;
        } else if (getKind() == kBase) {
            // Only a frameless base arrives here. hasTopPanel has already turned away a framed
            // base without a top section of kind 12, and one with such a section took the branch
            // above.
            z -= getCountertopThickness(true) * gFineIncrement;
        }
    }
    addSlab(model, outline, kSurfaceBox, z, slabPanelStock(), kSlabPartsPlain);
}

void cabinet::buildBottomPanel(plan3D& model, const polyLineS& outline)
{
    const double a = getBottomPanelElevation();
    const double b = getLowestOpenSectionBottom();
    // A panel that the lowest door's bottom lifts to lies exactly there.
    if (b < a) {
        // The comparison has no tolerance, and equal elevations keep the panel. Both values must
        // therefore come from the same arithmetic; a rounding difference that puts b just below a
        // would drop the panel.
        return;
    }
    if (hasNoSideSwitches()) {
        buildReducedBottomPanel(model, outline, a);
        return;
    }
    addSlab(model, outline, kSurfaceBox, a, slabPanelStock(), kSlabPartsPlain);
}

// Builds the bottom for a cabinet without side switches by moving the lines of the outline and
// intersecting neighbours again. Edges tagged 0 and 1 move in by the panel stock, the edge tagged
// 2 moves far enough to leave a shallow panel, and edges with other tags stay where they are.
void cabinet::buildReducedBottomPanel(plan3D& model, const polyLineS& outline, double z)
{
    if (getShapeClass() != 0 || isCorner()) {
        return;
    }
    CounterTop copy;
    std::vector<Location2> corners;
    const std::vector<Line*> edges = outline.getEdges();
    // Each edge on its own line, moved; the corners where neighbours meet.
    std::vector<pvector> lines;
    const double toeKickDepth = getToeKickDepth(true) * gFineIncrement;
    // The length of side 1 less a panel thickness at both ends: 24 inches leaves 22.5.
    const double innerDepth = getSide(1).getLength() - 2.0 * slabPanelStock();
    Location2 middle(0.0, 0.0);
    for (const Line* edge : edges) {
        // The average of the edges' start points serves only to tell which side of a line is the
        // inside. With no edges the loop does not run, so nothing is divided by zero.
        middle.x += edge->getStart().x / double(edges.size());
        middle.y += edge->getStart().y / double(edges.size());
    }
    // Moves a line into the outline by the amount.
    auto moveIn = [&middle](pvector& line, double amount) {
        const Vector2 d = line.getDirection(STARTV);
        const Location2& s = line.getStart();
        // The sign tells on which side of the line the middle lies, positive being the right of
        // its direction. For a line along +x from the origin and a middle at (5, -3), side is 5 *
        // 0 - (-3) * 1 = 3, so the amount is used as it is; for a middle at (5, 3) it is negated.
        const double side = (middle.x - s.x) * d.dy - (middle.y - s.y) * d.dx;
        line.offsetSideways(side >= 0.0 ? amount : -amount);
    };
    for (const Line* edge : edges) {
        pvector line = edge->getPvector();
        const int16_t tag = getEdgeTag(*edge);
        if (tag == 0 || tag == 1) {
            moveIn(line, slabPanelStock());
        } else if (tag == 2) {
            // With no toe-kick depth there is no panel at all, not one of full depth, so the whole
            // method ends here.
            if (!(toeKickDepth > 2.2e-16)) {
                return;
            }
            // With a 24 inch side and a 3 inch toe kick the line moves 22.5 - 3 = 19.5 inches,
            // which leaves a panel 4.5 inches deep.
            moveIn(line, innerDepth - toeKickDepth);
        }
        lines.push_back(line);
    }
    const size_t n = lines.size();
    if (n < 3) {
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        bool parallel = false;
        // Adding n before taking the remainder keeps the unsigned index from wrapping at i = 0,
        // where the previous line is the last one. Parallel neighbours have no crossing, so the
        // moved line's own start becomes the corner.
        const Location2 p = lines[(i + n - 1) % n].intersect(lines[i], parallel, 1e-9);
        corners.push_back(parallel ? lines[i].getStart() : p);
    }
    copy.setFromPoints(corners, false, true);
    addSlab(model, copy, kSurfaceBox, z, slabPanelStock(), kSlabPartsPlain);
}

// Joins the end of b to the start of a and the end of a to the start of b. The two segments must
// therefore run in opposite directions, such as b from (0,0) to (10,0) and a from (10,4) to (0,4);
// running the same way, the joining edges would cross.
void cabinet::buildSlabBetween(plan3D& model, double top, double bottom, int32_t kind, const pvector& a,
                               const pvector& b)
{
    CounterTop slab;
    slab.appendEdge(new Line(b));
    slab.appendEdge(new Line(pvector(b.getEndPoint(ENDV), a.getStart())));
    slab.appendEdge(new Line(a));
    slab.appendEdge(new Line(pvector(a.getEndPoint(ENDV), b.getStart())));
    slab.setClosed(true);
    addSlab(model, slab, kind, top, top - bottom, kSlabPartsPlain);
}

// Cuts the stretch from start to end out of the outer chain, returns along the inner chain and
// extrudes the closed band. The result is the number of faces made. A missing outline throws,
// whereas a missing model or inner outline, or a strip that cannot be formed, gives 0.
int32_t cabinet::buildOutlineStrip(const StripRequest& request)
{
    if (request.outline == nullptr) {
        VIX_THROW(kVixNullPointer, "poly");
    }
    if (request.model == nullptr || request.inner == nullptr) {
        return 0;
    }
    const std::vector<Location2> outer = cabinet3d::chainOf(*request.outline);
    const std::vector<Location2> inner = cabinet3d::chainOf(*request.inner);
    double start = request.start;
    double end = request.end;
    // With clamping, a request from -5 to 120 on a chain 100 long becomes 0 to 100. Without it the
    // distances reach chainPart unchanged.
    if (request.clamp) {
        const double total = cabinet3d::chainLength(outer);
        start = std::clamp(start, 0.0, total);
        end = std::clamp(end, 0.0, total);
    }
    // This also rejects an end that lies before the start, since the difference is then negative.
    if (end - start < kSlabShortestStrip) {
        return 0;
    }
    std::vector<Location2> band = cabinet3d::chainPart(outer, start, end);
    if (band.size() < 2) {
        return 0;
    }
    Location2 q1;
    Location2 q2;
    double along1 = 0.0;
    double along2 = 0.0;
    if (!cabinet3d::nearestCrossing(inner, band.front(), request.startDirection, q1, along1) ||
        !cabinet3d::nearestCrossing(inner, band.back(), request.endDirection, q2, along2)) {
        return 0;
    }
    // chainPart is given the smaller distance first, so the piece runs in the inner chain's own
    // direction whichever crossing comes first.
    std::vector<Location2> back = cabinet3d::chainPart(inner, std::min(along1, along2), std::max(along1, along2));
    // The band ends at its outer end point, so the way back has to begin at q2 and finish at q1.
    // With along1 = 10 and along2 = 40 the piece runs from q1 to q2 and is reversed; with 40 and
    // 10 it already runs the right way.
    if (along1 < along2) {
        std::reverse(back.begin(), back.end());
    }
    if (back.empty()) {
        back = {q2, q1};
    }
    // The exact crossing points replace the ends of the cut piece, so the strip's two short sides
    // follow the requested directions.
    back.front() = q2;
    back.back() = q1;
    band.insert(band.end(), back.begin(), back.end());
    CounterTop strip;
    strip.setFromPoints(band, false, true);
    strip.removeShortEdges(kSlabShortestStrip, 0.0, 0.0, true);
    if (strip.numEdges() == 0) {
        return 0;
    }
    const double thickness = request.top - request.bottom;
    // Mode 2 forces the flagged sides and mode 1 prevents them. In other modes the proportions
    // decide: a strip 4 long and 30 high is flagged, one 30 long and 4 high is not.
    const bool flagged = (thickness > end - start && request.mode != 1) || request.mode == 2;
    std::vector<Face*> made;
    addSlab(*request.model, strip, request.kind, request.top, thickness, flagged ? kSlabPartsFlagged : kSlabPartsPlain,
            &made);
    // The texture runs along the strip's longest straight edge, or down a
    // strip whose side faces are flagged.
    Location3 lineStart;
    Location3 lineDirection;
    bool aligned = false;
    if (flagged) {
        const Location2 p = strip.getLine(0).getStart();
        lineStart = Location3(p.x, p.y, request.top);
        lineDirection = Location3(0.0, 0.0, -1.0);
        aligned = true;
    } else {
        const Line* longest = nullptr;
        for (const Line* edge : strip.getEdges()) {
            // The strict comparison keeps the first of several equally long edges.
            if (longest == nullptr || edge->getLength() > longest->getLength()) {
                longest = edge;
            }
        }
        // When the longest edge is an arc, aligned stays false and the faces keep the texture
        // settings they were made with.
        if (longest != nullptr && !longest->isArc()) {
            const Location2 p = longest->getStart();
            const Vector2 d = longest->getDirection(STARTV);
            lineStart = Location3(p.x, p.y, request.top);
            lineDirection = Location3(d.dx, d.dy, 0.0);
            aligned = true;
        }
    }
    if (aligned) {
        for (Face* face : made) {
            face->mTextureAligned = true;
            face->mTextureLineStart = lineStart;
            face->mTextureLineDirection = lineDirection;
        }
    }
    return static_cast<int32_t>(made.size());
}

// Puts a mirrored copy of one side's specification on another side and returns a copy of what was
// there before, so the caller can put it back. Null means either that the target side had none or
// that the call was refused, and callers cannot tell these apart from the result.
std::unique_ptr<cabFaceSpec> cabinet::copyCabFace(int16_t fromSide, int16_t toSide)
{
    VIX_ASSERT(fromSide >= 0 && fromSide < ALLSIDES);
    VIX_ASSERT(toSide >= 0 && toSide < ALLSIDES);
    if (fromSide < 0 || fromSide >= ALLSIDES || toSide < 0 || toSide >= ALLSIDES) {
        return nullptr;
    }
    VIX_ASSERT(getCabFace(fromSide) != nullptr);
    if (getCabFace(fromSide) == nullptr) {
        return nullptr;
    }
    std::unique_ptr<cabFaceSpec> previous;
    if (const cabFaceSpec* old = getCabFace(toSide); old != nullptr) {
        // Taken before setCabFace replaces the specification, and by value, so it does not depend
        // on what happens to the old object.
        previous = std::make_unique<cabFaceSpec>(*old);
    }
    auto* copy = new cabFaceSpec(*getCabFace(fromSide));
    setCabFace(toSide, copy);
    // Mirrored: the left and right frame widths change places.
    cabFaceSpec* target = getCabFace(toSide);
    // The first width is kept aside because the next line overwrites it: widths of 2 and 3 become
    // 3 and 2.
    const int16_t left = target->getSideSeparation(0);
    target->setSideSeparation(target->getSideSeparation(1), 0);
    target->setSideSeparation(left, 1);
    return previous;
}

// Writes a closed loop: along the bottom from p to q, up, back along the top, and the first point
// once more. The caller's array needs room for all five.
void cabinet::makeVerticalRectangle(const Location2& p, const Location2& q, double top, double bottom,
                                    Location3 out[5])
{
    out[0] = Location3(p.x, p.y, bottom);
    out[1] = Location3(q.x, q.y, bottom);
    out[2] = Location3(q.x, q.y, top);
    out[3] = Location3(p.x, p.y, top);
    out[4] = out[0];
}

// A soffit whose value is still the default marker counts as flat, so the marker never enters the
// slope calculation as a height.
int32_t cabinet::getSoffitRise() const
{
    return getKind() == kSoffit && getBacksplashThickness() != kDefault32 ? getBacksplashThickness() : 0;
}

void cabinet::buildSoffitBody(plan3D& model)
{
    const double r = getSoffitRise() * gFineIncrement;
    const double floorElevation = getFloorElevation();
    const double low = floorElevation + getTopHeight() * gFineIncrement;
    const double high = low + r;
    const pvector right = getSide(1);
    const pvector left = getSide(0);
    // Front-right and front-left rise; the back stays at the top height.
    const Location3 top[4] = {
        Location3(right.getStart().x, right.getStart().y, high),
        Location3(right.getEndPoint(ENDV).x, right.getEndPoint(ENDV).y, low),
        Location3(left.getStart().x, left.getStart().y, low),
        Location3(left.getEndPoint(ENDV).x, left.getEndPoint(ENDV).y, high),
    };
    const pvector& reference = getDepthLine();
    const Location2 back = reference.getStart();
    const Location2 front = reference.getEndPoint(ENDV);
    const double axis = std::sqrt(back.distanceTo(front) * back.distanceTo(front) + r * r);
    if (axis < 0.01) {
        return;
    }
    // The underside follows the slope, the box's height below the top.
    const double h = (getTopHeight() - getBottomHeight()) * gFineIncrement;
    const double depth = back.distanceTo(front);
    const double rise = top[0].z - top[1].z;
    // The height h is measured at right angles to the slope, so the vertical drop has to be
    // larger. With a depth of 12, a rise of 5 and h = 12 the factor is sqrt(1 + 25/144) = 13/12
    // and the drop is 13. Without a rise it is simply h.
    const double drop = h * std::sqrt(1.0 + (rise / depth) * (rise / depth));
    Location3 bottom[4];
    for (int i = 0; i < 4; ++i) {
        bottom[i] = Location3(top[i].x, top[i].y, top[i].z - drop);
    }
    const int32_t planIndex = slabPlanIndexOf(*this);
    model.addPolygonFace(top, nullptr, 4, false, planIndex, kSurfaceSoffit, 0, this, true);
    model.addPolygonFace(bottom, nullptr, 4, true, planIndex, kSurfaceSoffit, 0, this, true);
    for (int i = 0; i < 4; ++i) {
        // The last corner wraps round to the first, so four faces close the body. Taking two
        // bottom corners forward and the two top ones backward keeps each quadrilateral from
        // crossing itself.
        const int j = (i + 1) % 4;
        const Location3 side[4] = {bottom[i], bottom[j], top[j], top[i]};
        model.addPolygonFace(side, nullptr, 4, false, planIndex, kSurfaceSoffit, 0, this, true);
    }
}
