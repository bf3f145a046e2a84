// Railing transitions and their stair sections' tables.
#include "wall/RailTransition.h"

#include "error/MessagingSystem.h"
#include "stairs/stairSection.h"

RailTransition::RailTransition(stairSection* section, int16_t end, int16_t side, const Location3* points,
                               int32_t count)
    : mEnd(end), mSide(side)
{
    if (points != nullptr && count > 0) {
        mPoints.assign(points, points + count);
    }
    if (section == nullptr) {
        getMessagingSystem().assertionFailed("RailTransition", 37, -1, "sec != NULL");
        return;
    }
    mSection = section;
    section->getRailTransitions().hold(tableIndex(end, side), this);
}

RailTransition::~RailTransition()
{
    if (mSection != nullptr) {
        mSection->getRailTransitions().release(tableIndex(mEnd, mSide), this);
    }
}

RailTransitionTable::~RailTransitionTable()
{
    for (RailTransition*& held : mHeld) {
        RailTransition* going = held;
        held = nullptr;
        delete going;
    }
}

void RailTransitionTable::hold(int index, RailTransition* transition)
{
    if (index < 0 || index >= kSlots) {
        return;
    }
    RailTransition* old = mHeld[size_t(index)];
    mHeld[size_t(index)] = transition;
    if (old != nullptr && old != transition) {
        delete old;
    }
}

void RailTransitionTable::release(int index, const RailTransition* transition)
{
    if (index >= 0 && index < kSlots && mHeld[size_t(index)] == transition) {
        mHeld[size_t(index)] = nullptr;
    }
}

RailTransition* RailTransitionTable::get(int index) const
{
    return index >= 0 && index < kSlots ? mHeld[size_t(index)] : nullptr;
}
