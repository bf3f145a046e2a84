// The roof model's answers to the materials list.
#include "roof/RoofAreas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cad/Line.h"
#include "cad/PolygonBoolean.h"
#include "foundation/Vector2.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "materials/matList.h"
#include "roof/Roof.h"
#include "roof/RoofEdgeGeometry.h"
#include "roof/RoofPlanes.h"
#include "roof/roofEd.h"
#include "roof/roofParms.h"

namespace {

// Planes this steep are walls rather than roofs.
constexpr double kSteepestCountedPitch = 89.9 * std::numbers::pi / 180.0;
// This marker fills slot 0 of the material table before any plane is looked at, so real materials
// normally start at slot 1.
constexpr int16_t kNoMaterial = static_cast<int16_t>(-32768);

} // namespace

// A negative floor means the whole document, from floor 0 to the last one. Any other value makes
// the first and last floor the same, so one floor is walked.
RoofPlaneIterator::RoofPlaneIterator(Document& document, int32_t floor, int32_t mode)
    : mDocument(document), mFloor(floor < 0 ? 0 : floor), mLastFloor(floor < 0 ? document.getFloorCount() - 1 : floor),
      mMode(mode)
{
}

bool RoofPlaneIterator::passes(const Roof& plane) const
{
    // A contained plane is judged by its container here, so planes inside a soffit are dropped in
    // every mode, before the mode is looked at.
    const auto* container = dynamic_cast<const Roof*>(plane.getContainer());
    if ((container != nullptr ? container : &plane)->isSoffit()) {
        return false;
    }
    switch (mMode) {
    case kOuterPlanes: return !plane.isContained();
    case kContainedPlanes: return plane.isContained();
    default: return true;
    }
}

// The position lives in the members, so each call resumes where the last one stopped. Once the
// last floor is passed, every further call returns null.
Roof* RoofPlaneIterator::next()
{
    for (; mFloor <= mLastFloor; ++mFloor, mIndex = 0) {
        // A floor number past the end gives null and is skipped like a floor without a plan.
        plan* floorPlan = mFloor < mDocument.getFloorCount() ? mDocument.getFloorPlan(mFloor) : nullptr;
        if (floorPlan == nullptr) {
            continue;
        }
        const auto& objects = floorPlan->getPicture().getObjectList();
        while (mIndex < objects.size()) {
            // The index moves on before the tests, so the plane returned now is not met again by
            // the next call.
            auto* plane = dynamic_cast<Roof*>(objects.getAt(mIndex++));
            if (plane != nullptr && passes(*plane)) {
                return plane;
            }
        }
    }
    return nullptr;
}

// Gives the factor 1 / cos(pitch) that turns a plan length up the slope into a true length: a 60
// degree pitch gives 1 / 0.5 = 2. Without a document or a plane at the point, the fallback is
// returned.
double slopeFactorAt(Document* document, const Location2& point, double fallback)
{
    if (document == nullptr) {
        return fallback;
    }
    double height = -1.0;
    const Roof* plane = document->findRoofPlane(point, nullptr, Document::kRoofPlanes, height, nullptr, -10000.0);
    if (plane == nullptr) {
        return fallback;
    }
    const double c = std::fabs(std::cos(plane->getPitch()));
    // The limit keeps the factor below 5. Pitches of about 78.5 degrees and steeper get the
    // fallback.
    return c > 0.2 ? 1.0 / c : fallback;
}

