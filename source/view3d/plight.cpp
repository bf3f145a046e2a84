#include "view3d/plight.h"

#include <cmath>

#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "foundation/transform.h"

namespace {

bool sameVector(const Vector2& a, const Vector2& b)
{
    return a.dx == b.dx && a.dy == b.dy && a.length == b.length;
}

} // namespace

bool plight::FixtureSettings::operator==(const FixtureSettings& other) const
{
    return auxLevel == other.auxLevel && auxFactor == other.auxFactor && sideOffset == other.sideOffset &&
           fixtureOffset1 == other.fixtureOffset1 && fixtureOffset2 == other.fixtureOffset2 &&
           sameVector(relativeDirection, other.relativeDirection);
}

plight::plight(const plight& other) : TypedObject(other), LightSourceOwner()
{
    *this = other;
}

plight& plight::operator=(const plight& other)
{
    if (this == &other) {
        return *this;
    }
    mLegacyFixtureLight = other.mLegacyFixtureLight;
    mKind = other.mKind;
    mFlags = other.mFlags;
    mFloor = other.mFloor;
    mHeight = other.mHeight;
    mCutOffHalfAngle = other.mCutOffHalfAngle;
    mSettings = other.mSettings;
    mColor = other.mColor;
    mFixture = other.mFixture;
    mLayer = other.mLayer;
    mLocation = other.mLocation;
    mDocument = nullptr;
    return *this;
}

void plight::move(const Location3& offset)
{
    Location2 at = mLocation.getStart();
    at.offsetBy(offset.x, offset.y);
    mLocation = pvector(at, mLocation.getVector());
    mHeight += offset.z;
}

void plight::transform(const ::transform& matrix)
{
    mLocation.transformBy(matrix);
}

void plight::reflectAcross(const Location2& point, const Vector2& direction)
{
    Location2 at = mLocation.getStart();
    at.mirrorAcross(pvector(point, Vector2(direction.dx, direction.dy, 1.0)));
    Vector2 aim = mLocation.getVector();
    aim.mirrorAbout(direction);
    mLocation = pvector(at, aim);
}

std::string plight::getLabel() const
{
    if ((mFlags & kLightOn) == 0) {
        return {};
    }
    std::string label;
    if ((mFlags & kLightCameraViewOnly) != 0) {
        label = "R";
    } else if ((mFlags & kLightRaytraceOnly) != 0) {
        label = "T";
    } else {
        label = "RT";
    }
    if ((mFlags & kLightCastsShadows) != 0) {
        label += "S";
    }
    return label;
}

bool plight::attachToDocument(Document& document)
{
    mDocument = &document;
    if ((mFlags & kLightIsSun) != 0) {
        if (plan* first = document.getFloorPlan(1)) {
            first->addObject(this);
            return true;
        }
        mDocument = nullptr;
        return false;
    }
    genPlanInfo* info = document.getGenInfo();
    if (info == nullptr) {
        mDocument = nullptr;
        return false;
    }
    int32_t held = 0;
    for (const genPlanInfo::SharedObject& shared : info->getSharedObjects()) {
        if (dynamic_cast<const plight*>(shared.object) != nullptr) {
            ++held;
        }
    }
    if (held >= kMaxDocumentLights) {
        reportInternalError(__FILE_NAME__, __LINE__, 314007837);
        mDocument = nullptr;
        return false;
    }
    info->addSharedObject(this, mFloor);
    return true;
}

basePlan* plight::getBasePlanPtr() const
{
    if (mDocument == nullptr) {
        return nullptr;
    }
    return mDocument->getFloorPlan(mFloor == -1 ? 1 : mFloor);
}

bool plight::removeFromLightList(plan* floorPlan)
{
    Document* document = floorPlan != nullptr ? floorPlan->getDocument() : mDocument;
    genPlanInfo* info = document != nullptr ? document->getGenInfo() : nullptr;
    if (info == nullptr || !info->takeSharedObject(this)) {
        return false;
    }
    mDocument = nullptr;
    return true;
}

plight::plight(int32_t sunDefaults) : mHeight(80.0 * gRoundUnitsPerInch)
{
    if (sunDefaults != 0) {
        applySunDefaults();
    }
}

void plight::applySunDefaults()
{
    constexpr double kSunAim = 115.0 * Vector2::kPi / 180.0;
    mLocation = pvector(mLocation.getStart(), Vector2(std::cos(kSunAim), std::sin(kSunAim), 1.0));
    mFloor = -1;
    mKind = kParallelLight;
    mHeight = 0.0;
    mCutOffHalfAngle = 0.0f;
    mSettings = Settings{0.0f, 35.0f, 100.0f, 0.0f, 0.0f, 0.0f};
    mColor = rgbColor(255, 255, 255);
    mFlags = kLightOn | kLightCastsShadows | kLightIsSun;
    mFixture = FixtureSettings{};
    mFixture.auxLevel = 2;
}

