// How an opening adds its faces to its floor's 3D model while its wall
// builds: the side faces around it on both sides of the wall, then the
// faces of its own kind.
#include "openings/OpeningChains.h"
#include "openings/nwindow.h"
#include "openings/opening.h"
#include "view3d/MapToCurved.h"
#include "wall/Wall.h"

namespace {

constexpr int16_t kFacesMulledUnitKind = 55;

} // namespace

bool opening::facesBuiltElsewhere()
{
    return getWall() != nullptr;
}

void opening::buildSideFaces(plan3D&, int16_t) {}

void opening::buildKindFaces(plan3D&) {}

void opening::buildFaces(plan3D& model)
{
    Wall* wall = getWall();
    if (wall == nullptr || !canBuild()) {
        return;
    }
    // In an open railing only symbols and doors stand.
    if (wall->isRailing() && !wall->isSolidRailing()) {
        if (getSymbolPtr() != nullptr || which() == 9) {
            buildKindFaces(model);
        }
        return;
    }
    if ((mBuildMark & 0x1) != 0) {
        return;
    }
    // A member of a chain of joined openings comes with its chain; an
    // opening without a symbol starts one when it can.
    if (OpeningChains::isBuiltWithEarlierOpening(*this)) {
        return;
    }
    if (getSymbolPtr() == nullptr && OpeningChains::addOpeningChain(model, 0, *this) != 0) {
        OpeningChains::addOpeningChain(model, 1, *this);
        return;
    }
    // In a curved wall the faces are built straight, in a straight copy of
    // the wall, and bent onto the arc afterwards when the opening asks so.
    MapToCurved mapping;
    if (wall->isCurved() && (getStateFlags() & kCurveMappingFlags) != 0) {
        mapping.beginForOpenings(&model, this, {}, 0);
    }
    // Fireplaces make their own sides.
    if (which() != 13) {
        buildSideFaces(model, 0);
        buildSideFaces(model, 1);
    }
    // The sides are bent at once unless the opening's own faces must be
    // bent with them: mulled units and the kinds that ask for it.
    if (mapping.isActive() && which() != kFacesMulledUnitKind && !needsLateCurveMapping()) {
        mapping.finish(&model);
    }
    buildKindFaces(model);
    if (mapping.isActive()) {
        mapping.finish(&model);
    }
}

int16_t nwindow::getChainValue() const
{
    if ((mWindowFlags & 0x40) != 0) {
        return 0;
    }
    return (mWindowFlags & 0x80) != 0 ? 1 : 4;
}
