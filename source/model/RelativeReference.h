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

#include "foundation/Vector2.h"
#include "model/managedObject.h"
#include "model/simpleID.h"

class baseIOStream;
class lobject;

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
    ~RelativeReference() override = default;

    // The reference's own id, the owner id (from version 1236), the target id,
    // the anchor index, the offset and the target's frame (direction x, y and
    // length, doubles), and the snap flag (from version 1069).
    baseIOStream& readIdentity(baseIOStream& stream) override;
    baseIOStream& writeIdentity(baseIOStream& stream) const override;

    simpleID getTargetID() const { return mTargetID; }
    void setTargetID(simpleID id) { mTargetID = id; }
    simpleID getOwnerID() const { return mOwnerID; }
    void setOwnerID(simpleID id) { mOwnerID = id; }
    int32_t getAnchorIndex() const { return mAnchorIndex; }
    void setAnchorIndex(int32_t index) { mAnchorIndex = index; }
    const Vector2& getOffset() const { return mOffset; }
    void setOffset(const Vector2& offset) { mOffset = offset; }
    const Vector2& getTargetFrame() const { return mTargetFrame; }
    void setTargetFrame(const Vector2& frame) { mTargetFrame = frame; }
    bool getSnapToVertex() const { return mSnapToVertex; }

    // Managed and naming a target.
    bool isAttached() const;

private:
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
};
