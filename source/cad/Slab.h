#pragma once
// Slabs.
#include <cstdint>
#include <memory>
#include <vector>

#include "cad/polyLine.h"

class picture;
class plan3D;

// A slab: a closed outline standing for the area from its elevation down by
// its thickness (base units), with a material (polyLineS2's; 0x8000 takes the
// plan's default slab material). Holes are further slabs in the outline's
// chain. Kind 4 adds a footing band along the inside of the outline: the
// first integer is its depth below the slab's bottom and the second its
// width, both in stored length steps. A third integer of 2 or 3 (a footing,
// a footing pad) puts the slab on the footings layer and files its rows
// under the foundation.
// A slab is stored as exactly its polyline record; neither its faces nor its
// footing outline are stored.
class Slab : public polyLineS2 {
public:
    static constexpr uint8_t kSlabKind = 3;
    static constexpr uint8_t kFootingSlabKind = 4;
    // Modes of a slab (its third integer): a footing, and a footing pad.
    static constexpr int32_t kModeFooting = 2;
    static constexpr int32_t kModeFootingPad = 3;
    // The legacy layer the footing outline is drawn on ("Footings").
    static constexpr int32_t kFootingsLayer = -33;
    // A slab's own layer, and the one its footing modes take.
    static constexpr int32_t kSlabsLayer = -49;
    static constexpr int32_t kFootingModeLayer = 32;
    // "This slab has no height: it cannot become a solid."
    static constexpr int32_t kNoHeightMessage = 272032272;
    // Two holes of a slab intersect.
    static constexpr int32_t kHolesIntersectMessage = 272004886;
    // The record and type number of a slab, and of the plain polylines that
    // held slabs in older files.
    static constexpr int16_t kSlabType = 263;
    static constexpr int16_t kOldSlabType = 49;

    // An empty closed slab of kind 3.
    Slab();
    // A copy of another slab; with copyHoles its holes come along (an
    // outline's only), in chain order.
    Slab(const Slab& src, bool copyHoles, bool withEdges = true);
    Slab(const Slab& src) : Slab(src, true) {}
    // A slab made of a polyline with heights: kind 3 unless it is 4, closed;
    // with copyHoles the holes come along as slabs.
    Slab(const polyLineS2& src, bool copyHoles);
    // A slab made of a closed polyline: kind 3, closed.
    Slab(const polyLineS& src, bool copyHoles);
    // Only the polyline part is assigned; the faces and the footing outline
    // stay as they are.
    Slab& operator=(const Slab& src);
    ~Slab() override;

    VISITABLE_AS(Slab, polyLineS2)

    int16_t which() const override { return kSlabType; }
    int16_t getRecordType() const override { return kSlabType; }
    // The outline names its kind; a hole names its container's.
    int32_t getTypeNameStringId() const override;
    int32_t getTypeNameStringId2() const override { return 6263; }
    lobject* clone() const override;
    polyLine* cloneEmpty() const override;
    bool isManagedObject() const override { return false; }
    int32_t openDialog(edit&) override { return 0; }
    bool isLocked() const override { return true; }
    bool isAttached() const override { return false; }
    bool canFill(const edit&) const override { return false; }
    int32_t holesOverlapMessage() const override { return kHolesIntersectMessage; }
    void getTypeLayerId(LayerID& id) const override;

    // The footing's depth below the slab's bottom and its width inward from
    // the outline, in stored length steps (kind 4).
    int32_t getFootingDepth() const { return getTypeValue(1); }
    int32_t getFootingWidth() const { return getTypeValue(2); }
    void setFootingSize(int32_t width, int32_t depth)
    {
        setTypeValue(2, width);
        setTypeValue(1, depth);
        clearCache();
    }
    int32_t getSlabMode() const { return getTypeValue(3); }
    void setSlabMode(int32_t mode) { setTypeValue(3, mode); }
    bool hasFooting() const { return getPolyType() == kFootingSlabKind; }

    // The outline of the footing's inner side (kind 4), computed when
    // missing; null for other kinds or when the inset leaves nothing.
    Slab* getFootingOutline();
    // A copy of the slab with its holes; the caller owns it.
    virtual polyLine* getPolyLine() const;
    // The copy shown on another floor plan rises by the difference of the
    // floors' bases, unless its elevation follows the defaults.
    polyLine* getPolyLineFor(basePlan* target) const override;

    void clearCache() override;
    void drawObject(drawingContext& context) override;
    // A footing slab reaches down to its footing's bottom.
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    int32_t update(int32_t flags) override;
    using polyLine::update;
    void build3DFaces(plan3D& model) override;
    void setFacesValid(bool valid) override;
    void moveToPlan(basePlan* plan, basePlan* sourcePlan) override;
    void joinPlan(basePlan* plan) override;
    // Counts the slab's concrete or surface material: with an area for the
    // list, of the slab's part inside it.
    void addMaterialListItems(matList& list) override;
    // Whether the slab can become a solid: a slab of no height reports
    // kNoHeightMessage and cannot.
    bool canConvertToSolid() const;

    // Files of version 918 and older held slabs as plain polylines of kind
    // 3 or 4: each becomes a Slab in its place, in its chain.
    static void convertOldSlabs(picture& pict, int32_t version);

protected:
    polyLineS* copyAsLoop() const override;
    // Puts what `make` builds from each plain polyline of the picture that
    // `takes` accepts in that polyline's slot; the holes chained to it come
    // along and keep their slots. For records of older files that stored
    // these objects as plain polylines.
    static void replacePlainPolylines(picture& pict, bool (*takes)(const polyLineS2&),
                                      Slab* (*make)(const polyLineS2&));

private:
    std::unique_ptr<Slab> mFootingOutline;

    void computeFootingOutline();
    static double getFootingWidthOf(const Slab& loop);
    // The footing's bottom: the ring between the outline and the footing's
    // inner outline.
    void addRingFace(plan3D& model, const Slab& footing, double z, int32_t material);
    void copyHolesFrom(const polyLineS& src);
};