namespace {

// The plan area of a loop inside the list's area, or all of it.
double ra_areaInside(polyLineS& loop, polyLineS* region)
{
    if (region == nullptr) {
        return std::fabs(loop.getArea());
    }
    std::vector<polyLine*> pieces;
    // The merge may leave several pieces or none. They belong to this function, which deletes each
    // one after adding its area.
    mergePolyLines(&loop, region, pieces, 1);
    double area = 0.0;
    for (polyLine* piece : pieces) {
        area += std::fabs(piece->getArea());
        delete piece;
    }
    return area;
}

// The part of the plan segment inside the area (0 to 1).
double ra_fractionInside(const Location2& a, const Location2& b, const polyLineS& region)
{
    // The segment is cut wherever it crosses the region's outline, and each stretch is then tested
    // at its midpoint. From (0,0) to (10,0), with a region spanning x = 4 to 20 around it, the
    // cuts are 0, 0.4 and 1. The midpoint 0.2 is outside and 0.7 is inside, so the result is 0.6.
    std::vector<double> cuts{0.0, 1.0};
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    for (int32_t i = 0; i < region.numEdges(); ++i) {
        const Line& edge = region.getLine(i);
        const Location2 p = edge.getEndPoint(STARTV);
        const Location2 q = edge.getEndPoint(ENDV);
        const double ex = q.x - p.x;
        const double ey = q.y - p.y;
        const double den = dx * ey - dy * ex;
        // Parallel edges have no single crossing and would divide by about zero. A zero-length
        // segment skips every edge this way and yields 0 or 1 from its one midpoint.
        if (std::fabs(den) < 1e-12) {
            continue;
        }
        const double t = ((p.x - a.x) * ey - (p.y - a.y) * ex) / den;
        const double s = ((p.x - a.x) * dy - (p.y - a.y) * dx) / den;
        // The ends 0 and 1 are already in the list. A crossing at a corner may be found by both
        // edges, but the duplicate only adds a stretch of zero width.
        if (t > 0.0 && t < 1.0 && s >= 0.0 && s <= 1.0) {
            cuts.push_back(t);
        }
    }
    std::sort(cuts.begin(), cuts.end());
    double inside = 0.0;
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        const double m = (cuts[k] + cuts[k + 1]) / 2.0;
        if (region.isInside(Location2(a.x + m * dx, a.y + m * dy))) {
            inside += cuts[k + 1] - cuts[k];
        }
    }
    return inside;
}

} // namespace

// Adds to the totals without clearing them, so the caller can sum over many planes. The flags are
// tested in order, and the first match decides where an edge goes.
void Roof::addEdgeLengths(RoofEdgeTotals& totals, double& eaves, const polyLineS* area) const
{
    const Line* baseline = &getBaseline();
    const Vector2 along = baseline->getLength() > 0.0 ? baseline->getDirection(STARTV) : getLevelDirection();
    for (int32_t i = 0; i < numEdges(); ++i) {
        const roofEd* record = dynamic_cast<const roofEd*>(getLine(i).getUtility());
        if (record == nullptr) {
            continue;
        }
        const roof_edges::Segment3 seg = roof_edges::edgeSegment3(*this, i);
        double length = seg.length();
        double f = 1.0;
        if (area != nullptr) {
            const Line& line = getLine(i);
            // The fraction is measured in plan but holds for the sloped length too, since both run
            // evenly along a straight edge.
            f = ra_fractionInside(line.getEndPoint(STARTV), line.getEndPoint(ENDV), *area);
            length *= f;
        }
        const bool level = std::fabs(roof_edges::vecUnit(seg.vector)[2]) < 0.01;
        if (record->getFlag(roofEd::kFree) != 0) {
            if (record->getFlag(roofEd::kLevel) != 0) {
                totals.eave += length;
                // A clipped eave counts as a fraction, so one that is half inside adds 0.5.
                eaves += f;
            } else {
                totals.rake += length;
            }
        } else if (record->getFlag(roofEd::kCounted) != 0) {
            const Vector2 d = getLine(i).getDirection(STARTV);
            const double planLength = getLine(i).getLength();
            // Positive only when the edge runs the same way as the baseline. Square or opposite
            // edges fall through to the level and sloped totals.
            if ((d.dx * along.dx + d.dy * along.dy) * planLength > 0.001) {
                // Half is added because the plane on the other side adds its own half: a shared
                // length of 12 becomes 6 + 6.
                totals.sharedAlongBaseline += length / 2.0;
            } else if (level) {
                totals.sharedLevel += length / 2.0;
            } else {
                totals.sharedSloped += length / 2.0;
            }
        } else if (record->getFlag(roofEd::kWallJunction) != 0) {
            (level ? totals.wallJunctionLevel : totals.wallJunctionSloped) += length;
        } else if (record->getJoinedPlane() == -1) {
            totals.eave += length;
        }
    }
}

