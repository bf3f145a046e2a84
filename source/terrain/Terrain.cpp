#include "terrain/Terrain.h"

#include <algorithm>

#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "foundation/Location3.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "terrain/ElevationPoint.h"
#include "terrain/Interpolator.h"
#include "terrain/TerrainElevationSource.h"
#include "terrain/TerrainSurface.h"
#include "terrain/TreeCursor.h"
#include "view3d/plan3D.h"

namespace TerrainSpace {

namespace {

// An elevation point was placed where the plan has no terrain of its own.
constexpr int kPlacedWithoutTerrain = 272032046;
// The face kinds of the ground and of its skirt.
constexpr int32_t kTerrainFaceKind = 99;
constexpr int32_t kTerrainSkirtFaceKind = 101;

} // namespace

Terrain::~Terrain()
{
    // The plan keeps its elevation data when the terrain goes (see the
    // header: only the user's deletion takes it along).
    if (mElevationSource) {
        mElevationSource->letGo();
    }
    while (!mTerrainObjects.empty()) {
        forgetTerrainObject(*mTerrainObjects.back());
    }
}

void Terrain::releaseElevationData()
{
    getElevationSource().release();
}

void Terrain::deleteFromPlan()
{
    releaseElevationData();
    polyLineS2::deleteFromPlan();
}

void Terrain::detach()
{
    // Out of its plan the terrain is no longer the document's, and it names
    // no plan that may go before it does.
    if (mOwnerPlan != nullptr) {
        if (genPlanInfo* info = mOwnerPlan->getGenInfo(); info != nullptr && info->getTerrain() == this) {
            info->setTerrain(nullptr);
        }
    }
    polyLineS2::detach();
    mOwnerPlan = nullptr;
}

void Terrain::addElevationPoint(ElevationPoint& point)
{
    addTerrainObject(point);
}

void Terrain::removeElevationPoint(ElevationPoint& point)
{
    if (point.getTerrain() == this) {
        removeTerrainObject(point);
    }
}

ElevationPoint::~ElevationPoint()
{
    setTerrain(nullptr);
}

void ElevationPoint::detach()
{
    setTerrain(nullptr);
    PendingObject::detach();
}

bool ElevationPoint::isOutsidePlan() const
{
    return isOutsideTerrainPlan(this);
}

void ElevationPoint::move(const Location3& offset)
{
    const Location2& anchor = getAnchorPoint();
    setAnchorPoint(Location2(anchor.x + offset.x, anchor.y + offset.y));
    setValue(getValue() + offset.z);
    notifyTerrain();
}

void ElevationPoint::afterPlaced(const basePlan* plan) const
{
    if (plan == nullptr || plan->getOwnTerrain() == nullptr) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation, kPlacedWithoutTerrain);
    }
}

void Terrain::buildFaces(plan3D& model)
{
    mStageFlags &= ~kDirtyFaces;
    const double e = getBaseElevation();
    const TerrainSurface& surface = *mSurface;
    const int32_t owner = getPictureIndex();
    TreeCursor<TerrainTriangle> cursor{surface.getTriangleTree().getRootSlot()};
    for (const TerrainTriangle* t = cursor.first(); t != nullptr; t = cursor.next()) {
        if ((t->flags & (TerrainTriangle::kHidden | TerrainTriangle::kCopiedLowered)) != 0) {
            continue;
        }
        // Faces run clockwise seen from above.
        const bool counterClockwise = t->signedArea2() > 0.0;
        const Location3* a = t->vertices[0];
        const Location3* b = counterClockwise ? t->vertices[2] : t->vertices[1];
        const Location3* c = counterClockwise ? t->vertices[1] : t->vertices[2];
        const Location3 points[3] = {Location3(a->x, a->y, a->z - e), Location3(b->x, b->y, b->z - e),
                                     Location3(c->x, c->y, c->z - e)};
        model.addPolygonFace(points, nullptr, 3, false, owner, kTerrainFaceKind, 0, this, true);
    }
    const double depth = mProperties.skirtDepth;
    if (!(depth > 0.0)) {
        return;
    }
    std::vector<TerrainLoop> loops;
    surface.perimeterLoops(loops);
    const double low = surface.minPointHeight();
    for (const TerrainLoop& loop : loops) {
        const size_t n = loop.points.size();
        for (size_t i = n; i-- > 0;) {
            // Walk the loop backwards: the skirt faces outwards.
            const Location3& q = loop.points[(i + 1) % n];
            const Location3& s = loop.points[i];
            const double qBottom = mProperties.skirtFollowsEdge != 0 ? q.z - e - depth : low - e - depth;
            const double sBottom = mProperties.skirtFollowsEdge != 0 ? s.z - e - depth : low - e - depth;
            const Location3 points[4] = {Location3(q.x, q.y, q.z - e), Location3(s.x, s.y, s.z - e),
                                         Location3(s.x, s.y, sBottom), Location3(q.x, q.y, qBottom)};
            model.addPolygonFace(points, nullptr, 4, false, owner, kTerrainSkirtFaceKind, 1, this, true);
        }
    }
}

} // namespace TerrainSpace
