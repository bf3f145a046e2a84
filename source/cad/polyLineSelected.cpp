// How an edit controller shows a selected polyline, and whether it may show
// it filled.
#include <cmath>
#include <memory>
#include <optional>

#include "cad/Line.h"
#include "cad/PolyLineEditSurface.h"
#include "cad/polyLine.h"
#include "document/cadPlan.h"
#include "draw/drawingContext.h"
#include "edit/AlternateEditSurfaceVisitor.h"
#include "edit/BoxEditSurfaceData.h"
#include "edit/EditDrawingContext.h"
#include "edit/EditSelectionMarks.h"
#include "edit/EditSurfaceData.h"
#include "edit/MakeEditSurfaceVisitor.h"
#include "edit/edit.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/Vector2.h"
#include "foundation/Vector3.h"
#include "foundation/devTrans3.h"
#include "foundation/pvector.h"
#include "shape/Surface.h"
#include "shell/TovelView.h"
#include "view3d/Face.h"

namespace {

constexpr int32_t kTopFaceKind = 7;
constexpr int32_t kBottomFaceKind = 8;

Location3 pointAt(const Location3& xAxis, const Location3& yAxis, const Location3& normal, const Location2& p,
                  double level)
{
    return Location3(xAxis.x * p.x + yAxis.x * p.y + normal.x * level, xAxis.y * p.x + yAxis.y * p.y + normal.y * level,
                     xAxis.z * p.x + yAxis.z * p.y + normal.z * level);
}

// The polyline's own axes and the levels of its bottom and top.
struct LocalFrame {
    Location3 x;
    Location3 y;
    Location3 z;
    double bottom = 0.0;
    double top = 0.0;
};

LocalFrame localFrameOf(const polyLine& poly)
{
    LocalFrame frame;
    poly.getLocalAxes(frame.x, frame.y, frame.z, frame.bottom, frame.top);
    return frame;
}

// A plan window looks straight down; a 3D view along its camera, and only a
// parallel one sees a solid's sides collapse into its outline.
bool looksAlongNormal(TovelView& view, const Location3& normal)
{
    if (!view.is3DView()) {
        return true;
    }
    if (view.getDevTrans3().isPerspective()) {
        return false;
    }
    const Location3 direction = view.getDevTrans3().getViewDirection();
    return std::abs(direction.dot(normal)) > 0.99;
}

// Whether the polyline's area may be shown on its top face, where the
// selection shows it whatever surface the controller edits: the classes that
// are never shown filled refuse it there too. The controller keeps its own
// surface.
bool mayFillOnTopFace(const polyLine& poly, edit& controller)
{
    const std::shared_ptr<FindInfoData> surface = controller.getSurfaceParams();
    if (!surface) {
        // No surface data is the plan surface, where the answer is the same.
        return poly.canFill(controller);
    }
    controller.setSurfaceParams(getBoxEditSurfaceDataOfKind(kTopFaceKind));
    bool fills = false;
    try {
        fills = poly.canFill(controller);
    } catch (...) {
        controller.setSurfaceParams(surface);
        throw;
    }
    controller.setSurfaceParams(surface);
    return fills;
}

} // namespace

void makePolylineEditSurfaceData(std::shared_ptr<FindInfoData>& out, int32_t edgeIndex)
{
    out = std::make_shared<PolylineEditSurfaceData>(edgeIndex);
}

int32_t getEditSurfaceEdgeIndex(const std::shared_ptr<FindInfoData>& surface)
{
    const auto* side = dynamic_cast<const PolylineEditSurfaceData*>(surface.get());
    return side != nullptr ? side->getEdgeIndex() : -1;
}

