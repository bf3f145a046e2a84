/*
 * Walks openings without recursion: mUnits and mCounters form a stack of the mulled units entered
 * so far, and mLevel is its top. A call to next() first looks for another member of the innermost
 * unit, leaves finished units, and goes on to the wall's list once the stack is empty. A walk of
 * one opening has no list and starts with that opening already on the stack.
 */
#include "openings/WallOpeningIterator.h"

#include "openings/mullOpening.h"
#include "wall/Wall.h"

namespace {

mullOpening* asUnit(opening* candidate)
{
    return candidate != nullptr && candidate->which() == 55 ? dynamic_cast<mullOpening*>(candidate) : nullptr;
}

} // namespace

WallOpeningIterator::WallOpeningIterator(const std::vector<lobject*>& openings, Mode mode, bool firstOfStack,
                                         uint32_t stopMask)
{
    reset(openings, mode, firstOfStack, stopMask);
}

WallOpeningIterator::WallOpeningIterator(const Wall& wall, Mode mode, bool firstOfStack, uint32_t stopMask)
{
    reset(wall.getOpeningList(), mode, firstOfStack, stopMask);
}

WallOpeningIterator::WallOpeningIterator(opening* single, Mode mode, bool firstOfStack, uint32_t stopMask)
{
    resetForOpening(single, mode, firstOfStack, stopMask);
}

void WallOpeningIterator::reset(const std::vector<lobject*>& openings, Mode mode, bool firstOfStack,
                                uint32_t stopMask)
{
    *this = WallOpeningIterator();
    // The list is held by address, so the vector must outlive the walk.
    mList = &openings;
    mActive = true;
    mMode = mode;
    mFirstOfStack = firstOfStack;
    mStopMask = stopMask;
}

void WallOpeningIterator::resetForOpening(opening* single, Mode mode, bool firstOfStack, uint32_t stopMask)
{
    *this = WallOpeningIterator();
    // The unit must be answered before its members; next() does that once and then goes on as
    // kWithMembers.
    mMode = mode == kWithMembers ? kUnitThenMembers : mode;
    mFirstOfStack = firstOfStack;
    mStopMask = stopMask;
    mUnits[0] = single;
    mLevel = 0;
    mCounters[0] = -1;
    if (single == nullptr || asUnit(single) == nullptr || isStopped(*single)) {
        mMode = kSingle;
    }
}

bool WallOpeningIterator::isStopped(const opening& candidate) const
{
    return (candidate.getStateFlags() & mStopMask) != 0;
}

// For a unit U of A and B, kMembersOnly answers A, B; kWithMembers U, A, B; kUnitsAfter A, B, U.
opening* WallOpeningIterator::next()
{
    if (mEnded) {
        return nullptr;
    }
    if (mMode == kSingle) {
        mMode = kMembersOnly;
        mLevel = -1;
        return mUnits[0];
    }
    if (mMode == kUnitThenMembers) {
        mMode = kWithMembers;
        return mUnits[0];
    }
    opening* candidate = nullptr;
    bool fromList = true;
    if (mMode != kListOnly) {
        while (mLevel >= 0) {
            const mullOpening* unit = asUnit(mUnits[static_cast<size_t>(mLevel)]);
            int32_t& counter = mCounters[static_cast<size_t>(mLevel)];
            const int32_t count = unit != nullptr ? unit->getNopens() : 0;
            // The counter holds the member answered last, so a unit of 3 is finished at 2. A unit
            // without members is left at once, as -1 is already its end.
            if (counter >= count - 1) {
                opening* finished = mUnits[static_cast<size_t>(mLevel)];
                --mLevel;
                if (mMode == kUnitsAfter) {
                    return finished;
                }
                continue;
            }
            ++counter;
            if (mFirstOfStack && counter > 0 && unit->isStacked()) {
                // Of a stack only its lowest member counts.
                counter = count;
                continue;
            }
            candidate = unit->getPart(counter);
            fromList = false;
            break;
        }
    }
    if (fromList) {
        if (!mActive || mList == nullptr) {
            return nullptr;
        }
        // Entries that are not openings do not count; an empty entry ends
        // the list.
        while (mNextEntry < mList->size()) {
            lobject* entry = (*mList)[mNextEntry++];
            if (entry == nullptr) {
                break;
            }
            candidate = dynamic_cast<opening*>(entry);
            if (candidate != nullptr) {
                break;
            }
        }
    }
    // An empty member ends the whole walk, not just its unit, and later calls keep answering null.
    if (candidate == nullptr) {
        mEnded = true;
        return nullptr;
    }
    if (mMode == kListOnly || asUnit(candidate) == nullptr || isStopped(*candidate)) {
        return candidate;
    }
    // A unit is entered, and the units that begin it in turn.
    for (mullOpening* unit = asUnit(candidate); unit != nullptr; unit = asUnit(candidate)) {
        if (mLevel + 1 >= kMostLevels) {
            // Deeper than any unit is made: the walk stops rather than loop.
            mEnded = true;
            return nullptr;
        }
        ++mLevel;
        mUnits[static_cast<size_t>(mLevel)] = unit;
        // Member 0 is dealt with in this same call, so the count starts at 0. In kWithMembers the
        // unit itself is the answer and its first member waits for the next call, hence -1.
        mCounters[static_cast<size_t>(mLevel)] = 0;
        if (mMode == kWithMembers) {
            mCounters[static_cast<size_t>(mLevel)] = -1;
            return unit;
        }
        candidate = unit->getPart(0);
        if (candidate == nullptr) {
            mEnded = true;
            return nullptr;
        }
    }
    return candidate;
}

// What the path holds depends on the mode: after a unit is answered in kWithMembers the path
// includes it, while in kUnitsAfter it has already been left and the path holds just the units
// around it.
int WallOpeningIterator::getUnitPath(std::vector<mullOpening*>& path) const
{
    path.clear();
    for (int level = mLevel; level >= 0; --level) {
        path.push_back(asUnit(mUnits[static_cast<size_t>(level)]));
    }
    return mLevel + 1;
}
