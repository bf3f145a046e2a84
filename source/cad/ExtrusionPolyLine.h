#pragma once
// Molding polylines: plan polylines, open or closed, along whose edges a
// list of moldings is swept into 3D.
#include <cstdint>
#include <memory>

#include "cad/Slab.h"
#include "shape/ExtrusionObject.h"

// A plain copy of a molding polyline set off to one side by the largest
// molding projection there: drawn in plan and counted in the bounds. It is
// stored inside its owner's record and never placed in a plan by itself.
class ExtrusionPolyLineHelper : public polyLineS2 {
public:
    ExtrusionPolyLineHelper() = default;
    // A copy of the polyline without its holes.
    explicit ExtrusionPolyLineHelper(const polyLineS2& src) : polyLineS2(src, false, true) {}

    lobject* clone() const override { return new ExtrusionPolyLineHelper(*this); }
    polyLine* cloneEmpty() const override { return new ExtrusionPolyLineHelper(polyLineS2(*this, false, false)); }
    // Older files stored a chain with the outline; it is dropped.
    baseIOStream& read(baseIOStream& stream) override;
    // Bit 5 of each edge's own flags goes into its object flags too.
    void copyEdgeFlags();
};

// The outline is the slab part's polyline (kind 19), its elevation the
// height the moldings are measured from; the moldings are the extrusion
// part's. Edges whose own flag bit 5 is set carry no molding: the molding
// runs stop there.
class ExtrusionPolyLine : public Slab, public ExtrusionObject {
public:
    static constexpr int16_t kType = 108;
    static constexpr uint8_t kMoldingPolyLineKind = 19;
    // Bit 4 of the polyline's flag word: the molding outlines are not drawn.
    static constexpr uint16_t kHideMoldingOutlines = 0x0010;
    // Edge flags (the edge's own byte): no molding runs along it, and the
    // copy of that mark kept in bit 0.
    static constexpr uint8_t kNoMoldingEdge = 0x20;
    static constexpr uint8_t kNoMoldingCopy = 0x01;
    static constexpr int32_t kTypeLayer = 19;
    static constexpr int32_t kMoldingMaterialKind = 105;

    // An empty, open molding polyline without moldings.
    ExtrusionPolyLine();
    // A copy with copies of the moldings and the outlines; with copyHoles
    // (of an outline) the holes come along as molding polylines.
    ExtrusionPolyLine(const ExtrusionPolyLine& src, bool copyHoles, bool withEdges = true);
    ExtrusionPolyLine(const ExtrusionPolyLine& src) : ExtrusionPolyLine(src, true) {}
    // A molding polyline without moldings along the polyline, open or closed
    // as it is.
    ExtrusionPolyLine(const polyLineS2& src, bool copyHoles);
    ExtrusionPolyLine& operator=(const ExtrusionPolyLine& src);
    ~ExtrusionPolyLine() override;

    VISITABLE_AS(ExtrusionPolyLine, Slab)

    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    int32_t getTypeNameStringId() const override { return 6219; }
    void getTypeLayerId(LayerID& id) const override { id = LayerID(kTypeLayer); }
    lobject* clone() const override;
    polyLine* cloneEmpty() const override;
    bool isSelectable() const override { return polyLineS::isSelectable(); }

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // Files before the molding list: a non-zero first integer announced one
    // more record after the object, which is read and dropped.
    void convertAfterRead(pictIO& file) override;

    // The outer outline, the polyline, then the inner outline.
    void drawObject(drawingContext& context) override;
    // The outlines widen the box; its heights reach the moldings'.
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // Mirrored or reversed, each molding stays on its side on the ground.
    void mirror(const pvector& axis) override;
    void reverse(bool keepFirst) override;
    using polyLine::reverse;
    // The polyline's box, then the molding outlines anew.
    void recalculate() override;
    // Two molding polylines join only at the same elevation with the same
    // moldings.
    bool canJoinWith(const lobject& other) const override;
    // Edges merge only when they agree on their room-line marks and on
    // carrying a molding.
    bool canMerge(const Line& a, const Line& b) const override;
    void build3DFaces(plan3D& model) override;
    // One row a molding.
    void addMaterialListItems(matList& list) override;

    void moveToPlan(basePlan* plan, basePlan* sourcePlan) override;
    void joinPlan(basePlan* plan) override;
    void moveToPlan(plan* target, plan* source) override;
    void joinPlan(plan* target) override;
    double getMoldingRunLength() const override { return getPerimeter(); }

    // The molding outlines; null when no molding on that side projects.
    ExtrusionPolyLineHelper* getInnerOutline() const { return mInnerOutline.get(); }
    ExtrusionPolyLineHelper* getOuterOutline() const { return mOuterOutline.get(); }
    void showMoldingOutlines(bool show);
    bool areMoldingOutlinesShown() const { return (getPolyFlagsWord() & kHideMoldingOutlines) == 0; }
    // On: the edge carries moldings (bits 0 and 5 cleared); off: it does
    // not. Answers whether it switched the molding off.
    virtual bool setEdgeMolding(Line& edge, bool on);
    static bool carriesMolding(const Line& edge) { return (edge.getLineFlags() & kNoMoldingEdge) == 0; }
    // Every edge's bit 0 follows its bit 5, and its room-line side mark is
    // cleared.
    void syncEdgeFlags();
    virtual int32_t getMoldingMaterialKind() const { return kMoldingMaterialKind; }
    // The kind of the 3D faces the sweep builds.
    static constexpr int32_t kMoldingFaceKind = 66;
    virtual int32_t getMoldingFaceKind() const { return kMoldingFaceKind; }

protected:
    polyLineS* copyAsLoop() const override;

private:
    std::unique_ptr<ExtrusionPolyLineHelper> mInnerOutline;
    std::unique_ptr<ExtrusionPolyLineHelper> mOuterOutline;

    void copyOutlinesFrom(const ExtrusionPolyLine& src);
    std::unique_ptr<ExtrusionPolyLineHelper> makeOutline(double offset, bool clearFill) const;
    void readOutline(baseIOStream& stream, std::unique_ptr<ExtrusionPolyLineHelper>& outline);
    void copyHoles(const polyLineS& src);
};
