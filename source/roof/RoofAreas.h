#pragma once
// What the roof model tells the materials list: the roof areas by covering
// material, the lengths of the counted roof edges, the planes of a document
// floor by floor, and the tables of areas per floor.
#include <cstdint>
#include <vector>

#include "document/SparsePtrArray.h"

class Document;
class Location2;
class Roof;
class matList;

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

// The first table of areas per floor and its total, and the second table.
void floorAreaTable(Document& document, std::vector<double>& areas, double& total);
void secondFloorAreaTable(Document& document, std::vector<double>& areas);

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
