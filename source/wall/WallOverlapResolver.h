#pragma once
// Joins a changed wall to the walls around it: its ends snap onto the walls
// they reach, walls that touch it share vertices with it, collinear walls it
// overlaps are trimmed, cut or deleted, it is split where walls cross it,
// and it is merged with a collinear continuation at its ends.
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"
#include "model/simpleID.h"

class FloorWallIndex;
class Wall;
class plan;

// While one lives, Wall::resolveOverlaps leaves the walls as they are: for
// work that places several walls before the floor joins them once, and for
// looking at where a tool puts a wall before its floor joins it.
class WallJoinsHeld {
public:
    WallJoinsHeld();
    ~WallJoinsHeld();
    WallJoinsHeld(const WallJoinsHeld&) = delete;
    WallJoinsHeld& operator=(const WallJoinsHeld&) = delete;
    static bool active();

private:
    bool mWasHeld;
};

// While one lives, a resolver leaves the rebuild of the rooms it owes to
// the wall update that started it, which rebuilds them once when the wall's
// corners are done; a resolver that merged the wall away rebuilds them
// itself.
class RoomsRebuiltAfterJoins {
public:
    RoomsRebuiltAfterJoins();
    ~RoomsRebuiltAfterJoins();
    RoomsRebuiltAfterJoins(const RoomsRebuiltAfterJoins&) = delete;
    RoomsRebuiltAfterJoins& operator=(const RoomsRebuiltAfterJoins&) = delete;
    static bool active();

private:
    bool mWas;
};

class WallOverlapResolver {
public:
    // Runs every step on the wall (nothing for a wall outside a floor plan
    // or shorter than 2^-23). With an index the other walls are taken from
    // it by the wall's box widened by the largest reach; without one every
    // wall of the floor is looked at.
    explicit WallOverlapResolver(Wall& wall, const FloorWallIndex* index = nullptr);
    WallOverlapResolver(const WallOverlapResolver&) = delete;
    WallOverlapResolver& operator=(const WallOverlapResolver&) = delete;

    // The walls splitting made, the resolved wall first.
    const std::vector<Wall*>& getPieces() const { return mPieces; }
    // The walls the resolver deleted, by id (never by pointer: they are gone).
    const std::vector<simpleID>& getDeletedWalls() const { return mDeleted; }

    static constexpr double kEpsilon = 1.1920928955078125e-7;

    // Whether a resolver is at work: the walls it changes are updated, and
    // those updates start no second resolver inside it.
    static bool isRunning();
    // Whether the last resolver that ran rebuilt its floor's rooms after its
    // changes of this wall (and nothing has asked since): the wall's own
    // change need not rebuild them again. Asking clears the answer.
    static bool takeRoomsRebuiltFor(const Wall& wall);

private:
    struct Crossing {
        Wall* other;
        Location2 point;
        bool overlap;
        bool touch;
    };
    struct EndCandidate {
        Wall* other = nullptr;
        Location2 point;
        bool overlap = false;
        double distance = -1.7976931348623157e308;
    };

    void findCrossings(const FloorWallIndex* index);
    void snapEnds();
    void redoOverlaps();
    void snapOtherEnds();
    void shareVertices();
    void splitAtCrossings();
    void mergeContinuations();
    // The collinear overlap of the wall with another; true when the pair was
    // handled (nothing more to do with it).
    bool resolveCollinear(Wall& other, bool allowDelete);
    bool betterCandidate(const Crossing& a, double distance, const EndCandidate& b, int16_t end) const;
    // Of two candidates for an end that tie on distance: -1 when a's wall
    // meets this wall's measuring line nearer the end, 1 when b's does, 0
    // when neither is nearer or a line gives no point.
    int compareOnMeasuringLines(const Crossing& a, const EndCandidate& b, int16_t end) const;
    void forgetWall(const Wall* gone);
    void mergeAtEnd(Wall& piece, int16_t end);
    // Where a curved wall and another wall whose lines do not cross come
    // within their half thicknesses of each other: a touch record.
    void findTouch(Wall& other);
    // A touch at the end of one wall on the other's line joins that end to
    // the other wall.
    void attachTouches();
    // Vertices of the crossing walls within a thickness of an end of the
    // wall merge with its end vertex or with each other, the weaker into the
    // stronger (end 0, then end 1).
    void mergeNearVertices();
    void mergeNearVerticesAt(int16_t end);

    Wall& mWall;
    plan* mFloor = nullptr;
    std::vector<Crossing> mCrossings;
    std::vector<Wall*> mPieces;
    std::vector<simpleID> mDeleted;
    Wall* mFirstPiece = nullptr;
    Wall* mLastPiece = nullptr;
};

// How far along a wall another wall meeting it at a point can still overlap
// it: the largest main or lower part thickness of the two over the sine of
// their angle there (below 5 degrees the sine counts as 1).
double getJoinReach(const Wall& a, const Wall& b, const Location2& point);
// Whether the point lies along the wall within its length (2^-23) or within
// the join reach of the two walls beyond its ends.
bool isWithinJoinReach(const Wall& wall, const Wall& other, const Location2& point);
// Where the point lies across the wall's line: positive on its side 1 (the
// radial offset for a curved wall).
double offsetFromWallLine(const Wall& wall, const Location2& point);
// The point of the wall's line nearest to the given one (along the radius
// for a curved wall; the point itself at the arc's centre).
Location2 footOnWallLine(const Wall& wall, const Location2& point);
// Whether the wall wins over the other at a junction: the other ranks below
// it, or they rank alike and the other's main part is thinner.
bool winsOver(const Wall& wall, const Wall& other);
