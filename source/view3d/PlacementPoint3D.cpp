#include "view3d/PlacementPoint3D.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>

#include "shell/WindowShell.h"
#include "document/Document.h"
#include "document/plan.h"
#include "edit/EditInfo.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/devTrans3.h"
#include "foundation/segment3.h"
#include "library/LibMgr.h"
#include "library/libSymbolElement.h"
#include "library/libraryManager.h"
#include "shell/TovelView.h"
#include "symbols/baseSymbol.h"
#include "view3d/Face.h"
#include "view3d/viewScene.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

bool isIn(int32_t value, std::initializer_list<int32_t> set)
{
    return std::find(set.begin(), set.end(), value) != set.end();
}

bool isWallSide(int32_t k)
{
    return isIn(k, {51, 52, 53});
}

bool isDoorSurrounding(int32_t k)
{
    return isIn(k, {46, 47, 48});
}

bool isKindA(int32_t k)
{
    return isIn(k, {73, 76, 79});
}

bool isKindB(int32_t k)
{
    return isIn(k, {75, 78});
}

bool isPlacementBaseKind(int32_t k)
{
    return isIn(k, {1, 4, 9, 17, 39, 65, 67, 68}) || (k >= 29 && k <= 37);
}

bool isLibraryPlacing(int32_t t)
{
    return isIn(t, {455, 458, 552, 877, 878, 879, 20129});
}

bool isWindowPlacingCommand(int32_t t)
{
    return (t >= 340 && t <= 344) || t == 522;
}

bool isDoorPlacingCommand(int32_t t)
{
    return (t >= 335 && t <= 339) || t == 20051;
}

// The placement flags of the symbol the library browser has selected; none
// without a selected symbol.
bool selectedSymbolFlags(uint32_t& flags)
{
    std::shared_ptr<libObjectElement> element;
    libraryManager::getInstance().getCurrentElement(element);
    const auto* symbolElement = dynamic_cast<const libSymbolElement*>(element.get());
    const baseSymbol* symbol = symbolElement != nullptr ? symbolElement->getSymbol() : nullptr;
    if (symbol == nullptr) {
        return false;
    }
    flags = symbol->getSymbolFlags();
    return true;
}

// Which faces an electrical item may go on, by its symbol's flags.
bool electricalAccepts(int32_t k)
{
    uint32_t flags = 0;
    if (!selectedSymbolFlags(flags)) {
        return isWallSide(k);
    }
    if ((flags & 0x2000000u) != 0) {
        return isPlacementBaseKind(k) || isKindA(k);
    }
    if ((flags & 0x2u) != 0) {
        return isPlacementBaseKind(k) || isKindB(k);
    }
    if ((flags & 0x8u) != 0) {
        return isKindA(k);
    }
    if ((flags & 0x4u) != 0) {
        return isKindB(k);
    }
    return isWallSide(k);
}

// The wall a corner board or quoin goes on: the wall of the face's source
// object on its floor; null when there is none.
Wall* sourceWall(const Face& face, const viewScene* scene, plan* floor)
{
    if (floor == nullptr) {
        return nullptr;
    }
    int32_t number = face.mObjectNumber;
    if (face.hasFlag(Face::kViewPiece) || face.hasFlag(Face::kCutPiece)) {
        const Face* source = scene != nullptr ? scene->getModelFace(face.mFloor, face.mObjectNumber) : nullptr;
        number = source != nullptr ? source->mObjectNumber : -1;
    }
    if (number < 0 || number >= floor->getWalls().size()) {
        return nullptr;
    }
    return floor->getWalls().getAt(number);
}

// Corner boards and quoins clicked near a corner of two walls go round to
// the other wall's side of the corner.
void adjustAtCorner(const Wall* wall, Location2& point)
{
    if (wall == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "cwall != NULL");
        return;
    }
    int16_t end = 0;
    const double d = wall->getNearestEndDistance(point, end);
    if (!(d > -8.0 * gRoundUnitsPerInch)) {
        return;
    }
    const WallVertex* vertex = wall->getEndVertex(end);
    if (vertex == nullptr || vertex->getWalls().size() != 2) {
        return;
    }
    const Wall* other = nullptr;
    for (const Wall* candidate : vertex->getWalls()) {
        if (candidate != nullptr && candidate != wall && wall->getJoinPrecedence(*candidate) != 2) {
            other = candidate;
            break;
        }
    }
    if (other == nullptr || !other->isEndVertex(vertex)) {
        return;
    }
    const double s1 = wall->getSignedDistance(point);
    const double s2 = wall->getSignedDistance(other->getPointAlong(2.0 * gUnitsPerFoot));
    if ((s1 >= 0.0) != (s2 >= 0.0)) {
        const Vector2 tangent = wall->getEndTangent(end);
        const double step = wall->getThickness() / 2.0 - d + gRoundUnitsPerInch;
        point = Location2(point.x - tangent.dx * step, point.y - tangent.dy * step);
    }
}

