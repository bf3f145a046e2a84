#include "model/RelativeReference.h"

#include <cstddef>

#include "cad/Line.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "model/idManager.h"
#include "model/lobject.h"
#include "model/managedDocument.h"

namespace {

// The source name the reports of this file carry.
constexpr const char* kSourceName = "RelativeReference";
// An owner that vanished or can no longer hold references after renumbering.
constexpr int kLostOwnerMessage = 272032273;
// Points closer than this to an outline point are the outline point.
constexpr double kSnapDistance = 2.220446049250313e-09;

struct Nearest {
    size_t index = 0;
    Vector2 offset;
};

// The first outline point with the smallest distance to the point.
Nearest findNearest(const std::vector<Location2>& points, const Location2& point)
{
    Nearest nearest;
    nearest.offset = Vector2(1e100, 1e100);
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector2 toPoint(points[i], point);
        if (toPoint.length < nearest.offset.length) {
            nearest.index = i;
            nearest.offset = toPoint;
        }
    }
    return nearest;
}

const ManagedObject* identityOf(const lobject& object)
{
    return dynamic_cast<const ManagedObject*>(&object);
}

} // namespace

RelativeReference::RelativeReference(const RelativeReference& other, bool copyOwner) : ManagedObject(other)
{
    copyFrom(other, copyOwner);
}

RelativeReference::~RelativeReference()
{
    try {
        leaveRegistry();
    } catch (...) {
        // A document that is no longer valid keeps no registry to leave.
    }
}

void RelativeReference::leaveRegistry()
{
    if (mOwnerID.isNone() || mTargetID.isNone()) {
        return;
    }
    Document* document = registryDocument();
    if (document == nullptr || document->getIDManager().isRemapping()) {
        return;
    }
    setTargetID(simpleID::none());
}

void RelativeReference::keepPairOfOtherReferences(Document& document, simpleID oldTarget) const
{
    // The registry keeps one pair per owner and target: another reference of
    // the same owner (the line's other end, another edge of its polyline)
    // that still names the old target keeps the pair. While the table is
    // remapping, every pair under the old numbers goes anyway.
    const idManager& ids = document.getIDManager();
    if (ids.isRemapping()) {
        return;
    }
    const std::shared_ptr<lobject> target = std::dynamic_pointer_cast<lobject>(ids.findObject(oldTarget));
    if (!target) {
        return;
    }
    const std::shared_ptr<RelativeReferenceOwner> holder = ids.findObject<RelativeReferenceOwner>(mOwnerID);
    if (holder && holder->dependsOn(*target)) {
        document.getRelativeReferences().addOwner(oldTarget, mOwnerID);
    }
}

void RelativeReference::copyFrom(const RelativeReference& other, bool copyOwner)
{
    // The pair this reference was registered under goes before the owner changes.
    setTargetID(simpleID::none());
    mOwnerID = copyOwner ? other.mOwnerID : simpleID::none();
    setTargetID(other.mTargetID);
    mAnchorIndex = other.mAnchorIndex;
    mOffset = other.mOffset;
    mTargetFrame = other.mTargetFrame;
    mSnapToVertex = other.mSnapToVertex;
}

void RelativeReference::swap(RelativeReference& other)
{
    const simpleID target = mTargetID;
    const simpleID otherTarget = other.mTargetID;
    setTargetID(simpleID::none());
    other.setTargetID(simpleID::none());
    std::swap(mOwnerID, other.mOwnerID);
    std::swap(mAnchorIndex, other.mAnchorIndex);
    std::swap(mOffset, other.mOffset);
    std::swap(mTargetFrame, other.mTargetFrame);
    std::swap(mSnapToVertex, other.mSnapToVertex);
    setTargetID(otherTarget);
    other.setTargetID(target);
}

baseIOStream& RelativeReference::readIdentity(baseIOStream& stream)
{
    setTargetID(simpleID::none());
    ManagedObject::readIdentity(stream);
    const int32_t version = stream.getVersion();
    mOwnerID = version >= kVersionReferenceOwner ? simpleID(stream.readUInt32()) : simpleID::none();
    setTargetID(simpleID(stream.readUInt32()));
    mAnchorIndex = stream.readInt32();
    mOffset.read(stream);
    mTargetFrame.read(stream);
    mSnapToVertex = version >= kVersionReferenceSnapFlag ? stream.readBool() : true;
    return stream;
}

