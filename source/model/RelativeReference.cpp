#include "model/RelativeReference.h"

#include "document/baseIOStream.h"

RelativeReference::RelativeReference(const RelativeReference& other, bool copyOwner)
    : ManagedObject(other),
      mTargetID(other.mTargetID),
      mOwnerID(copyOwner ? other.mOwnerID : simpleID::none()),
      mAnchorIndex(other.mAnchorIndex),
      mOffset(other.mOffset),
      mTargetFrame(other.mTargetFrame),
      mSnapToVertex(other.mSnapToVertex)
{
}

baseIOStream& RelativeReference::readIdentity(baseIOStream& stream)
{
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
