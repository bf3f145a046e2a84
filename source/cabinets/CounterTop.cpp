#include "cabinets/CounterTop.h"

#include "materials/matList.h"

CounterTop::CounterTop(const CounterTop& other)
    : PendingObject(other), mFitOptions(other.mFitOptions), mCabinetIndex(-1), mCutOut(other.mCutOut),
      mEdgeFlags(other.mEdgeFlags)
{
}

void CounterTop::addCutOut(const std::vector<Location2>& outline)
{
    if (isContained() || outline.size() < 3) {
        return;
    }
    auto* hole = new CounterTop;
    hole->setFromPoints(outline, false, true);
    // Holes run against their outer outline: their area is negative.
    if (hole->getSignedArea() > 0.0) {
        hole->reverse();
    }
    hole->setHole(true);
    hole->mCutOut = true;
    hole->setElevation(getElevation());
    hole->setThickness(getThickness());
    if (!addContained(hole, true)) {
        delete hole;
    }
}

void CounterTop::clearCutOuts()
{
    polyLineS* loop = getNextLoop();
    while (loop != nullptr) {
        polyLineS* following = loop->getNextLoop();
        const auto* top = dynamic_cast<const CounterTop*>(loop);
        if (top != nullptr && top->mCutOut) {
            deleteLoop(loop);
        }
        loop = following;
    }
}

void CounterTop::setEdgeFlags(int32_t edge, uint8_t flags)
{
    if (edge < 0) {
        return;
    }
    if (static_cast<size_t>(edge) >= mEdgeFlags.size()) {
        mEdgeFlags.resize(static_cast<size_t>(edge) + 1, 0);
    }
    mEdgeFlags[size_t(edge)] = flags;
}

void CounterTop::addMaterialListItems(matList& list)
{
    list.addCountertopRows(*this);
}
