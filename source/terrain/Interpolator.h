#pragma once
// The terrain's height interpolators: a radial-basis surface through the
// sample points, split along break lines into local regions
// (V7Interpolator), the height of the terrain's triangulated surface
// (SurfaceInterpolator), and the master that owns one of each and chooses
// which answers. Every kind honours elevation regions: inside a closed
// elevation line flagged as a region the height is the line's elevation.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "terrain/LuMatrix.h"
#include "terrain/TBspTree.h"
#include "terrain/TerrainPolygon.h"

class baseIOStream;

namespace TerrainSpace {

class Break;
class NonlinearInterpolator;
class Terrain;
class TerrainElevationSource;
class TerrainSurface;

class Interpolator {
public:
    explicit Interpolator(Terrain* terrain) : mTerrain(terrain) {}
    Interpolator(const Interpolator&) = delete;
    Interpolator& operator=(const Interpolator&) = delete;
    virtual ~Interpolator();

    virtual void setData(TerrainElevationSource& data) = 0;
    virtual int32_t getPointCount() const = 0;
    virtual bool solve() = 0;
    virtual void clear();
    // Sets the point's z to the interpolated height at its x and y.
    virtual void interpolate(Location3& point) = 0;
    // The stored part of every interpolator: the height range and the
    // elevation regions (older streams mark the terrain for a rebuild).
    virtual void read(baseIOStream& stream);
    virtual void write(baseIOStream& stream) const;

    // The first elevation region holding the point (even-odd, outside its
    // holes) gives its z; false when none does.
    bool getFixedElevation(Location3& point) const;
    // Appends copies of the outlines of the data's region lines, in order.
    void collectElevationRegions(TerrainElevationSource& data);
    // Reports start + (end − start) × percent / 100 of the current stage;
    // throws TerrainCancelled when the build's dialog is missing or cancelled.
    void setProgress(int32_t percent);
    void setProgressRange(int32_t start, int32_t end)
    {
        mProgressStart = start;
        mProgressEnd = end;
    }
    int32_t getProgressStart() const { return mProgressStart; }
    int32_t getProgressEnd() const { return mProgressEnd; }

    Terrain* getTerrain() const { return mTerrain; }
    double getMinimumHeight() const { return mMinimum; }
    double getMaximumHeight() const { return mMaximum; }
    const std::vector<TerrainPolygon>& getElevationRegions() const { return mElevationRegions; }
    std::vector<TerrainPolygon>& getElevationRegions() { return mElevationRegions; }

protected:
    // The terrain's modifiers adjust a height, in list order.
    void applyModifiers(Location3& point) const;
    // The terrain's interpolation stage waits again (data read from older
    // streams cannot answer as stored).
    void markTerrainRebuild() const;

    Terrain* mTerrain;
    double mMinimum = 0.0;
    double mMaximum = 1.0;
    int32_t mProgressStart = 0;
    int32_t mProgressEnd = 100;
    std::vector<TerrainPolygon> mElevationRegions;
};

// One region of a nonlinear interpolator: a break's outline, the fade width
// beyond its open ends, and the interpolators of its two sides (shared by
// copies of the region).
struct BreakRegion {
    TerrainPolygon outline;
    double width = 0.0;
    std::shared_ptr<NonlinearInterpolator> children[2];
};

class NonlinearInterpolator : public Interpolator {
public:
    using Interpolator::Interpolator;

    void setData(TerrainElevationSource& data) override;
    int32_t getPointCount() const override { return mPoints.getCount(); }
    bool solve() override;
    void clear() override;
    // After the interpolator's part: the break regions with the blocks of
    // their side interpolators.
    void read(baseIOStream& stream) override;
    void write(baseIOStream& stream) const override;

    // Side interpolators nest inside their regions' blocks at most this deep
    // in a stream; deeper data is refused as damaged.
    static constexpr int32_t kMostStoredRegionDepth = 32;

    // The point tree gets a root over the box of the terrain's outline.
    void resetPointTree();
    virtual void createPointTree(const TerrainBox& box) { mPoints.createRoot(box); }
    // Gives the region its two side interpolators, side 0 first.
    virtual void createRegionInterpolators(BreakRegion& region) = 0;
    virtual bool solveSystem() = 0;

    // The samples of the data, each but those within 0.001 of one already
    // held.
    void addPoints(TerrainElevationSource& data);
    // Stores a copy, widens the height range and routes the point on to the
    // side of each region it lies on.
    void addPoint(const Location3& point);

    // The break regions from the data's breaks; a build past its time budget
    // warns and keeps no regions.
    void buildRegions(TerrainElevationSource& data);
    // The local height and its weight from the region that weighs the point
    // most (0 and 0 without one).
    void getRegionValue(const Location2& point, double& local, double& weight) const;

    const TBspTree<Location3>& getPointTree() const { return mPoints; }
    TBspTree<Location3>& getPointTree() { return mPoints; }
    const std::vector<BreakRegion>& getRegions() const { return mRegions; }
    std::vector<BreakRegion>& getRegions() { return mRegions; }

