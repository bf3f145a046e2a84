#include "edit/FreePlanObject.h"

#include <algorithm>
#include <memory>

#include "document/baseIOStream.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "foundation/BoundingBox.h"
#include "model/TaggedObjectStream.h"
#include "model/Visitor.h"

FreePlanObject::FreePlanObject(plan* owner, lobject* object, const segment3& frame)
    : mObject(object), mPlan(owner), mFrame(frame)
{
    if (mObject != nullptr) {
        const Location2 at = mObject->getPosition();
        mObject->move(Location3(-at.x, -at.y, 0.0));
    }
}

FreePlanObject::~FreePlanObject()
{
    if (mObject != nullptr && !mObject->isInOwner()) {
        mObject->detach();
        delete mObject;
    }
    mObject = nullptr;
}

bool FreePlanObject::accept(BaseVisitor& visitor) const
{
    return visiting::acceptAs<FreePlanObject, lobject>(*this, visitor);
}

bool FreePlanObject::accept(BaseVisitor& visitor)
{
    return visiting::acceptAs<FreePlanObject, lobject>(*this, visitor);
}

baseIOStream& FreePlanObject::read(baseIOStream& stream)
{
    lobject::read(stream);
    if (mObject != nullptr && !mObject->isInOwner()) {
        delete mObject;
    }
    mObject = nullptr;
    if (stream.readUInt8() != 0) {
        lobject* object = readObject(stream, true);
        if (object != nullptr && !isNullObject(object)) {
            mObject = object;
        }
    }
    mFrame.read(stream);
    return stream;
}

baseIOStream& FreePlanObject::write(baseIOStream& stream)
{
    lobject::write(stream);
    stream.writeUInt8(mObject != nullptr ? 1 : 0);
    if (mObject != nullptr) {
        mObject->writeObject(stream, true);
    }
    mFrame.write(stream);
    return stream;
}

void FreePlanObject::addToBounds(TovelView* view, BoundingBox& box) const
{
    if (mObject == nullptr) {
        return;
    }
    BoundingBox own(box.kind);
    mObject->addToBounds(view, own);
    if (!own.isValid()) {
        // An object that has no extent of its own away from its owner (a
        // window without its wall) stands at its place.
        box.extendPoint(mFrame.getStart());
        return;
    }
    own.translate(mFrame.getStart());
    box.extendBox(own);
}

const pvector& FreePlanObject::getBox() const
{
    const Location3& start = mFrame.getStart();
    const Location3& direction = mFrame.getOffset();
    if (dynamic_cast<const Electrical*>(mObject) != nullptr) {
        // An outlet's box runs along the wall it stood on: a quarter turn
        // clockwise from the way it faced.
        mBox = pvector(Location2(start.x, start.y), Vector2(direction.y, -direction.x, 1.0));
    } else {
        mBox = pvector(Location2(start.x, start.y), Location2(start.x + direction.x, start.y + direction.y));
    }
    return mBox;
}

void FreePlanObject::move(const Location3& offset)
{
    mFrame.translate(offset);
}

lobject* FreePlanObject::clone() const
{
    if (mPlan == nullptr || mObject == nullptr) {
        return nullptr;
    }
    auto copy = std::make_unique<FreePlanObject>();
    copy->mPlan = mPlan;
    copy->mObject = mObject->clone();
    copy->mFrame = mFrame;
    return copy->mObject != nullptr ? copy.release() : nullptr;
}

std::string FreePlanObject::getTypeName() const
{
    return mObject != nullptr ? mObject->getTypeName() : lobject::getTypeName();
}

void FreePlanObject::joinPlan(basePlan* plan)
{
    mPlan = plan != nullptr ? plan->getPlanPtr() : nullptr;
}

basePlan* FreePlanObject::getBasePlanPtr() const
{
    return mPlan;
}

Location2 FreePlanObject::getPosition() const
{
    return Location2(mFrame.getStart().x, mFrame.getStart().y);
}

void FreePlanObject::moveToPlan(basePlan* target, basePlan*)
{
    plan* floor = target != nullptr ? target->getPlanPtr() : nullptr;
    if (floor == mPlan) {
        return;
    }
    if (mPlan != nullptr && floor != nullptr) {
        const auto& listed = mPlan->getFreeObjects();
        if (std::find(listed.begin(), listed.end(), this) != listed.end()) {
            mPlan->moveFreeObjectTo(*floor, this);
        }
    }
    attachToPlan(floor);
}

lobject* FreePlanObject::releaseHeldObject()
{
    lobject* object = mObject;
    mObject = nullptr;
    return object;
}

bool FreePlanObject::canAttach()
{
    if (mObject == nullptr) {
        return false;
    }
    if (mObject->isInOwner()) {
        return true;
    }
    if (mPlan == nullptr) {
        return false;
    }
    return mObject->attachAt(*mPlan, getPosition());
}
