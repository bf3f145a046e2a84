#include "model/RegionObjectPolyline.h"

#include "error/MessagingSystem.h"

RegionObjectPolyline::RegionObjectPolyline()
{
    makeRegionDistribution();
    setPath(this);
}

RegionObjectPolyline::RegionObjectPolyline(const RegionObjectPolyline& other, bool withLoops, bool withEdges)
    : DistributionPolyline(other, false, withEdges)
{
    // A loop has no loops of its own: the ones after it in its chain belong
    // to its outer polyline.
    if (withLoops && !other.isContained()) {
        for (const polyLineS* loop = other.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
            const auto* temp = dynamic_cast<const RegionObjectPolyline*>(loop);
            VIX_ASSERT(temp != NULL);
            if (temp != nullptr) {
                linkAsLoop(new RegionObjectPolyline(*temp, false));
            }
        }
    }
    setPath(this);
}

lobject* RegionObjectPolyline::clone() const
{
    return new RegionObjectPolyline(*this, true);
}

polyLine* RegionObjectPolyline::cloneEmpty() const
{
    return new RegionObjectPolyline(*this, false, false);
}

polyLineS* RegionObjectPolyline::copyAsLoop() const
{
    return new RegionObjectPolyline(*this, false);
}

void RegionObjectPolyline::addMaterialListItems(std::vector<std::string>& items) const
{
    if (!distributes()) {
        return;
    }
    // Putting the outline into its standard order changes no shape; the
    // materials are asked of the region as it is stored from then on.
    const_cast<RegionObjectPolyline*>(this)->fixOrientation();
    DistributionPolyline::addMaterialListItems(items);
}
