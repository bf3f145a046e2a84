#pragma once
// The link between one room and the stretch of one side of one wall that
// bounds it. A room holds its links in outline order; each wall keeps, for
// each of its sides, the links of the rooms on that side in order along the
// side, so that the room beside a wall at a place is found from the wall.
#include <cstddef>
#include <cstdint>
#include <set>

#include "foundation/Location2.h"
#include "foundation/pvector.h"

class Line;
class polyLine;
class Wall;
class WallVertex;
class room;
struct OppositeCoverEntry;
class RoomWallSide;

class RoomWallSide {
public:
    // Links are kept in blocks of their own (room.cpp), as rooms are: a
    // trace makes several for each room.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    // Fills a fresh link: wall, side and the wall points where the room's
    // stretch begins and ends (in the direction the room's outline runs);
    // room and next link none.
    void set(Wall* owner, int16_t onSide, WallVertex* start, WallVertex* end);
    // The start point (0) or the end point (1).
    WallVertex* getVertex(int i) const { return i == 0 ? startVertex : endVertex; }
    int16_t getOtherSide() const { return side == 0 ? 1 : 0; }
    // The stretch as positions from the wall's start, values[0] <= values[1];
    // true when a point is missing (the values are then incomplete).
    bool getSpan(double values[2]) const;
    // The stretch as it bounds the room: from the corner with the previous
    // link's wall to the corner with the next one's, along the face of the
    // wall towards the room (the room on the left). A link outside a room,
    // or without its points, meets no neighbours: its points moved onto
    // that face; an incomplete link gives a line of no length.
    pvector getEdgeLine() const;
    // A new outline edge of that stretch (an arc along a curved wall),
    // owned by the caller.
    Line* makeEdge() const;
    // The stretches of this link's edge inside an area (the whole edge
    // without one), as pairs of positions along the wall from its start,
    // each pair ascending, at most maxValues values; stretches under two
    // inches are left out. Answers the number of stretches.
    int32_t getSpansInside(const polyLine* area, double values[], int32_t maxValues) const;

    // The length this stretch shares with the rooms across the wall that
    // count against it (exterior rooms for a room, rooms for the exterior
    // room), signed by how they count.
    double getOppositeOverlap() const;

    // The positions of the stretch's ends on its side, moved by half the
    // neighbouring walls' thicknesses, and how the loop turns at each (0 one
    // way, 1 the other, 2 nearly straight).
    void getEndInfo(double positions[2], int16_t turns[2]) const;

    // The next link of the same wall side; null at the end.
    RoomWallSide* next = nullptr;
    room* roomPtr = nullptr;
    // The side of the wall the room lies on: 0 or 1.
    int16_t side = 0;
    // Points of the wall's point list; the floor's vertex table owns them.
    WallVertex* startVertex = nullptr;
    WallVertex* endVertex = nullptr;
    Wall* wall = nullptr;

    // --- Cover across the wall (source/rooms/RoomAllFloorsKeys.cpp) ---
    // The stretches of the span covered by links on the other side of the
    // wall, with the gaps between them, in order along the wall from its
    // start; positions are distances along the wall from its start (round
    // the arc of a curved wall) on either side. Stretches within 0.01 of
    // each other meet. A super-room link counts the links of super rooms of
    // its type and of type-0 rooms, an ordinary link those of ordinary rooms;
    // a link without a room counts none and is counted by none. At most
    // capacity entries: running out is reported as internal error 314010034
    // once, and the entries from the start of the span that fitted are
    // answered. Answers the count.
    int16_t getOppositeCover(OppositeCoverEntry entries[], int16_t capacity) const;

    // --- Boundary lines on wall surfaces (source/rooms/RoomBoundaryLines.cpp) ---
    // The link across the wall on the first stretch of this one; null for
    // none.
    RoomWallSide* getFacingSide() const;
    // The wall side (0 or 1) whose surface the room's ceiling (kinds 1, 3)
    // or floor (kinds 2, 4) meets along this stretch; acrossGoverns tells
    // whether that is the far side.
    int16_t getGoverningSide(int16_t kind, int16_t& acrossGoverns) const;
    // The corners of the stretch on the governing surfaces.
    Location2 getStartCorner(int16_t kind) const;
    Location2 getEndCorner(int16_t kind) const;
    // The stretch between its corners, joined to a straight neighbour that
    // decides the other way (straight walls).
    pvector getBoundarySegment(int16_t kind) const;
    // The same as a new line (an arc on a curved wall); the caller owns it.
    Line* makeBoundaryLine(int16_t kind) const;
    // The links before and after this one in its room (the ends wrap); this
    // link itself outside a room.
    const RoomWallSide* previousInRoom() const;
    const RoomWallSide* nextInRoom() const;
};

// The arc along a curved wall's face on a side from corner a to corner b,
// about the wall's centre, running with the room on that side on its left;
// the caller owns it.
Line* makeFaceArc(const Wall& wall, int16_t side, const Location2& a, const Location2& b);

// The line with its direction made exactly a multiple of 45 degrees when it
// lies within 0.0001 degrees of one.
pvector snappedToStandardAngle(const pvector& line);

// The material numbers a room's label lists for one of its wall sides, into
// a cleared set: the wall's surface material for its main and its lower wall
// type; and the wall coverings, the room's own and the wall's on the link's
// side.
void collectWallSurfaceMaterials(const RoomWallSide& link, std::set<int16_t>& numbers);
void collectWallCoveringMaterials(const RoomWallSide& link, std::set<int16_t>& numbers);
