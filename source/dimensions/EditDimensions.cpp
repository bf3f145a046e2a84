/*
 * Gathers the dimension lines measuring an object into a list the caller holds, and later empties
 * that list. Collecting walks floors first, then CAD plans, passing one list through so each
 * search sees what earlier ones added. Releasing undoes the edit's state line by line, and what
 * happens to a line depends on its kind.
 */
#include "dimensions/EditDimensions.h"

#include <algorithm>

#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/cadPlan.h"
#include "document/plan.h"
#include "error/VixException.h"
#include "shell/TovelView.h"

namespace {

// The plan's own redraw of everything, and its redraw of one object.
constexpr int32_t kRedrawObject = -1;
constexpr int32_t kRedrawPlan = 2;

} // namespace

int32_t collectAttachedDimensionsOfPlan(const basePlan& sheet, const lobject* object, std::vector<dimenLine*>& list)
{
    int32_t added = 0;
    if (object == nullptr) {
        return 0;
    }
    for (lobject* entry : sheet.getDimensionList()) {
        auto* line = dynamic_cast<dimenLine*>(entry);
        if (line == nullptr) {
            continue;
        }
        for (dimenMark& mark : line->getMarks()) {
            // The mark's direct object wins; the attached object is asked for only when that
            // pointer is null.
            const lobject* marked = mark.object != nullptr ? mark.object : mark.getAttachedObject();
            if (marked != object) {
                continue;
            }
            // A line already in the list, say from another selected object, is neither counted nor
            // flagged again.
            if (std::find(list.begin(), list.end(), line) == list.end()) {
                mark.mScratchFlag = 1;
                list.push_back(line);
                ++added;
            }
            // The first matching mark settles the line: with marks 0 and 2 on the object, only
            // mark 0 is flagged and the count rises by one.
            break;
        }
    }
    return added;
}

int32_t collectAttachedDimensions(Document* document, const lobject* object, std::vector<dimenLine*>& list)
{
    if (object == nullptr || document == nullptr) {
        return 0;
    }
    int32_t added = 0;
    document->forEachFloor([&](plan& floor) { added += collectAttachedDimensionsOfPlan(floor, object, list); });
    document->forEachCadPlan([&](cadPlan& sheet) { added += collectAttachedDimensionsOfPlan(sheet, object, list); });
    return added;
}

void releaseEditDimensions(TovelView* view, std::vector<dimenLine*>& list)
{
    if (view == nullptr) {
        VIX_THROW(kVixRequiredConditionFailed, "view");
    }
    bool redrawn = false;
    std::vector<dimenLine*> taken;
    // The caller's list is empty before any line is deleted, so it never holds a dangling pointer.
    taken.swap(list);
    for (dimenLine* line : taken) {
        if (line == nullptr) {
            continue;
        }
        // Read before the flags below are cleared, so it tells how the line stood during the edit.
        const bool shown = line->isShownIn(*view);
        line->setFlags(static_cast<uint8_t>(line->getFlags() & ~dimenLine::kFlagAlwaysShown));
        line->setShownByEdit(false);
        // Axis-locked lines stop here: they keep their scratch flags and are neither redrawn,
        // normalized nor deleted.
        if (dimenLine::kindIsAxisLocked(line->getDimensionKind())) {
            continue;
        }
        for (dimenMark& mark : line->getMarks()) {
            mark.mScratchFlag = 0;
        }
        const bool transient = dimenLine::kindIsTransient(line->getDimensionKind());
        if (!transient && shown) {
            if (basePlan* owner = line->getBasePlanPtr()) {
                owner->invalidateObject(line, kRedrawObject, true);
                redrawn = true;
            }
        }
        if (transient) {
            if (basePlan* owner = line->getBasePlanPtr()) {
                // Must come before the delete; it changes nothing when the plan does not list the
                // line.
                std::erase(owner->getDimensionList(), line);
            }
            delete line;
        } else {
            line->normalizeStart();
        }
    }
    // Runs once after the loop, however many lines were invalidated.
    if (redrawn) {
        if (basePlan* sheet = view->getBasePlanPtr()) {
            sheet->invalidateObject(nullptr, kRedrawPlan, true);
        }
    }
}
