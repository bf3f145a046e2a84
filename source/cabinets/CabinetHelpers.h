#pragma once
// The searches that find what surrounds a cabinet: the nearest walls of a
// probe line, the per-side snapshot a new cabinet is placed with, and the
// connection run that attaches a cabinet's sides and joins its ends.
#include <array>
#include <cstdint>

#include "foundation/pvector.h"

class Wall;
class cabinet;
class lobject;
class plan;

// Whether two cabinets may come within the distance of each other: a cheap
// test on discs round their boxes, wide enough for the outline of any shape
// (a side farther than the distance from the other's outline may still
// pass), that spares the side tests of cabinets far apart.
bool cabinetsMayComeWithin(const cabinet& a, const cabinet& b, double distance);

// The nearest wall on each side of a probe line (side 0 the side of its left
// normal) and its distance to the wall's surface; built and evaluated in one
// step.
class FindNearestWallsHelper {
public:
    FindNearestWallsHelper(const pvector& probe, const cabinet& cab, plan& floor);
    virtual ~FindNearestWallsHelper() = default;

    std::array<double, 2> distance;
    std::array<Wall*, 2> wall{};

private:
    void search(const pvector& probe, plan& floor);
    void takeThickness(const pvector& probe);
};

// What each side of a cabinet touches, kept for one position.
struct CabinetSideSnapshot {
    cabinet* cab = nullptr;
    pvector depthLine;
    int32_t width = 0;
    std::array<int16_t, 4> neighbourSide{};
    std::array<double, 4> gap{};
    std::array<lobject*, 4> neighbour{};
};

// The per-side values a new cabinet is placed with; the snapshot follows the
// cabinet's position and width.
class CabinetCreationHelper {
public:
    explicit CabinetCreationHelper(cabinet* cabToMove);
    virtual ~CabinetCreationHelper() = default;

    double getGap(int side);
    int16_t getNeighbourSide(int side);
    Wall* getNeighbourWall(int side);
    cabinet* getNeighbourCabinet(int side);
    // 0 turns by +90 degrees, 1 by -90, 2 by 180, 3 not at all.
    void turnToFace(int turn);

private:
    void refresh(int side);
    void take();

    cabinet* mCabToMove;
    CabinetSideSnapshot mSnapshot;
};

// Attaches each side of a cabinet to what stands against it, lines a new
// cabinet up with its neighbour and joins the ends of cabinets meeting at
// inside corners.
class CabinetConnectionHelper {
public:
    explicit CabinetConnectionHelper(cabinet* theCab);
    virtual ~CabinetConnectionHelper() = default;

    void connect();
    void attachSides(int first, int last, int& joined, int& lastSide);
    void linkSide(int side);
    bool sideMostlyCovered(int side) const;
    void alignToNeighbour(int joined, int side);

private:
    void joinEnds();
    bool isAligned(int side) const;

    cabinet* mCab;
    std::array<cabinet*, 2> mEndCabinet{};
    std::array<int16_t, 4> mNeighbourSide{};
    std::array<double, 4> mGap{};
    std::array<lobject*, 4> mNeighbour{};
    double mTolerance = 0.0;
};