enum class Rule { fail, geometry, general };

} // namespace

Location2 getPlacementPoint3D(TovelView* view, int32_t px, int32_t py, double& z, int16_t& failed,
                              bool ignoreCommand)
{
    failed = 1;
    z = 0.0;
    const Location2 none(0.0, 0.0);
    Document* document = view != nullptr ? view->getDocument() : nullptr;
    basePlanWindow* window = view != nullptr ? view->getWindow() : nullptr;
    if (document == nullptr || window == nullptr) {
        return none;
    }
    double offset = gRoundUnitsPerInch;
    viewScene* scene = view->getViewScene();
    const EditInfo* edits = windowEditInfo(*window);
    const int32_t t = edits != nullptr ? edits->getMode() : -1;
    Face* face = windowPick3DFace(*window, Location2(px, py));
    if (face == nullptr) {
        return none;
    }
    const int32_t k = face->mKind;
    const int16_t l = face->mFloor;
    int16_t floor = l;
    plan* above = document->getFloorPlan(l + 1);
    plan* below = document->getFloorPlan(l - 1);
    const Vector3 unit = face->getUnitNormal();
    const Wall* cornerWall = nullptr;
    const bool corner = t == 356 || t == 357;
    if (!ignoreCommand) {
        Rule rule = Rule::geometry;
        const auto require = [&rule](bool accepted) { rule = accepted ? Rule::geometry : Rule::fail; };
        if (isWindowPlacingCommand(t)) {
            require(isWallSide(k));
            offset = -gRoundUnitsPerInch;
        } else if (isDoorPlacingCommand(t) || t == 525 || (t == 526 && k != 42)) {
            require(isWallSide(k) || isDoorSurrounding(k));
            offset = -gRoundUnitsPerInch;
        } else if (t == 526) {
            offset = -gRoundUnitsPerInch;
        } else if (corner) {
            cornerWall = isWallSide(k) ? sourceWall(*face, scene, document->getFloorPlan(l)) : nullptr;
            require(cornerWall != nullptr);
        } else if (t == 457 && isWallSide(k)) {
            offset = -gRoundUnitsPerInch;
        } else if (t >= 462 && t <= 465) {
            require(isWallSide(k) || isKindA(k) || isKindB(k));
            offset = 0.0;
        } else if (t == 470) {
            require(electricalAccepts(k));
            offset = 0.0;
        } else {
            rule = Rule::general;
        }
        if (rule == Rule::general) {
            uint32_t flags = 0;
            if (k == 109 && (t == 597 || isLibraryPlacing(t))) {
                offset = 0.0;
                if (above != nullptr && (below != nullptr || l == 0)) {
                    floor = static_cast<int16_t>(l + 1);
                }
                rule = Rule::geometry;
            } else if (k == 70 && isLibraryPlacing(t)) {
                require(selectedSymbolFlags(flags) && (flags & 0x40000u) != 0);
                offset = 0.0;
            } else if (k >= 99 && k <= 103) {
                require(isLibraryPlacing(t) || isIn(t, {457, 466, 467, 597, 20222, 23481}));
                offset = 0.0;
            } else {
                rule = Rule::geometry;
                if (!(unit.dz > 0.999) && !(isWallSide(k) || isIn(k, {29, 31, 32, 67}) || isKindA(k) || isKindB(k))) {
                    rule = Rule::fail;
                }
                if (rule != Rule::fail && isIn(t, {359, 476, 597}) &&
                    (isIn(k, {29, 32, 34, 67}) || (k == 31 && (face->mPartIndex == 3 || face->mPartIndex == 21)))) {
                    rule = Rule::fail;
                }
                offset = gRoundUnitsPerInch;
            }
        }
        if (rule == Rule::fail) {
            return none;
        }
    }
    // The viewing ray through the point meets the face's plane, in the
    // transform the window picked with: a rendered window its view's, a
    // vector view the scene's it draws with.
    const devTrans3& transform = !windowIsRenderedView(*window) && scene != nullptr && scene->getConv3D() != nullptr
                                     ? *scene->getConv3D()
                                     : view->getDevTrans3();
    const segment3 ray = transform.getViewRay(Location3(px, py, 0.0));
    const Location3 normal(unit.dx, unit.dy, unit.dz);
    const double facing = normal.dot(ray.getOffset());
    if (facing == 0.0 || face->getVertexCount() == 0) {
        return none;
    }
    const double along = face->getVertices().front().difference(ray.getStart()).dot(normal) / facing;
    const Location3 hit = ray.getStart() + ray.getOffset().scaled(along) + normal.scaled(offset);
    Location2 result(hit.x, hit.y);
    if (corner && !ignoreCommand) {
        adjustAtCorner(cornerWall, result);
    }
    z = hit.z;
    failed = 0;
    if (scene != nullptr) {
        scene->setFloorNumber(floor);
    }
    return result;
}
