// The areas under the roof floor by floor: the rooms of each floor grouped
// by the class of their ceilings (or floors), less what the neighbouring
// floor covers, for the insulation and area rows of the materials list.
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "cad/PolygonBoolean.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "foundation/Units.h"
#include "roof/RoofAreas.h"
#include "roof/RoofRoomPasses.h"
#include "roof/roofParms.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"

namespace {

// aa_floorPolygons passes over super rooms of any other type, so this value must match the type
// that rebuildRoofRoomClasses gives its rooms.
constexpr int32_t kCeilingClassRoomType = 200;

// The engine takes shared pointers; these lend it a polygon the array keeps.
std::shared_ptr<polyLineS> aa_lent(polyLineS* polygon)
{
    // The empty deleter leaves the polygon alive when the last shared pointer goes, since the
    // array's unique_ptr still owns it. A lent pointer must therefore not outlive the array entry.
    return std::shared_ptr<polyLineS>(polygon, [](polyLineS*) {});
}

// A copy the array owns of a piece the engine made (with its holes).
std::unique_ptr<polyLineS> aa_owned(const std::shared_ptr<polyLineS>& piece)
{
    return std::make_unique<polyLineS>(*piece, true, true);
}

// The signed area of a polygon and its loops (holes count negative).
double aa_areaWithLoops(const polyLineS& polygon)
{
    double area = polygon.getArea();
    // An outline of 100 with one hole of -12 gives 88.
    for (const polyLineS* loop = polygon.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        area += loop->getArea();
    }
    return area;
}

Location2 aa_firstCorner(const polyLineS& polygon)
{
    const Line* first = polygon.getFirstLine();
    // A polygon without lines answers a default Location2 rather than failing.
    return first != nullptr ? first->getStart() : Location2();
}

// A point inside the polygon where the roof over it is looked for: the
// centre of its edges when that lies inside, else its first corner.
Location2 aa_referencePoint(const polyLineS& polygon)
{
    const Location2 centre = polygon.getPosition();
    // In an L-shaped polygon the centre can fall outside the outline, where another roof plane or
    // none may lie overhead.
    return polygon.isInsideRegion(centre) ? centre : aa_firstCorner(polygon);
}

// The class of a ceiling-class room: the rooms' pass gives its height key,
// a whole number of inches (-1, 0 or 1), as the room's ceiling height.
int32_t aa_roomClass(const room& r)
{
    const roomParam* par = r.getRoomPar();
    if (par == nullptr) {
        // A room without parameters falls outside the count: its polygon adds to no area and is
        // never used to cut another floor.
        return -1;
    }
    const double inch = std::rint(gRoundUnitsPerInch);
    // Rounding to the nearest whole absorbs small unit errors. If an inch were 16 units, heights
    // of -16, 0 and 16 would give -1, 0 and 1. The fallback of 1.0 prevents a division by zero.
    return static_cast<int32_t>(std::lround(double(par->getCeilingHeight()) / (inch > 0.0 ? inch : 1.0)));
}

// The outlines of the ceiling-class rooms of one floor, normalised and
// clipped to the region.
bool aa_floorPolygons(Document& document, const plan* floor, ClassedPolygons& polygons, const polyLineS* region)
{
    SparsePtrArray<room*>& supers = document.getSuperRoomList();
    for (int32_t i = 0; i < supers.size(); ++i) {
        const room* r = supers.getAt(i);
        if (r == nullptr || r->getRoomType() != kCeilingClassRoomType || r->getFloorPlanPtr() != floor) {
            continue;
        }
        std::unique_ptr<polyLineS> outline(r->makeOutlinePolygon());
        if (outline != nullptr) {
            polygons.push_back({std::move(outline), aa_roomClass(*r)});
        }
    }
    // Holes must be attached before the clipping, because clipPolygonArray drops every polygon of
    // negative area. A hole still standing alone there would be lost and its area counted as room.
    normalisePolygonArray(polygons);
    return region == nullptr || clipPolygonArray(polygons, *region);
}

// The floors' areas walked in the order given, each floor's polygons less
// the class-0 polygons of the floor walked after it.
bool aa_walkFloors(Document& document, const std::vector<int32_t>& order, std::vector<double>& floorAreas,
                   double* sloped, const polyLineS* region)
{
    const int32_t count = document.getFloorCount();
    floorAreas.assign(size_t(count > 0 ? count : 0), 0.0);
    std::vector<ClassedPolygons> arrays(floorAreas.size());
    bool sound = true;
    // Points at the entry in order of the last floor that exists. A missing floor does not move
    // it, so with floor 1 missing, floor 0 is cut by floor 2.
    const int32_t* before = nullptr;
    for (const int32_t& index : order) {
        const plan* floor = document.getFloorPlan(index);
        if (floor == nullptr) {
            continue;
        }
        ClassedPolygons& here = arrays[size_t(index)];
        // The call stands before the && so that this floor is still gathered after an earlier
        // failure.
        sound = aa_floorPolygons(document, floor, here, region) && sound;
        // A floor is cut only once the next one has been gathered, and that next one is still
        // whole at this point. With the order 0, 1, 2, floor 1 cuts floor 0 before floor 2 cuts
        // floor 1, and floor 2 stays uncut. Cutting a floor before it has served as cover would
        // leave too much of its neighbour.
        if (before != nullptr) {
            ClassedPolygons& previous = arrays[size_t(*before)];
            ClassedPolygons rebuilt;
            for (ClassedPolygon& polygon : previous) {
                if (polygon.polygonClass < 0) {
                    rebuilt.push_back(std::move(polygon));
                } else {
                    sound = subtractPolygonsInto(std::move(polygon), rebuilt, here) && sound;
                }
            }
            previous = std::move(rebuilt);
        }
        before = &index;
    }
    // The pitch is taken as rise over run, so this is 1 / cos of its angle: a pitch of 0.75 gives
    // 1.25.
    const double fallback = std::sqrt(document.getRoofParms().getPitch() * document.getRoofParms().getPitch() + 1.0);
    for (const int32_t& index : order) {
        if (document.getFloorPlan(index) == nullptr) {
            continue;
        }
        for (ClassedPolygon& polygon : arrays[size_t(index)]) {
            const double area = aa_areaWithLoops(*polygon.outline);
            // A class 1 piece of 100 under a factor of 1.25 adds 125 to sloped and nothing to its
            // floor's entry. The factor is read at one point and applied to the whole piece.
            // Without a sloped total, class 1 pieces are not counted.
            if (polygon.polygonClass == 0) {
                floorAreas[size_t(index)] += area;
            } else if (polygon.polygonClass == 1 && sloped != nullptr) {
                *sloped += area * slopeFactorAt(&document, aa_referencePoint(*polygon.outline), fallback);
            }
            polygon.outline.reset();
        }
    }
    return sound;
}

} // namespace

