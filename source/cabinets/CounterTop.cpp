#include "cabinets/CounterTop.h"

#include "materials/matList.h"

CounterTop::CounterTop(const CounterTop& other)
    : PendingObject(other), mFitOptions(other.mFitOptions), mCabinetIndex(-1), mCutOut(other.mCutOut),
      mEdgeFlags(other.mEdgeFlags)
{
}

namespace {

constexpr int32_t kCounterTopName = 6201;
constexpr int32_t kCounterTopHoleName = 6245;

} // namespace

lobject* CounterTop::clone() const { return new CounterTop(*this); }

polyLine* CounterTop::cloneEmpty() const
{
    auto* copy = new CounterTop(*this);
    copy->deleteContainedChain();
    copy->deleteAllEdges();
    copy->mEdgeFlags.clear();
    return copy;
}

polyLineS* CounterTop::copyAsLoop() const
{
    // A loop is copied alone: the loops after it belong to its outer outline.
    auto* copy = new CounterTop(*this);
    copy->deleteContainedChain();
    return copy;
}

int32_t CounterTop::getTypeNameStringId() const { return isContained() ? kCounterTopHoleName : kCounterTopName; }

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
