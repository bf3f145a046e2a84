#pragma once
// The outline a road or road marking is drawn and edited by: built from its
// centre line, half its width to either side of it, and closed across its
// ends; or, for an area road, the outline itself.
#include <cstdint>
#include <memory>

#include "cad/polyLine.h"
#include "model/Visitor.h"
#include "terrain/TerrainFeature.h"

namespace TerrainSpace {

// The settings that make a road: its width across (plan units) and its
// flag word; bit 1 and bit 4 mark two kinds of road that old files kept
// defaults for apart from the plain one.
struct RoadData {
    double width = 1.0;
    uint32_t roadFlags = 0;
};

class RoadPolyLine : public TerrainFeature {
public:
    VISITABLE_AS(RoadPolyLine, TerrainFeature)

    // Bit 0 of the flag word: an area road, edited by its outline.
    static constexpr uint32_t kAreaRoadFlag = 0x01;
    // Bit 5: the plan's defaults template; no copy keeps it.
    static constexpr uint32_t kDefaultsTemplateFlag = 0x20;

    RoadPolyLine();
    // A copy owns a copy of the centre line; it is no defaults template.
    RoadPolyLine(const RoadPolyLine& other);
    RoadPolyLine& operator=(const RoadPolyLine&) = delete;
    ~RoadPolyLine() override;
    lobject* clone() const override { return new RoadPolyLine(*this); }

    // The open polyline along the road's middle.
    polyLine& getCentreLine() { return *mCentre; }
    const polyLine& getCentreLine() const { return *mCentre; }
    RoadData& getRoadData() { return mRoadData; }
    const RoadData& getRoadData() const { return mRoadData; }
    // The width across the road; a width of 0 or less becomes 1, so that a
    // road never collapses onto its centre line.
    double getWidth() const { return mRoadData.width; }
    void setWidth(double width);
    uint32_t getRoadFlags() const { return mRoadData.roadFlags; }
    void setRoadFlags(uint32_t flags) { mRoadData.roadFlags = flags; }
    // An area road is edited by its outline rather than its centre line.
    bool isEditedByOutline() const { return (mRoadData.roadFlags & kAreaRoadFlag) != 0; }
    void setEditedByOutline(bool on);
    // The outline from the centre line: the left side forward, the right
    // side back, each side's edges meeting where their lines cross.
    // Each outline edge carries its road edge kind: left side, end cap,
    // right side, start cap.
    // A closed centre line (a ring road) gives no caps: the outer loop of
    // left-side edges and a contained loop (a free-outline road of its own)
    // of right-side edges.
    void rebuildEdges();
    // The outline becomes the road's own, edited directly: every edge of
    // every loop becomes an ordinary edge.
    void makeFreeOutline();
    // The road edge kind of an outline edge; an edge without a road edge
    // record is given one (an ordinary edge) first.
    static int16_t edgeKindOf(Line& edge);
    // A road of the same kind whose free outline takes the points given,
    // each edge of the kind (the inner loop of a ring road).
    virtual RoadPolyLine* makeLoopFrom(const std::vector<Location2>& points, int16_t kind) const;
    // The outline's cap across the start (end 0) or the end (end 1); null,
    // with a trace, when the outline has none.
    Line* getEndEdge(int end) const;
    // A drawn road's ends are its centre line's: the outline follows.
    void setEndEdge(int32_t value, const Location2& start, const Location2& end) override;

private:
    std::unique_ptr<polyLine> mCentre;
    RoadData mRoadData;
};

} // namespace TerrainSpace
