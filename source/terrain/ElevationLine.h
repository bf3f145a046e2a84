#pragma once
// Elevation lines: a drawn line that holds one elevation along its whole
// length and feeds the terrain with samples at that elevation. A closed one
// may be an elevation region, flat at its elevation inside.
#include <cstdint>

#include "cad/polyLine.h"
#include "model/Visitor.h"
#include "terrain/TerrainObject.h"
#include "terrain/TerrainPolygon.h"

namespace TerrainSpace {

class ElevationLine : public polyLineS2, public TerrainObject {
public:
    VISITABLE_AS(ElevationLine, polyLineS2)

    // Flag bits: the line bounds a flat region; a region also samples a ring
    // one spacing inside. Other bits are carried unchanged.
    static constexpr uint32_t kRegion = 0x1;
    static constexpr uint32_t kOffsetRing = 0x2;
    // The polyline kind of elevation lines.
    static constexpr uint8_t kKind = 20;

    // An empty line, a region when region is not 0.
    explicit ElevationLine(int32_t region);
    // The source's edges and attributes as a line without flags; with
    // copyLoops and an outer loop, each further loop of the source's chain
    // becomes an elevation line chained to this one, in order.
    ElevationLine(const polyLine& source, bool copyLoops);
    // A copy of the line with its flags, and with copyLoops of its further
    // loops, in order.
    ElevationLine(const ElevationLine& source, bool copyLoops);
    ElevationLine& operator=(const ElevationLine&) = delete;
    // Leaves its terrain (the heights wait for a rebuild).
    ~ElevationLine() override;

    int16_t which() const override { return 203; }
    int16_t getRecordType() const override { return 203; }
    // "Elevation Region" or "Elevation Line".
    int32_t getTypeNameStringId() const override { return isRegion() ? 6363 : 6383; }
    // A copy with its further loops; clone copies the line alone.
    ElevationLine* copyWithLoops() const { return new ElevationLine(*this, true); }
    lobject* clone() const override { return new ElevationLine(*this, false); }

    bool isRegion() const { return (mLineFlags & kRegion) != 0; }
    uint32_t getLineFlags() const { return mLineFlags; }
    void setLineFlags(uint32_t flags) { mLineFlags = flags; }

    // A line feeds the terrain's elevation data; outside its terrain's plan
    // list it tells the terrain of no change. Moving to or joining a plan
    // links it to that plan's own terrain; taken out, it leaves it.
    Feeds getTerrainFeed() const override { return Feeds::ElevationData; }
    bool isOutsidePlan() const override;
    void moveToPlan(basePlan* plan, basePlan* sourcePlan) override;
    void joinPlan(basePlan* plan) override;
    void detach() override;

    // The elevation line dialog over the controller's lines.
    int32_t openDialog(edit& controller) override;

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // What follows the polyline part in the stream, by the stream's version
    // (the flag set, or the old polyline flags and elevation scale).
    void readOwnPart(baseIOStream& stream);

    // --- Samples for the terrain (ElevationLineSamples.cpp) ----------------------
    // The outline becomes the line's polygon at the spacing (arcs on the 7.5
    // degree grid, pieces about the spacing long), every vertex at the
    // line's elevation.
    void buildOutline(double spacing);
    const TerrainPolygon& getOutline() const { return mOutline; }
    // The outline sampled at the spacing, all at the line's elevation; a
    // region with the offset ring adds the samples of the line moved one
    // spacing in.
    std::vector<Location3> samplePoints(double spacing) const;

private:
    uint32_t mLineFlags = 0;
    TerrainPolygon mOutline;
};

} // namespace TerrainSpace
