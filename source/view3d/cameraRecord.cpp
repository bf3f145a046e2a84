// The stored form of a camera: the newest layout it writes, and every older
// layout it reads.
#include <bit>
#include <cmath>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "foundation/Units.h"
#include "foundation/rgbColor.h"
#include "view3d/camera.h"

namespace {

constexpr double kCameraRecordDegree = Vector2::kPi / 180.0;
// An old file's 2-byte length or angle with this value follows the plan.
constexpr int16_t kLegacyDefaultValue = 32766;

void writeColor(baseIOStream& stream, const camera::TechniqueColor& color)
{
    stream.writeFloat(color.red);
    stream.writeFloat(color.green);
    stream.writeFloat(color.blue);
}

void readColor(baseIOStream& stream, camera::TechniqueColor& color)
{
    color.red = stream.readFloat();
    color.green = stream.readFloat();
    color.blue = stream.readFloat();
}

// A value that files before version 900 kept as a float.
double readOldReal(baseIOStream& stream, int32_t v)
{
    return v >= kVersionRealsAsDoubles ? stream.readDouble() : static_cast<double>(stream.readFloat());
}

// A length or angle that old files kept as 2 bytes, 32766 meaning "follow the
// plan"; from version 1048 a double that the camera owns.
void readLegacyLength(baseIOStream& stream, int32_t v, double& field, uint32_t flag, uint32_t& useDefault)
{
    if (v >= kVersionCameraLengthsDouble) {
        field = stream.readDouble();
        useDefault &= ~flag;
        return;
    }
    const int16_t stored = stream.readInt16();
    if (stored == kLegacyDefaultValue) {
        useDefault |= flag;
    } else {
        field = static_cast<double>(stored);
        useDefault &= ~flag;
    }
}

int32_t readTechniqueValue(baseIOStream& stream)
{
    return stream.readInt32() == 1 ? 1 : 0;
}

} // namespace

baseIOStream& camera::write(baseIOStream& stream)
{
    mPosition.write(stream);
    mDirection.write(stream);
    stream.writeInt32(mNumber);
    stream.writeInt32(mKind);
    stream.writeBool(mRefreshPlanOnClose);
    stream.writeDouble(mMoveDistance);
    stream.writeDouble(mRotateAngle);
    stream.writeDouble(mClipDistance);
    stream.writeDouble(mRemoveWallDistance);
    stream.writeDouble(mFieldOfView);
    stream.writeBool(mRemoveWallsWithOpenings);
    stream.writeDouble(mTilt);
    stream.writeDouble(mFloorElevation);
    stream.writeDouble(mEyeElevation);
    stream.writeDouble(mHeightAboveFloor);
    stream.writeDouble(mSpareValue);
    stream.writeInt16(mFloorNumber);
    stream.writeBool(mLegacyRendered);
    stream.writeInt32(mTechnique);

    const GlassHouseParams& glass = mBlocks.glassHouse;
    stream.writeDouble(glass.opacity);
    stream.writeDouble(glass.second);
    writeColor(stream, glass.color);
    const TechniqueParams2& second = mBlocks.params2;
    stream.writeFloat(second.first);
    stream.writeFloat(second.second);
    writeColor(stream, second.color1);
    writeColor(stream, second.color2);
    const TechniqueParams3& third = mBlocks.params3;
    for (const float value : third.values) {
        stream.writeFloat(value);
    }
    writeColor(stream, third.color1);
    writeColor(stream, third.color2);
    for (const uint32_t raw : mBlocks.params4.raw) {
        stream.writeUInt32(raw);
    }
    // Block 5 stores its flag after its six 4-byte values.
    const TechniqueParams5& fifth = mBlocks.params5;
    for (const uint32_t raw : fifth.raw) {
        stream.writeUInt32(raw);
    }
    stream.writeUInt8(fifth.flag);
    stream.writeFloat(fifth.value);
    stream.writeDouble(fifth.first);
    stream.writeDouble(fifth.second);
    const TechniqueParams6& sixth = mBlocks.params6;
    stream.writeFloat(sixth.value);
    for (const double value : sixth.values) {
        stream.writeDouble(value);
    }
    writeColor(stream, sixth.color);
    for (const int32_t mode : mTechniqueModes) {
        stream.writeInt32(mode);
    }

    stream.writeBool(mPerspective);
    stream.writeString(mName);
    stream.writeBool(mShowFovIndicators);
    stream.writeDouble(mFovIndicatorLength);
    stream.writeDouble(mClipIndicatorLength);
    stream.writeDouble(mSymbolSize);
    stream.writeBool(mShowFocalPoint);
    mViewTransform.write(stream);
    stream.writeDouble(mViewFactorX);
    stream.writeDouble(mViewFactorY);
    stream.writeUInt32(mUseDefault);
    stream.writeUInt32(mStateBits);
    stream.writeBool(mIsElevationCamera);
    stream.writeBool(mHasBackClip);
    stream.writeDouble(mViewHalfAngle);
    stream.writeString(mViewTitle);
    stream.writeBool(mSortedDrawing);
    stream.writeBool(mSortedDrawingOff);
    return stream;
}

