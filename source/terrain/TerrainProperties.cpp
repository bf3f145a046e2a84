// The terrain's settings record and its stored layouts.
#include "terrain/TerrainProperties.h"

#include <cmath>

#include "cad/polyLine.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "text/fontObj.h"

namespace TerrainSpace {

namespace {

// A setting is out of its limits.
constexpr int kInvalidTerrainSettings = 272032020;
// The fallbacks of the triangle derivations.
constexpr int32_t kFallbackTriangleCount = 2000;
constexpr double kFallbackTriangleSize = 36.0;
constexpr double kSmallestTriangleSize = 0.001;

// The outline's area, positive when it runs counter-clockwise (the plan's
// signed area counts clockwise outlines positive).
double counterClockwiseArea(polyLine& outline)
{
    return outline.getEdges().empty() ? 0.0 : -outline.getSignedArea();
}

} // namespace

const double TerrainProperties::kTriangleAreaFactor = 8.0 / std::sqrt(3.0);

TerrainProperties::TerrainProperties()
    : contourInterval(gUseMetric != 0 ? 30.0 : 12.0), contourLabelFont(std::make_unique<fontObj>()),
      contourLabelHeight(5.0 * gRoundUnitsPerInch), skirtDepth(gUseMetric != 0 ? 30.0 : 12.0)
{
}

TerrainProperties::TerrainProperties(const TerrainProperties& other) : contourLabelFont(std::make_unique<fontObj>())
{
    *this = other;
}

TerrainProperties& TerrainProperties::operator=(const TerrainProperties& other)
{
    if (this == &other) {
        return *this;
    }
    triangleCountMode = other.triangleCountMode;
    triangleCount = other.triangleCount;
    surfaceTriangleSize = other.surfaceTriangleSize;
    fastInterpolation = other.fastInterpolation;
    radialBasisKernel = other.radialBasisKernel;
    reserveLength = other.reserveLength;
    reserveFactor = other.reserveFactor;
    contourLabelUnits = other.contourLabelUnits;
    contourSmoothingPasses = other.contourSmoothingPasses;
    labelSecondaryContours = other.labelSecondaryContours;
    contourInterval = other.contourInterval;
    contourOffset = other.contourOffset;
    primaryContourEvery = other.primaryContourEvery;
    contourLabelFont->setFaceName(other.contourLabelFont->getFaceName());
    contourLabelFont->setWeight(other.contourLabelFont->getWeight());
    contourLabelHeight = other.contourLabelHeight;
    skirtDepth = other.skirtDepth;
    skirtFollowsEdge = other.skirtFollowsEdge;
    skirtMaterial = other.skirtMaterial;
    cutBuildingFootprints = other.cutBuildingFootprints;
    terrainElevation = other.terrainElevation;
    autoElevation = other.autoElevation;
    flattenPad = other.flattenPad;
    reserveSize = other.reserveSize;
    return *this;
}

TerrainProperties::~TerrainProperties() = default;

void TerrainProperties::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    if (version < kVersionTerrainSettingsLayout) {
        readOldLayout(stream, version);
    } else {
        if (version >= kVersionTerrainSettingsCountMode) {
            triangleCountMode = stream.readInt16();
            triangleCount =
                version >= kVersionTerrainSettingsIntCount ? stream.readInt32() : toInt(stream.readDouble());
            surfaceTriangleSize = stream.readDouble();
        } else {
            surfaceTriangleSize = stream.readDouble();
            triangleCountMode = kSizeDecides;
        }
        if (version >= kVersionTerrainSettingsFast) {
            fastInterpolation = stream.readBool();
        }
        if (version >= kVersionTerrainSettingsCountMode) {
            radialBasisKernel = stream.readInt32();
        }
        reserveLength = stream.readDouble();
        reserveFactor = stream.readDouble();
        contourLabelUnits = stream.readInt32();
        contourSmoothingPasses = stream.readInt16();
        labelSecondaryContours = stream.readBool();
        contourInterval = stream.readDouble();
        contourOffset = stream.readDouble();
        primaryContourEvery = stream.readDouble();
        skirtDepth = stream.readDouble();
        skirtFollowsEdge = stream.readInt16();
        if (version >= kVersionTerrainSkirtMaterial) {
            skirtMaterial = stream.readInt16();
        }
        cutBuildingFootprints = stream.readBool();
        terrainElevation = stream.readDouble();
        autoElevation = version >= kVersionTerrainSettingsAutoElevation ? stream.readBool() : false;
        flattenPad = version >= kVersionTerrainPads ? stream.readBool() : false;
        reserveSize = stream.readDouble();
        (void)stream.readInt32();
    }
    // The font's own stream (it stores nothing of its own yet), then the
    // height; older files keep the defaults.
    if (version >= kVersionTerrainSettingsLabelFont) {
        contourLabelHeight = stream.readDouble();
    }
}

