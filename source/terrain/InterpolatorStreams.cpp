// The stored forms of the terrain's interpolators: every version of the
// height range, the elevation regions, the break regions with their side
// interpolators, the radial-basis weights and points, and the surface.
#include <memory>
#include <vector>

#include "document/baseIOStream.h"
#include "terrain/Interpolator.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainSurface.h"
#include "terrain/TreeCursor.h"

namespace TerrainSpace {

namespace {

// The fade width of break regions stored without one: ten times the
// twelve-unit length step of the older files.
constexpr double kStoredRegionWidth = 120.0;

std::vector<TerrainPolygon> readPolygonList(baseIOStream& stream)
{
    const int32_t count = stream.readInt32();
    stream.checkCount(count, TerrainPolygon::leastStoredSize(stream.getVersion()));
    std::vector<TerrainPolygon> polygons(static_cast<size_t>(count));
    for (TerrainPolygon& polygon : polygons) {
        polygon.read(stream);
    }
    return polygons;
}

void writePolygonList(baseIOStream& stream, const std::vector<TerrainPolygon>& polygons)
{
    stream.writeInt32(int32_t(polygons.size()));
    for (const TerrainPolygon& polygon : polygons) {
        polygon.write(stream);
    }
}

} // namespace

void Interpolator::markTerrainRebuild() const
{
    if (mTerrain != nullptr) {
        mTerrain->setStageFlags(mTerrain->getStageFlags() | Terrain::kInterpolationWaits);
    }
}

void Interpolator::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    if (version >= kVersionInterpolatorRange) {
        mMinimum = stream.readDouble();
        mMaximum = stream.readDouble();
    }
    if (version >= kVersionInterpolatorRegions) {
        mElevationRegions = readPolygonList(stream);
    } else {
        markTerrainRebuild();
    }
    if (version >= kVersionDroppedPolygonListFirst && version <= kVersionDroppedPolygonListLast) {
        readPolygonList(stream);
    }
}

void Interpolator::write(baseIOStream& stream) const
{
    stream.writeDouble(mMinimum);
    stream.writeDouble(mMaximum);
    writePolygonList(stream, mElevationRegions);
}

void NonlinearInterpolator::readRegionChildren(baseIOStream& stream, BreakRegion& region)
{
    createRegionInterpolators(region);
    for (auto& child : region.children) {
        child->mStoredDepth = mStoredDepth + 1;
        child->read(stream);
    }
}

void NonlinearInterpolator::read(baseIOStream& stream)
{
    Interpolator::read(stream);
    const int32_t version = stream.getVersion();
    if (version < kVersionBreakRegion) {
        return;
    }
    mRegions.clear();
    if (version < kVersionBreakRegionList) {
        BreakRegion region;
        region.outline.read(stream);
        region.width = kStoredRegionWidth;
        if (stream.readUInt8() != 0) {
            readRegionChildren(stream, region);
            mRegions.push_back(std::move(region));
        }
        return;
    }
    const int32_t count = stream.readInt32();
    stream.checkCount(count, TerrainPolygon::leastStoredSize(version));
    for (int32_t i = 0; i < count; ++i) {
        BreakRegion region;
        region.outline.read(stream);
        region.width = version >= kVersionBreakRegionWidth ? stream.readDouble() : kStoredRegionWidth;
        readRegionChildren(stream, region);
        mRegions.push_back(std::move(region));
    }
}

void NonlinearInterpolator::write(baseIOStream& stream) const
{
    Interpolator::write(stream);
    stream.writeInt32(int32_t(mRegions.size()));
    for (const BreakRegion& region : mRegions) {
        region.outline.write(stream);
        stream.writeDouble(region.width);
        for (const auto& child : region.children) {
            if (child) {
                child->write(stream);
            } else {
                // A side without an interpolator is stored as an empty one.
                V7Interpolator(mTerrain).write(stream);
            }
        }
    }
}

void V7Interpolator::read(baseIOStream& stream)
{
    if (mStoredDepth > kMostStoredRegionDepth) {
        throw baseIOStream::exception(baseIOStream::kBadData,
                                      "The terrain's break regions are nested deeper than a terrain can hold.");
    }
    clear();
    NonlinearInterpolator::read(stream);
    const int32_t weightCount = stream.readInt32();
    stream.checkCount(weightCount, sizeof(double));
    if (weightCount > 0) {
        mWeights.assign(size_t(weightCount) + 1, 0.0);
        for (int32_t i = 1; i <= weightCount; ++i) {
            mWeights[size_t(i)] = stream.readDouble();
        }
    }
    const bool keepsPoints = stream.getVersion() >= kVersionInterpolatorPointTree;
    if (keepsPoints) {
        resetPointTree();
    }
    const int32_t pointCount = stream.readInt32();
    stream.checkCount(pointCount, 3 * sizeof(double));
    if (!keepsPoints && pointCount > 0) {
        // Without a root the points are dropped as they are read: the
        // heights must be built again.
        markTerrainRebuild();
    }
    for (int32_t i = 0; i < pointCount; ++i) {
        auto point = std::make_unique<Location3>();
        point->read(stream);
        mPoints.insert(point.release());
    }
    if (weightCount != 0 && weightCount != mPoints.getCount() + 3) {
        mWeights.clear();
        markTerrainRebuild();
    }
}

void V7Interpolator::write(baseIOStream& stream) const
{
    NonlinearInterpolator::write(stream);
    const int32_t weightCount = mWeights.size() > 1 ? int32_t(mWeights.size()) - 1 : 0;
    stream.writeInt32(weightCount);
    for (int32_t i = 1; i <= weightCount; ++i) {
        stream.writeDouble(mWeights[size_t(i)]);
    }
    stream.writeInt32(mPoints.getCount());
    TreeCursor<Location3> cursor{mPoints.getRootSlot()};
    for (const Location3* point = cursor.first(); point != nullptr; point = cursor.next()) {
        point->write(stream);
    }
}

void SurfaceInterpolator::read(baseIOStream& stream)
{
    clear();
    Interpolator::read(stream);
    mSurface->read(stream);
}

void SurfaceInterpolator::write(baseIOStream& stream) const
{
    Interpolator::write(stream);
    mSurface->write(stream);
}

void MasterInterpolator::read(baseIOStream& stream)
{
    mRadialBasis->read(stream);
    if (stream.getVersion() < kVersionSurfaceInterpolator) {
        mSurface->clear();
        mCurrent = 0;
        return;
    }
    mSurface->read(stream);
    const int32_t current = stream.readInt32();
    if (current != 0 && current != 1) {
        throw baseIOStream::exception(baseIOStream::kBadData, "The terrain names an interpolator it does not have.");
    }
    mCurrent = current;
}

void MasterInterpolator::write(baseIOStream& stream) const
{
    mRadialBasis->write(stream);
    mSurface->write(stream);
    stream.writeInt32(mCurrent);
}

} // namespace TerrainSpace
