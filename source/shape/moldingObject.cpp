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
