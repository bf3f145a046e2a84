// The faces a 3D view leaves out: deleted faces, faces of the other view
// type, faces on hidden layers, the rules of some face kinds, and the curved
// walls standing right in front of a perspective camera.
#include <algorithm>
#include <array>
#include <cmath>

#include "cabinets/MaterialClass.h"
#include "cabinets/cabinet.h"
#include "cad/Slab.h"
#include "cad/cirArc.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/ExpressionFailed.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "model/layerSpec.h"
#include "model/lobject.h"
#include "openings/opening.h"
#include "platform/frameBox.h"
#include "platform/platForm.h"
#include "shell/TovelView.h"
#include "view3d/Face.h"
#include "view3d/FaceFilter.h"
#include "view3d/FaceObject.h"
#include "view3d/camera.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"
#include "wall/Wall.h"

namespace {

// The layers a 3D view shows; a layer the scene does not know is shown.
bool sceneShowsLayer(const viewScene& scene, LayerID id)
{
    const std::shared_ptr<const layerSpec> spec = scene.getLayerSpecConst(id);
    return spec == nullptr || spec->isDisplayed();
}

// The flag byte of the faces that belong to the other kind of view.
int otherViewTypeFlagOf(const viewScene& scene)
{
    return scene.getFilterFlag() != 0 ? Face::kHiddenFiltered : Face::kHiddenUnfiltered;
}

// The face of its floor's model that a piece or copy was made from; null
// when that list position holds no face.
const Face* sourceFaceOf(const viewScene& scene, const Face& piece)
{
    plan3D* model = scene.getPlan3D(piece.mFloor);
    const int32_t index = piece.mObjectNumber;
    if (model == nullptr || index < 0 || size_t(index) >= model->getFaces().size()) {
        return nullptr;
    }
    return model->getFaces()[size_t(index)].get();
}

constexpr const char* kFiltersSource = "source/viewscen";
// The slab kind the platform rebuild gives the slabs it makes, and the part
// index of their faces that the plot-plan switch rules.
constexpr uint8_t kPlatformSlabKind = 4;
constexpr int32_t kPlatformSlabPart = 101;

constexpr LayerID kSpecialPenLayer = -56;
constexpr LayerID kFirstFloorLayer = -31;

} // namespace

namespace {

// What the filter asks of the scene, looked up as a single face needs it.
class LiveFaceFilterAnswers {
public:
    LiveFaceFilterAnswers(const viewScene& scene, TovelView* view) : mScene(scene), mView(view) {}
    int otherViewTypeFlag() const { return otherViewTypeFlagOf(mScene); }
    bool showsSpecialPenLayer() const { return sceneShowsLayer(mScene, kSpecialPenLayer); }
    bool showsFirstFloorLayer() const { return sceneShowsLayer(mScene, kFirstFloorLayer); }
    bool takesEveryFace() const { return (mView != nullptr && mView->isOffScreen()) || mScene.usesPrivateModel(); }

private:
    const viewScene& mScene;
    TovelView* mView;
};

} // namespace

HeldFaceFilterAnswers::HeldFaceFilterAnswers(const viewScene& scene, TovelView* view)
{
    const LiveFaceFilterAnswers live(scene, view);
    mOtherViewTypeFlag = live.otherViewTypeFlag();
    mSpecialPenLayer = live.showsSpecialPenLayer();
    mFirstFloorLayer = live.showsFirstFloorLayer();
    mEveryFace = live.takesEveryFace();
}

bool faceFilter::acceptsPieceSource(const viewScene& scene, const Face& piece, int32_t& source)
{
    const Face* original = sourceFaceOf(scene, piece);
    if (original == nullptr || original->hasFlag(Face::kDeletedInView) ||
        original->hasFlag(otherViewTypeFlagOf(scene))) {
        return false;
    }
    source = original->mObjectNumber;
    return true;
}

bool faceFilter::showsOwnerLayer(const viewScene& scene, const Face& face)
{
    const lobject* owner = face.getOwnerObject();
    if (owner == nullptr) {
        return true;
    }
    LayerID layer;
    owner->getLayerId(layer);
    return sceneShowsLayer(scene, layer);
}

bool viewScene::acceptsFace(TovelView* view, Face& face, bool keepSmallFaces)
{
    return acceptsFaceWith(*this, LiveFaceFilterAnswers(*this, view), view, face, keepSmallFaces);
}

