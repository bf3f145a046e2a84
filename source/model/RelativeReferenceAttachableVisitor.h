#pragma once
// What an end of an object (an arrow end, say) at a position may be tied to:
// the object of the plan nearest the position within the view's pick
// distance, other than the visited object itself, the parts it is made of
// and the object it belongs to.
#include "foundation/Location2.h"
#include "model/Visitor.h"

class TovelView;
class basePlan;
class lobject;

class RelativeReferenceAttachableVisitor : public BaseVisitor, public Visitor<lobject> {
public:
    RelativeReferenceAttachableVisitor(const Location2& position, basePlan& plan, TovelView& view);

    bool visit(lobject& object) override;

    // The object found by the last visit; null for none.
    lobject* getAttachable() const { return mFound; }

private:
    Location2 mPosition;
    basePlan& mPlan;
    TovelView& mView;
    lobject* mFound = nullptr;
};
