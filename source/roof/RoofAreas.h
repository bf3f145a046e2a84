#pragma once
// What the roof model tells the materials list: the roof areas by covering
// material, the lengths of the counted roof edges, the planes of a document
// floor by floor, and the tables of areas per floor.
#include <cstdint>
#include <memory>
#include <vector>

#include "document/SparsePtrArray.h"

class Document;
class Location2;
class Roof;
class matList;
class polyLineS;

// The roof edges of the counted planes, totalled by kind (base units):
// shared edges (half of each side) running with the plane's baseline,
// other level ones and the sloped rest; wall junctions sloped and level;
// free edges sloped (rakes) and level (eaves).
struct RoofEdgeTotals {
    double sharedAlongBaseline = 0.0;
    double sharedLevel = 0.0;
    double sharedSloped = 0.0;
    double wallJunctionSloped = 0.0;
    double wallJunctionLevel = 0.0;
    double rake = 0.0;
    double eave = 0.0;
    // The lengths the planes keep of their own for the two edge rows.
    double lengths[2] = {0.0, 0.0};
    // The lengths of the two edge rows of the materials list: the fascia
    // along every free edge, and the frieze boards under the eaves.
    double rowLength(int kind) const { return kind == 0 ? lengths[0] + eave + rake : lengths[1] + eave; }
};

// Every roof plane of the document that takes part in the list, is not
// flagged out of it, is no ceiling plane, has an outline and is sloped less
// than 89.9 degrees adds its sloped area (its plan area less its holes,
// within the list's area when it has one, over the cosine of its pitch) to
// the group of its covering material, and its edges to the totals. Every
// material has its own group, in the order first met; the first group is
// that of the default material. Answers the number of groups; areas and
// materials receive one value a group, eaves (when given) the number of
// eaves, a part of an eave inside the area by its part, rounded.
int32_t roofAreasByMaterial(const matList& list, Document& document, RoofEdgeTotals& edges,
                            std::vector<double>& areas, std::vector<int16_t>& materials, int32_t* eaves = nullptr);

// The first table of areas per floor and its total, and the second table,
// as updateFloorAreaTables last worked them out.
void floorAreaTable(Document& document, std::vector<double>& areas, double& total);
void secondFloorAreaTable(Document& document, std::vector<double>& areas);

// A closed polygon of the attic area work with the class of the room it
// comes from: 0 a room with a flat ceiling, 1 one whose ceiling follows the
// roof, -1 a room outside the count (outdoors, or without a roof).
struct ClassedPolygon {
    std::unique_ptr<polyLineS> outline;
    int32_t polygonClass = 0;
};
using ClassedPolygons = std::vector<ClassedPolygon>;

// Each polygon of negative area leaves the array: it becomes a hole of the
// largest polygon of larger area that holds its first corner, and goes when
// none does.
void normalisePolygonArray(ClassedPolygons& polygons);
// Every polygon of non-negative area is replaced by its pieces inside the
// region (each of its class); the others go. False when the polygon engine
// failed on one (that polygon then stays as it was).
bool clipPolygonArray(ClassedPolygons& polygons, const polyLineS& region);
// Appends polygon to pieces, then takes from every piece each polygon of
// subtract that is of class 0 and non-negative area. False when the polygon
// engine failed on one (the piece then stays as it was).
bool subtractPolygonsInto(ClassedPolygon polygon, ClassedPolygons& pieces, const ClassedPolygons& subtract);

// The plan areas of the document's rooms by the class of their ceilings,
// floor by floor (within the region when given), from the ceiling-class
// super rooms the room pass rebuilds. Bottom up: a floor's rooms less those
// of the floor above it; flat ceilings add to their floor's entry, ceilings
// under the roof add their area grown by the slope of the roof over them
// (the roof defaults' pitch where there is none) to sloped. Top down: a
// floor's rooms less those of the floor below it, by their floor class.
// Entries are by floor number. False when the polygon engine failed (what
// could be worked out is answered all the same).
bool atticAreasBottomUp(Document& document, std::vector<double>& floorAreas, double& sloped, const polyLineS* region);
bool atticAreasTopDown(Document& document, std::vector<double>& floorAreas, const polyLineS* region);
// Works out the two tables of areas per floor and the sloped total for the
// materials list, within the region when given.
bool updateFloorAreaTables(Document& document, const polyLineS* region);

// The roof planes of one floor (or of every floor for -1), floor by floor
// and in each floor's object order; a requested floor without a plan gives
// none. Soffits and the holes of soffits are never given.
class RoofPlaneIterator {
public:
    // What the walk gives: outer planes only, every plane, contained planes
    // (holes) only.
    static constexpr int32_t kOuterPlanes = 0;
    static constexpr int32_t kAllPlanes = 1;
    static constexpr int32_t kContainedPlanes = 2;

    RoofPlaneIterator(Document& document, int32_t floor, int32_t mode = kAllPlanes);
    // The next plane; null at the end, and after it.
    Roof* next();

private:
    bool passes(const Roof& plane) const;

    Document& mDocument;
    int32_t mFloor;
    int32_t mLastFloor;
    int32_t mMode;
    int32_t mIndex = 0;
};

// Empties the array from the back, deleting every object it held once.
template <class T>
void deleteSparsePtrArrayEntries(SparsePtrArray<T*>& array)
{
    while (array.size() > 0) {
        const int32_t last = array.size() - 1;
        T* object = array.getAt(last);
        array.setAt(last, nullptr);
        delete object;
    }
}

// The factor by which a horizontal length under the roof grows on the roof
// surface at the point: 1 / |cos(pitch)| of the plane over it, the fallback
// without one or for a plane steeper than |cos| 0.2.
double slopeFactorAt(Document* document, const Location2& point, double fallback);
