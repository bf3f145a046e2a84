#include "document/PlanObjects.h"

#include <vector>

#include "document/basePlan.h"
#include "document/plan.h"
#include "foundation/BoundingBox.h"
#include "model/lobject.h"

void forEachSheetObject(basePlan& sheet, const std::function<void(lobject&)>& visit)
{
    // Copies: drawing may not change the lists, but a visitor that edits
    // must not invalidate the walk.
    const std::vector<lobject*> objects = sheet.getAnnotationList();
    for (lobject* object : objects) {
        if (object != nullptr) {
            visit(*object);
        }
    }
    const std::vector<lobject*> dimensions = sheet.getDimensionList();
    for (lobject* object : dimensions) {
        if (object != nullptr) {
            visit(*object);
        }
    }
}

void drawSheetObjects(basePlan& sheet, drawingContext& context, const DoubleRect& clip)
{
    if (plan* floor = dynamic_cast<plan*>(&sheet)) {
        floor->draw(context, clip);
    }
    forEachSheetObject(sheet, [&context](lobject& object) { object.draw(context); });
}

bool getSheetExtents(basePlan& sheet, TovelView& view, BoundingBox& box)
{
    BoundingBox grown(0);
    bool any = false;
    forEachSheetObject(sheet, [&](lobject& object) {
        BoundingBox own(0);
        object.growBounds(&view, own);
        if (own.isValid()) {
            grown.extendBox(own);
            any = true;
        }
    });
    if (any && grown.isValid()) {
        box = grown;
        return true;
    }
    return false;
}