void normalisePolygonArray(ClassedPolygons& polygons)
{
    ClassedPolygons holes;
    ClassedPolygons kept;
    for (ClassedPolygon& polygon : polygons) {
        if (polygon.outline == nullptr) {
            continue;
        }
        (polygon.outline->getArea() < 0.0 ? holes : kept).push_back(std::move(polygon));
    }
    // Holes are placed only after every outline has been sorted out, so a hole may come before its
    // surrounding polygon in the array.
    for (ClassedPolygon& hole : holes) {
        const double holeArea = std::fabs(hole.outline->getArea());
        const Location2 corner = aa_firstCorner(*hole.outline);
        ClassedPolygon* around = nullptr;
        for (ClassedPolygon& candidate : kept) {
            const double area = candidate.outline->getArea();
            // Of the outlines that hold the corner and exceed the hole in area, the smallest wins.
            // A hole of 20 inside nested outlines of 400 and 100 goes to the one of 100.
            if (area > holeArea && candidate.outline->isInside(corner) &&
                (around == nullptr || area < around->outline->getArea())) {
                around = &candidate;
            }
        }
        if (around != nullptr && around->outline->addContained(hole.outline.get(), true)) {
            // The surrounding outline has taken the hole over, so the unique_ptr must let go or it
            // would be deleted twice. A hole that was not taken is deleted with the holes array.
            static_cast<void>(hole.outline.release());
        }
    }
    polygons = std::move(kept);
}

