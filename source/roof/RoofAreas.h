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

// The roof edges of the counted planes, totalled by kind (base units).
struct RoofEdgeTotals {
    double lengths[2] = {0.0, 0.0};
};

// At most this many materials are told apart; the slot of no material (the
// first) takes the planes of any further one.
constexpr int32_t kRoofMaterialSlots = 20;

// Every roof plane of the document that takes part in the list, is not
// flagged out of it, has an outline and is sloped less than 89.9 degrees
// adds its sloped area (its plan area, within the list's area when it has
// one, over the cosine of its pitch) to the slot of its covering material
// and its edges to the totals; a plane wholly outside the area adds nothing. Answers the
// number of slots; areas and materials receive one value a slot.
int32_t roofAreasByMaterial(const matList& list, Document& document, RoofEdgeTotals& edges,
                            std::vector<double>& areas, std::vector<int16_t>& materials);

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
