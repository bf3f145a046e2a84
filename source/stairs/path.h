#pragma once
// The running line of one flight of stairs: an open polyline of straight and
// arc edges, each carrying a line box, with the stair band around it (its
// width and the lateral offset of its centre), the flight's bottom and top
// elevations and the links of its two ends to the junctions that join flights
// into a staircase.
#include <array>
#include <cstdint>
#include <memory>

#include "cad/polyLine.h"
#include "materials/materialListAPI.h"

class cirArc;
class intersection;
class picture;

class path : public polyLineS {
public:
    static constexpr int16_t kWhich = 44;
    static constexpr double kDefaultWidth = 36.0;

    // One default edge with its line box, a 36-wide band, no links.
    path();
    // A copy of the polyline (its holes and edges as asked), the band and the
    // elevations; a copy is never linked.
    path(const path& other, bool withHoles, bool withEdges);
    path(const path& other) : path(other, true, true) {}
    path& operator=(const path&) = delete;
    ~path() override;

    int16_t which() const override { return kWhich; }
    int16_t getRecordType() const override { return kWhich; }
    int32_t getTypeNameStringId() const override { return 6044; }
    int32_t getTypeNameStringId2() const override { return 6044; }

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    void scale(const Location2& centre, double sx, double sy) override;
    void mirror(const pvector& axis) override;

    // --- The band ------------------------------------------------------------------
    double getWidth() const { return mWidth; }
    void setWidth(double width) { mWidth = width; }
    double getCenterOffset() const { return mCenterOffset; }
    void setCenterOffset(double offset) { mCenterOffset = offset; }
    // The signed lateral position, along each edge's right normal, of side s
    // of the band widened by extra: side 1 lies along the right normal.
    double getSideOffset(int side, double extra) const;
    // The distances of side 0 (the left of one walking the path's way) and
    // of side 1 (the right) from the running line.
    double getLeftSide() const { return -getSideOffset(0, 0.0); }
    double getRightSide() const { return getSideOffset(1, 0.0); }
    // The cap across the band at the start (0) or the end (1): from the
    // side-1 point of that end across the band for the band's width.
    pvector getEndCap(int end) const;
    // Widens one side by amount (never below one nominal inch), the other
    // side keeping its place.
    void resizeWidth(int side, double amount);
    // Lengthens the start (kind 2) or the end (kind 3); negative shortens.
    void resizeEnd(int kind, double amount);
    // Kinds 0 and 1 widen a side, 2 and 3 lengthen an end.
    void resize(int kind, double amount);
    // Moves the whole path along the left normal of each edge (negative:
    // along the right normal).
    void moveParallel(double amount);

    // The closed outline of the band around one edge, widened by extra:
    // side 0 along the edge, the end cap, side 1 back, the start cap. It
    // carries the path's drawing attributes; the caller owns it.
    std::unique_ptr<polyLineS> makeBandOutline(const Line& edge, double extra) const;
    // One side of the band around edge edgeIndex (the first edge for an
    // index that names none; the last for kind 1): kind 0 side 0 along the
    // edge, 1 the end cap at its end, 2 side 1 running back, 3 the start cap;
    // null for another kind.
    std::unique_ptr<Line> getBandLine(int kind, int32_t edgeIndex) const;
    // The band-line kind of a side (0, 1) or end (2 start, 3 end).
    static int bandLineKindFor(int index);
    // Moves every section and landing of the staircase.
    void moveRun(const Location3& offset);
    // Draws the band around every edge (the edge's cached outline when it
    // keeps one).
    void drawObject(drawingContext& context) override;

    // --- Dimension points: the start (2) and end (3), and each edge's band
    // sides (4 + the edge, 0x80 for side 1, 0x40 for an arc's second point).
    void addDimensionPoints(dimenLine& line, TovelView& view) override;
    Location2 getDimensionPoint(int16_t kind) const override;
    bool getAttachPoint(Location2& point, const dimenLine& line, const dimenMark& mark) const override;
    double distanceToDimensionPoint(const dimenLine& line, int16_t kind) const override;
    // Where the temporary dimension of the edited line stands and the way it
    // runs: with the pointer's projection within the line's first or last
    // tenth, across the line from the pointer; else along the line from the
    // projection. False for a line of no length.
    bool getDimensionDirection(const edit& controller, Location2& anchor, Vector2& direction) const;
    // That dimension, measured to what it meets, listed with the edit.
    void addEditDimensions(edit& controller) override;

