// How an opening adds its faces to its floor's 3D model while its wall
// builds: the side faces around it on both sides of the wall, then the
// faces of its own kind.
#include <array>

#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "openings/OpeningChains.h"
#include "openings/nwindow.h"
#include "openings/opening.h"
#include "view3d/MapToCurved.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"

namespace {

constexpr int16_t kFacesMulledUnitKind = 55;

// A window's faces are laid out in its own frame: along its wall from its
// centre, across the wall from the wall line, and up.
struct WindowFrame {
    Location2 centre;
    Vector2 along;
    Vector2 across;

    Location3 at(double u, double v, double z) const
    {
        return Location3(centre.x + along.dx * u + across.dx * v, centre.y + along.dy * u + across.dy * v, z);
    }
};

// A box of the window's frame: [u0, u1] along, [v0, v1] across, [z0, z1] up.
void addWindowBox(plan3D& model, const WindowFrame& frame, double u0, double u1, double v0, double v1, double z0,
                  double z1, opening& owner, int32_t number)
{
    if (u1 - u0 <= 0.0 || v1 - v0 <= 0.0 || z1 - z0 <= 0.0) {
        return;
    }
    const std::array<Location3, 8> c{frame.at(u0, v0, z0), frame.at(u1, v0, z0), frame.at(u1, v1, z0),
                                     frame.at(u0, v1, z0), frame.at(u0, v0, z1), frame.at(u1, v0, z1),
                                     frame.at(u1, v1, z1), frame.at(u0, v1, z1)};
    const std::array<std::array<int, 4>, 6> sides{{{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                                   {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}}};
    for (const std::array<int, 4>& side : sides) {
        const Location3 quad[4] = {c[side[0]], c[side[1]], c[side[2]], c[side[3]]};
        model.addPolygonFace(quad, nullptr, 4, false, number, nwindow::kFrameFaceKind, 0, &owner, true);
    }
}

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

void nwindow::buildKindFaces(plan3D& model)
{
    Wall* wall = getWall();
    // A library symbol builds the window's body itself.
    if (wall == nullptr || getSymbolPtr() != nullptr || getOpeningSymbol() != nullptr) {
        return;
    }
    double floor = 0.0;
    double ceiling = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    getRoomHeightLimits(floor, ceiling, bottom, top);
    // Frame sizes that are still unset stand for none.
    const auto size = [this](int n) {
        const int16_t value = getResolvedFrameSize(n);
        return value == kSizeFromDefault || value < 0 ? 0.0 : value * gFineIncrement;
    };
    const double sideWidth = size(5);
    const double bottomWidth = size(4);
    const double topWidth = size(6);
    double depth = size(8);
    if (depth <= 0.0) {
        depth = wall->getThickness() - size(7);
        if (depth <= 0.0) {
            depth = 4.0 * gRoundUnitsPerInch;
        }
    }
    WindowFrame frame;
    frame.centre = wall->getPointAlong(getPositionAlong());
    frame.along = wall->getUnitDirection();
    frame.across = Vector2(-frame.along.dy, frame.along.dx);
    const double half = getWidth() / 2.0;
    const double v0 = -depth / 2.0;
    const double v1 = depth / 2.0;
    const int32_t number = wall->getPlanIndex();
    // The ring: both jambs, then the sill and the head between them.
    addWindowBox(model, frame, -half, -half + sideWidth, v0, v1, bottom, top, *this, number);
    addWindowBox(model, frame, half - sideWidth, half, v0, v1, bottom, top, *this, number);
    addWindowBox(model, frame, -half + sideWidth, half - sideWidth, v0, v1, bottom, bottom + bottomWidth, *this,
                 number);
    addWindowBox(model, frame, -half + sideWidth, half - sideWidth, v0, v1, top - topWidth, top, *this, number);
    // One pane across the opening the ring leaves, seen from both faces.
    const double u0 = -half + sideWidth;
    const double u1 = half - sideWidth;
    const double z0 = bottom + bottomWidth;
    const double z1 = top - topWidth;
    if (u1 <= u0 || z1 <= z0) {
        return;
    }
    const Location3 pane[4] = {frame.at(u0, 0.0, z0), frame.at(u1, 0.0, z0), frame.at(u1, 0.0, z1),
                               frame.at(u0, 0.0, z1)};
    model.addPolygonFace(pane, nullptr, 4, false, number, kGlassFaceKind, 0, this, true);
    model.addPolygonFace(pane, nullptr, 4, true, number, kGlassFaceKind, 0, this, true);
}
