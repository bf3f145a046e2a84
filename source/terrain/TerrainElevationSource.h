#pragma once
// What the terrain's surface is made from: the elevation points inside its
// outline, the elevation lines and the break lines of its plan (the plan's
// own and those of its retaining walls), handed to the interpolators as one
// stream of samples: the points first, then the samples of each line at the
// line's elevation.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Location3.h"

class polyLineS;

namespace TerrainSpace {

class Break;
class ElevationLine;
class ElevationPoint;
class Terrain;

class TerrainElevationSource {
public:
    // Collects nothing yet (the terrain is not owned).
    explicit TerrainElevationSource(Terrain* terrain);
    TerrainElevationSource(const TerrainElevationSource&) = delete;
    TerrainElevationSource& operator=(const TerrainElevationSource&) = delete;
    // Runs release.
    ~TerrainElevationSource();

    // The copy of the terrain's outline the points are tested against.
    void setOutline();
    const polyLineS* getOutline() const { return mOutline.get(); }

    // collectPoints, collectLines and collectBreaks, in that order.
    void collectAll();
    // The plan's elevation points within 0.001 of the outline or inside it,
    // in plan order.
    void collectPoints();
    // The plan's elevation lines in plan order, each with its outline built
    // at the terrain's surface triangle size.
    void collectLines();
    // On a plan: the plan's breaks, each sampled at the surface triangle
    // size, then the breaks of its retaining walls.
    void collectBreaks();
    void clearCollected();

    const std::vector<ElevationPoint*>& getElevationPoints() const { return mElevationPoints; }
    const std::vector<ElevationLine*>& getElevationLines() const { return mElevationLines; }
    ElevationLine* getElevationLine(size_t i) const { return i < mElevationLines.size() ? mElevationLines[i] : nullptr; }
    const std::vector<Break*>& getBreaks() const { return mBreaks; }

    // The first and the next sample (x, y and the elevation as z); true, with
    // the point unchanged, when there are no more.
    bool firstSample(Location3& point);
    bool nextSample(Location3& point);

    // Drops the outline copy and, on a plan, deletes the plan's elevation
    // points, then its elevation lines, then its breaks; then lets go of
    // everything collected. Runs once.
    void release();
    // Lets go of everything collected without deleting anything of the plan;
    // release does nothing afterwards. For a terrain that goes away while its
    // plan keeps its elevation data.
    void letGo();

private:
    void loadNextLine();

    Terrain* mTerrain;
    std::unique_ptr<polyLineS> mOutline;
    std::vector<ElevationLine*> mElevationLines;
    std::vector<ElevationPoint*> mElevationPoints;
    std::vector<Break*> mBreaks;
    std::vector<std::shared_ptr<Break>> mWallBreaks;
    uint32_t mIndex = 0;
    uint32_t mLineIndex = 0;
    bool mLinesDone = true;
    bool mPointsDone = true;
    std::vector<Location3> mLineSamples;
    double mLineElevation = 0.0;
    bool mReleased = false;
};

} // namespace TerrainSpace
