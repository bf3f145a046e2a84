/*
 * Supplies default answers an object gives about itself: which dimensions of a plan refer to it,
 * an outline copy when it is itself a polyline, and the shared handle-surface parameters.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "cad/polyLine.h"
#include "dimensions/dimenLine.h"
#include "document/basePlan.h"
#include "model/FindInfo.h"
#include "model/lobject.h"

void lobject::addRelativeReferences(basePlan* plan, std::vector<dimenLine*>& references) const
{
    if (plan == nullptr) {
        return;
    }
    for (lobject* object : plan->getDimensionList()) {
        auto* dimension = dynamic_cast<dimenLine*>(object);
        // Searching the list first keeps a dimension from being entered twice, also when the
        // caller passes in a list that is already partly filled.
        if (dimension != nullptr && dimension->refersTo(this) &&
            std::find(references.begin(), references.end(), dimension) == references.end()) {
            references.push_back(dimension);
        }
    }
}

std::unique_ptr<polyLineS2> lobject::makeBumpOutline(int32_t) const
{
    if (const auto* outline = dynamic_cast<const polyLine*>(this)) {
        auto copy = std::make_unique<polyLineS2>(*outline);
        // The constructor is handed the object as a polyLine, so elevation and thickness are
        // carried over separately.
        if (const auto* withHeights = dynamic_cast<const polyLineS2*>(this)) {
            copy->setElevation(withHeights->getElevation());
            copy->setThickness(withHeights->getThickness());
        }
        return copy;
    }
    return nullptr;
}

std::shared_ptr<FindInfoData> lobject::getHandleSurfaceParams(int32_t, const TovelView&) const
{
    return FindInfoData::sharedDefault();
}
