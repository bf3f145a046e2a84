#pragma once
// Regions over which objects are distributed: a closed polyline that fills
// itself with copies of one prototype object set on a lattice. Its further
// loops (holes) are regions too; a loop inside another is a plain outline
// that distributes nothing.
#include "model/DistributionPolyline.h"

class RegionObjectPolyline : public DistributionPolyline {
public:
    static constexpr int32_t kTypeNameId = 6317; // "Distribution Region"
    static constexpr int32_t kTypeNameId2 = 6289;

    // An empty region with a region distribution and no prototype.
    RegionObjectPolyline();
    // Without its loops, as the polyline's own copy.
    RegionObjectPolyline(const RegionObjectPolyline& other) : RegionObjectPolyline(other, false) {}
    // With loops: each further loop of the source is copied without loops of
    // its own and linked as a loop of the copy.
    RegionObjectPolyline(const RegionObjectPolyline& other, bool withLoops, bool withEdges = true);

    VISITABLE_AS(RegionObjectPolyline, polyLineS2)

    int16_t which() const override { return 196; }
    int16_t getRecordType() const override { return 196; }
    // A copy with its loops.
    lobject* clone() const override;
    // The region's settings and distribution without edges or loops.
    polyLine* cloneEmpty() const override;
    int32_t getTypeNameStringId() const override { return kTypeNameId; }
    int32_t getTypeNameStringId2() const override { return kTypeNameId2; }
    // A region is always an area: clicks inside it hit it.
    bool isFilled() const override { return true; }

    // The region's items after it has put itself into counter-clockwise order.
    void addMaterialListItems(std::vector<std::string>& items) const override;

    RegionDistributedObject* getRegionDistribution() const { return asRegionDistribution(); }

protected:
    bool distributes() const override { return !isContained(); }
    // A loop of a copied region is a region of its own, without loops.
    polyLineS* copyAsLoop() const override;
};
