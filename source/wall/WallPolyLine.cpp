#include "wall/WallPolyLine.h"

#include <optional>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "document/baseIOStream.h"
#include "edit/DefaultEditSurface.h"
#include "edit/EditSurfaceData.h"
#include "edit/MakeEditSurfaceVisitor.h"
#include "edit/edit.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "model/SnapProjectionAlgorithm.h"
#include "shape/Surface.h"
#include "shell/TovelView.h"
#include "view3d/viewScene.h"
#include "wall/Wall.h"

namespace {

// Where the outline's own checks are reported from.
constexpr const char* kWallPolyLineSource = "source/wall/WallPolyLine";

// A wall elevation lays what it shows on its own drawing plane, where its
// plot lines, dimensions and snaps are: an outline edited there is mapped
// onto that plane. Other 3D views edit on the wall's own face.
bool viewMapsOutlines(const TovelView& view)
{
    const viewScene* scene = view.getViewScene();
    return view.is3DView() && scene != nullptr && scene->isElevationView();
}

} // namespace

std::unique_ptr<WallPolyLine> WallPolyLine::makeForEdit(const Wall& wall, edit& controller)
{
    const std::shared_ptr<FindInfoData> params = controller.getSurfaceParams();
    std::unique_ptr<WallPolyLine> outline = wall.makeWallPolyLine(params, controller);
    if (!outline) {
        return nullptr;
    }
    outline->mEdit.pointer = &controller;
    const std::shared_ptr<const Surface> own = makeEditSurface(*outline, params);
    if (!own) {
        return outline;
    }
    controller.setEditSurface(*own);
    const TovelView& view = controller.getView();
    if (!viewMapsOutlines(view)) {
        return outline;
    }
    const std::shared_ptr<const Surface> shown = makeDefaultSurface(view);
    if (!shown) {
        return outline;
    }
    // An outline that cannot be laid whole onto the view's surface is edited
    // on the wall's face, as in any other view.
    auto onView = std::make_unique<WallPolyLine>(*outline);
    if (!onView->mapSegments(view.getDevTrans3(), own, shown)) {
        return outline;
    }
    onView->mMapped = true;
    onView->mEdit.pointer = &controller;
    controller.setEditSurface(*shown);
    return onView;
}

void WallPolyLine::refreshFromWall(edit& controller)
{
    const Wall* wall = getWall();
    if (wall == nullptr) {
        return;
    }
    const std::unique_ptr<WallPolyLine> fresh = makeForEdit(*wall, controller);
    if (!fresh) {
        return;
    }
    deleteAllEdges();
    copyEdgesFrom(*fresh);
    setClosed(fresh->isClosed());
    mReferredObject = fresh->mReferredObject;
    mReferredID = fresh->mReferredID;
    mPlanSurface = fresh->mPlanSurface;
    mMapped = fresh->mMapped;
    mStartEdgeEdited = fresh->mStartEdgeEdited;
    mEndEdgeEdited = fresh->mEndEdgeEdited;
    mTopEdited = fresh->mTopEdited;
    mBottomEdited = fresh->mBottomEdited;
    mPartCode = fresh->mPartCode;
    mEdit.pointer = &controller;
    recalculate();
    controller.selectEdgeAt(controller.getPickPoint());
}

bool WallPolyLine::mapSegments(const devTrans3& view, const std::shared_ptr<const Surface>& from,
                               const std::shared_ptr<const Surface>& to)
{
    if (!from || !to) {
        return false;
    }
    const editProjection source(view, from);
    const editProjection target(view, to);
    // The point on the target surface that shows where the point on the
    // source surface does.
    const auto carried = [&](const Location2& point) {
        return target.devicePointToSurface(source.surfaceToDevicePoint(point));
    };
    bool whole = true;
    for (int32_t i = 0; i < numEdges(); ++i) {
        if (isEdgeSlotEmpty(i)) {
            continue;
        }
        Line& edge = getLine(i);
        if (dynamic_cast<const cirArc*>(&edge) != nullptr) {
            getMessagingSystem().assertionFailed(kWallPolyLineSource, __LINE__, -1, "segment");
            whole = false;
            continue;
        }
        const std::optional<Location2> start = carried(edge.getEndPoint(STARTV));
        const std::optional<Location2> end = carried(edge.getEndPoint(ENDV));
        if (!start || !end) {
            whole = false;
            continue;
        }
        edge.setFromPoints(*start, *end);
    }
    recalculate();
    return whole;
}