baseIOStream& RelativeReference::writeIdentity(baseIOStream& stream) const
{
    ManagedObject::writeIdentity(stream);
    stream.writeUInt32(mOwnerID.value());
    stream.writeUInt32(mTargetID.value());
    stream.writeInt32(mAnchorIndex);
    mOffset.write(stream);
    mTargetFrame.write(stream);
    stream.writeBool(mSnapToVertex);
    return stream;
}

void RelativeReference::remapIDs()
{
    if (!hasManager()) {
        mTargetID = simpleID::none();
        mOwnerID = simpleID::none();
        return;
    }
    ManagedObject::remapIDs();
    // The pair under the old numbers leaves the registry; the new one enters
    // it through setTargetID.
    const simpleID oldTarget = mTargetID;
    setTargetID(simpleID::none());
    const idManager& ids = getManager().getIDManager();
    if (!mOwnerID.isNone()) {
        mOwnerID = ids.translateID(mOwnerID);
        const std::shared_ptr<RelativeReferenceOwner> owner =
            ids.findObject<RelativeReferenceOwner>(mOwnerID, idManager::untranslated);
        if (!owner || !owner->canBeRelativeReferenceOwner()) {
            mOwnerID = simpleID::none();
            getMessagingSystem().report(kSourceName, __LINE__, kWarning, kLostOwnerMessage);
        }
    }
    if (!oldTarget.isNone()) {
        setTargetID(ids.translateID(oldTarget));
    }
}

void RelativeReference::releaseIdentity()
{
    setTargetID(simpleID::none());
    ManagedObject::releaseIdentity();
}

Document* RelativeReference::registryDocument() const
{
    return hasManager() ? dynamic_cast<Document*>(&getManager()) : nullptr;
}

void RelativeReference::setTargetID(simpleID id)
{
    const simpleID oldTarget = mTargetID;
    Document* document = mOwnerID.isNone() ? nullptr : registryDocument();
    if (document != nullptr) {
        RelativeReferenceRegistry& registry = document->getRelativeReferences();
        if (!oldTarget.isNone()) {
            registry.removeOwner(oldTarget, mOwnerID);
        }
        if (!id.isNone()) {
            registry.addOwner(id, mOwnerID);
        }
    }
    mTargetID = id;
    if (document != nullptr && !oldTarget.isNone() && oldTarget != id) {
        keepPairOfOtherReferences(*document, oldTarget);
    }
}

void RelativeReference::setOwner(RelativeReferenceOwner& owner)
{
    if (!owner.hasManager() || !owner.canBeRelativeReferenceOwner()) {
        // Without owner the reference is in no registry pair.
        setTargetID(simpleID::none());
        mOwnerID = simpleID::none();
        return;
    }
    const simpleID target = mTargetID;
    setTargetID(simpleID::none());
    setDocument(owner.getManager());
    mOwnerID = owner.getID();
    setTargetID(target);
}

void RelativeReference::collectOutline(const lobject& target, std::vector<Location2>& points)
{
    target.addPositionTo(points);
}

void RelativeReference::attach(lobject& target, RelativeReferenceOwner& owner, const Location2& point,
                               bool keepSnapping)
{
    const ManagedObject* identity = identityOf(target);
    if (identity == nullptr || !identity->hasManager()) {
        return;
    }
    setTargetID(simpleID::none());
    setDocument(identity->getManager());
    if (!owner.canBeRelativeReferenceOwner()) {
        getMessagingSystem().assertionFailed(kSourceName, __LINE__, -1, "ownerObj.canBeRelativeReferenceOwner()");
    }
    mOwnerID = owner.hasManager() ? owner.getID() : simpleID::none();
    setTargetID(identity->getID());
    measureFrom(target, point, keepSnapping);
}

void RelativeReference::measureFrom(const lobject& target, const Location2& point, bool keepSnapping)
{
    std::vector<Location2> points;
    collectOutline(target, points);
    const Nearest nearest = findNearest(points, point);
    mAnchorIndex = int32_t(nearest.index);
    if (points.empty() || nearest.offset.length < kSnapDistance) {
        mOffset = Vector2();
    } else if (mSnapToVertex) {
        if (keepSnapping) {
            mOffset = Vector2();
        } else {
            // The point lies away from every outline point: keep it as an offset.
            mSnapToVertex = false;
            mOffset = nearest.offset;
        }
    } else {
        mOffset = nearest.offset;
    }
    mTargetFrame = target.getBox().getVector();
}