double plight::getAimAngle() const
{
    return (mFlags & kLightOwnedByObject) != 0 ? mFixture.relativeDirection.getAngleDegrees()
                                               : mLocation.getVector().getAngleDegrees();
}

void plight::setAimAngle(double degrees)
{
    if ((mFlags & kLightOwnedByObject) != 0) {
        mFixture.relativeDirection.setAngleDegrees(degrees);
        return;
    }
    Vector2 aim = mLocation.getVector();
    aim.setAngleDegrees(degrees);
    mLocation = pvector(mLocation.getStart(), aim);
}

baseIOStream& plight::write(baseIOStream& stream)
{
    mLocation.write(stream);
    stream.writeUInt8(mKind);
    stream.writeUInt8(mFlags);
    stream.writeInt16(mFloor);
    stream.writeDouble(mHeight);
    stream.writeFloat(mCutOffHalfAngle);
    for (const float value : {mSettings.dropOffRate, mSettings.tiltFromNadir, mSettings.intensity,
                              mSettings.constantAttenuation, mSettings.linearAttenuation,
                              mSettings.quadraticAttenuation}) {
        stream.writeFloat(value);
    }
    mColor.write(stream);
    stream.writeInt32(mFixture.auxLevel);
    stream.writeFloat(mFixture.auxFactor);
    stream.writeDouble(mFixture.sideOffset);
    stream.writeDouble(mFixture.fixtureOffset1);
    stream.writeDouble(mFixture.fixtureOffset2);
    stream.writeDouble(mFixture.relativeDirection.dx);
    stream.writeDouble(mFixture.relativeDirection.dy);
    stream.writeDouble(mFixture.relativeDirection.length);
    mLayer.write(stream);
    return stream;
}

baseIOStream& plight::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    if (v < kVersionLightCurrentForm) {
        readLegacy(stream);
        return stream;
    }
    // Read into a copy: a light cut short keeps what it had.
    plight light(*this);
    light.mLocation.read(stream);
    light.mKind = stream.readUInt8();
    if (v < kVersionObjectUnpadded) {
        stream.skip(1);
    }
    light.mFlags = stream.readUInt8();
    if (v < kVersionLightFixtureValues) {
        light.mFlags &= static_cast<uint8_t>(~(kLightRaytraceOnly | kLightCameraViewOnly));
    }
    light.mFloor = stream.readInt16();
    light.mHeight = v >= kVersionLightHeightDouble ? stream.readDouble() : double(stream.readFloat());
    light.mCutOffHalfAngle = stream.readFloat();
    for (float* value : {&light.mSettings.dropOffRate, &light.mSettings.tiltFromNadir, &light.mSettings.intensity,
                         &light.mSettings.constantAttenuation, &light.mSettings.linearAttenuation,
                         &light.mSettings.quadraticAttenuation}) {
        *value = stream.readFloat();
    }
    light.mColor.read(stream);
    light.mFixture = FixtureSettings{};
    if (v >= kVersionLightFixtureValues) {
        light.mFixture.auxLevel = stream.readInt32();
        light.mFixture.auxFactor = stream.readFloat();
        light.mFixture.sideOffset = stream.readDouble();
        light.mFixture.fixtureOffset1 = stream.readDouble();
        light.mFixture.fixtureOffset2 = stream.readDouble();
        light.mFixture.relativeDirection.read(stream);
    } else {
        light.mFixture.auxFactor = 2.0f;
    }
    light.mLayer = LayerID(kTypeDefaultLayer);
    if (v >= kVersionLightLayer) {
        light.mLayer.read(stream);
    }
    *this = light;
    return stream;
}

void plight::readLegacy(baseIOStream& stream)
{
    plight light(*this);
    light.mLocation.read(stream);
    stream.readUInt8();
    light.mKind = stream.readUInt8();
    stream.skip(1);
    stream.readUInt8();
    light.mFlags = kLightOn | kLightAttenuated;
    light.mHeight = stream.readInt16();
    light.mFloor = stream.readInt16();
    light.mCutOffHalfAngle = stream.readInt16();
    light.mSettings = Settings{};
    light.mSettings.tiltFromNadir = stream.readFloat();
    light.mSettings.intensity = stream.readFloat();
    light.mColor = rgbColor(255, 255, 255);
    light.mFixture = FixtureSettings{};
    light.mLayer = LayerID(kTypeDefaultLayer);
    *this = light;
}
