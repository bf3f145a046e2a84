// The faces a 3D view leaves out: deleted faces, faces of the other view
// type, faces on hidden layers, and the rules of some face kinds.
#include <algorithm>
#include <cmath>

#include "document/Document.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "model/layerSpec.h"
#include "model/lobject.h"
#include "platform/frameBox.h"
#include "shell/TovelView.h"
#include "view3d/Face.h"
#include "view3d/FaceObject.h"
#include "view3d/camera.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"

namespace {

// The layers a 3D view shows; a layer the scene does not know is shown.
bool sceneShowsLayer(const viewScene& scene, LayerID id)
{
    const std::shared_ptr<const layerSpec> spec = scene.getLayerSpecConst(id);
    return spec == nullptr || spec->isDisplayed();
}

bool hasOtherViewTypeFlag(const Face& face, uint8_t filterFlag)
{
    return face.hasFlag(filterFlag != 0 ? Face::kHiddenFiltered : Face::kHiddenUnfiltered);
}

constexpr LayerID kSpecialPenLayer = -56;
constexpr LayerID kFirstFloorLayer = -31;

} // namespace

bool viewScene::acceptsFace(TovelView* view, Face& face, bool keepSmallFaces)
{
    if (face.hasFlag(Face::kDeletedInView) || hasOtherViewTypeFlag(face, mFilterFlag)) {
        return false;
    }
    if (FaceObject* owner = face.getOwner(); owner != nullptr && !owner->isFaceShownIn(face, *this)) {
        return false;
    }
    if (face.hasFlag(Face::kSpecialPen) && !sceneShowsLayer(*this, kSpecialPenLayer)) {
        return false;
    }
    int32_t source = face.mObjectIndex;
    if (face.hasFlag(Face::kViewPiece) || face.hasFlag(Face::kCutPiece)) {
        // A piece or copy stands for the face it was made from.
        plan3D* model = getPlan3D(face.mFloor);
        if (model == nullptr || source < 0 || size_t(source) >= model->getFaces().size()) {
            return false;
        }
        const Face* original = model->getFaces()[size_t(source)].get();
        if (original == nullptr || original->hasFlag(Face::kDeletedInView) ||
            hasOtherViewTypeFlag(*original, mFilterFlag)) {
            return false;
        }
        source = original->mObjectIndex;
    }
    if ((view != nullptr && view->isOffScreen()) || mUsesPrivateModel) {
        return true;
    }
    if (face.mFloor == 0 && !sceneShowsLayer(*this, kFirstFloorLayer)) {
        return false;
    }
    if (const lobject* owner = face.getOwnerObject()) {
        LayerID layer;
        owner->getLayerId(layer);
        if (!sceneShowsLayer(*this, layer)) {
            return false;
        }
    }
    return acceptsFaceKind(face, source, view, keepSmallFaces);
}

bool viewScene::acceptsFaceKind(Face& face, int32_t sourceNumber, TovelView* view, bool keepSmallFaces)
{
    (void)sourceNumber;
    (void)view;
    const bool allFloors = (mSceneFlags & kSceneWholeBuilding) != 0;
    switch (face.mKind) {
    case 40:
    case 45:
    case 85:
    case 86:
    case 105:
        return acceptsSmallFace(face, keepSmallFaces);
    case 70:
    case 71:
    case 72:
    case 73:
    case 83:
    case 91:
        return allFloors;
    case 76:
    case 78:
    case 79:
    case 80:
        return allFloors || (mViewType != 2 && mViewType != 3);
    case 93:
    case 94:
    case 95:
    case 96:
    case 97:
    case 98:
    case 109:
    case 112:
        return acceptsFramingFace(face);
    default:
        return true;
    }
}

bool viewScene::acceptsSmallFace(const Face& face, bool keepSmallFaces)
{
    if (keepSmallFaces) {
        return true;
    }
    if (face.getVertexCount() < 3) {
        return false;
    }
    const std::vector<Location3>& projected = face.getProjected();
    if (projected.size() >= 3 && (std::fabs(projected[0].x - projected[2].x) > 0.5 ||
                                  std::fabs(projected[0].y - projected[2].y) > 0.5)) {
        return true;
    }
    // Collapsed on screen: kept only when some edge is not drawn.
    for (int32_t edge = 0; edge < face.getVertexCount(); ++edge) {
        if (face.isEdgeHidden(edge)) {
            return true;
        }
    }
    return false;
}

pvector viewScene::getCameraPlaneLine() const
{
    if (mCamera == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "cameraPtr != NULL");
        return pvector();
    }
    const Location2 eye = mCamera->getPosition();
    const Vector2& look = mCamera->getDirection();
    return pvector(eye, Vector2(look.dy, -look.dx));
}

bool viewScene::acceptsFramingFace(const Face& face)
{
    if (!isElevationKind(mViewType) || mFramingViewDepth <= 0) {
        return true;
    }
    const auto* member = dynamic_cast<const frameBox*>(face.getOwnerObject());
    if (member == nullptr || mCamera == nullptr) {
        // Without a camera plane there is nothing to measure the depth from.
        return member != nullptr;
    }
    const pvector& line = member->getAxis();
    const Location2 a = line.getStart();
    const Vector2& v = line.getVector();
    const Location2 b(a.x + v.dx * v.length, a.y + v.dy * v.length);
    const pvector plane = getCameraPlaneLine();
    const Location2 c = plane.getStart();
    const double vx = plane.getVector().dx;
    const double vy = plane.getVector().dy;
    const auto f = [&](const Location2& p) { return vx * (c.y - p.y) - vy * (c.x - p.x); };
    const double fa = f(a);
    const double fb = f(b);
    return std::max(fa, fb) < member->getWidth() &&
           std::min(fa, fb) > -(static_cast<double>(mFramingViewDepth) * gRoundUnitsPerInch);
}
