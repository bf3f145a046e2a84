#pragma once
// Relative references: a point of one object (the owner, such as the arrow
// end of a line) tied to another object (the target), stored relative to one
// outline point of the target and to the target's direction when the point
// was attached. A reference is a managed object itself, so that its owner and
// target ids are translated with every renumbering of its document.
//
// RelativeReferenceOwner is the side of the objects that hold references.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Vector2.h"
#include "model/managedObject.h"
#include "model/simpleID.h"

class baseIOStream;
class Document;
class Line;
class lobject;
class RelativeReferenceOwner;

class RelativeReference : public ManagedObject {
public:
    // The size of the stored form of today's layout.
    static constexpr size_t kStoredSize = 65;

    // Unmanaged, naming nothing, snapping to the target's outline point.
    RelativeReference() = default;
    // A copy joins the source's document under an id of its own; it takes the
    // source's owner id only when asked to.
    RelativeReference(const RelativeReference& other, bool copyOwner);
    RelativeReference(const RelativeReference&) = delete;
    RelativeReference& operator=(const RelativeReference&) = delete;
    // A reference that goes while it still names a target takes its pair out
    // of the document's registry, unless its owner still refers to that target
    // through another reference (the pair then stays for that one).
    ~RelativeReference() override;

    // The reference's own id, the owner id (from version 1236), the target id,
    // the anchor index, the offset and the target's frame (direction x, y and
    // length, doubles), and the snap flag (from version 1069).
    baseIOStream& readIdentity(baseIOStream& stream) override;
    baseIOStream& writeIdentity(baseIOStream& stream) const override;
    // After a read or paste: the owner and target ids name the objects under
    // their new numbers; an owner that is gone or cannot hold references is
    // dropped with message 272032273.
    void remapIDs() override;
    bool translatesIDs() const override { return true; }
    // A reference is a member of its holder (an arrow record, or a value kept
    // while an end is worked on): never the table's to delete.
    bool isHeldInside() const override { return true; }
    // The registry forgets the pair before the identity goes.
    void releaseIdentity() override;

    // Owner id (only when asked), target, anchor, offset, frame and flag.
    void copyFrom(const RelativeReference& other, bool copyOwner);
    // Exchanges target, owner, anchor, offset, frame and flag.
    void swap(RelativeReference& other);

    simpleID getTargetID() const { return mTargetID; }
    // Keeps the document's registry of reference holders in step.
    void setTargetID(simpleID id);
    simpleID getOwnerID() const { return mOwnerID; }
    void setOwnerID(simpleID id) { mOwnerID = id; }
    int32_t getAnchorIndex() const { return mAnchorIndex; }
    void setAnchorIndex(int32_t index) { mAnchorIndex = index; }
    const Vector2& getOffset() const { return mOffset; }
    void setOffset(const Vector2& offset) { mOffset = offset; }
    const Vector2& getTargetFrame() const { return mTargetFrame; }
    void setTargetFrame(const Vector2& frame) { mTargetFrame = frame; }
    bool getSnapToVertex() const { return mSnapToVertex; }
    // Turning the flag on snaps the position to the nearest outline point of
    // the target; turning it off keeps the position as an offset.
    void setSnapToVertex(bool snap);

    // Makes the object the holder of the reference; an unmanaged object, or
    // one that cannot hold references now, leaves the reference without owner.
    void setOwner(RelativeReferenceOwner& owner);
    // Ties the reference to the target at the point, measured from the
    // target's nearest outline point in the target's current frame. With the
    // snap flag set and keepSnapping false, a point away from every outline
    // point clears the flag and is kept as an offset; with keepSnapping true
    // the position becomes the outline point.
    void attach(lobject& target, RelativeReferenceOwner& owner, const Location2& point, bool keepSnapping);
    // With the snap flag set: the anchor becomes the outline point nearest
    // the point, with a zero offset and the target's current frame.
    void reattach(const Location2& point);
    // Where the referenced point is now: the anchor point of the target's
    // current outline plus the offset turned by the target's rotation since
    // attaching. The origin when unmanaged or without target; throws
    // VixException when the target is gone.
    Location2 getPosition() const;
    // The target through the id table; empty when unmanaged or gone.
    std::shared_ptr<lobject> getTarget() const;
    // Whether the object is the target of this reference in the reference's
    // own document; an unmanaged reference refers to nothing.
    bool refersTo(const lobject& object) const;
    // No target, anchor 0, zero offset and frame; the snap flag stays.
    void reset();
    // With the snap flag set: tells the owner that its target changed.
    void notifyOwner() const;
    // Reattaches at the line's other end and moves the given end (0 start,
    // 1 end) to the position; false when the end was already there.
    bool moveLineEnd(Line& line, int end);

    // Managed and naming a target.
    bool isAttached() const;
    // Forgets the owner without touching the registry: for a holder that goes
    // with its owner, whose pairs its owner's identity answers for.
    void forgetOwner() { mOwnerID = simpleID::none(); }

private:
    // The document's registry, when the reference belongs to a Document.
    Document* registryDocument() const;
    // Takes the reference's pair out of the registry as it goes.
    void leaveRegistry();
    void keepPairOfOtherReferences(Document& document, simpleID oldTarget) const;
    // The target's outline points, as attaching and resolving see them.
    static void collectOutline(const lobject& target, std::vector<Location2>& points);
    // Anchor, offset and frame of the point measured on the target.
    void measureFrom(const lobject& target, const Location2& point, bool keepSnapping);

    simpleID mTargetID;
    simpleID mOwnerID;
    int32_t mAnchorIndex = 0;
    Vector2 mOffset;
    Vector2 mTargetFrame;
    bool mSnapToVertex = true;
};

class RelativeReferenceOwner : public ManagedObject {
public:
    RelativeReferenceOwner() = default;
    RelativeReferenceOwner(const RelativeReferenceOwner& other) = default;
    RelativeReferenceOwner& operator=(const RelativeReferenceOwner& other) = default;
    ~RelativeReferenceOwner() override = default;

    // Whether the object may hold references now.
    virtual bool canBeRelativeReferenceOwner() const = 0;
    // An object the owner refers to changed; true when the owner changed.
    virtual bool targetChanged(lobject& target);
    // Whether the owner refers to the object.
    virtual bool dependsOn(const lobject& object) const;
    // Lets go of every target and of the holder named in the references the
    // object holds, without touching the registry: for an object the
    // document no longer holds, whose numbers mean nothing in whatever the
    // document reads next.
    virtual void forgetTies();

    // Runs the object's update after its references moved it; the object
    // must hold references (VixException otherwise).
    static void updateOwner(lobject& object);
};