    // --- Elevations and links ------------------------------------------------------
    // Fine units.
    int32_t getTopElevation() const { return mTopElevation; }
    void setTopElevation(int32_t elevation) { mTopElevation = elevation; }
    int32_t getBottomElevation() const { return mBottomElevation; }
    void setBottomElevation(int32_t elevation) { mBottomElevation = elevation; }
    // The index in the owning plan's object array of the junction at the
    // start (0) or the end (1); -1 for none.
    int32_t getJunctionIndex(int end) const { return end == 0 || end == 1 ? mJunctionIndex[size_t(end)] : -1; }
    void setJunctionIndex(int end, int32_t index)
    {
        if (end == 0 || end == 1) {
            mJunctionIndex[size_t(end)] = index;
        }
    }
    int16_t getReserved(int i) const { return i == 0 || i == 1 ? mReserved[size_t(i)] : 0; }
    void setReserved(int i, int16_t value)
    {
        if (i == 0 || i == 1) {
            mReserved[size_t(i)] = value;
        }
    }

    // Links one end to one edge of a junction, or only unlinks that end
    // without a junction. A link that would close a loop in the staircase is
    // refused, nothing changed.
    void connectEnd(int end, intersection* junction, int32_t edgeIndex);
    // Links each end to the junction edge of the floor that lies on its end
    // cap, and unlinks an end that has none.
    void relinkJunctions(picture& floor);
    // The junctions' edges that named the old index name the current one.
    void relinkJunctionEdges(int32_t oldIndex);
    // The path leaves its floor: the junctions at its ends forget it.
    void releaseJunctions();

    // Snaps the edge's band side (the side asked first, then the other)
    // onto the surface of the wall it lies along within a model unit: a
    // straight edge moves parallel onto a straight wall, an arc about a
    // curved wall's centre changes its radius; its line box names the wall
    // for that side. 1 when it moved, side then the side that snapped.
    int32_t snapEdgeToWall(int32_t edgeIndex, int& side);
    // Every edge (edgeIndex -1; straight ones first, then arcs) or that one,
    // skipping straight edges in line with a straight neighbour; answers how
    // many moved.
    int32_t snapToWalls(int32_t edgeIndex);
    // A side that no edge has snapped yet widens (or narrows), by the least
    // gap of the edges, onto the curved walls it lies along within a unit;
    // the edges whose gap that closes name the wall for that side.
    void fitWidthToWalls();
    // After the flight is drawn or edited: its outline again, its ends
    // linked to the junctions on its caps, its sides snapped to the walls,
    // the staircase beyond each end moved as that end moved, and a stair
    // section's staircase brought up to date.
    void fitToSurroundings();

    // The edge of a junction polygon that lies on one of the end caps, and
    // the end it lies on; -1 when none. Loose takes edges parallel within
    // 0.1 rather than 0.0001.
    int32_t findJunctionEdge(const polyLine& junction, int& end, bool loose) const;

    // --- Measures along the running line -------------------------------------------
    double getLength() const;
    Location2 getEndPoint(int16_t end) const override;
    // The edge that holds the distance (from the end when asked) and the
    // summed length of the edges before it; the last edge beyond the end.
    const Line* getEdgeAtDistance(double distance, bool fromEnd, double& lengthBefore) const;
    Location2 pointAtDistance(double distance, bool fromEnd) const;
    Vector2 getDirectionAt(double distance, bool fromEnd) const;
    Vector2 getEndDirection(bool fromEnd) const { return getDirectionAt(0.0, fromEnd); }
    // The distance along the path of the point's projection (from the end
    // when asked); before the start negative, beyond the end past the length.
    double distanceOfPoint(bool fromEnd, const Location2& point) const;
    // The same along the line parallel to the running line at distance
    // offset from side 1 (lateral position width/2 - offset, signed on arcs
    // as the walk line is), over that line's own lengths.
    double offsetDistanceOfPoint(const Location2& point, double offset) const;
    // The indexes of the first and the last edge slot that hold an edge; -1
    // for none.
    void findUsedEdgeRange(int32_t& first, int32_t& last) const;
    // The radius of a side of the band along a curved edge.
    double getSideArcRadius(const cirArc& arc, int side) const;
    // The edge and side a dimension point id names; the last edge for an id
    // that names none.
    const Line* getDimensionEdge(int16_t kind, int& side) const;
    bool hasArcEdge() const;

    // --- The walk line: parallel to the running line at distance d from side
    // 1, at lateral position width/2 - d. Mode 5 negates that position on
    // arcs whose direction flag is 1, mode 0 on every arc; any other mode
    // uses it as it is.
    double getSideLength(double d, int mode) const;
    // One edge's share of that length.
    double getEdgeSideLength(const Line& edge, double d, int mode) const;
    const Line* getEdgeAtSideDistance(double distance, bool fromEnd, double d, double& lengthBefore, int mode) const;
    // The distance along the running line of the walk-line point at the
    // distance along the walk line.
    double sideDistanceToPathDistance(double distance, double d) const;

    materialListComponentObj& getListComponent() { return mListComponent; }

private:
    materialListComponentObj mListComponent;
    double mWidth = kDefaultWidth;
    double mCenterOffset = 0.0;
    int32_t mTopElevation = 0;
    int32_t mBottomElevation = 0;
    std::array<int32_t, 2> mJunctionIndex{-1, -1};
    std::array<int16_t, 2> mReserved{0, 0};
};