void polyLine::getEdge(pvector& out, edit* context, int32_t kind) const
{
    out = pvector(Location2(0.0, 0.0), Vector2(0.0, 0.0, 0.0));
    int32_t face = context != nullptr ? getEditSurfaceEdgeIndex(context->getSurfaceParams()) : -1;
    // A surface naming no edge of this outline (a stale one, or another
    // object's) counts as none.
    if (face >= numEdges() || (face >= 0 && isEdgeSlotEmpty(face))) {
        face = -1;
    }
    if (face < 0) {
        if (kind >= 0 && kind < numEdges()) {
            out = getLine(kind).getBox();
        }
        return;
    }
    // The side face over the edge, in face coordinates: along the edge's
    // chord and up through the thickness.
    const double length = getLine(face).getBox().getLength();
    const double height = getThickness();
    switch (kind) {
    case 0:
        out = pvector(Location2(0.0, 0.0), Location2(0.0, height));
        break;
    case 1:
        out = pvector(Location2(0.0, height), Location2(length, height));
        break;
    case 2:
        out = pvector(Location2(length, height), Location2(length, 0.0));
        break;
    case 3:
        out = pvector(Location2(length, 0.0), Location2(0.0, 0.0));
        break;
    default:
        break;
    }
}

void polyLine::getFaceEditSurface(std::shared_ptr<FindInfoData>& out, const TovelView&, const Face& face) const
{
    out.reset();
    const LocalFrame frame = localFrameOf(*this);
    const Vector3 unit = face.getUnitNormal();
    const Location3 n(unit.dx, unit.dy, unit.dz);
    if (std::abs(n.normalized().dot(frame.z)) > 0.99) {
        return;
    }
    // The face's centre seen in the polyline's own plane.
    const Location3 centre = face.getCentroid();
    const Location2 p(centre.dot(frame.x), centre.dot(frame.y));
    const Line* nearest = edgeAtPoint(p);
    if (nearest == nullptr) {
        return;
    }
    // Only the outline's own edges carry side faces of their own slot; an
    // edge of a further loop names no slot of this list.
    for (int32_t i = 0; i < numEdges(); ++i) {
        if (!isEdgeSlotEmpty(i) && &getLine(i) == nearest) {
            makePolylineEditSurfaceData(out, i);
            return;
        }
    }
}

