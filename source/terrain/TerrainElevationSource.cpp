// Gathering the terrain's elevation data from its plan.
#include "terrain/TerrainElevationSource.h"
#include "terrain/TerrainModifier.h"

#include <algorithm>
#include <cfloat>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "document/basePlan.h"
#include "terrain/Break.h"
#include "terrain/ElevationLine.h"
#include "terrain/ElevationPoint.h"
#include "terrain/RetainingWall.h"
#include "terrain/Terrain.h"

namespace TerrainSpace {

namespace {

// A point this close to the outline counts as on it.
constexpr double kOnOutlineDistance = 0.001;

// The plan's objects of the class, in list order.
template <class T>
std::vector<T*> planObjectsOf(basePlan* sheet)
{
    // The result is a separate list, so a caller may remove objects from the plan while walking
    // through it. Objects of derived classes match as well, and a null plan gives an empty list.
    std::vector<T*> found;
    if (sheet == nullptr) {
        return found;
    }
    for (lobject* object : sheet->getAnnotationList()) {
        if (auto* wanted = dynamic_cast<T*>(object)) {
            found.push_back(wanted);
        }
    }
    return found;
}

// Within the distance of an edge of the straight-edged outline or its loops.
bool isNearOutline(const polyLineS& straight, const Location2& point)
{
    for (const polyLineS* loop = &straight; loop != nullptr; loop = loop->getNextLoop()) {
        for (const Line* edge : loop->getEdges()) {
            double distance = DBL_MAX;
            if (edge->getBox().isNear(point, kOnOutlineDistance, distance)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

TerrainElevationSource::TerrainElevationSource(Terrain* terrain) : mTerrain(terrain) {}

TerrainElevationSource::~TerrainElevationSource()
{
    release();
}

void TerrainElevationSource::setOutline()
{
    // Without a terrain no outline is left, and collectPoints then gathers nothing.
    mOutline.reset();
    if (mTerrain != nullptr) {
        mOutline = std::make_unique<polyLineS>(*mTerrain, true, true);
    }
}

void TerrainElevationSource::collectAll()
{
    // setOutline has to run before this, or the points are left out. The collectors append, so a
    // repeated call without clearCollected lists everything twice.
    collectPoints();
    collectLines();
    collectBreaks();
}

void TerrainElevationSource::collectPoints()
{
    if (mTerrain == nullptr || mOutline == nullptr) {
        return;
    }
    // Only the test for nearness needs straight edges; the inside test below uses the outline as
    // it was copied. The flattened copy is owned here and freed on return.
    const std::unique_ptr<polyLineS> straight(mOutline->toSegments(7.5, 0.0, DBL_MAX));
    for (ElevationPoint* point : planObjectsOf<ElevationPoint>(mTerrain->getBasePlanPtr())) {
        const Location2& at = point->getCentre();
        // Nearness is asked first, so a point on the edge counts whatever the inside test says
        // about it.
        if ((straight != nullptr && isNearOutline(*straight, at)) || mOutline->isInsideRegion(at)) {
            mElevationPoints.push_back(point);
        }
    }
}

void TerrainElevationSource::collectLines()
{
    if (mTerrain == nullptr) {
        return;
    }
    const double spacing = mTerrain->getProperties().surfaceTriangleSize;
    for (ElevationLine* line : planObjectsOf<ElevationLine>(mTerrain->getBasePlanPtr())) {
        mElevationLines.push_back(line);
        line->buildOutline(spacing);
    }
}

void TerrainElevationSource::collectBreaks()
{
    if (mTerrain == nullptr || mTerrain->getBasePlanPtr() == nullptr) {
        return;
    }
    const double spacing = mTerrain->getProperties().surfaceTriangleSize;
    for (Break* line : planObjectsOf<Break>(mTerrain->getBasePlanPtr())) {
        line->refreshSampled(spacing);
        mBreaks.push_back(line);
    }
    // mWallBreaks keeps the wall breaks alive while mBreaks holds plain pointers to them. Only
    // those appended by this call are added: with 2 present before and 5 after, entries 2 to 4 go
    // in.
    const size_t first = mWallBreaks.size();
    RetainingWall::buildRetainingWallBreaks(*mTerrain, mWallBreaks);
    for (size_t i = first; i < mWallBreaks.size(); ++i) {
        mBreaks.push_back(mWallBreaks[i].get());
    }
}

// mBreaks points into what mWallBreaks holds, so the two have to be emptied together.
void TerrainElevationSource::clearCollected()
{
    mElevationLines.clear();
    mElevationPoints.clear();
    mBreaks.clear();
    mWallBreaks.clear();
}

void TerrainElevationSource::loadNextLine()
{
    if (mLineIndex >= mElevationLines.size()) {
        mLinesDone = true;
        return;
    }
    const ElevationLine& line = *mElevationLines[mLineIndex];
    const double spacing = mTerrain != nullptr ? mTerrain->getProperties().surfaceTriangleSize : 0.0;
    // The samples are a list of this object's own, and mIndex starts again at 0 to count within
    // it. mLineIndex already names the line after this one.
    mLineSamples = line.samplePoints(spacing);
    mLineElevation = line.getElevation();
    ++mLineIndex;
    mIndex = 0;
}

bool TerrainElevationSource::firstSample(Location3& point)
{
    // Lines are marked done until the points run out; nextSample lifts the mark when it changes
    // over to them.
    mIndex = 0;
    mLineIndex = 0;
    mLinesDone = true;
    mPointsDone = false;
    return nextSample(point);
}

// mIndex counts through the points first and then through the samples of the current line. With
// two points and two lines of 3 and 0 samples, firstSample and four further calls deliver samples,
// and the sixth call returns true.
bool TerrainElevationSource::nextSample(Location3& point)
{
    if (!mPointsDone) {
        if (mIndex < mElevationPoints.size()) {
            const ElevationPoint& sample = *mElevationPoints[mIndex];
            const Location2& at = sample.getCentre();
            point = Location3(at.x, at.y, sample.getElevation());
            ++mIndex;
            return false;
        }
        mPointsDone = true;
        mLinesDone = false;
        mLineSamples.clear();
        loadNextLine();
    }
    // The loop passes over lines that have no samples and ends once loadNextLine finds no further
    // line.
    for (;;) {
        if (mLinesDone) {
            return true;
        }
        if (mIndex < mLineSamples.size()) {
            break;
        }
        loadNextLine();
    }
    const Location3& sample = mLineSamples[mIndex];
    // The height comes from the line, so the z of the sample itself plays no part.
    point = Location3(sample.x, sample.y, mLineElevation);
    ++mIndex;
    return false;
}

void TerrainElevationSource::letGo()
{
    clearCollected();
    mOutline.reset();
    // Setting the flag here keeps the destructor's call of release from deleting the plan's
    // objects.
    mReleased = true;
}

void TerrainElevationSource::release()
{
    // The destructor calls this too, so the flag makes a second run, or one after letGo, do
    // nothing.
    if (mReleased) {
        return;
    }
    mReleased = true;
    mOutline.reset();
    basePlan* sheet = mTerrain != nullptr ? mTerrain->getBasePlanPtr() : nullptr;
    if (sheet != nullptr) {
        // An outer polyline deletes the loops chained to it: those leave the
        // plan's list with it, and only outer lines are deleted.
        auto deleteAll = [sheet](auto objects) {
            // The outer lines are chosen before any is deleted, since a
            // deleted line takes its loops with it.
            std::erase_if(objects, [](const auto* object) { return object->isContained(); });
            for (auto* object : objects) {
                for (polyLineS* loop = object->getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
                    sheet->removeObject(loop);
                }
                sheet->removeObject(object);
                delete object;
            }
        };
        for (ElevationPoint* point : planObjectsOf<ElevationPoint>(sheet)) {
            // The point leaves the plan's list before it is freed, so that the list never holds a
            // pointer to a deleted object.
            sheet->removeObject(point);
            delete point;
        }
        deleteAll(planObjectsOf<ElevationLine>(sheet));
        deleteAll(planObjectsOf<Break>(sheet));
        // The terrain's modifiers go with it; those inside architectural
        // blocks stay with their blocks, linked to no terrain.
        for (TerrainModifier* modifier : collectPlanModifiers(sheet)) {
            if (modifier->isInBlock()) {
                modifier->setTerrain(nullptr);
            }
        }
        deleteAll(planObjectsOf<TerrainModifier>(sheet));
    }
    mLineSamples.clear();
    mLineSamples.shrink_to_fit();
    // After the deletions the collected pointers refer to freed objects, so they are dropped here
    // together with the references to the wall breaks.
    clearCollected();
}

} // namespace TerrainSpace