void camera::readTechnique(baseIOStream& stream, int32_t v)
{
    GlassHouseParams& glass = mBlocks.glassHouse;
    if (v < kVersionCameraGlassHouse) {
        mTechnique = mLegacyRendered ? kStandardTechnique : 6;
        return;
    }
    if (v < kVersionCameraTechnique) {
        const bool glassHouse = stream.readUInt8() != 0;
        glass.second = readOldReal(stream, v);
        glass.opacity = readOldReal(stream, v);
        rgbColor color;
        color.read(stream);
        glass.color = TechniqueColor{color.red / 255.0f, color.green / 255.0f, color.blue / 255.0f};
        mTechnique = glassHouse ? kGlassHouseTechnique : mLegacyRendered ? kStandardTechnique : 6;
        return;
    }
    mTechnique = stream.readInt32();
    glass.opacity = stream.readDouble();
    glass.second = stream.readDouble();
    readColor(stream, glass.color);
    TechniqueParams2& second = mBlocks.params2;
    second.first = stream.readFloat();
    second.second = stream.readFloat();
    readColor(stream, second.color1);
    readColor(stream, second.color2);
    TechniqueParams3& third = mBlocks.params3;
    for (float& value : third.values) {
        value = stream.readFloat();
    }
    readColor(stream, third.color1);
    readColor(stream, third.color2);
    if (v >= kVersionCameraTechnique4) {
        for (uint32_t& raw : mBlocks.params4.raw) {
            raw = stream.readUInt32();
        }
    }
    if (v >= kVersionCameraTechnique5) {
        TechniqueParams5& fifth = mBlocks.params5;
        for (uint32_t& raw : fifth.raw) {
            raw = stream.readUInt32();
        }
        if (v >= kVersionCameraTechnique5Full) {
            fifth.flag = stream.readUInt8();
            fifth.value = stream.readFloat();
            fifth.first = stream.readDouble();
            fifth.second = stream.readDouble();
        }
    }
    if (v >= kVersionCameraTechnique6) {
        TechniqueParams6& sixth = mBlocks.params6;
        sixth.value = stream.readFloat();
        for (double& value : sixth.values) {
            value = stream.readDouble();
        }
        readColor(stream, sixth.color);
    }
    // Only the two techniques this program draws are kept.
    mTechnique = mTechnique == kGlassHouseTechnique ? kGlassHouseTechnique : kStandardTechnique;
}

void camera::readSettings(baseIOStream& stream, int32_t v)
{
    readLegacyLength(stream, v, mMoveDistance, kDefaultMoveDistance, mUseDefault);
    readLegacyLength(stream, v, mRotateAngle, kDefaultRotateAngle, mUseDefault);
    if (v < kVersionCameraRadians) {
        mRotateAngle *= kCameraRecordDegree;
    }
    if (v < kVersionCameraLengthsDouble) {
        stream.skip(2);
    }
    readLegacyLength(stream, v, mClipDistance, kDefaultClipDistance, mUseDefault);
    readLegacyLength(stream, v, mRemoveWallDistance, kDefaultRemoveWallDistance, mUseDefault);
    if (v < kVersionCameraLengthsDouble) {
        stream.skip(2);
    }
    readLegacyLength(stream, v, mFieldOfView, kDefaultFieldOfView, mUseDefault);
    if (v < kVersionCameraRadians) {
        mFieldOfView *= kCameraRecordDegree;
    }
    if (v < kVersionCameraLengthsDouble) {
        stream.skip(2);
    }
    if (v >= kVersionCameraLengthsDouble) {
        mRemoveWallsWithOpenings = stream.readUInt8() != 0;
    } else {
        mRemoveWallsWithOpenings = stream.readInt16() != 0;
        mUseDefault &= ~kDefaultRemoveWallsWithOpenings;
    }
}

