#pragma once
// The walk over the openings of a wall: the wall's own list in its order,
// or that list with the members of its mulled units too, each unit before
// its members.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class lobject;
class mullOpening;
class opening;

class WallOpeningIterator {
public:
    // kWithMembers: every opening of the list, and after a mulled unit its
    // members in order, units nested in it entered in turn (at most
    // kMostLevels deep: a unit deeper than that ends the walk). kListOnly:
    // the list's openings, units not entered.
    enum Mode : int16_t { kWithMembers = 1, kListOnly = 4 };
    static constexpr int kMostLevels = 10;

    // A walk of the wall's opening list (Wall::getOpeningList); an entry
    // that is not an opening is passed over, an empty one ends the walk.
    WallOpeningIterator(const std::vector<lobject*>& openings, Mode mode);
    // The next opening; null at the end.
    opening* next();

private:
    // The candidate itself when it is not a unit to enter; else the unit
    // entered (answered first) or null when it is nested too deep.
    opening* enter(opening* candidate);

    const std::vector<lobject*>& mList;
    size_t mNextEntry = 0;
    bool mEnded = false;
    Mode mMode;
    // The innermost unit being walked (-1 at the wall's list), the unit at
    // each level and the member of it answered last (-1 before the first).
    int mLevel = -1;
    std::array<const mullOpening*, kMostLevels> mUnits{};
    std::array<int32_t, kMostLevels> mCounters{};
};
