#pragma once
// The walk over the openings of a wall or of one opening: the wall's own
// list in its order, or that list with the members of its mulled units,
// each unit before or after its members or not at all.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class lobject;
class mullOpening;
class opening;
class Wall;

class WallOpeningIterator {
public:
    // kMembersOnly: every opening that is not a unit (units are entered);
    // kWithMembers: units too, each before its members; kUnitsAfter: units
    // too, each after its members; kListOnly: the list in its order, units
    // not entered. kSingle and kUnitThenMembers are the walks of one
    // opening (resetForOpening): the opening once, or a unit and then its
    // members as kWithMembers does.
    enum Mode : int16_t {
        kMembersOnly = 0,
        kWithMembers = 1,
        kUnitsAfter = 2,
        kSingle = 3,
        kListOnly = 4,
        kUnitThenMembers = 10
    };
    // Units are entered at most kMostLevels deep: a unit deeper than that
    // ends the walk.
    static constexpr int kMostLevels = 10;

    // Nothing to walk.
    WallOpeningIterator() = default;
    // A walk of the wall's opening list (Wall::getOpeningList); an entry
    // that is not an opening is passed over, an empty one ends the walk.
    // firstOfStack: of a unit stacked from the bottom only its first member
    // is walked. A unit whose option bits hold one of stopMask is answered
    // as one opening and not entered.
    WallOpeningIterator(const std::vector<lobject*>& openings, Mode mode, bool firstOfStack = false,
                        uint32_t stopMask = 0);
    WallOpeningIterator(const Wall& wall, Mode mode, bool firstOfStack = false, uint32_t stopMask = 0);
    // A walk of one opening and, for a unit, of what it holds.
    WallOpeningIterator(opening* single, Mode mode, bool firstOfStack = false, uint32_t stopMask = 0);
    void reset(const std::vector<lobject*>& openings, Mode mode, bool firstOfStack = false, uint32_t stopMask = 0);
    void resetForOpening(opening* single, Mode mode, bool firstOfStack = false, uint32_t stopMask = 0);

    // The next opening; null at the end.
    opening* next();
    // The units being walked from the innermost out, and their count.
    int getUnitPath(std::vector<mullOpening*>& path) const;

private:
    // A unit with a stopMask bit is not entered.
    bool isStopped(const opening& candidate) const;

    const std::vector<lobject*>* mList = nullptr;
    size_t mNextEntry = 0;
    bool mActive = false;
    bool mEnded = false;
    Mode mMode = kMembersOnly;
    bool mFirstOfStack = false;
    uint32_t mStopMask = 0;
    // The innermost unit being walked (-1 at the wall's list), the unit at
    // each level (entry 0 also the single opening) and the member of it
    // answered last (-1 before the first).
    int mLevel = -1;
    std::array<opening*, kMostLevels> mUnits{};
    std::array<int32_t, kMostLevels> mCounters{};
};