bool viewScene::acceptsFaceKind(Face& face, int32_t sourceNumber, TovelView* view, bool keepSmallFaces)
{
    (void)view;
    const bool allFloors = (mSceneFlags & kSceneWholeBuilding) != 0;
    switch (faceKindRule(face.mKind)) {
    case FaceKindRule::SmallFace:
        return acceptsSmallFace(face, keepSmallFaces);
    case FaceKindRule::PlatformSlab: {
        // The slab the platform rebuild made under a floor shows in the
        // all-floor views only where the plot plan asks for it.
        const auto* slab = dynamic_cast<const Slab*>(face.getOwnerObject());
        if (slab != nullptr && slab->getPolyType() == kPlatformSlabKind && face.mPartIndex == kPlatformSlabPart &&
            allFloors) {
            return mPlotPlanView;
        }
        return true;
    }
    case FaceKindRule::Platform: {
        // A platform that the floor below shows as its monolithic slab is
        // not drawn a second time from the floor above in the all-floor
        // views.
        const plan3D* model = getPlan3D(face.mFloor);
        plan* platformPlan = model != nullptr ? model->getFloorPlan() : nullptr;
        const bool fromAbove = face.hasFlag(Face::kUpperFloor);
        if (fromAbove) {
            platformPlan = mDocument != nullptr ? mDocument->getFloorPlan(face.mFloor + 1) : nullptr;
        }
        checkNotNull(platformPlan, "pln", kFiltersSource, __LINE__);
        const platForm* platform = platformPlan->getPlatforms().getAt(sourceNumber);
        return !(platform != nullptr && platform->hasPlatFlag(platForm::kMonolithicSlab) && allFloors && fromAbove);
    }
    case FaceKindRule::AllFloorsOnly:
        return allFloors;
    case FaceKindRule::NotInFloorOverviews:
        return allFloors || (mViewType != 2 && mViewType != 3);
    case FaceKindRule::Framing:
        return acceptsFramingFace(face);
    case FaceKindRule::None:
        break;
    }
    return true;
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
    // Framing is ruled by the plan settings: a document without them
    // cannot be drawn.
    checkNotNull(mDocument != nullptr ? mDocument->getGenInfo() : nullptr, "gn", kFiltersSource, __LINE__);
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

// --- Walls next to the camera ------------------------------------------------------

int32_t viewScene::getSourceObjectNumber(const Face& face) const
{
    if (!viewScene::isPieceOrCopy(face)) {
        return face.mObjectNumber;
    }
    const Face* source = sourceFaceOf(*this, face);
    return source != nullptr ? source->mObjectNumber : -1;
}

namespace {

constexpr double kMaxEyeHeight = 0.3;
constexpr double kMaxDirectionDot = 0.8;
constexpr double kWallHitTolerance = 0.01;
constexpr int kMaxWallsNextToCamera = 3;
// Openings up to this type code are doors and windows one can see through.
constexpr int16_t kLastSeeThroughOpening = 12;

// Where the plan ray from the eye first meets the curved wall's arc in front
// of the eye, nearer than the distance: the distance along the ray, or a
// negative value when it does not.
double firstArcHitAlong(const Wall& wall, const Location2& eye, const Vector2& ahead, double within,
                        Location2& hit)
{
    const cirArc& arc = wall.getArc();
    const Location2& centre = arc.getCenter();
    const double r = arc.getRadius();
    const double ex = eye.x - centre.x;
    const double ey = eye.y - centre.y;
    const double b = ahead.dx * ex + ahead.dy * ey;
    double disc = b * b - (ex * ex + ey * ey - r * r);
    if (disc < -kWallHitTolerance) {
        return -1.0;
    }
    disc = std::max(disc, 0.0);
    const double root = std::sqrt(disc);
    for (const double t : {-b - root, -b + root}) {
        if (t > 0.0 && t < within) {
            const Location2 point(eye.x + ahead.dx * t, eye.y + ahead.dy * t);
            if (arc.contains(point)) {
                hit = point;
                return t;
            }
        }
    }
    return -1.0;
}

// Whether the point of the wall lies in a door or window of it.
bool liesInOpening(const Wall& wall, const Location2& point)
{
    const double along = wall.getArc().distanceFromEnd(STARTV, point);
    for (const lobject* object : wall.getOpeningList()) {
        const auto* hole = dynamic_cast<const opening*>(object);
        if (hole == nullptr || hole->which() > kLastSeeThroughOpening) {
            continue;
        }
        const double half = hole->getWidth() / 2.0;
        if (hole->getPositionAlong() - half < along && along < hole->getPositionAlong() + half) {
            return true;
        }
    }
    return false;
}

bool isWallFaceKind(int32_t kind)
{
    return (kind >= 40 && kind <= 48) || kind == 50 || kind == 51 || kind == 52 || (kind >= 114 && kind <= 117);
}

} // namespace

int16_t viewScene::findWallsNextToCamera()
{
    const plan3D* model = getPlan3D(mFloorNumber);
    plan* floorPlan = model != nullptr ? model->getFloorPlan() : nullptr;
    if (mCamera == nullptr || floorPlan == nullptr) {
        return 0;
    }
    const devTrans3& transform = conv3D();
    const Location3 eye3 = transform.getEyePoint();
    const Location3 forward = transform.getViewDirection();
    const double within = mCamera->getNearWallDistance();
    for (int k = 0; k < kMaxWallsNextToCamera; ++k) {
        mFocusObjects[size_t(k)] = nullptr;
    }
    mHoldsWallsNextToCamera = false;
    const double flat = std::hypot(forward.x, forward.y);
    if (std::fabs(eye3.z) > kMaxEyeHeight || !(flat > 0.0)) {
        return 0;
    }
    const Location2 eye(eye3.x, eye3.y);
    const Vector2 ahead(forward.x / flat, forward.y / flat, 1.0);
    std::array<Location2, kMaxWallsNextToCamera> hits;
    int16_t count = 0;
    SparsePtrArray<Wall*>& walls = floorPlan->getWalls();
    for (int32_t i = 0; i < walls.size() && count < kMaxWallsNextToCamera; ++i) {
        Wall* wall = walls.getAt(i);
        if (wall == nullptr || !wall->isCurved() || !plan::ExcludeInvisibleBeamRail()(wall)) {
            continue;
        }
        const cirArc& arc = wall->getArc();
        const double fromArc = std::hypot(eye.x - arc.getCenter().x, eye.y - arc.getCenter().y) - arc.getRadius();
        if (!(std::fabs(fromArc) < within)) {
            continue;
        }
        const Vector2 along = wall->getUnitDirection();
        if (!(std::fabs(along.dx * forward.x + along.dy * forward.y) < kMaxDirectionDot)) {
            continue;
        }
        Location2 hit;
        if (firstArcHitAlong(*wall, eye, ahead, within, hit) < 0.0) {
            continue;
        }
        hits[size_t(count)] = hit;
        mFocusObjects[size_t(count)] = wall;
        mHoldsWallsNextToCamera = true;
        ++count;
    }
    if (count == 0 || mCamera->skipsOpeningTest()) {
        return count;
    }
    // A wall seen through a door or window at the hit point stays in view.
    for (int k = 0; k < kMaxWallsNextToCamera; ++k) {
        const auto* wall = static_cast<const Wall*>(mFocusObjects[size_t(k)]);
        if (wall != nullptr && liesInOpening(*wall, hits[size_t(k)])) {
            mFocusObjects[size_t(k)] = nullptr;
            --count;
        }
    }
    return count;
}

bool viewScene::isFaceOfWallNextToCamera(Face& face)
{
    const int32_t source = getSourceObjectNumber(face);
    plan3D* model = getPlan3D(face.mFloor);
    plan* floorPlan = model != nullptr ? model->getFloorPlan() : nullptr;
    if (floorPlan == nullptr) {
        return false;
    }
    const auto isTaken = [this](const lobject* object) {
        if (object == nullptr) {
            return false;
        }
        for (int k = 0; k < kMaxWallsNextToCamera; ++k) {
            if (mFocusObjects[size_t(k)] == object) {
                return true;
            }
        }
        return false;
    };
    bool next = false;
    if (isWallFaceKind(face.mKind)) {
        const Wall* wall = floorPlan->getWalls().getAt(source);
        next = wall != nullptr && wall->getPlanIndex() == source && isTaken(wall);
    } else if (isMaterialClassCategory(face.mKind)) {
        // The kinds of the faces of cabinets and other box objects.
        const cabinet* box = floorPlan->getCabinets().getAt(source);
        if (box == nullptr) {
            reportInternalError(__FILE_NAME__, __LINE__, 314000555);
            return false;
        }
        next = isTaken(box->getNearWall(2));
    }
    if (next) {
        if (const int slot = model->indexOfView(this); slot >= 0) {
            face.setHiddenInView(slot, true);
        }
    }
    return next;
}

bool viewScene::isPieceOrCopy(const Face& face)
{
    return face.hasFlag(Face::kViewPiece) || face.hasFlag(Face::kCutPiece);
}
