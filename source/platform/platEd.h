#pragma once
// The edge record of a platform: the wall that forms the edge, the rim along
// it and the wall height segments the edge defines.
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"
#include "model/utility.h"
#include "wall/WallHeightSegment.h"

class Document;
class plan;
class Line;
class Roof;
class pvector;

class platEd : public utility {
public:
    // Edge flags.
    static constexpr uint8_t kFirstInserted = 0x04;  // the first edge inserted between two break edges
    static constexpr uint8_t kInserted = 0x08;       // inserted between two break edges of a room side
    static constexpr uint8_t kOnWallLine = 0x20;     // the edge lies on a wall line
    static constexpr uint8_t kFloorEdge = 0x80;      // an edge of a floor platform

    platEd() = default;
    platEd(const platEd&) = default;
    platEd& operator=(const platEd&) = default;
    ~platEd() override;

    VISITABLE_AS(platEd, utility)
    int16_t which() const override { return 0; }
    int16_t getRecordType() const override { return 216; }
    lobject* clone() const override { return new platEd(*this); }
    int16_t getUtilityType() const override { return kPlatformEdge; }
    void copyFrom(const utility& record) override;

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // A new record owned by the edge (the edge's former record is deleted);
    // answers the new record.
    static platEd* attachNew(Line& edge);
    // The edge's record when it carries one; null otherwise, quietly.
    static platEd* of(const Line& edge);

    // Splits the owning edge at the distance from its start: a wall end
    // within 2 in (on the chosen side, 0 or 1) takes the point, a zero-length
    // edge marks it, and an edge like the owner with a copy of this record
    // takes the part beyond. Answers that new edge (null when nothing was
    // split).
    Line* splitEdgeAt(Document& document, double distance, int16_t side);

    // Records in edgeLink the room beyond the wall whose face the owning
    // edge lies on: a wall of the plan parallel to the edge whose height
    // segment of the mode's kind (1 the top, mode 1; 2 the base, mode 2)
    // comes from the edge's platform, with the edge half its thickness off
    // its line. Mode 2 always takes the room and stops at the first; mode 1
    // takes one only while the edge has none.
    void findRoomBeyondWall(plan& floor, int32_t mode);

    // Edge flag of the zero-length edges that mark a split.
    static constexpr uint8_t kSplitMark = 0x02;

    // The roof planes along the edge (PlatformsAgainstRoofs.cpp): kind-3
    // segments of the roof heights under the edge, for every plane of the
    // document over it that is not flagged out, sampled with the mode.
    void setRoofHeights(Document& document, int32_t mode);
    // The heights of one plane along the edge: a copy of the edge moved 2 in
    // to its right (into the platform: the right of a platform's edges is
    // its inside) is cut against the plane's outline, and each stretch of
    // the copy over the plane, in the pieces along which the plane's height
    // runs on unchanged, becomes a roof height segment.
    void addRoofHeightsAlongEdge(Document& document, const Roof& roof, int32_t mode);
    // One piece of that sampling: span (from, to) measured along line, the
    // moved copy; the segment made is measured along the owning edge. Over
    // the plane at the piece's middle one kind-3 segment from the roof (a
    // straight edge takes the heights at its own points), else the plane
    // sampled at seven points: one flat segment or six joining them. Kind 6
    // instead where the platform's underside less 4 in lies above both ends.
    void addRoofHeightSegment(Document& document, const Roof& roof, const Line& line, const double span[2],
                              int32_t mode);
    // Keeps the segments that reach more than 0.1 in into the stretch of the
    // owning edge along the line, clipped to it.
    void clipHeightSegmentsToEdge(const pvector& line);

    std::vector<WallHeightSegment> heightSegments;
    uint8_t edgeByte = 0;
    uint8_t edgeFlags = 0;
    int16_t rimCount = 0;
    // Sixteenths of an inch.
    int16_t rimHeight = 0;
    int32_t edgeLink = -1;
    int32_t wallNo = -1;
    // Model units.
    double edgeReal = 0.0;
    // Not stored.
    int32_t faceTag = -1;
    // What the platform framing decided for the edge (not stored): it
    // carries a rim, the rim is double, it meets an edge of another
    // platform of the same kind.
    static constexpr uint8_t kRim = 0x01;
    static constexpr uint8_t kDoubleRim = 0x02;
    static constexpr uint8_t kSharedRim = 0x04;
    uint8_t rimFlags = 0;
    // The roof fit of the rebuild (not stored; edgeReal is the setback, in
    // model units, the distance the edge stands back from a curved roof):
    // the platform's thickness when the edge got its offset, the offset
    // (length steps) that keeps the edge clear of the plane along it, and 1
    // when a roof plane lies below the edge.
    int16_t roofThickness = 0;
    int16_t edgeOffset = 0;
    int16_t roofBelow = 0;
    // The wall the edge runs along (not stored): the points of its layer-0
    // lines, side 0 then side 1, at the stretch's start and end, the side of
    // the wall the edge lies on, and bit 0 of the link byte set once linked.
    void setWallFaces(const Location2 (&faces)[4], int16_t side);
    Location2 wallFaces[4];
    int16_t wallFaceSide = -1;
    uint8_t wallLinkByte = 0;
};
