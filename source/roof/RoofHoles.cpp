// Holes and skylights of roof planes: their rims, and how they come off
// their planes before the roofs are built again and go back onto the new
// planes afterwards.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Units.h"
#include "materials/matGatheredRow.h"
#include "roof/Roof.h"
#include "roof/RoofEdgeGeometry.h"
#include "roof/RoofAreas.h"
#include "roof/roofEd.h"

namespace {

// Planes flagged so take no holes.
constexpr uint32_t kTakesNoHoles = Roof::kNoFaces | Roof::kTrussBasePlane;
// A cosine past this runs with (or against) the baseline.
constexpr double kAlongBaseline = 0.7;
// A skylight's edges run with the baseline or square to it within this.
constexpr double kSquareToBaseline = 0.0001;
// The roof rows of the materials list: a rectangular skylight's entry, and
// after it the one of any other shape.
constexpr int32_t kSkylightRowCategory = 9;
constexpr int32_t kSkylightRowEntry = 70;

bool rh_hasArc(const polyLine& polygon)
{
    for (const Line* edge : polygon.getEdges()) {
        if (edge->isArc()) {
            return true;
        }
    }
    return false;
}

// Whether the plane may take the hole: not flagged against it, large
// enough, around it, and no other hole of its own holds the hole's
// reference point.
bool rh_canHold(const Roof& plane, const Roof& hole)
{
    if (&plane == &hole || plane.isContained() || plane.isSoffit() || (plane.getRoofFlags() & kTakesNoHoles) != 0 ||
        plane.numEdges() < 3) {
        return false;
    }
    if (std::fabs(plane.getArea()) < std::fabs(hole.getArea()) || plane.containsPolygon(hole) < 0.0) {
        return false;
    }
    const Location2 reference = hole.getPosition();
    for (polyLineS* loop = plane.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        if (loop != &hole && loop->isInside(reference)) {
            return false;
        }
    }
    return true;
}

// The first roof plane and the first ceiling plane that may take the hole:
// its own container first, then every plane of the document.
std::pair<Roof*, Roof*> rh_findPlanes(Document& document, const Roof& hole)
{
    Roof* roofPlane = nullptr;
    Roof* ceilingPlane = nullptr;
    const auto consider = [&](Roof* plane) {
        if (plane == nullptr || !rh_canHold(*plane, hole)) {
            return;
        }
        if (plane->isCeilingPlane()) {
            ceilingPlane = ceilingPlane != nullptr ? ceilingPlane : plane;
        } else {
            roofPlane = roofPlane != nullptr ? roofPlane : plane;
        }
    };
    if (hole.isContained()) {
        consider(dynamic_cast<Roof*>(hole.getContainer()));
    }
    RoofPlaneIterator planes(document, -1, RoofPlaneIterator::kOuterPlanes);
    while (Roof* plane = planes.next()) {
        consider(plane);
    }
    return {roofPlane, ceilingPlane};
}

// The picture that holds the plane: its own link, or (for a plane put in
// a list without being attached) the floor plan's list that holds it.
picture* rh_pictureOf(Document& document, const polyLine& plane)
{
    if (plane.getPicture() != nullptr) {
        return plane.getPicture();
    }
    for (int32_t f = 0; f < document.getFloorCount(); ++f) {
        plan* floorPlan = document.getFloorPlan(f);
        if (floorPlan == nullptr) {
            continue;
        }
        const SparsePtrArray<lobject*>& objects = floorPlan->getPicture().getObjectList();
        if (plane.getPictureIndex() >= 0 && objects.getAt(plane.getPictureIndex()) == &plane) {
            return &floorPlan->getPicture();
        }
        for (int32_t i = objects.size() - 1; i >= 0; --i) {
            if (objects.getAt(i) == &plane) {
                return &floorPlan->getPicture();
            }
        }
    }
    return nullptr;
}

} // namespace

