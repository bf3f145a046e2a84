// The wall's edge edits: in plan each runs on the wall's edit line and the
// wall takes the line back; edited on a surface (an elevation or 3D view) the
// edit's proxy object, a polyline of the wall part, takes the edit and
// applies itself to the wall.
#include <cmath>
#include <memory>

#include "cad/CadCommands.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "foundation/Location3.h"
#include "foundation/Vector2.h"
#include "foundation/pvector.h"
#include "model/FindInfo.h"
#include "wall/Wall.h"
#include "wall/WallEditLine.h"
#include "wall/WallMoveReconnector.h"
#include "wall/WallSurfaceEdits.h"

namespace {

// Where the check of a missing proxy is reported from.
constexpr const char* kWallEdgeEditsSource = "source/wall/wallmisc";

// The proxy of an edit on a surface; null in plan. A surface edit without
// its proxy fails the check.
lobject* surfaceProxyOf(edit* context, bool& onSurface)
{
    // An edit in plan carries the shared default parameters.
    const std::shared_ptr<FindInfoData> params = context != nullptr ? context->getSurfaceParams() : nullptr;
    onSurface = params != nullptr && params != FindInfoData::sharedDefault();
    if (!onSurface) {
        return nullptr;
    }
    lobject* proxy = context->getEditProxy();
    if (proxy == nullptr) {
        getMessagingSystem().assertionFailed(kWallEdgeEditsSource, __LINE__, -1, "proxyObject != NULL");
    }
    return proxy;
}

// Runs a change on the wall's edit line and gives the line back.
template <class Change>
void changeEditLineOf(Wall& wall, Change&& change)
{
    WallEditLine line = wall.getEditLine(false);
    change(line);
    wall.setEditLine(line, false);
}

} // namespace

int32_t Wall::offsetEdge(int32_t edge, double distance, edit* context)
{
    bool onSurface = false;
    lobject* proxy = surfaceProxyOf(context, onSurface);
    if (onSurface) {
        if (proxy == nullptr) {
            return 0;
        }
        const int32_t answer = proxy->offsetEdge(edge, distance, context);
        proxy->update(0);
        return answer;
    }
    // Sideways in plan: along the left normal, a negative distance the other
    // way. The walls joined at the ends follow the wall itself: they are
    // trimmed or extended to meet it again. The copy a drag shows is moved
    // alone (it holds no joins of its own, and the joins it would be given
    // are the plan's walls').
    const Vector2 normal = getLeftNormal();
    const double sense = distance < 0.0 ? -1.0 : 1.0;
    const Vector2 along(normal.dx * sense, normal.dy * sense, std::abs(distance));
    lobject* edited = context != nullptr ? context->getObject() : nullptr;
    if (edited != nullptr && edited != this) {
        move(Location3(along.dx * along.length, along.dy * along.length, 0.0));
        return 1;
    }
    WallMoveReconnector joins(*this, *this, distance < 0.0 ? 1 : 0);
    const Vector2 offset = joins.adjustMove(along);
    move(Location3(offset.dx * offset.length, offset.dy * offset.length, 0.0));
    joins.finish();
    return 1;
}

bool Wall::edgeQueryAtEnd(int32_t edge, int16_t query, bool atEnd)
{
    return mRefLine->edgeQueryAtEnd(edge, query, atEnd);
}

lobject* Wall::curveEdgeAtEnd(int32_t edge, bool atEnd)
{
    changeEditLineOf(*this, [&](WallEditLine& line) { line.curveEdgeAtEnd(edge, atEnd); });
    return nullptr;
}

lobject* Wall::endEdgeOperation(int32_t edge, int16_t end, const Location2& point, int16_t flags)
{
    changeEditLineOf(*this, [&](WallEditLine& line) { line.endEdgeOperation(edge, end, point, flags); });
    return this;
}

void Wall::edgeOperation(int32_t edge, int16_t operation)
{
    changeEditLineOf(*this, [&](WallEditLine& line) { line.edgeOperation(edge, operation); });
}

pvector Wall::getEdgeBox(int32_t edge, int16_t end) const
{
    const WallEditLine line = getEditLine(false);
    return static_cast<const lobject&>(line.getLine()).getEdgeBox(edge, end);
}

bool Wall::edgeOperation2(int32_t edge, int16_t operation)
{
    // Asked of a copy of the edit line: nothing comes back to the wall.
    const WallEditLine line = getEditLine(false);
    const std::unique_ptr<lobject> copy(line.getLine().clone());
    return copy->edgeOperation2(edge, operation);
}

bool Wall::getArcRecord(edit* context, int16_t end, int32_t edge, ArcGeometry& arc) const
{
    const WallEditLine line = getEditLine(false);
    return line.getLine().getArcRecord(context, end, edge, arc);
}

bool Wall::setEdgeArc(edit* context, int32_t edge, const ArcGeometry& arc)
{
    bool taken = false;
    changeEditLineOf(*this, [&](WallEditLine& line) { taken = line.setEdgeArc(context, edge, arc); });
    return taken;
}

// --- Edits only the surface proxy takes -----------------------------------------------------

namespace {

// When a break put the edit's lone proxy line into an outline of its own and
// that outline is in no picture, the edit owns the outline instead; the line
// stays alive as the outline's edge, which deletes it.
void adoptBrokenLineOutline(edit& controller, Line& line)
{
    polyLine* outline = line.getOwnerPolyLine();
    if (outline == nullptr || outline->getPicture() != nullptr || controller.getEditProxy() != &line) {
        return;
    }
    std::unique_ptr<lobject> held = controller.takeEditProxy();
    controller.setEditProxy(std::unique_ptr<lobject>(outline));
    static_cast<void>(held.release());
}

} // namespace

lobject* breakWallAt(Wall& wall, BreakRequest& request)
{
    // Asked of the proxy always: in plan there is none, and the check says
    // so.
    lobject* proxy = request.controller != nullptr ? request.controller->getEditProxy() : nullptr;
    if (proxy == nullptr) {
        getMessagingSystem().assertionFailed(kWallEdgeEditsSource, __LINE__, -1, "proxyObject != NULL");
        return &wall;
    }
    // A lone line as the proxy comes out of a break wrapped in a new
    // polyline holding it and its cut-off half, owned by no one. That outline
    // is the proxy's broken shape: the edit takes it in the line's place.
    auto* loneLine = dynamic_cast<Line*>(proxy);
    if (loneLine != nullptr && loneLine->getOwnerPolyLine() != nullptr) {
        loneLine = nullptr;
    }
    const bool broken = breakObjectAt(*proxy, request) != nullptr;
    if (loneLine != nullptr) {
        adoptBrokenLineOutline(*request.controller, *loneLine);
    }
    if (broken) {
        return nullptr;
    }
    proxy->update(0);
    return &wall;
}

bool insertWallVertex(Wall&, edit* context, int32_t edge, const Location2& point)
{
    bool onSurface = false;
    lobject* proxy = surfaceProxyOf(context, onSurface);
    if (proxy == nullptr) {
        return false;
    }
    const bool inserted = proxy->insertVertex(edge, point);
    proxy->update(0);
    return inserted;
}
