#include "shape/moldingObject.h"

#include "shape/MoldingProfile.h"

moldingObject::moldingObject(const moldingObject& other)
    : PendingObject(other), mIndex(other.mIndex), mProjection(other.mProjection), mHeight(other.mHeight),
      mElevation(other.mElevation), mElevationReference(other.mElevationReference), mSideFlag(other.mSideFlag),
      mByteA(other.mByteA), mByteB(other.mByteB),
      mProfileSource(other.mProfileSource != nullptr ? other.mProfileSource->clone() : nullptr),
      mMaterial(other.mMaterial), mKindValue(other.mKindValue), mProfileWidth(other.mProfileWidth),
      mProfileHeight(other.mProfileHeight)
{
}

moldingObject::~moldingObject() { delete mProfileSource; }

bool moldingObject::isEqualObject(const lobject& other) const
{
    const auto* that = dynamic_cast<const moldingObject*>(&other);
    if (that == nullptr) {
        return false;
    }
    return mIndex == that->mIndex && mProjection == that->mProjection && mHeight == that->mHeight &&
           mElevation == that->mElevation && mElevationReference == that->mElevationReference &&
           mSideFlag == that->mSideFlag && mByteA == that->mByteA && mByteB == that->mByteB &&
           mMaterial == that->mMaterial && mKindValue == that->mKindValue &&
           mProfileWidth == that->mProfileWidth && mProfileHeight == that->mProfileHeight &&
           (mProfileSource != nullptr) == (that->mProfileSource != nullptr) &&
           getProfileName() == that->getProfileName();
}

void moldingObject::setProfileSource(lobject* source)
{
    if (source != mProfileSource) {
        delete mProfileSource;
        mProfileSource = source;
    }
}

std::string moldingObject::getProfileName() const
{
    const auto* profile = dynamic_cast<const MoldingProfile*>(mProfileSource);
    return profile != nullptr ? profile->getProfileName() : std::string();
}

baseSymbol* moldingObject::getOwnerSymbol() const
{
    const lobject* owner = getOwner();
    return owner != nullptr && owner->numSymbols() > 0 ? owner->getSymbol(0) : nullptr;
}
