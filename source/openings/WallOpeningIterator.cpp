#include "openings/WallOpeningIterator.h"

#include "openings/mullOpening.h"

WallOpeningIterator::WallOpeningIterator(const std::vector<lobject*>& openings, Mode mode)
    : mList(openings), mMode(mode)
{
}

opening* WallOpeningIterator::next()
{
    if (mEnded) {
        return nullptr;
    }
    opening* candidate = nullptr;
    bool fromList = true;
    while (mLevel >= 0) {
        const mullOpening* unit = mUnits[static_cast<size_t>(mLevel)];
        int32_t& counter = mCounters[static_cast<size_t>(mLevel)];
        if (counter >= unit->getNopens() - 1) {
            --mLevel;
            continue;
        }
        ++counter;
        candidate = unit->getPart(counter);
        fromList = false;
        break;
    }
    if (fromList) {
        // Entries that are not openings do not count; an empty entry ends
        // the list.
        while (mNextEntry < mList.size()) {
            lobject* entry = mList[mNextEntry++];
            if (entry == nullptr) {
                break;
            }
            candidate = dynamic_cast<opening*>(entry);
            if (candidate != nullptr) {
                break;
            }
        }
    }
    if (candidate == nullptr) {
        mEnded = true;
        return nullptr;
    }
    if (mMode == kListOnly) {
        return candidate;
    }
    return enter(candidate);
}

opening* WallOpeningIterator::enter(opening* candidate)
{
    auto* unit = dynamic_cast<mullOpening*>(candidate);
    if (unit == nullptr) {
        return candidate;
    }
    if (mLevel + 1 >= kMostLevels) {
        // Deeper than any unit is made: the walk stops rather than loop.
        mEnded = true;
        return nullptr;
    }
    ++mLevel;
    mUnits[static_cast<size_t>(mLevel)] = unit;
    mCounters[static_cast<size_t>(mLevel)] = -1;
    return unit;
}