void polyLine::drawSelected(drawingContext& context, edit& controller)
{
    if (numEdges() == 0) {
        return;
    }
    const LocalFrame frame = localFrameOf(*this);
    const Location3& xAxis = frame.x;
    const Location3& yAxis = frame.y;
    const Location3& normal = frame.z;
    const double bottom = frame.bottom;
    const double top = frame.top;

    // Feedback contexts keep an edit surface and draw face points through the
    // view's projection; other contexts take plan points alone.
    EditDrawingContext* const onSurface = dynamic_cast<EditDrawingContext*>(&context);
    // In a 3D view the top face is a surface of its own; on the plan it is
    // the plan itself.
    const bool topFaceOfItsOwn = onSurface != nullptr && controller.getView().is3DView();
    const std::shared_ptr<const Surface> topSurface =
        topFaceOfItsOwn ? makeEditSurface(*this, getBoxEditSurfaceDataOfKind(kTopFaceKind)) : nullptr;

    if (isClosed()) {
        const std::shared_ptr<FindInfoData> params = controller.getSurfaceParams();
        const int32_t face = getEditSurfaceEdgeIndex(params);
        // A polyline of a CAD plan has no side faces: its surfaces are the
        // plan's.
        const bool sideFace = face >= 0 && face < numEdges() && !isEdgeSlotEmpty(face) &&
                              dynamic_cast<const cadPlan*>(getBasePlanPtr()) == nullptr;
        const std::shared_ptr<const Surface> faceSurface = sideFace ? makeEditSurface(*this, params) : nullptr;
        if (faceSurface) {
            // The corners of the side face, in face coordinates: the starts
            // of its four sides.
            Location2 corners[4];
            for (int i = 0; i < 4; ++i) {
                pvector side;
                getEdge(side, &controller, i);
                corners[i] = side.getStart();
            }
            // On a feedback context the face is drawn on its own surface;
            // elsewhere each corner is the plan projection of its point on
            // the face.
            Location2 drawn[4];
            for (int i = 0; i < 4; ++i) {
                const Location3 p = faceSurface->getPoint(corners[i]);
                drawn[i] = onSurface != nullptr ? corners[i] : Location2(p.x, p.y);
            }
            polyLine sides;
            for (int i = 0; i < 4; ++i) {
                sides.appendEdge(new Line(pvector(drawn[i], drawn[(i + 1) % 4])));
            }
            sides.setClosed(true);
            sides.recalculate();
            {
                std::optional<drawingContext::surfaceSelector> faceSelected;
                if (onSurface != nullptr) {
                    faceSelected.emplace(context, faceSurface);
                }
                sides.drawSelectionFill(context, false);
            }
            const Location3 corner = faceSurface->getPoint(corners[0]);
            drawEditPlaneIndicator(context, controller, corner, faceSurface->getPoint(corners[3]).difference(corner),
                                   faceSurface->getPoint(corners[1]).difference(corner), false);
        } else if (mayFillOnTopFace(*this, controller)) {
            std::optional<drawingContext::surfaceSelector> topSelected;
            if (topSurface) {
                topSelected.emplace(context, topSurface);
            }
            drawSelectionFill(context, false);
        }
    }

    // The top outline; a plan point is its own point on the top face.
    {
        std::optional<drawingContext::surfaceSelector> topSelected;
        if (topSurface) {
            topSelected.emplace(context, topSurface);
        }
        drawWith(context);
    }

    const int32_t selected = controller.getSelectedEdge();
    if (selected >= 0 && selected < numEdges() && !isEdgeSlotEmpty(selected)) {
        drawLineIndicators(context, getLine(selected), 0.0, controller);
    }

    if (!isClosed() || getThickness() == 0.0 || looksAlongNormal(controller.getView(), normal)) {
        return;
    }
    // The bottom outline, on its own face where the context draws faces
    // through the view's projection. Elsewhere it is left out: drawing
    // contexts take plan points, so it would lie exactly over the top one,
    // and drawn again in exclusive-or feedback it would wipe the top outline
    // out.
    if (topFaceOfItsOwn) {
        if (const std::shared_ptr<const Surface> bottomSurface =
                makeEditSurface(*this, getBoxEditSurfaceDataOfKind(kBottomFaceKind))) {
            drawingContext::surfaceSelector bottomSelected(context, bottomSurface);
            drawWith(context);
        }
    }
    // The vertical edges of the solid, at every vertex of the outline and of
    // each further loop.
    for (const polyLine* loop = this; loop != nullptr; loop = loop->getNextLoop()) {
        for (int32_t i = 0; i < loop->numEdges(); ++i) {
            if (loop->isEdgeSlotEmpty(i)) {
                continue;
            }
            const Location2 start = loop->getLine(i).getEndPoint(STARTV);
            drawModelLine(context, pointAt(xAxis, yAxis, normal, start, bottom),
                          pointAt(xAxis, yAxis, normal, start, top));
        }
    }
}

bool polyLine::canFill(const edit& controller) const
{
    if (!isClosed() || isContained()) {
        return false;
    }
    const TovelView& view = controller.getView();
    const basePlan* viewPlan = view.getBasePlanPtr();
    const basePlan* ownPlan = getBasePlanPtr();
    if (isElevationView(view) && viewPlan != nullptr &&
        (dynamic_cast<const cadPlan*>(viewPlan) != nullptr || dynamic_cast<const cadPlan*>(ownPlan) != nullptr)) {
        return viewPlan == ownPlan;
    }
    const std::shared_ptr<FindInfoData> params = controller.getSurfaceParams();
    if (!params || params == FindInfoData::sharedDefault()) {
        return true;
    }
    const int32_t kind = boxFaceKind(params);
    return kind == kTopFaceKind || kind == kBottomFaceKind;
}