void Roof::setHoleKind(int32_t kind, bool isSkylight, bool joinHost)
{
    mIsSkylight = isSkylight ? 1 : 0;
    mJoinHost = joinHost ? 1 : 0;
    const int32_t count = numEdges();
    for (int32_t i = 0; i < count; ++i) {
        if (!isEdgeSlotEmpty(i)) {
            setRoofSurface(getLine(i));
            setEdgeJoinCode(i, 1);
            setEdgeFree(i, 1);
        }
    }
    mFlags &= ~(kSquareSides | kPlumbSquareSides);
    if (kind == kRimSquare) {
        mFlags |= kSquareSides;
        for (int32_t i = 0; i < count; ++i) {
            if (!isEdgeSlotEmpty(i)) {
                setEdgeCut(i, 0, 0.0);
                setEdgeCut(i, 1, 0.0);
            }
        }
        return;
    }
    if (kind == kRimPlumb || count != 4) {
        for (int32_t i = 0; i < count; ++i) {
            if (!isEdgeSlotEmpty(i)) {
                setEdgeCut(i, 0, kFullCut);
                setEdgeCut(i, 1, kFullCut);
            }
        }
        return;
    }
    mFlags |= kPlumbSquareSides;
    const Line3D baseline = get3DBaseline();
    const Normal& b = baseline.direction;
    for (int32_t i = 0; i < count; ++i) {
        if (isEdgeSlotEmpty(i)) {
            continue;
        }
        const pvector segment = getEdgeSegment(i);
        const auto [start, along] = getEdge3DSegment(segment);
        (void)start;
        const double length = std::sqrt(along[0] * along[0] + along[1] * along[1] + along[2] * along[2]);
        const double c = length > 0.0 ? (along[0] * b[0] + along[1] * b[1] + along[2] * b[2]) / length : 0.0;
        double startCut = 0.0;
        double endCut = 0.0;
        if (c < -kAlongBaseline) {
            startCut = endCut = kFullCut;
        } else if (c <= kAlongBaseline) {
            // Across the slope: the side turned one way is cut plumb at its
            // start, the other at its end.
            const Vector2 e = segment.getDirection(STARTV);
            const double side = (b[1] * e.dx - b[0] * e.dy) * segment.getLength();
            startCut = side > 0.0 ? kFullCut : 0.0;
            endCut = side > 0.0 ? 0.0 : kFullCut;
        }
        setEdgeCut(i, 0, startCut);
        setEdgeCut(i, 1, endCut);
    }
}

int32_t Roof::getRimKind() const
{
    if ((mFlags & kSquareSides) != 0) {
        return kRimSquare;
    }
    return (mFlags & kPlumbSquareSides) != 0 ? kRimPlumbSquare : kRimPlumb;
}

bool Roof::isKeptThroughRebuild() const
{
    return (getPolyFlags() & kPolyClosed) != 0;
}

void Roof::setKeptThroughRebuild(bool keep)
{
    setClosed(keep);
}

bool Roof::isRoofSurface() const
{
    return !isCeilingPlane() && !isTrussBasePlane() && !isSoffit() && !isContained();
}

void Roof::takeOffHoles(Roof& plane, HoleList& holes)
{
    while (polyLineS* loop = plane.getNextLoop()) {
        if (picture* owner = loop->getPicture()) {
            owner->removeObject(loop, 0);
        }
        loop->removeFromContainer();
        auto* hole = dynamic_cast<Roof*>(loop);
        if (hole != nullptr && hole->isKeptThroughRebuild() && hole->getParentDormer() == nullptr) {
            holes.emplace_back(hole);
        } else {
            delete loop;
        }
    }
}

