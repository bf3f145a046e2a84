#pragma once
// Stair flights.
#include <array>
#include <cstdint>

#include "cad/polyLine.h"
#include "document/StepTrace.h"
#include "document/WallAttachmentLinks.h"
#include "model/PendingObject.h"
#include "stairs/path.h"

class plan;
class RailTransition;

// The railing transitions a stair section owns, one for each end and side
// (side + 2 x end). A copy of a section starts without any.
class RailTransitionTable {
public:
    static constexpr int kSlots = 4;
    RailTransitionTable() = default;
    RailTransitionTable(const RailTransitionTable&) {}
    RailTransitionTable& operator=(const RailTransitionTable&) { return *this; }
    ~RailTransitionTable();
    // Stores the transition at the slot; the one held there before goes.
    void hold(int index, RailTransition* transition);
    // Empties the slot while it holds that transition.
    void release(int index, const RailTransition* transition);
    RailTransition* get(int index) const;

private:
    std::array<RailTransition*, kSlots> mHeld{};
};

class stairSection : public PendingObject<stairSection, "stairSection", 46, 46, path> {
public:
    // The section's number among the stairs of its floor.
    int32_t getSectionId() const { return mSectionId; }
    void setSectionId(int32_t id) { mSectionId = id; }
    // Its count field; a section counting nothing is dropped by the repairs.
    int32_t getCount() const { return mCount; }
    void setCount(int32_t count) { mCount = count; }
    // The landings at its start and end, by id; -1 for none.
    int32_t getStartLink() const { return mLinks[0]; }
    int32_t getEndLink() const { return mLinks[1]; }
    void setStartLink(int32_t id) { mLinks[0] = id; }
    void setEndLink(int32_t id) { mLinks[1] = id; }

    // Bit n of the two option words (n of 32 or more in the second word).
    bool hasOptionBit(int n) const { return n >= 0 && n < 64 && (mOptions[size_t(n / 32)] >> (n % 32) & 1u) != 0; }
    void setOptionBit(int n, bool on)
    {
        if (n < 0 || n >= 64) {
            return;
        }
        const uint32_t bit = 1u << (n % 32);
        mOptions[size_t(n / 32)] = on ? (mOptions[size_t(n / 32)] | bit) : (mOptions[size_t(n / 32)] & ~bit);
    }

    // The stair model's own steps; until its geometry is read they report
    // that they ran (document/StepTrace.h) and find nothing at either end.
    void connectTo(lobject*) { noteStep("stairSection::connectTo"); }
    lobject* findEndObject(int) { return nullptr; }
    void relinkInDocument(Document&) { noteStep("stairSection::relinkInDocument"); }

    // The height of its walking surface, in integer length steps.
    int32_t getHeight() const { return mHeight; }
    void setHeight(int32_t height) { mHeight = height; }

    // The wall (by its slot in the floor's wall list) each end (0 bottom, 1
    // top) is fitted to; -1 for none.
    int32_t getEndWall(int end) const { return end == 0 || end == 1 ? mEndWalls[size_t(end)] : -1; }
    void setEndWall(int end, int32_t wallIndex)
    {
        if ((end == 0 || end == 1) && mEndWalls[size_t(end)] != wallIndex) {
            mEndWalls[size_t(end)] = wallIndex;
            wall_attachment_links::noteLinkChanged();
        }
    }
    // After the wall of that slot changed, the ends fitted to it fit again;
    // the fit itself is the stair model's step, which reports that it ran.
    // Answers how many ends were fitted.
    int fitEndsToWall(int32_t wallIndex)
    {
        int fitted = 0;
        for (const int32_t wall : mEndWalls) {
            if (wall >= 0 && wall == wallIndex) {
                noteStep("stairSection::fitEndsToWall");
                ++fitted;
            }
        }
        return fitted;
    }

    // The railing transitions of its ends and sides.
    RailTransitionTable& getRailTransitions() { return mRailTransitions; }
    const RailTransitionTable& getRailTransitions() const { return mRailTransitions; }

    // --- What walking on the stair asks ------------------------------------------
    // The bottom of the section and its rise to the top, in fine increments.
    int32_t getBottomHeight() const { return mBottomHeight; }
    void setBottomHeight(int32_t height) { mBottomHeight = height; }
    int32_t getRise() const { return mRise; }
    void setRise(int32_t rise) { mRise = rise; }
    // Where the section starts along the whole stair's walking line.
    double getStartDistance() const { return mStartDistance; }
    void setStartDistance(double distance) { mStartDistance = distance; }
    // The walking line is the path's edges in slot order: its length, the
    // distance of a point along it (its nearest point; from the end when
    // asked), the point and the unit direction at a distance.
    double getRunLength() const;
    double getDistanceAlong(const Location2& point, bool fromEnd = false) const;
    Location2 getPointAt(double distance) const;
    Vector2 getDirectionAt(double distance) const;
    // The line across the bottom (or the top) end from its right side to its
    // left side as one walks in, and its middle.
    pvector getEntryLine(bool top) const;
    Location2 getEntryPoint(bool top) const;
    // Whether the point lies on the walking surface: along the line and
    // within its sides.
    bool containsPoint(const Location2& point) const;
    // The top of the section, in fine increments.
    int32_t getTopHeight() const { return mBottomHeight + mRise; }
    // The height of the walking surface where the point lies along the run,
    // from the bottom at the run's start to the top at its end (fine
    // increments, unrounded).
    double getHeightAlongRun(const Location2& point) const;
    // The band's edge line along a straight edge of the walking line (false
    // for an arc or an empty slot): the edge moved out to the band's left
    // side, running the edge's way, or to its right side, running back, so
    // that the band's outline goes round clockwise as a landing's does.
    bool getSideLine(int32_t edge, bool right, pvector& line) const;

private:
    int32_t mBottomHeight = 0;
    int32_t mRise = 0;
    double mStartDistance = 0.0;
    std::array<int32_t, 2> mEndWalls{-1, -1};
    int32_t mHeight = 0;
    int32_t mSectionId = -1;
    int32_t mCount = 1;
    std::array<int32_t, 2> mLinks{-1, -1};
    std::array<uint32_t, 2> mOptions{};
    RailTransitionTable mRailTransitions;
};

// Files below 900: the old stair records of the floor become stair sections
// and landings (the stair model's own step; it reports that it ran).
inline void convertOldStairs(plan&, Document&)
{
    noteStep("convertOldStairs");
}
