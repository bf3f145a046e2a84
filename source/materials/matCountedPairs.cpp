// Gaps that two objects share and that only one of them may count: the
// first object listed counts the whole gap, the other none of it.
#include "materials/matList.h"

void matList::enterCountedPair(const lobject* first, int16_t firstSide, const lobject* second, int16_t secondSide)
{
    for (const CountedPair& pair : mCountedPairs) {
        const bool same = pair.first == first && pair.firstSide == firstSide && pair.second == second &&
                          pair.secondSide == secondSide;
        const bool swapped = pair.first == second && pair.firstSide == secondSide && pair.second == first &&
                             pair.secondSide == firstSide;
        if (same || swapped) {
            return;
        }
    }
    mCountedPairs.push_back(CountedPair{first, firstSide, second, secondSide, false});
}

int matList::takeCountedPair(const lobject* object, int16_t side)
{
    for (CountedPair& pair : mCountedPairs) {
        if ((pair.first == object && pair.firstSide == side) || (pair.second == object && pair.secondSide == side)) {
            if (pair.counted) {
                return 2;
            }
            pair.counted = true;
            return 1;
        }
    }
    return 0;
}