bool Roof::attachHole(Document& document, int32_t rimKind, int32_t mode)
{
    auto [roofPlane, ceilingPlane] = rh_findPlanes(document, *this);
    if (mode == 1) {
        ceilingPlane = nullptr;
    } else if (mode == 2) {
        roofPlane = nullptr;
    }
    Roof* first = roofPlane != nullptr ? roofPlane : ceilingPlane;
    Roof* second = roofPlane != nullptr && mode != 1 && mode != 2 ? ceilingPlane : nullptr;
    if (first == nullptr) {
        return false;
    }
    const auto bind = [rimKind, &document](Roof& hole, Roof& plane) {
        const int16_t frame = hole.getMaterialNumber(0);
        const int16_t glass = hole.getMaterialNumber(1);
        const int16_t frameHeight = hole.getSkylightFrameHeight();
        const int16_t frameWidth = hole.getSkylightFrameWidth();
        const bool joinHost = hole.isJoinedToHost();
        hole.copyFrom(plane);
        hole.setMaterialNumber(0, frame);
        hole.setMaterialNumber(1, glass);
        hole.setSkylightFrame(frameHeight, frameWidth);
        LayerID layer;
        plane.getLayerId(layer);
        hole.assignLayerId(layer);
        plane.addContained(&hole, true);
        hole.setHoleKind(rimKind, false, joinHost);
        hole.resetLayers();
        if (picture* owner = rh_pictureOf(document, plane); owner != nullptr && hole.getPictureIndex() < 0) {
            owner->addObject(&hole, -1, 1);
        }
        hole.setDocument(document);
    };
    // A hole in another picture than its new plane's leaves it.
    if (picture* own = rh_pictureOf(document, *this); own != nullptr && own != rh_pictureOf(document, *first)) {
        own->removeObject(this, 0);
    }
    removeFromContainer();
    bind(*this, *first);
    if (second != nullptr) {
        auto* copy = new Roof(*this, false);
        copy->setPictureIndex(-1);
        bind(*copy, *second);
    }
    return true;
}

int32_t Roof::attachHoles(HoleList& holes, Document& document)
{
    int32_t attached = 0;
    for (std::unique_ptr<Roof>& hole : holes) {
        bool ceilingHit = false;
        const bool roofHit = overlapsPlanes(*hole, ceilingHit, document);
        if (!roofHit && !ceilingHit) {
            continue;
        }
        const bool skylight = hole->isSkylight();
        if (hole->attachHole(document, hole->getRimKind(), roofHit ? 1 : 2)) {
            hole->setSkylight(skylight);
            hole.release();
            ++attached;
        }
    }
    // What no plane took goes.
    holes.clear();
    return attached;
}

// The first roof plane in the picture (any picture without one) that
// contains the polygon; ceilingHit tells whether a ceiling plane does.
Roof* rh_overlapsPlanesIn(const polyLine& polygon, bool& ceilingHit, Document& document, const picture* own)
{
    ceilingHit = false;
    if (rh_hasArc(polygon)) {
        return nullptr;
    }
    Roof* roofHit = nullptr;
    RoofPlaneIterator planes(document, -1, RoofPlaneIterator::kOuterPlanes);
    while (Roof* plane = planes.next()) {
        if (plane == &polygon || (plane->getRoofFlags() & kTakesNoHoles) != 0 || plane->isSoffit() ||
            (own != nullptr && rh_pictureOf(document, *plane) != own) || plane->containsPolygon(polygon) <= 0.0) {
            continue;
        }
        if (plane->isCeilingPlane()) {
            ceilingHit = true;
        } else if (roofHit == nullptr) {
            roofHit = plane;
        }
        if (roofHit != nullptr && ceilingHit) {
            break;
        }
    }
    return roofHit;
}

bool Roof::overlapsPlanes(const polyLine& polygon, bool& ceilingHit, Document& document)
{
    return rh_overlapsPlanesIn(polygon, ceilingHit, document, rh_pictureOf(document, polygon)) != nullptr;
}

Roof* Roof::findRoofPlaneAround(const polyLine& polygon, Document& document, const picture* floor)
{
    bool ceilingHit = false;
    return rh_overlapsPlanesIn(polygon, ceilingHit, document,
                               floor != nullptr ? floor : rh_pictureOf(document, polygon));
}

int16_t Roof::defaultSkylightFrameHeight()
{
    return int16_t(4 * gStepsPerInch);
}

int16_t Roof::defaultSkylightFrameWidth()
{
    return int16_t(2 * gStepsPerInch);
}

