#include "dimensions/DimensionBookkeeping.h"

#include <algorithm>
#include <iterator>

#include "dimensions/dimenArc.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "model/managedObject.h"
#include "text/specCallout.h"

void registerDimensionable(Document* document, lobject& object, basePlan*)
{
    auto* identity = dynamic_cast<ManagedObject*>(&object);
    if (document == nullptr || identity == nullptr) {
        return;
    }
    if (!identity->hasManager() || &identity->getManager() != document) {
        identity->setDocument(*document);
    }
}

void cleanUpDimensionsOf(int16_t, const lobject& object, basePlan* plan)
{
    if (plan == nullptr) {
        return;
    }
    for (lobject* entry : plan->getDimensionList()) {
        auto* dimension = dynamic_cast<dimenLine*>(entry);
        if (dimension == nullptr || !dimension->refersTo(&object)) {
            continue;
        }
        for (dimenMark& mark : dimension->getMarks()) {
            if (mark.object == &object) {
                mark.object = nullptr;
            }
        }
        dimension->update(0);
    }
}

void cleanUpDimensionsOfParts(lobject& object, basePlan* plan)
{
    if (plan == nullptr) {
        return;
    }
    for (lobject* entry : plan->getDimensionList()) {
        auto* dimension = dynamic_cast<dimenLine*>(entry);
        if (dimension == nullptr) {
            continue;
        }
        bool cleared = false;
        for (dimenMark& mark : dimension->getMarks()) {
            if (mark.object != nullptr && (mark.object == &object || mark.object->getRootOwner() == &object)) {
                mark.object = nullptr;
                cleared = true;
            }
        }
        if (cleared) {
            dimension->update(0);
        }
    }
}

void updateDimensionsOfChanged(basePlan* plan, const std::vector<lobject*>& changed)
{
    if (plan == nullptr || changed.empty()) {
        return;
    }
    for (lobject* entry : std::vector<lobject*>(plan->getDimensionList())) {
        auto* dimension = dynamic_cast<dimenLine*>(entry);
        if (dimension == nullptr || dimension->followsEnds()) {
            continue;
        }
        const bool measures = std::any_of(changed.begin(), changed.end(), [&](const lobject* object) {
            return object == dimension || dimension->refersTo(object);
        });
        if (measures) {
            dimension->update(0);
            plan->invalidateObject(dimension, -1, true);
        }
    }
}

std::vector<std::unique_ptr<dimenArc>> refitAngularDimensionsOfChanged(basePlan* plan,
                                                                       const std::vector<lobject*>& changed)
{
    std::vector<std::unique_ptr<dimenArc>> handedBack;
    if (plan == nullptr) {
        return handedBack;
    }
    // Angular dimensions among the changed objects are fitted only in their
    // own turn, as the changed object, so that none of them is deleted while
    // the list still names it.
    std::vector<lobject*> changedArcs;
    for (lobject* object : changed) {
        if (planHoldsLegObject(plan, object) && dynamic_cast<dimenArc*>(object) != nullptr) {
            changedArcs.push_back(object);
        }
    }
    for (lobject* object : changed) {
        // An edit's list may name objects it replaced and deleted: only
        // those the plan still holds are looked at.
        if (!planHoldsLegObject(plan, object)) {
            continue;
        }
        std::vector<lobject*> others;
        std::copy_if(changedArcs.begin(), changedArcs.end(), std::back_inserter(others),
                     [object](const lobject* arc) { return arc != object; });
        if (std::unique_ptr<dimenArc> arc = updateAngularDimensionsOf(object, plan, false, others)) {
            handedBack.push_back(std::move(arc));
        }
    }
    return handedBack;
}

void removeMarksOfObject(basePlan& plan, const lobject& object)
{
    const auto marksObject = [&object](const dimenMark& mark) {
        return mark.object != nullptr && (mark.object == &object || mark.object->getRootOwner() == &object);
    };
    for (lobject* entry : plan.getDimensionList()) {
        auto* dimension = dynamic_cast<dimenLine*>(entry);
        if (dimension == nullptr || (dimension->getFlags() & dimenLine::kFlagLegacyMarks) != 0 ||
            !std::any_of(dimension->getMarks().begin(), dimension->getMarks().end(), marksObject)) {
            continue;
        }
        std::vector<dimenMark>& marks = dimension->getMarks();
        const size_t least = dimension->getDimensionKind() == dimenLine::kDimenUnset ? 3 : 2;
        bool dropped = false;
        for (size_t i = 0; i < marks.size();) {
            if (!marksObject(marks[i])) {
                ++i;
            } else if (marks.size() > least) {
                marks.erase(marks.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                dropped = true;
                break;
            }
        }
        if (dropped) {
            // The edit may still show the line: it stays in the list, empty.
            marks.clear();
            dimension->setDimensionKind(dimenLine::kDimenInvalid);
        }
        plan.invalidateObject(dimension, -1, true);
    }
}

void updateDimensionLines(basePlan& plan)
{
    for (lobject* entry : std::vector<lobject*>(plan.getDimensionList())) {
        auto* dimension = dynamic_cast<dimenLine*>(entry);
        if (dimension == nullptr || dimension->getDimensionKind() == dimenLine::kDimenInvalid) {
            continue;
        }
        for (dimenMark& mark : dimension->getMarks()) {
            mark.mScratchFlag = 0;
        }
        if (dimension->normalizeMarks() != 0) {
            dimension->getMarks().clear();
            dimension->setDimensionKind(dimenLine::kDimenInvalid);
            plan.invalidateObject(dimension, -1, true);
            continue;
        }
        const int16_t kind = dimension->getDimensionKind();
        if (kind != dimenLine::kDimenTemporary && !dimenLine::kindIsTransient(kind)) {
            plan.invalidateObject(dimension, -1, true);
        }
    }
}

void deleteOrphanCallouts(basePlan& plan)
{
    std::vector<specCallout*> orphans;
    for (lobject* entry : plan.getAnnotationList()) {
        auto* marker = dynamic_cast<specCallout*>(entry);
        if (marker == nullptr || marker->getMarkerFlag() == 0) {
            continue;
        }
        bool referred = false;
        for (const lobject* line : plan.getDimensionList()) {
            const auto* dimension = dynamic_cast<const dimenLine*>(line);
            if (dimension != nullptr && dimension->refersTo(marker)) {
                referred = true;
                break;
            }
        }
        if (!referred) {
            orphans.push_back(marker);
        }
    }
    for (specCallout* marker : orphans) {
        plan.invalidateObject(marker, -1, true);
        // Out of the list that held it first: a callout need not know the
        // plan it lies on.
        if (plan.removeObject(marker)) {
            delete marker;
        }
    }
}