baseIOStream& camera::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    reset(false);
    // Earlier builds of this program wrote cameras as empty records; such a
    // camera keeps its built-in settings.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        mStateBits |= kSavedCamera;
        return stream;
    }
    mPosition.read(stream);
    mDirection.read(stream);
    mWalkDirection = mDirection;
    mNumber = v >= kVersionCameraNumber ? stream.readInt32() : 0;
    if (v < kVersionCameraDefaultBits) {
        stream.skip(2);
    }
    if (v >= kVersionCameraKindWide) {
        mKind = stream.readInt32();
    } else {
        const int16_t kind = stream.readInt16();
        mKind = kind >= kFloorOverviewCamera && kind <= kFullCamera ? kind : kUnknownCamera;
    }
    mRefreshPlanOnClose = v >= kVersionCameraHeightAboveFloor ? stream.readUInt8() != 0 : stream.readInt16() != 0;
    readSettings(stream, v);

    mTilt = readOldReal(stream, v);
    if (v < kVersionCameraRadians) {
        mTilt *= kCameraRecordDegree;
    }
    mFloorElevation = readOldReal(stream, v);
    mEyeElevation = readOldReal(stream, v);
    if (v >= kVersionCameraHeightAboveFloor) {
        mHeightAboveFloor = stream.readDouble();
    }
    mSpareValue = readOldReal(stream, v);
    if (v < kVersionCameraHeightAboveFloor) {
        (void)readOldReal(stream, v);
    }
    mFloorNumber = stream.readInt16();
    mLegacyRendered = stream.readUInt8() != 0;
    readTechnique(stream, v);

    if (v < kVersionCameraTechniqueModes) {
        mTechniqueModes[1] = mTechnique;
    } else {
        mTechniqueModes[0] = readTechniqueValue(stream);
        mTechniqueModes[1] = readTechniqueValue(stream);
    }
    if (v >= kVersionCameraSecondModes) {
        mTechniqueModes[2] = readTechniqueValue(stream);
        mTechniqueModes[3] = readTechniqueValue(stream);
    }

    if (v >= kVersionCameraPerspective) {
        mPerspective = stream.readUInt8() != 0;
    } else {
        const bool elevationKind = mKind == 4 || mKind == 5 || mKind == 6;
        const bool vectorOverview = mTechnique == 6 && !(mKind == 7 || mKind == 8 || mKind == 9);
        mPerspective = !(elevationKind || vectorOverview);
    }
    if (v >= kVersionCameraName) {
        mName = stream.readString();
    } else {
        makeDefaultName();
    }
    if (v >= kVersionCameraHeightAboveFloor) {
        mShowFovIndicators = stream.readUInt8() != 0;
        mFovIndicatorLength = stream.readDouble();
    }
    if (v >= kVersionCameraLengthsDouble) {
        mClipIndicatorLength = stream.readDouble();
        mSymbolSize = stream.readDouble();
        mShowFocalPoint = stream.readUInt8() != 0;
    }
    if (v >= kVersionCameraViewTransform) {
        mViewTransform.read(stream);
        mViewFactorX = stream.readDouble();
        mViewFactorY = stream.readDouble();
    }
    if (v < kVersionCameraLengthsDouble) {
        mHeightAboveFloor = mEyeElevation - mFloorElevation;
        mUseDefault &= ~kDefaultHeight;
    }

    if (v >= kVersionCameraDefaultBits) {
        mUseDefault = stream.readUInt32();
        mStateBits = stream.readUInt32();
    } else if (v >= kVersionCameraLengthsDouble) {
        for (uint32_t bit = 0; bit < 13; ++bit) {
            setUsesDefault(1u << bit, stream.readUInt8() != 0);
        }
    } else {
        // Old files' settings that follow the plan start from the built-in
        // values.
        const double size = gRoundUnitsPerInch;
        if (usesDefault(kDefaultMoveDistance)) {
            mMoveDistance = 12.0 * size;
        }
        if (usesDefault(kDefaultRotateAngle)) {
            mRotateAngle = 10.0 * kCameraRecordDegree;
        }
        if (usesDefault(kDefaultClipDistance)) {
            mClipDistance = 24.0 * size;
        }
        if (usesDefault(kDefaultRemoveWallDistance)) {
            mRemoveWallDistance = 48.0 * size;
        }
        if (usesDefault(kDefaultFieldOfView)) {
            mFieldOfView = Vector2::kPi / 4.0;
        }
    }

    mIsElevationCamera = v >= kVersionCameraElevationFlag ? stream.readUInt8() != 0 : mClipDistance <= 0.0;
    if (v >= kVersionCameraBackClip) {
        mHasBackClip = stream.readUInt8() != 0;
    }
    mViewHalfAngle = v >= kVersionCameraViewHalfAngle ? stream.readDouble() : Vector2::kPi / 8.0;
    if (v >= kVersionCameraViewTitle) {
        mViewTitle = stream.readString();
    }
    if (v >= kVersionCameraSortedDrawing) {
        mSortedDrawing = stream.readUInt8() != 0;
        mSortedDrawingOff = stream.readUInt8() != 0;
    }
    // An undo snapshot keeps the camera as it was; a file's cameras are the
    // ones the user saved.
    if (!stream.isCompactObjects()) {
        mStateBits |= kSavedCamera;
    }
    return stream;
}