void roofParms::updateEdgeRowFraming()
{
    const Roof& plane = getDefaultRoofPlane();
    constexpr int32_t kEaveFasciaPair = 6;
    constexpr int32_t kRakeFasciaPair = 5;
    mListValues.edgeFraming = {plane.getFramingSize(kEaveFasciaPair, false), plane.getFramingSize(kEaveFasciaPair, true),
                               plane.getFramingSize(kRakeFasciaPair, false), plane.getFramingSize(kRakeFasciaPair, true)};
}

// The areas and materials run in parallel, and the result is their size including slot 0. Planes
// of materials 7, 9 and 7 fill slots 1 and 2 and return 3, while no planes at all return 1.
int32_t roofAreasByMaterial(const matList& list, Document& document, RoofEdgeTotals& edges,
                            std::vector<double>& areas, std::vector<int16_t>& materials, int32_t* eaves)
{
    edges = RoofEdgeTotals{};
    areas.assign(1, 0.0);
    materials.assign(1, kNoMaterial);
    double eaveCount = 0.0;
    RoofPlaneIterator planes(document, -1, RoofPlaneIterator::kOuterPlanes);
    while (Roof* plane = planes.next()) {
        // The pitch test is negated so that a NaN pitch is rejected too. It also keeps the cosine
        // used as a divisor below away from zero.
        if (!plane->isIncluded(list) || (plane->getRoofFlags() & (Roof::kNotCounted | Roof::kNotCountedSecond)) != 0 ||
            plane->numEdges() == 0 || !(plane->getPitch() < kSteepestCountedPitch)) {
            continue;
        }
        polyLineS* region = list.getAreaPolyline();
        // The plane less its holes, inside the list's area when it has one.
        double planArea = ra_areaInside(*plane, region);
        for (polyLineS* loop = plane->getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
            planArea -= ra_areaInside(*loop, region);
        }
        // Must come before the material lookup, so that a plane wholly outside the region adds
        // neither a slot nor edge lengths.
        if (region != nullptr && !(planArea > 0.0)) {
            continue;
        }
        const int16_t material = plane->getMaterialNumber(0);
        auto slot = std::find(materials.begin(), materials.end(), material);
        // The size before the push is the index the new entry will get.
        size_t index = materials.size();
        if (slot != materials.end()) {
            index = static_cast<size_t>(slot - materials.begin());
        } else {
            materials.push_back(material);
            areas.push_back(0.0);
        }
        // Turns plan area into sloped area: 100 at a 60 degree pitch becomes 200.
        areas[index] += planArea / std::cos(plane->getPitch());
        plane->addEdgeLengths(edges, eaveCount, region);
        edges.lengths[0] += plane->getEdgeLength(0);
        edges.lengths[1] += plane->getEdgeLength(1);
    }
    // Rounding waits until all fractions are summed, so two half eaves make one. Callers that
    // don't need the count pass null.
    if (eaves != nullptr) {
        *eaves = static_cast<int32_t>(std::lround(eaveCount));
    }
    return static_cast<int32_t>(materials.size());
}

// Nothing is calculated here: the figures are those last stored in the roof parameters, and they
// replace whatever the caller's vector held.
void floorAreaTable(Document& document, std::vector<double>& areas, double& total)
{
    const roofParms::MaterialListValues& values = document.getRoofParms().getMaterialListValues();
    areas = values.floorAreas;
    total = values.totalArea;
}

void secondFloorAreaTable(Document& document, std::vector<double>& areas)
{
    areas = document.getRoofParms().getMaterialListValues().secondFloorAreas;
}