std::shared_ptr<lobject> RelativeReference::getTarget() const
{
    if (!hasManager() || mTargetID.isNone()) {
        return {};
    }
    return std::dynamic_pointer_cast<lobject>(getManager().getIDManager().findObject(mTargetID));
}

Location2 RelativeReference::getPosition() const
{
    if (!hasManager() || mTargetID.isNone()) {
        return Location2();
    }
    const std::shared_ptr<lobject> target = getTarget();
    if (!target) {
        VIX_THROW(kVixNullPointer, "objPtr.get()");
    }
    const double rotation = target->getBox().getVector().getAngle() - mTargetFrame.getAngle();
    std::vector<Location2> points;
    collectOutline(*target, points);
    if (points.empty()) {
        return Location2();
    }
    // The index is taken as unsigned: a negative one is beyond the list too.
    size_t index = size_t(uint32_t(mAnchorIndex));
    if (index >= points.size()) {
        index = points.size() - 1;
    }
    Vector2 offset = mOffset;
    offset.rotate(rotation);
    return points[index] + offset;
}

void RelativeReference::setSnapToVertex(bool snap)
{
    if (snap == mSnapToVertex) {
        return;
    }
    const Location2 position = getPosition();
    mSnapToVertex = snap;
    if (!hasManager()) {
        return;
    }
    if (const std::shared_ptr<lobject> target = getTarget()) {
        measureFrom(*target, position, true);
    }
}

void RelativeReference::reattach(const Location2& point)
{
    if (!hasManager() || !mSnapToVertex) {
        return;
    }
    const std::shared_ptr<lobject> target = getTarget();
    if (!target) {
        return;
    }
    std::vector<Location2> points;
    collectOutline(*target, points);
    mAnchorIndex = int32_t(findNearest(points, point).index);
    mOffset = Vector2();
    mTargetFrame = target->getBox().getVector();
}

bool RelativeReference::refersTo(const lobject& object) const
{
    // Numbers are only unique within one document: the object must belong to
    // the document this reference belongs to.
    const ManagedObject* identity = identityOf(object);
    return identity != nullptr && identity->hasManager() && hasManager() && !mTargetID.isNone() &&
           &identity->getManager() == &getManager() && identity->getID() == mTargetID;
}

void RelativeReference::reset()
{
    setTargetID(simpleID::none());
    mAnchorIndex = 0;
    mOffset = Vector2();
    mTargetFrame = Vector2();
}

void RelativeReference::notifyOwner() const
{
    if (!mSnapToVertex || !hasManager() || mOwnerID.isNone()) {
        return;
    }
    const std::shared_ptr<lobject> target = getTarget();
    const std::shared_ptr<RelativeReferenceOwner> owner =
        getManager().getIDManager().findObject<RelativeReferenceOwner>(mOwnerID);
    if (target && owner) {
        owner->targetChanged(*target);
    }
}

bool RelativeReference::moveLineEnd(Line& line, int end)
{
    const pvector& box = line.getBox();
    const int16_t which = end == 0 ? STARTV : ENDV;
    const int16_t other = end == 0 ? ENDV : STARTV;
    reattach(box.getEndPoint(other));
    const Location2 position = getPosition();
    if (position.isClose(line.getBox().getEndPoint(which), 100000.0)) {
        return false;
    }
    line.setEndPoint(end, position);
    return true;
}

bool RelativeReference::isAttached() const
{
    return hasManager() && !mTargetID.isNone();
}

bool RelativeReferenceOwner::targetChanged(lobject&)
{
    return false;
}

bool RelativeReferenceOwner::dependsOn(const lobject&) const
{
    return false;
}

void RelativeReferenceOwner::forgetTies() {}

void RelativeReferenceOwner::updateOwner(lobject& object)
{
    if (dynamic_cast<RelativeReferenceOwner*>(&object) == nullptr) {
        VIX_THROW(kVixNullPointer, "obj");
    }
    object.update(0);
}
