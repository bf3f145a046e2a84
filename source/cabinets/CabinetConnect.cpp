// A cabinet's contacts with the walls and cabinets beside it: released side
// by side or all at once, and rebuilt on every update.
#include <cmath>

#include "cabinets/CabinetHelpers.h"
#include "cabinets/cabinet.h"
#include "document/plan.h"
#include "wall/Wall.h"

// Keeps a cabinet's two kinds of link: the object each side stands against, with the side of that
// object it faces, and the cabinet joined at each end. update() runs reconnect(), which hands the
// rebuilding to a helper, while detachSide() and detachFrom() take links apart. Links between
// cabinets are held by both partners, so a release clears the partner's slot only where it points
// back here. setContact() writes this cabinet's half alone.
void cabinet::setContact(int16_t side, lobject* object, int16_t facingSide)
{
    if (side < 0 || side >= ALLSIDES) {
        return;
    }
    if (mAgainstObject[size_t(side)] != object) {
        invalidateOutline();
    }
    setAgainstSlot(size_t(side), object);
    mAgainstSide[size_t(side)] = facingSide;
}

void cabinet::detachSide(int16_t side)
{
    if (side < 0 || side >= ALLSIDES) {
        return;
    }
    // A copy drops only its own pointers. The partner cabinet's slot and the wall's registration
    // stay as they are, so releasing a copy does not disturb what it stood against.
    if (isCopy()) {
        for (size_t any = 0; any < size_t(ALLSIDES); ++any) {
            setAgainstSlot(any, nullptr);
        }
        mAgainstSide[size_t(side)] = -1;
        return;
    }
    lobject* other = mAgainstObject[size_t(side)];
    if (auto* otherCab = dynamic_cast<cabinet*>(other)) {
        const int16_t facing = mAgainstSide[size_t(side)];
        // The facing number is range-checked before it indexes the partner's slots, and the slot
        // must still hold this cabinet, as the partner may stand against something else by now.
        if (facing >= 0 && facing < ALLSIDES && otherCab->mAgainstObject[size_t(facing)] == this) {
            otherCab->setAgainstSlot(size_t(facing), nullptr);
            otherCab->invalidateOutline();
        }
    } else if (auto* wall = dynamic_cast<Wall*>(other)) {
        wall->unregisterCabinet(this);
    }
    if (other != nullptr) {
        setAgainstSlot(size_t(side), nullptr);
        invalidateOutline();
    }
}

void cabinet::detachFrom(const lobject* object)
{
    // Passing the cabinet itself releases every side and then the end links. Any other object
    // releases only the sides that hold it, and null matches nothing.
    const bool all = object == this;
    for (int16_t side = 0; side < ALLSIDES; ++side) {
        if (all || (object != nullptr && mAgainstObject[size_t(side)] == object)) {
            detachSide(side);
        }
    }
    if (!all) {
        return;
    }
    for (int16_t side = 0; side < SIDES; ++side) {
        cabinet* partner = mSideNeighbour[size_t(side)];
        if (partner == nullptr) {
            continue;
        }
        // Ends pair up by their lowest bit: end 0 meets the partner's end 1, and end 1 its end 0.
        const int16_t opposite = static_cast<int16_t>(side ^ 1);
        if (!isCopy() && partner->mSideNeighbour[size_t(opposite)] == this) {
            partner->setEndLink(opposite, nullptr);
        }
        setEndLink(side, nullptr);
    }
}

void cabinet::reconnect()
{
    CabinetConnectionHelper helper(this);
    helper.connect();
}

void cabinet::update()
{
    lobject::update();
    updateRoomIndex();
    // Only a cabinet of a floor's list has surroundings to stand against;
    // the contact changes of the run must not start it again.
    if (mReconnecting || mSequenceNumber < 0 || isInBlock() || mPlan == nullptr || mPlan->getPlanPtr() == nullptr) {
        return;
    }
    mReconnecting = true;
    try {
        reconnect();
    } catch (...) {
        // Left set after an exception, the flag would make each later update() return before
        // reconnecting.
        mReconnecting = false;
        throw;
    }
    mReconnecting = false;
}

void cabinet::turnBy(double radians)
{
    if (std::fabs(radians) <= 10000.0 * 2.220446049250313e-16) {
        return;
    }
    const Vector2& v = mDepthLine.getVector();
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    mDepthLine = pvector(mDepthLine.getStart(), Vector2(v.dx * c - v.dy * s, v.dx * s + v.dy * c, v.length));
    invalidateOutline();
}