    // The time a whole region build may take (milliseconds).
    static constexpr int32_t kRegionBudget = 5000;

protected:
    struct RegionTimer {
        uint32_t start;
        int32_t budget;
    };
    // A break as the region build sees it: its outline and width.
    struct BreakEntry {
        TerrainPolygon outline;
        double width = 0.0;
        double extent = 0.0;
    };
    // True when the time budget ran out.
    static bool partitionRegions(NonlinearInterpolator& interpolator, const std::vector<const BreakEntry*>& set,
                                 RegionTimer& timer);

    // Reads the region's two side blocks, one level deeper than this one.
    void readRegionChildren(baseIOStream& stream, BreakRegion& region);

    TBspTree<Location3> mPoints{64};
    std::vector<BreakRegion> mRegions;
    // How deep inside region blocks this interpolator's block is read.
    int32_t mStoredDepth = 0;
};

class V7Interpolator : public NonlinearInterpolator, private SolverProgress {
public:
    using NonlinearInterpolator::NonlinearInterpolator;

    void clear() override;
    void interpolate(Location3& point) override;
    void createRegionInterpolators(BreakRegion& region) override;
    bool solveSystem() override;
    // Clears, then the nonlinear parts, the counted weights and the counted
    // points; weights that do not fit the points are dropped and the
    // terrain marked for a rebuild.
    void read(baseIOStream& stream) override;
    void write(baseIOStream& stream) const override;

    // w1..wn, then the plane's a, b, c, at indices 1..n+3; empty unsolved.
    const std::vector<double>& getWeights() const { return mWeights; }
    std::vector<double>& getWeights() { return mWeights; }

    // The kernel of the terrain's setting at distance r.
    static double kernel(int32_t kind, double r);
    // The plane's part of a filled system of n samples (columns and rows
    // n+1 to n+3 holding x, y and 1) taken about the samples' middle and
    // scaled to the size of the kernel's entries, and the way back: the
    // solved plane turned into plan coordinates in the weights (1-based).
    // The system means the same; its solution no longer depends on where
    // the plan's origin lies when the samples leave the plane open.
    struct PlaneFrame {
        double middleX = 0.0;
        double middleY = 0.0;
        double axisScale = 1.0;
        double constantScale = 1.0;
    };
    static PlaneFrame balancePlane(SolverMatrix& a, int32_t n);
    static void restorePlane(const PlaneFrame& frame, double* weights, int32_t n);
    // From this point count on the system is solved by LU, below it by SVD.
    static constexpr int32_t kLuPointCount = kLuSolveOrder - 3;

private:
    void setProgress(int32_t percent) override { Interpolator::setProgress(percent); }
    void checkCancelled() override;

    std::vector<double> mWeights;
};

class SurfaceInterpolator : public Interpolator {
public:
    explicit SurfaceInterpolator(Terrain* terrain);
    ~SurfaceInterpolator() override;

    void setData(TerrainElevationSource& data) override;
    int32_t getPointCount() const override;
    bool solve() override;
    void clear() override;
    void interpolate(Location3& point) override;
    // Clears, then the interpolator's part and the surface's block.
    void read(baseIOStream& stream) override;
    void write(baseIOStream& stream) const override;

    TerrainSurface& getSurface() { return *mSurface; }
    const TerrainSurface& getSurface() const { return *mSurface; }

private:
    std::unique_ptr<TerrainSurface> mSurface;
};

class MasterInterpolator {
public:
    explicit MasterInterpolator(Terrain* terrain);
    MasterInterpolator(const MasterInterpolator&) = delete;
    MasterInterpolator& operator=(const MasterInterpolator&) = delete;
    ~MasterInterpolator();

    void clearAll();
    // Chooses the interpolator by the terrain's flag, gives it the data and
    // offers the surface interpolator for large data sets.
    void build(TerrainElevationSource& data);
    void offerSurfaceInterpolation(TerrainElevationSource& data);
    bool solve();
    // point.z becomes the height (unless interpolate is false and no
    // elevation region holds the point), then the modifiers adjust it.
    double getHeight(Location3& point, bool interpolate);
    // The radial-basis block, then (newer streams) the surface block and
    // which interpolator answers.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    int32_t getCurrent() const { return mCurrent; }
    V7Interpolator& getRadialBasis() { return *mRadialBasis; }
    SurfaceInterpolator& getSurfaceInterpolator() { return *mSurface; }
    Interpolator& getCurrentInterpolator();

    // Above this many points the user is offered the surface interpolator.
    static constexpr int32_t kMostRadialBasisPoints = 2000;

private:
    Terrain* mTerrain;
    std::unique_ptr<V7Interpolator> mRadialBasis;
    std::unique_ptr<SurfaceInterpolator> mSurface;
    int32_t mCurrent = -1;
};

} // namespace TerrainSpace
