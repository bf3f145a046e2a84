// The terrain's interpolators: elevation regions, the radial-basis system
// and its evaluation, the surface heights, and the master's choice.
#include "terrain/Interpolator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "host/TickCount.h"
#include "terrain/ElevationLine.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainElevationSource.h"
#include "terrain/TerrainModifier.h"
#include "terrain/TerrainSurface.h"
#include "terrain/TreeCursor.h"

namespace TerrainSpace {

namespace {

// The user is asked whether to switch to the surface interpolator.
constexpr int kOfferSurfaceInterpolation = 272032263;
// Below this distance a sample's kernel term uses this distance.
constexpr double kLeastKernelDistance = 0.001;
// Progress is reported at most this often (milliseconds, strictly more).
constexpr int32_t kFillProgressInterval = 1000;

// The box of the terrain's outline, its arcs cut finely enough for the
// surface's triangles.
TerrainBox interpolatorOutlineBox(const Terrain* terrain)
{
    TerrainPolygon outline;
    if (terrain != nullptr) {
        outline.buildFrom(*terrain, 7.5, 0.0, terrain->getProperties().surfaceTriangleSize / 3.0);
    }
    return outline.getBox();
}

} // namespace

Interpolator::~Interpolator() = default;

void Interpolator::clear()
{
    mMinimum = 0.0;
    mMaximum = 1.0;
    mElevationRegions.clear();
}

bool Interpolator::getFixedElevation(Location3& point) const
{
    const Location2 at(point.x, point.y);
    for (const TerrainPolygon& region : mElevationRegions) {
        if (region.size() > 0 && region.contains(at)) {
            point.z = region.getVertex(0).z;
            return true;
        }
    }
    return false;
}

void Interpolator::collectElevationRegions(TerrainElevationSource& data)
{
    for (ElevationLine* line : data.getElevationLines()) {
        if (line != nullptr && line->isRegion()) {
            mElevationRegions.push_back(line->getOutline());
        }
    }
}

void Interpolator::applyModifiers(Location3& point) const
{
    if (mTerrain != nullptr) {
        mTerrain->getModifiers().applyModifiers(point);
    }
}

void Interpolator::setProgress(int32_t percent)
{
    const int32_t value = mProgressStart + (mProgressEnd - mProgressStart) * percent / 100;
    mTerrain->reportProgress(value);
}

// ---- NonlinearInterpolator ----

void NonlinearInterpolator::setData(TerrainElevationSource& data)
{
    resetPointTree();
    collectElevationRegions(data);
    buildRegions(data);
    addPoints(data);
}

void NonlinearInterpolator::resetPointTree()
{
    mPoints.clear();
    createPointTree(interpolatorOutlineBox(mTerrain));
}

void NonlinearInterpolator::addPoints(TerrainElevationSource& data)
{
    Location3 point;
    for (bool done = data.firstSample(point); !done; done = data.nextSample(point)) {
        if (mPoints.findPoint(point.x, point.y) == nullptr) {
            addPoint(point);
        }
    }
}

void NonlinearInterpolator::addPoint(const Location3& point)
{
    if (mPoints.getCount() == 0) {
        mMinimum = mMaximum = point.z;
    } else {
        mMinimum = std::min(mMinimum, point.z);
        mMaximum = std::max(mMaximum, point.z);
    }
    mPoints.insert(new Location3(point));
    for (BreakRegion& region : mRegions) {
        int side = 0;
        double weight = 0.0;
        region.outline.sideAndWeight(Location2(point.x, point.y), region.width, side, weight);
        if (region.children[side]) {
            region.children[side]->addPoint(point);
        }
    }
}

bool NonlinearInterpolator::solve()
{
    const bool result = solveSystem();
    for (BreakRegion& region : mRegions) {
        for (auto& child : region.children) {
            if (child) {
                child->solve();
            }
        }
    }
    return result;
}

void NonlinearInterpolator::clear()
{
    Interpolator::clear();
    mPoints.clear();
    mRegions.clear();
}

void NonlinearInterpolator::getRegionValue(const Location2& point, double& local, double& weight) const
{
    local = 0.0;
    weight = 0.0;
    const BreakRegion* best = nullptr;
    int bestSide = 0;
    for (const BreakRegion& region : mRegions) {
        int side = 0;
        double w = 0.0;
        region.outline.sideAndWeight(point, region.width, side, w);
        if (w > weight) {
            weight = w;
            best = &region;
            bestSide = side;
        }
        if (w == 1.0) {
            break;
        }
    }
    if (best == nullptr || weight == 0.0 || !best->children[bestSide]) {
        weight = 0.0;
        return;
    }
    NonlinearInterpolator& child = *best->children[bestSide];
    Location3 at(point.x, point.y, 0.0);
    if (!child.getFixedElevation(at)) {
        child.interpolate(at);
    }
    applyModifiers(at);
    local = at.z;
}

// ---- V7Interpolator ----

void V7Interpolator::clear()
{
    NonlinearInterpolator::clear();
    mWeights.clear();
}

double V7Interpolator::kernel(int32_t kind, double r)
{
    switch (kind) {
    case 0:
        return r;
    case 1:
        return r > 0.0 ? r * r * std::log(r) : 0.0;
    case 2:
        return r * r * r;
    default:
        return 0.0;
    }
}

void V7Interpolator::checkCancelled()
{
    mTerrain->checkCancelled();
}

// With fewer than three samples off one line the plane is not fixed by
// them: its least solution in plain plan coordinates tilts the ground
// towards the plan's origin, far steeper than the samples rise (a spike over
// the site), and kernel entries (r² ln r, r³) that dwarf the plane's columns
// make the solver drop the plane's conditions as too small. About the
// samples' middle and at the kernel's scale the same system gives the ramp
// between them.
V7Interpolator::PlaneFrame V7Interpolator::balancePlane(SolverMatrix& a, int32_t n)
{
    PlaneFrame frame;
    if (n < 1) {
        return frame;
    }
    for (int32_t i = 1; i <= n; ++i) {
        frame.middleX += a[i][n + 1];
        frame.middleY += a[i][n + 2];
    }
    frame.middleX /= double(n);
    frame.middleY /= double(n);
    double reach = 0.0;
    double largestKernel = 0.0;
    for (int32_t i = 1; i <= n; ++i) {
        reach = std::max({reach, std::fabs(a[i][n + 1] - frame.middleX), std::fabs(a[i][n + 2] - frame.middleY)});
        for (int32_t j = 1; j <= n; ++j) {
            largestKernel = std::max(largestKernel, std::fabs(a[i][j]));
        }
    }
    frame.constantScale = largestKernel > 0.0 ? largestKernel : 1.0;
    frame.axisScale = reach > 0.0 ? frame.constantScale / reach : 1.0;
    for (int32_t i = 1; i <= n; ++i) {
        const double x = (a[i][n + 1] - frame.middleX) * frame.axisScale;
        const double y = (a[i][n + 2] - frame.middleY) * frame.axisScale;
        a[i][n + 1] = a[n + 1][i] = x;
        a[i][n + 2] = a[n + 2][i] = y;
        a[i][n + 3] = a[n + 3][i] = frame.constantScale;
    }
    return frame;
}

void V7Interpolator::restorePlane(const PlaneFrame& frame, double* weights, int32_t n)
{
    double& a = weights[n + 1];
    double& b = weights[n + 2];
    double& c = weights[n + 3];
    a *= frame.axisScale;
    b *= frame.axisScale;
    c = c * frame.constantScale - a * frame.middleX - b * frame.middleY;
}

bool V7Interpolator::solveSystem()
{
    const int32_t n = mPoints.getCount();
    if (n >= 2 && mMinimum != mMaximum) {
        std::vector<const Location3*> points;
        points.reserve(size_t(n));
        TreeCursor<Location3> cursor{mPoints.getRootSlot()};
        for (const Location3* p = cursor.first(); p != nullptr; p = cursor.next()) {
            points.push_back(p);
        }
        const int32_t order = n + 3;
        const int32_t kind = mTerrain->getKernel();
        SolverMatrix a(order);
        mWeights.assign(size_t(order) + 1, 0.0);
        std::vector<double> rhs(size_t(order) + 1, 0.0);
        uint32_t lastReport = host::getTickCount();
        for (int32_t i = 1; i <= n; ++i) {
            if (host::ticksSince(lastReport) > kFillProgressInterval) {
                lastReport = host::getTickCount();
                mTerrain->reportProgress(mProgressStart);
            }
            const Location3& pi = *points[size_t(i - 1)];
            double* row = a[i];
            for (int32_t j = 1; j <= n; ++j) {
                if (i != j) {
                    const Location3& pj = *points[size_t(j - 1)];
                    row[j] = kernel(kind, std::hypot(pj.x - pi.x, pj.y - pi.y));
                }
            }
            row[n + 1] = pi.x;
            row[n + 2] = pi.y;
            row[n + 3] = 1.0;
            a[n + 1][i] = pi.x;
            a[n + 2][i] = pi.y;
            a[n + 3][i] = 1.0;
            rhs[size_t(i)] = pi.z;
        }
        const PlaneFrame frame = balancePlane(a, n);
        if (n >= kLuPointCount) {
            solveByLu(this, a, mWeights.data(), rhs.data(), order);
        } else {
            solveBySvd(a, mWeights.data(), rhs.data(), order);
        }
        restorePlane(frame, mWeights.data(), n);
    }
    mTerrain->reportProgress(mProgressEnd);
    return false;
}

void V7Interpolator::interpolate(Location3& point)
{
    const int32_t n = mPoints.getCount();
    if (n == 0) {
        point.z = 0.0;
        return;
    }
    TreeCursor<Location3> cursor{mPoints.getRootSlot()};
    if (n == 1) {
        point.z = cursor.first()->z;
        return;
    }
    if (mMinimum == mMaximum) {
        point.z = mMinimum;
        return;
    }
    double local = 0.0;
    double weight = 0.0;
    getRegionValue(Location2(point.x, point.y), local, weight);
    if (weight == 1.0) {
        point.z = local;
        return;
    }
    // Without a solved system (stored unsolved) the height range's middle
    // stands until the terrain is built again.
    double global = (mMinimum + mMaximum) / 2.0;
    if (mWeights.size() == size_t(n) + 4) {
        const int32_t kind = mTerrain->getKernel();
        global = 0.0;
        size_t i = 1;
        for (const Location3* p = cursor.first(); p != nullptr; p = cursor.next(), ++i) {
            const double r = std::max(std::hypot(point.x - p->x, point.y - p->y), kLeastKernelDistance);
            global += mWeights[i] * kernel(kind, r);
        }
        global += mWeights[size_t(n) + 1] * point.x + mWeights[size_t(n) + 2] * point.y + mWeights[size_t(n) + 3];
    }
    if (weight == 0.0) {
        point.z = global;
    } else {
        const double root = std::sqrt(weight);
        point.z = (1.0 - root) * global + root * local;
    }
}

void V7Interpolator::createRegionInterpolators(BreakRegion& region)
{
    region.children[0] = std::make_shared<V7Interpolator>(mTerrain);
    region.children[1] = std::make_shared<V7Interpolator>(mTerrain);
}

// ---- SurfaceInterpolator ----

SurfaceInterpolator::SurfaceInterpolator(Terrain* terrain)
    : Interpolator(terrain), mSurface(std::make_unique<TerrainSurface>(terrain))
{
}

SurfaceInterpolator::~SurfaceInterpolator() = default;

void SurfaceInterpolator::setData(TerrainElevationSource& data)
{
    collectElevationRegions(data);
    // The samples are triangulated inside a rectangle a little larger than
    // the terrain's box, so that every sample lies strictly inside it.
    TerrainBox box = interpolatorOutlineBox(mTerrain);
    TerrainPolygon frame;
    frame.getVertices() = {Location3(box.xFrom - 1.0, box.yFrom - 1.0, 0.0), Location3(box.xTo + 1.0, box.yFrom - 1.0, 0.0),
                           Location3(box.xTo + 1.0, box.yTo + 1.0, 0.0), Location3(box.xFrom - 1.0, box.yTo + 1.0, 0.0)};
    frame.setClosed(true);
    mSurface->setPerimeter(frame, false);
    Location3 point;
    for (bool done = data.firstSample(point); !done; done = data.nextSample(point)) {
        mSurface->addPoint(point);
    }
    mSurface->triangulate(true);
}

int32_t SurfaceInterpolator::getPointCount() const
{
    return mSurface->getPointTree().getCount();
}

bool SurfaceInterpolator::solve()
{
    mMinimum = mSurface->lowestZ();
    mMaximum = mSurface->highestZ();
    return true;
}

void SurfaceInterpolator::clear()
{
    Interpolator::clear();
    mSurface->clear();
}

void SurfaceInterpolator::interpolate(Location3& point)
{
    std::vector<TerrainTriangle*> triangles;
    mSurface->getTriangleTree().collectTrianglesAt(point.x, point.y, triangles);
    double sum = 0.0;
    for (const TerrainTriangle* triangle : triangles) {
        if (triangle->isOnHull()) {
            triangles.clear();
            break;
        }
        sum += std::clamp(triangle->planeHeightAt(point.x, point.y), triangle->lowestZ(), triangle->highestZ());
    }
    if (!triangles.empty()) {
        point.z = sum / double(triangles.size());
        return;
    }
    point.z = 0.0;
    if (mSurface->getPointTree().getCount() > 0) {
        const Location3* nearest = mSurface->getPointTree().findNearest(point.x, point.y);
        VIX_ASSERT(nearest != nullptr);
        if (nearest != nullptr) {
            point.z = nearest->z;
        }
    }
}

// ---- MasterInterpolator ----

MasterInterpolator::MasterInterpolator(Terrain* terrain)
    : mTerrain(terrain), mRadialBasis(std::make_unique<V7Interpolator>(terrain)),
      mSurface(std::make_unique<SurfaceInterpolator>(terrain)), mCurrent(0)
{
}

MasterInterpolator::~MasterInterpolator() = default;

Interpolator& MasterInterpolator::getCurrentInterpolator()
{
    return mCurrent == 1 ? static_cast<Interpolator&>(*mSurface) : static_cast<Interpolator&>(*mRadialBasis);
}

void MasterInterpolator::clearAll()
{
    mRadialBasis->clear();
    mSurface->clear();
}

void MasterInterpolator::build(TerrainElevationSource& data)
{
    mCurrent = mTerrain->getUseSurfaceInterpolation() ? 1 : 0;
    getCurrentInterpolator().setData(data);
    offerSurfaceInterpolation(data);
}

void MasterInterpolator::offerSurfaceInterpolation(TerrainElevationSource& data)
{
    if (mCurrent != 0) {
        return;
    }
    const int32_t count = mRadialBasis->getPointCount();
    if (count <= kMostRadialBasisPoints) {
        return;
    }
    const int answer = getMessagingSystem().ask(__FILE_NAME__, __LINE__, kQuestion, kOfferSurfaceInterpolation,
                                                kButtonsYesNo, {MessageValue(static_cast<long long>(count))});
    if (answer != kAnswerYes) {
        return;
    }
    mRadialBasis->clear();
    mTerrain->setUseSurfaceInterpolation(true);
    mCurrent = 1;
    mSurface->setData(data);
}

bool MasterInterpolator::solve()
{
    return getCurrentInterpolator().solve();
}

double MasterInterpolator::getHeight(Location3& point, bool interpolate)
{
    Interpolator& current = getCurrentInterpolator();
    if (!current.getFixedElevation(point) && interpolate) {
        current.interpolate(point);
    }
    if (mTerrain != nullptr) {
        mTerrain->getModifiers().applyModifiers(point);
    }
    return point.z;
}

} // namespace TerrainSpace