void TerrainProperties::readOldLayout(baseIOStream& stream, int32_t version)
{
    (void)stream.readInt16();
    radialBasisKernel = stream.readInt32();
    contourLabelUnits = stream.readInt32();
    contourSmoothingPasses = stream.readUInt8() == 1 ? 2 : 0;
    labelSecondaryContours = stream.readBool();
    const double share = stream.readDouble();
    triangleCount = toInt(1.0 / share);
    switch (triangleCount) {
    case 1000:
        triangleCountMode = 0;
        break;
    case 2000:
        triangleCountMode = 1;
        break;
    case 4000:
        triangleCountMode = 2;
        break;
    default:
        triangleCountMode = 3;
        break;
    }
    contourInterval = stream.readDouble();
    contourOffset = stream.readDouble();
    terrainElevation = stream.readDouble();
    autoElevation = false;
    flattenPad = false;
    primaryContourEvery = stream.readDouble();
    skirtDepth = stream.readDouble();
    skirtFollowsEdge = stream.readInt16();
    for (int i = 0; i < 3; ++i) {
        (void)stream.readInt32();
    }
    cutBuildingFootprints = version >= kVersionTerrainSettingsCutFootprints ? stream.readBool() : true;
    if (version < kVersionTerrainSettingsContourCount) {
        // The old value was the height between primary contours.
        primaryContourEvery =
            contourInterval > 0.0 ? std::max(1.0, std::floor(primaryContourEvery / contourInterval)) : 1.0;
    }
}

void TerrainProperties::write(baseIOStream& stream) const
{
    stream.writeInt16(triangleCountMode);
    stream.writeInt32(triangleCount);
    stream.writeDouble(surfaceTriangleSize);
    stream.writeUInt8(fastInterpolation ? 1 : 0);
    stream.writeInt32(radialBasisKernel);
    stream.writeDouble(reserveLength);
    stream.writeDouble(reserveFactor);
    stream.writeInt32(contourLabelUnits);
    stream.writeInt16(contourSmoothingPasses);
    stream.writeUInt8(labelSecondaryContours ? 1 : 0);
    stream.writeDouble(contourInterval);
    stream.writeDouble(contourOffset);
    stream.writeDouble(primaryContourEvery);
    stream.writeDouble(skirtDepth);
    stream.writeInt16(skirtFollowsEdge);
    stream.writeInt16(skirtMaterial);
    stream.writeUInt8(cutBuildingFootprints ? 1 : 0);
    stream.writeDouble(terrainElevation);
    stream.writeUInt8(autoElevation ? 1 : 0);
    stream.writeUInt8(flattenPad ? 1 : 0);
    stream.writeDouble(reserveSize);
    stream.writeInt32(0);
    stream.writeDouble(contourLabelHeight);
}

bool TerrainProperties::isValid() const
{
    const bool valid = surfaceTriangleSize >= kSmallestTriangleSize && reserveLength >= 0.0 && reserveFactor >= 0.0 &&
                       contourInterval >= 1.0 && primaryContourEvery >= 1.0 && reserveSize >= 0.0 &&
                       triangleCount > 0;
    if (!valid) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kInvalidTerrainSettings);
    }
    return valid;
}

void TerrainProperties::updateTriangleSettings(polyLine& outline)
{
    if (triangleCountMode == kSizeDecides) {
        triangleCount = triangleCountForSize(outline, surfaceTriangleSize);
    } else {
        surfaceTriangleSize = triangleSizeForCount(outline, triangleCount);
    }
}

int32_t TerrainProperties::triangleCountForSize(polyLine& outline, double size)
{
    const double area = counterClockwiseArea(outline);
    if (!(area > 0.0) || size == 0.0) {
        return kFallbackTriangleCount;
    }
    return std::max(int32_t(1), toInt(area * kTriangleAreaFactor / (size * size)));
}

double TerrainProperties::triangleSizeForCount(polyLine& outline, int32_t count)
{
    const double area = counterClockwiseArea(outline);
    if (!(area > 0.0) || count <= 0) {
        return kFallbackTriangleSize;
    }
    return std::max(kSmallestTriangleSize, std::sqrt(area * kTriangleAreaFactor / double(count)));
}

} // namespace TerrainSpace
