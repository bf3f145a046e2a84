#pragma once
// Where the faces of a wall layer end at the wall's corners. The join code
// clips every layer boundary of a wall part where other walls meet it; a
// layer's face ends where its boundary's clipped lines end.
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"
#include "wall/WallLayerOutline.h"

class Wall;
class WallLayerPiece;
class WallVertex;

// The plan point of a wall's face at the offset (from the wall line,
// positive toward side 1) whose place along the wall is the distance: on a
// straight wall the point along moved by the offset along the right normal,
// on a curved wall the point of the face's circle at the wall's surface
// parameters (its distances run round the arc). wallFaceOffsetOf answers
// the offset of the face through a point: the signed distance from the
// line, on a curved wall from the arc's circle.
Location2 wallFacePointAt(const Wall& wall, double along, double offset);
double wallFaceOffsetOf(const Wall& wall, const Location2& point);

// Where the face of one wall at an offset from its line meets the face of
// another at its offset, true when they meet: two straight walls' faces
// cross as lines; a curved wall's face is its whole circle, and of two
// crossings the one nearest the hint is taken.
bool crossWallFaces(const Wall& a, double offsetA, const Wall& b, double offsetB, const Location2& hint,
                    Location2& at);

// A wall met at a junction, as seen from one of its directions there: the
// wall, which of its ends is at the vertex (0 start, 1 end; a wall passing
// through gives one entry each way), the side code it was found under for
// this wall (0 or 1, else 4), whether it passes through, and its height a
// little way into it.
struct LayerJunctionEntry {
    Wall* wall = nullptr;
    int16_t end = 0;
    int16_t sideCode = 4;
    bool passesThrough = false;
    double probeHeight = 0.0;
};

// What measuring a vertical outline edge at a junction found: whether the
// face points were fitted to the other wall's boundaries (moved), whether
// this wall is the low one of a step (thisLow) or the high one fitted over
// the others (fitted), the least and greatest probe heights and how many
// entries count as high.
struct LayerStepMeasure {
    bool moved = false;
    bool thisLow = false;
    bool fitted = false;
    double lowest = 0.0;
    double highest = 0.0;
    int highCount = 0;
};

class LayerPieceEnds {
public:
    explicit LayerPieceEnds(WallLayerPiece& piece) : mPiece(piece) {}

    // Distances along the wall line: side-0 face start, side-0 face end,
    // side-1 face start, side-1 face end. A wall without a plan keeps 0 and
    // its length.
    void computeEndPositions(double positions[4]) const;
    // The point of the part's junction records at the wall end (0 start, 1
    // end) that lies on the face of the boundary (at its offset from the
    // wall line) furthest out along the wall replaces the face end point
    // and its distance along the wall; nothing without such a point.
    void extremeJunctionPoint(int32_t boundary, int16_t end, Location2& point, double& distance) const;
    // max(0.3 nominal inch, (highest - lowest) / 6).
    static double spreadTolerance(double lowest, double highest);

    // Fits the two face end points (side 0, side 1) of this wall's end at
    // the vertex to the other wall met there: the face point that lies
    // further out stays when this wall wins the corner (priority), the one
    // further in when it does not, and the other face's point moves along
    // its face to the line through the staying point parallel to the other
    // wall, so that the winner runs through and the other butts against it.
    // Nothing while the piece builds a covering, for a wall of a bay or bow
    // window, and, when both walls end at the vertex, when they continue
    // nearly straight (more than 135 degrees between them). On a curved wall
    // the point moves round its face's circle; a curved other wall's
    // parallel is its concentric circle through the staying point.
    void fitCorner(const Wall& other, int16_t end, int16_t otherEnd, bool priority, const WallVertex& vertex,
                   Location2 points[2]) const;
    // The other wall this piece's end (0 start, 1 end) is fitted to: for the
    // main layer a wall that both faces meet, for another layer the wall on
    // its side of the main layer; null for none.
    const Wall* cornerWallAt(int16_t end) const;
    // Whether this piece's end at the vertex and the matching layer's end
    // of the one other wall ending there are fitted to each other as a
    // corner (not nearly straight): the winner runs through and the other
    // butts against it, so their layers close the corner between them.
    bool closesCornerAt(const WallVertex& vertex) const;
    // fitCorner with this wall's priority over the other at the vertex.
    void fitCornerByPriority(const Wall& other, int16_t end, int16_t otherEnd, const WallVertex& vertex,
                             Location2 points[2]) const;

    // --- Which wall wins a corner (WallLayerCornerPriority.cpp) -------------------
    // True when this piece's wall runs through at the vertex: a wall that
    // does not end there; a main layer of masonry kind (7 or 1) against one
    // that is not; for pony walls the same of their lower parts, then the
    // higher split; the wall that stands higher just past the junction (by
    // more than the spread tolerance); else the lower plan index.
    bool hasPriorityOver(const Wall& other, const WallVertex& vertex) const;
    // The walls at the vertex that take part in joins, each with its height
    // (this part's top kind) max(10 nominal inches, the part's thickness)
    // into it; empty when a height cannot be found.
    void collectJunctionEntries(const WallVertex& vertex, std::vector<LayerJunctionEntry>& entries) const;

    // Moves the two face points (side 0, side 1) of this wall's end to where
    // each face meets the matching boundary of the other wall: with side
    // code 4 the boundary of the same level on the matching side, with 0 or
    // 1 the boundary of that level on that side (sides swapped when both
    // walls meet with the same kind of end). An intersection further than
    // ten wall thicknesses off is not taken; the point then goes to the
    // foot on its face of the middle between the two walls' ends.
    void intersectWithWall(const Wall& other, int16_t end, int16_t otherEnd, int16_t sideCode,
                           Location2 points[2]) const;

    // --- Steps where walls of different heights meet -----------------------------
    // Measures a vertical outline edge standing at a vertex of the wall:
    // positions receive where the two faces should end there (both the
    // edge's place when nothing is to be fitted).
    void measureStep(const ElevationEdge& edge, double positions[2], LayerStepMeasure& measure) const;
    // Whether the edge is the end of the high wall of a two-wall step, its
    // upper end above the lower wall: the high wall covers the step there.
    bool isStepCovered(const ElevationEdge& edge) const;
    // Steps every vertical edge of the outline (bottoms and wrong-way ends
    // excepted) at a junction with walls of other heights: above the lowest
    // wall met, the edge goes to where this wall's faces should end (over
    // the lower walls, or back from the higher ones); below it, it stays,
    // a horizontal edge joining the two. Always true.
    bool stepInnerEdges(ElevationLoop& outline) const;

private:
    // The wall's vertex that a vertical edge at the distance stands at:
    // the nearest within the thickest wall met there; null for none.
    const WallVertex* vertexAtDistance(double along) const;

    // The wall-line modes of the joined-wall search on each side.
    static constexpr int32_t kJoinedOnSide0 = 1;
    static constexpr int32_t kJoinedOnSide1 = 4;

    WallLayerPiece& mPiece;
};