bool clipPolygonArray(ClassedPolygons& polygons, const polyLineS& region)
{
    bool sound = true;
    ClassedPolygons pieces;
    // The cast only satisfies aa_lent's parameter type; the region stays the caller's.
    const std::shared_ptr<polyLineS> bounds = aa_lent(const_cast<polyLineS*>(&region));
    for (ClassedPolygon& polygon : polygons) {
        if (polygon.outline == nullptr || polygon.outline->getArea() < 0.0) {
            continue;
        }
        PolyLineSPtrList inside;
        if (!intersectPolyLines({aa_lent(polygon.outline.get()), bounds}, inside)) {
            sound = false;
            pieces.push_back(std::move(polygon));
            continue;
        }
        // A polygon wholly outside the region yields no pieces and so disappears.
        for (const std::shared_ptr<polyLineS>& piece : inside) {
            pieces.push_back({aa_owned(piece), polygon.polygonClass});
        }
    }
    polygons = std::move(pieces);
    return sound;
}

bool subtractPolygonsInto(ClassedPolygon polygon, ClassedPolygons& pieces, const ClassedPolygons& subtract)
{
    // Entries before this index come from polygons handled earlier and must stay untouched; only
    // those from here on are cut.
    const size_t first = pieces.size();
    pieces.push_back(std::move(polygon));
    bool sound = true;
    for (const ClassedPolygon& cover : subtract) {
        if (cover.outline == nullptr || cover.polygonClass != 0 || cover.outline->getArea() < 0.0) {
            continue;
        }
        const std::shared_ptr<polyLineS> taken = aa_lent(cover.outline.get());
        ClassedPolygons next;
        // What one cover leaves is the input for the next. If the first cover splits the polygon
        // in two, the second is taken from both parts, and a part that is fully covered leaves
        // nothing.
        for (size_t k = first; k < pieces.size(); ++k) {
            ClassedPolygon& piece = pieces[k];
            PolyLineSPtrList rest;
            if (!subtractPolyLines(aa_lent(piece.outline.get()), {taken}, rest)) {
                sound = false;
                next.push_back(std::move(piece));
                continue;
            }
            for (const std::shared_ptr<polyLineS>& part : rest) {
                next.push_back({aa_owned(part), piece.polygonClass});
            }
        }
        // The entries dropped here have been cut or moved from; next holds all that remains of
        // them.
        pieces.resize(first);
        for (ClassedPolygon& piece : next) {
            pieces.push_back(std::move(piece));
        }
    }
    return sound;
}

bool atticAreasBottomUp(Document& document, std::vector<double>& floorAreas, double& sloped, const polyLineS* region)
{
    sloped = 0.0;
    // The rooms must be rebuilt first, as aa_walkFloors reads whatever ceiling-class rooms the
    // document holds at that moment.
    rebuildRoofRoomClasses(document, false);
    std::vector<int32_t> order;
    for (int32_t i = 0; i < document.getFloorCount(); ++i) {
        order.push_back(i);
    }
    return aa_walkFloors(document, order, floorAreas, &sloped, region);
}

bool atticAreasTopDown(Document& document, std::vector<double>& floorAreas, const polyLineS* region)
{
    rebuildRoofRoomClasses(document, true);
    std::vector<int32_t> order;
    // With three floors the order is 2, 1, 0: floor 2 loses what floor 1 covers, floor 1 what
    // floor 0 covers, and floor 0 stays whole.
    for (int32_t i = document.getFloorCount() - 1; i >= 0; --i) {
        order.push_back(i);
    }
    return aa_walkFloors(document, order, floorAreas, nullptr, region);
}

bool updateFloorAreaTables(Document& document, const polyLineS* region)
{
    roofParms::MaterialListValues& values = document.getRoofParms().getMaterialListValues();
    const bool first = atticAreasBottomUp(document, values.floorAreas, values.totalArea, region);
    // Each result is kept in its own variable so that the second table is worked out even when the
    // first reports a failure.
    const bool second = atticAreasTopDown(document, values.secondFloorAreas, region);
    return first && second;
}