bool Roof::setSkylightRectangle(const Location2& anchor, const Location2& current, double pickDistance, bool enlarge,
                                const Roof* target)
{
    deleteAllEdges();
    Location2 low(std::min(anchor.x, current.x), std::min(anchor.y, current.y));
    Location2 high(std::max(anchor.x, current.x), std::max(anchor.y, current.y));
    if (anchor.distanceTo(current) < pickDistance) {
        if (!enlarge) {
            return false;
        }
        // A click: a two-foot square about the pointer.
        const double reach = gUnitsPerFoot;
        low = Location2(current.x - reach, current.y - reach);
        high = Location2(current.x + reach, current.y + reach);
    }
    setFromPoints({{low.x, high.y}, {high.x, high.y}, {high.x, low.y}, {low.x, low.y}}, false, true);
    for (int32_t i = 0; i < numEdges(); ++i) {
        if (!isEdgeSlotEmpty(i)) {
            setRoofSurface(getLine(i));
        }
    }
    attachAllEdges(false);
    if (target != nullptr) {
        copyBaselineFrom(*target);
    }
    return true;
}

bool Roof::placeSkylight(Document& document, const picture* floor, bool automaticCeilingHole)
{
    if (findRoofPlaneAround(*this, document, floor) == nullptr) {
        return false;
    }
    const int32_t mode = automaticCeilingHole ? 0 : 1;
    // A new skylight's shaft is square to the roof; the dialog changes it.
    if (!attachHole(document, kRimSquare, mode)) {
        return false;
    }
    setKeptThroughRebuild(true);
    setHoleKind(kRimSquare, true, true);
    setHoleMode(mode);
    return true;
}

void Roof::addMaterialListItems(matList& list)
{
    if (!isSkylight() || !isContained()) {
        return;
    }
    const Line3D baseline = get3DBaseline();
    const double bx = baseline.direction[0];
    const double by = baseline.direction[1];
    const double scale = gLengthSubdivisions;
    double alongLow = 1e300, alongHigh = -1e300, acrossLow = 1e300, acrossHigh = -1e300;
    bool aligned = true;
    for (const Line* edge : getEdges()) {
        const Location2 p = edge->getStart();
        const double dx = p.x - baseline.start[0];
        const double dy = p.y - baseline.start[1];
        const double along = (dx * bx + dy * by) * scale;
        const double across = (bx * dy - by * dx) * scale;
        alongLow = std::min(alongLow, along);
        alongHigh = std::max(alongHigh, along);
        acrossLow = std::min(acrossLow, across);
        acrossHigh = std::max(acrossHigh, across);
        const Vector2 e = edge->getDirection(STARTV);
        const double dot = e.dx * bx + e.dy * by;
        const double cross = e.dx * by - e.dy * bx;
        aligned = aligned && (std::fabs(dot) < kSquareToBaseline || std::fabs(cross) < kSquareToBaseline);
    }
    if (alongHigh < alongLow) {
        return;
    }
    const int32_t width = static_cast<int32_t>(std::lround(alongHigh - alongLow));
    const int32_t length = static_cast<int32_t>(std::lround(acrossHigh - acrossLow));
    const int32_t shape = aligned && numEdges() == 4 ? 0 : 1;
    addGatheredRow(list, kSkylightRowCategory, kSkylightRowEntry + shape, 0, 1,
                   {std::string(formatLength(width)), std::string(formatLength(length))});
}

bool Roof::reattachHole()
{
    if (isSoffit() || getOptionByte(2) != 0) {
        return false;
    }
    // Roof outlines here run clockwise, so the sign of a free polygon's area
    // tells no hole from a plane: only a hole that left its plane moves.
    if (!isContained() || getContainer()->containsPolygon(*this) >= 0.0) {
        return true;
    }
    Document* document = getPlaneDocument();
    if (document == nullptr) {
        return false;
    }
    const bool skylight = isSkylight();
    const int32_t mode = isCeilingPlane() ? 2 : 1;
    removeFromContainer();
    const bool attached = attachHole(*document, getRimKind(), mode);
    setSkylight(skylight);
    return attached;
}

void Roof::detach()
{
    auto* outer = isContained() && !isSoffit() ? dynamic_cast<Roof*>(getContainer()) : nullptr;
    // A plane the roof build put into a floor's list has no picture link of
    // its own: the list that holds it lets it go.
    if (getPicture() == nullptr && !isContained()) {
        if (Document* document = getPlaneDocument()) {
            if (picture* holder = roof_edges::homePicture(*document, *this)) {
                holder->removeObject(this, 0);
            }
        }
    }
    polyLineS::detach();
    if (outer != nullptr && removeFromContainer() == 1) {
        outer->update(4);
    }
}