void WallPolyLine::registerWithDocument(basePlan* plan, bool skip)
{
    edit* controller = mEdit.pointer;
    Wall* wall = getWall();
    if (mMapped) {
        if (wall != nullptr && controller != nullptr) {
            // What the edit did, carried back from the view's surface onto
            // the wall's, is what the wall takes.
            WallPolyLine onWall(*this);
            onWall.mMapped = false;
            const std::shared_ptr<const Surface> own = makeEditSurface(onWall, controller->getSurfaceParams());
            const std::shared_ptr<const Surface> shown = makeDefaultSurface(controller->getView());
            if (shown) {
                controller->setEditSurface(*shown);
            }
            if (onWall.mapSegments(controller->getView().getDevTrans3(), shown, own)) {
                onWall.lobject::registerWithDocument(plan, skip);
            } else {
                getMessagingSystem().report(kWallPolyLineSource, __LINE__, kWarning, kNotAppliedMessage);
            }
        }
    } else {
        lobject::registerWithDocument(plan, skip);
    }
    if (wall != nullptr) {
        wall->registerWithDocument(plan, skip);
    }
    if (controller != nullptr) {
        refreshFromWall(*controller);
    }
}

std::unique_ptr<WallPolyLine> Wall::makeWallPolyLine(const std::shared_ptr<FindInfoData>& params, edit&) const
{
    if (const auto* face = dynamic_cast<const WallEditSurfaceData*>(params.get())) {
        // Edited on one of its faces (an elevation or a 3D view): the
        // elevation outline of the part that face belongs to, taken from the
        // layer on that side. Its top, bottom and end edges are the wall's
        // heights and ends.
        const int32_t selector = face->getPart();
        const int32_t partCode = selector == 3 ? 3 : selector == 2 ? (isPonyWall() ? 2 : 0) : 1;
        return WallPolyLine::makeForPart(const_cast<Wall&>(*this), partCode, face->getSide() == 1 ? 1 : 0);
    }
    auto outline = std::make_unique<WallPolyLine>();
    // The wall's plan polygon, or its reference line when it has no
    // thickness.
    if (const std::unique_ptr<polyLineS2> shape = makeBumpOutline(-1)) {
        outline->copyEdgesFrom(*shape);
        outline->setClosed(shape->isClosed());
    }
    outline->setReferredObject(const_cast<Wall*>(this));
    return outline;
}

lobject* WallPolyLine::clone() const
{
    return new WallPolyLine(*this);
}

lobject* WallPolyLine::getReferredObject() const
{
    if (mReferredObject != nullptr) {
        return mReferredObject;
    }
    if (mReferredID.getTargetID().isNone()) {
        return nullptr;
    }
    return dynamic_cast<lobject*>(mReferredID.getObject<ManagedObject>().get());
}

void WallPolyLine::setReferredObject(lobject* object)
{
    mReferredObject = object;
    mReferredID.setObject(dynamic_cast<const ManagedObject*>(object));
}

baseIOStream& WallPolyLine::read(baseIOStream& stream)
{
    // Earlier builds wrote the outline without any data of its own.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    polyLineS2::read(stream);
    mReferredID.readIdentity(stream);
    // The wall is the one the stored identity names in the stream's document.
    mReferredObject = nullptr;
    return stream;
}

baseIOStream& WallPolyLine::write(baseIOStream& stream)
{
    polyLineS2::write(stream);
    mReferredID.writeIdentity(stream);
    return stream;
}

void WallPolyLine::releaseIdentity()
{
    polyLineS2::releaseIdentity();
    mReferredID.releaseIdentity();
}

void WallPolyLine::setDocument(managedDocument& document)
{
    polyLineS2::setDocument(document);
    if (!mReferredID.getTargetID().isNone()) {
        mReferredID.setDocument(document);
    }
}

std::unique_ptr<polyLineS2> Wall::makeBumpOutline(int32_t) const
{
    if (getReferenceLine().getLength() == 0.0) {
        return nullptr;
    }
    auto outline = std::make_unique<polyLineS2>();
    const pvector& line = getReferenceLine();
    if (getThickness() <= 0.0) {
        outline->setClosed(false);
        outline->appendEdge(new Line(line));
        return outline;
    }
    // Half the thickness to either side of the reference line.
    const Vector2& along = line.getVector();
    const double half = getThickness() / 2.0;
    const Location2 start = line.getStart();
    const Location2 end = line.getEndPoint(ENDV);
    const Location2 offset(-along.dy * half, along.dx * half);
    const Location2 corners[] = {{start.x - offset.x, start.y - offset.y},
                                 {end.x - offset.x, end.y - offset.y},
                                 {end.x + offset.x, end.y + offset.y},
                                 {start.x + offset.x, start.y + offset.y}};
    for (int i = 0; i < 4; ++i) {
        outline->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
    }
    outline->setClosed(true);
    return outline;
}
