// Collecting the faces a 3D view sees: the build and collection drivers, one
// floor's collection with its clipping by the view volume, and the view
// volume and depth range those use.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <type_traits>

#include <emmintrin.h>

#include "document/Document.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "foundation/WindUtilState.h"
#include "foundation/transform3.h"
#include "shell/TovelView.h"
#include "view3d/Face.h"
#include "view3d/FaceFilter.h"
#include "view3d/FaceProjectionKernel.h"
#include "view3d/camera.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"

namespace {

// Picture faces (flat images such as plants) turn towards the viewer.
bool isPictureFaceKind(int32_t kind)
{
    return kind == 90 || kind == 113;
}

// The device depth of the point the distance in front of the eye.
double deviceDepthAtDistance(const devTrans3& transform, double distance)
{
    return transform.planToDevice3(transform.getEyePoint() + transform.getViewDirection().scaled(distance)).z;
}

bool rectIsApart(const Face& face, const std::array<double, 4>& rect)
{
    return face.getProjectedMaxX() < rect[0] || face.getProjectedMinX() > rect[2] ||
           face.getProjectedMaxY() < rect[1] || face.getProjectedMinY() > rect[3];
}

// Whether a face seen from behind is collected all the same: pictures,
// faces picked from both sides (unless drawn with the special pen),
// two-sided faces, and with a tight camera the view copies.
bool keepsFaceSeenFromBehind(const Face& face, bool firstPass, bool tight)
{
    return isPictureFaceKind(face.mKind) || (face.hasFlag(Face::kPickBothSides) && !face.hasFlag(Face::kSpecialPen)) ||
           face.hasFlag(Face::kTwoSided) || (!firstPass && tight);
}

constexpr int kLeftPlane = 0;
constexpr int kRightPlane = 1;
constexpr int kNearPlane = 4;
constexpr int kFarPlane = 5;
constexpr int kClipBudget = 10;
constexpr double kPlaneMargin = 10000.0 * Face::eps;

} // namespace

// --- Build and collection drivers --------------------------------------------------

void viewScene::buildFaceList(TovelView* view, std::vector<Face*>& list, const std::array<double, 4>& rect,
                              uint32_t flags)
{
    if ((mSceneFlags & kSceneSuspended) != 0) {
        return;
    }
    mSceneTransform = std::make_unique<transform3>(conv3D().getComposite());
    if (collectFaces(view, list, rect) == 0 || (flags & 0x100u) != 0) {
        return;
    }
    setConv3D(conv3D());
    const bool hideSeams = (mSceneFlags & kSceneWholeBuilding) != 0;
    for (int32_t floor : shownFloors()) {
        if (plan3D* model = getPlan3D(floor)) {
            model->setEdgeMode(hideSeams);
        }
    }
}

int viewScene::collectFaces(TovelView* view, std::vector<Face*>& list, const std::array<double, 4>& rect)
{
    const std::vector<int32_t> floors = shownFloors();
    // A point request inside the rectangle of the last collection is served
    // by it, when every shown model recorded it for this scene.
    if (rect[1] == rect[3]) {
        bool serves = false;
        for (int32_t floor : floors) {
            const plan3D* model = getPlan3D(floor);
            if (model == nullptr) {
                continue;
            }
            const std::array<double, 4>& held = model->getCollectedRect();
            serves = model->getCollectedSlot() >= 0 && model->getCollectedSlot() == model->indexOfView(this) &&
                     rect[0] >= held[0] && rect[2] <= held[2] && rect[1] >= held[1] && rect[3] <= held[3];
            if (!serves) {
                break;
            }
        }
        if (serves) {
            return 0;
        }
    }
    if (&list == &mFaces) {
        invalidateCollection();
    } else {
        clearFaceList(list);
    }
    devTrans3& transform = conv3D();
    if (!isElevationKind(mViewType)) {
        Location3 maxCorner;
        Location3 minCorner;
        setDepthRange(maxCorner, minCorner);
    }
    bool transformChanged = false;
    if (mTransformStamp != transform.getUpdateStamp()) {
        // The hidden bits of the models' faces are cleared as the
        // collection reaches each face: one walk over them, not two.
        resetViewCopies(false);
        mTransformStamp = transform.getUpdateStamp();
        transformChanged = true;
        // Faces projected with the old matrices are projected again.
        transform.setGeneration(0);
        if (&list != &mFaces) {
            // No list is left pointing at the copies just deleted.
            invalidateCollection();
        }
    } else if (!mViewCopies.empty()) {
        // The walk makes every copy and clip piece again: the earlier ones
        // go, and the faces they stood for are no longer hidden by them.
        resetViewCopies(true);
        if (&list != &mFaces) {
            invalidateCollection();
        }
    }
    if (transform.getGeneration() == 0) {
        transform.setGeneration(devTrans3::nextGeneration());
    }
    bool wallsFilter = false;
    if (mHoldsWallsNextToCamera && !transform.isPerspective()) {
        // The walls found for a perspective view are no focus of the
        // parallel view it became.
        for (int k = 0; k < 3; ++k) {
            mFocusObjects[size_t(k)] = nullptr;
        }
        mHoldsWallsNextToCamera = false;
    }
    if (transform.isCameraClipped()) {
        if (mCamera == nullptr) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "getCameraPointer()!= NULL");
        } else {
            makeViewVolumeFaces(transform.getNearDist(), transform.getFarDist());
            if (transform.isPerspective()) {
                wallsFilter = findWallsNextToCamera() > 0;
            }
        }
    }
    // The window is fitted to the extent of the models' faces, gathered while
    // they are collected.
    ProjectedExtent modelExtent;
    for (int32_t floor : floors) {
        if (getPlan3D(floor) == nullptr) {
            continue;
        }
        if (collectFloorFaces(view, list, rect, floor, transformChanged, wallsFilter, &modelExtent) == -1) {
            deleteScratchFaces();
            return 0;
        }
    }
    const devTrans3::Window2D& window = transform.getWindow2D();
    if (transformChanged || transform.getReferenceWidth() / 2.0 > window.x1 - window.x0) {
        if (view == nullptr || !view->isOffScreen()) {
            fitWindowToFaces(view, list, &modelExtent);
            if (view != nullptr && (mSceneFlags & kSceneNoRefit) == 0) {
                WindUtilState::updateScrollBars(*view);
            }
        }
    }
    deleteScratchFaces();
    return 1;
}

int viewScene::collectFloorFaces(TovelView* view, std::vector<Face*>& list, const std::array<double, 4>& rect,
                                 int32_t floor, bool transformChanged, bool wallsNextToCameraFilter,
                                 ProjectedExtent* modelExtent)
{
    devTrans3& transform = conv3D();
    double nearDistance = transform.getNearDist();
    double farDistance = transform.getFarDist();
    if (isElevationKind(mViewType) && mCamera != nullptr) {
        nearDistance = mCamera->getNearDistance();
        farDistance = mCamera->getFarDistance();
    }
    const bool tight = mCamera != nullptr && mCamera->hasTightTolerance();
    const double backTolerance = tight ? -10000.0 * Face::eps : -1.1920928955078125e-07;
    plan3D* model = getPlan3D(floor);
    if (model == nullptr) {
        return 1;
    }
    const int slot = model->indexOfView(this);
    model->setCollected(rect, static_cast<int16_t>(slot));
    mNextCopyNumber = static_cast<int32_t>(model->getFaces().size()) + 499;
    const uint8_t generation = transform.getGeneration();
    const bool perspective = transform.isPerspective();
    const bool focus = !perspective && mFocusObjects[0] != nullptr;
    const bool clipped = transform.isCameraClipped() && mCamera != nullptr;
    const transform3& points = mSceneTransform != nullptr ? *mSceneTransform : transform.getComposite();
    // What the face filter asks of the scene is the same for every face.
    const HeldFaceFilterAnswers filter(*this, view);

    const auto project = [&](Face& face) { face.projectParallel(transform, points); };
    const auto collect = [&](Face* face, bool firstPass) {
        if (face->mProjectionStamp != generation) {
            project(*face);
        } else if (face->mProjectedPlane[0] == 0.0 && face->mProjectedPlane[1] == 0.0 &&
                   face->mProjectedPlane[2] == 0.0) {
            face->updateProjectedPlane();
        }
        if (face->getProjectedMinZ() > 0.0 && rectIsApart(*face, rect) && !focus) {
            return;
        }
        if (focus) {
            // Only the faces of the focus objects; their shade bits start over.
            bool kept = false;
            for (lobject* object : mFocusObjects) {
                if (object == nullptr) {
                    break;
                }
                if (face->getOwnerObject() == object) {
                    kept = true;
                    break;
                }
            }
            if (!kept) {
                return;
            }
            face->mShadeFlags = static_cast<uint8_t>(face->mShadeFlags & 0x80);
        }
        if (firstPass && clipped) {
            face->setHiddenInView(slot, false);
            if (wallsNextToCameraFilter && isFaceOfWallNextToCamera(*face)) {
                return;
            }
            bool turned = false;
            if (isPictureFaceKind(face->mKind)) {
                turned = true;
                Face* copy = face->turnTowardsView(0, transform);
                copy->mListIndex = mNextCopyNumber++;
                // Only a copy this scene made is its to delete; a face the
                // model holds stays the model's whatever its flags say.
                if (face->hasFlag(Face::kViewPiece) &&
                    std::find(mViewCopies.begin(), mViewCopies.end(), face) != mViewCopies.end()) {
                    std::erase(mViewCopies, face);
                    delete face;
                } else {
                    copy->mObjectNumber = face->mListIndex;
                    face->setHiddenInView(slot, true);
                    face->setCopiedInView(slot, true);
                }
                copy->setFlag(Face::kViewPiece, 1);
                mViewCopies.push_back(copy);
                project(*copy);
                face = copy;
            }
            Face* kept = clipFaceToView(face, nearDistance, farDistance);
            if (kept == nullptr) {
                return;
            }
            if (kept != face) {
                // The piece is collected with the view copies.
                for (int k = 0; k < 3; ++k) {
                    face->mProjectedPlane[k] = kept->mProjectedPlane[k];
                }
                return;
            }
            if (turned) {
                // So is a copy turned towards the view: listed once.
                return;
            }
        } else {
            if (face->isHiddenInView(slot)) {
                return;
            }
            if (face->mProjectionStamp != generation) {
                project(*face);
            }
            if (firstPass && isPictureFaceKind(face->mKind)) {
                face->turnTowardsView(2, transform);
                project(*face);
            }
        }
        if (!(face->mProjectedPlane[2] > backTolerance) && !keepsFaceSeenFromBehind(*face, firstPass, tight)) {
            return;
        }
        if (rectIsApart(*face, rect) && !focus) {
            return;
        }
        if (!acceptsFaceWith(*this, filter, view, *face, false)) {
            return;
        }
        list.push_back(face);
    };

    // The extent, (x, y) side by side, is kept in registers and handed back
    // at the end; the extent of a face joins it as ProjectedExtent takes it
    // (the value held stays on a tie and when either is a NaN, as the
    // minimum and maximum instructions do with the face's value first).
    const ProjectedExtent start = modelExtent != nullptr ? *modelExtent : ProjectedExtent();
    __m128d low = _mm_set_pd(start.y0, start.x0);
    __m128d high = _mm_set_pd(start.y1, start.x1);
    // Bounds are held maximum x, y, z then minimum x, y, z.
    const auto addToExtent = [&](__m128d maxima, __m128d minima) {
        low = _mm_min_pd(minima, low);
        high = _mm_max_pd(maxima, high);
    };
    const auto addFaceToExtent = [&](const Face& face) {
        addToExtent(_mm_loadu_pd(face.mProjectedBounds), _mm_loadu_pd(face.mProjectedBounds + 3));
    };
    // The request rectangle's left and top, right and bottom.
    const __m128d rectLow = _mm_loadu_pd(rect.data());
    const __m128d rectHigh = _mm_loadu_pd(rect.data() + 2);

    // Without focus objects or the camera's clipping, a model face that is
    // projected, has a plane and is no picture takes the collection's tests
    // here, in line (they only read the face); any other goes through
    // collect.
    const auto collectPlain = [&](Face* face, auto bitsCleared) {
        const double* plane = face->mProjectedPlane;
        if (face->mProjectionStamp != generation || (plane[0] == 0.0 && plane[1] == 0.0 && plane[2] == 0.0) ||
            isPictureFaceKind(face->mKind)) {
            collect(face, true);
            if (face->mProjectionStamp == generation) {
                addFaceToExtent(*face);
            }
            return;
        }
        // Nothing later in the collection moves a model face's projection.
        const __m128d maxima = _mm_loadu_pd(face->mProjectedBounds);
        const __m128d minima = _mm_loadu_pd(face->mProjectedBounds + 3);
        addToExtent(maxima, minima);
        // Apart from the rectangle: right of it or below it, left of it or
        // above it (a NaN bound is neither).
        const bool apart =
            _mm_movemask_pd(_mm_or_pd(_mm_cmplt_pd(maxima, rectLow), _mm_cmpgt_pd(minima, rectHigh))) != 0;
        if (apart || (!bitsCleared && face->isHiddenInView(slot))) {
            return;
        }
        if (!(plane[2] > backTolerance) && !keepsFaceSeenFromBehind(*face, true, tight)) {
            return;
        }
        if (acceptsFaceWith(*this, filter, view, *face, false)) {
            list.push_back(face);
        }
    };
    const bool plain = !focus && !clipped;

    std::vector<std::unique_ptr<Face>>& faces = model->getFaces();
    // Entries may be turned into copies while the list is walked: walk by index.
    // Faces due a projection are projected a batch at a time just before
    // they are collected, so that small faces go in pairs; the projection
    // picks out the due ones itself.
    constexpr size_t kBatch = 64;
    // The walk is made for the one case of the call: whether the faces
    // take the tests in line, and whether their bits are cleared.
    const auto walk = [&](auto inLine, auto bitsCleared) {
        for (size_t i = 0; i < faces.size(); ++i) {
            if (i % kBatch == 0) {
                projectDueFaces(faces.data() + i, std::min(faces.size() - i, kBatch), transform, points);
            }
            Face* face = faces[i].get();
            if (face == nullptr) {
                continue;
            }
            if constexpr (bitsCleared) {
                // After a change of transform the view's bit is cleared
                // where it is set (most faces have it clear).
                if (face->isHiddenInView(slot)) {
                    face->setHiddenInView(slot, false);
                }
            }
            if constexpr (inLine) {
                collectPlain(face, bitsCleared);
            } else {
                collect(face, true);
                if (face->mProjectionStamp == generation) {
                    addFaceToExtent(*face);
                }
            }
        }
    };
    if (plain && transformChanged) {
        walk(std::true_type(), std::true_type());
    } else if (plain) {
        walk(std::true_type(), std::false_type());
    } else if (transformChanged) {
        walk(std::false_type(), std::true_type());
    } else {
        walk(std::false_type(), std::false_type());
    }
    ProjectedExtent extent;
    _mm_storel_pd(&extent.x0, low);
    _mm_storeh_pd(&extent.y0, low);
    _mm_storel_pd(&extent.x1, high);
    _mm_storeh_pd(&extent.y1, high);
    if (modelExtent != nullptr) {
        *modelExtent = extent;
    }
    const std::vector<Face*> copies = mViewCopies;
    for (Face* copy : copies) {
        if (copy != nullptr && copy->mFloor == floor &&
            std::find(mViewCopies.begin(), mViewCopies.end(), copy) != mViewCopies.end()) {
            collect(copy, false);
        }
    }
    return 1;
}

// --- Clipping by the view volume ------------------------------------------------------

Face* viewScene::clipFaceToView(Face* face, double nearDistance, double farDistance)
{
    std::vector<Face*> pieces;
    Face* result = clipAgainstViewPlanes(face, nearDistance, farDistance, pieces);
    std::erase(pieces, result);
    for (Face* piece : pieces) {
        std::erase(mViewCopies, piece);
        delete piece;
    }
    return result;
}

Face* viewScene::clipAgainstViewPlanes(Face* face, double nearDistance, double farDistance,
                                       std::vector<Face*>& pieces)
{
    if (face == nullptr) {
        return nullptr;
    }
    devTrans3& transform = conv3D();
    const double nearDepth = deviceDepthAtDistance(transform, nearDistance);
    const double farDepth = deviceDepthAtDistance(transform, farDistance);
    const bool useFar = std::fabs(nearDistance - farDistance) > 1000.0 * DBL_EPSILON * std::max(1.0, std::fabs(nearDistance));
    const int slot = getViewSlot3D(face->mFloor);
    face->setCopiedInView(slot, true);
    double left = 0.0;
    double right = transform.getReferenceWidth();
    if (mCamera != nullptr && mCamera->getKind() == 4) {
        getElevationLimits(left, right);
    }
    std::array<int, 6> tried{};
    const uint8_t marked = face->mSwitchedEdge;
    Face* f = face;
    for (int clips = 0;; ++clips) {
        std::array<int, 6> beyond{};
        for (int p = 0; p < 6; ++p) {
            beyond[size_t(p)] = -tried[size_t(p)];
        }
        const int n = f->getVertexCount();
        std::array<int, 6> all{};
        for (const Location3& vertex : f->getVertices()) {
            const Location3 d = transform.getComposite().transformPoint(vertex);
            if (d.z > nearDepth) {
                ++beyond[kNearPlane];
                ++all[kNearPlane];
            }
            if (useFar && d.z < farDepth) {
                ++beyond[kFarPlane];
                ++all[kFarPlane];
            }
            if (!mSkipSideClipping) {
                if (d.x < left) {
                    ++beyond[kLeftPlane];
                    ++all[kLeftPlane];
                }
                if (d.x > right) {
                    ++beyond[kRightPlane];
                    ++all[kRightPlane];
                }
            }
        }
        for (int p = 0; p < 6; ++p) {
            if (n > 0 && all[size_t(p)] == n) {
                if (plan3D* model = getPlan3D(f->mFloor)) {
                    f->setHiddenInView(model->indexOfView(this), true);
                }
                if (f != face) {
                    face->setHiddenInView(slot, true);
                }
                return nullptr;
            }
        }
        int chosen = -1;
        if (beyond[kNearPlane] > 0) {
            chosen = kNearPlane;
        } else {
            int most = 0;
            for (int p = 0; p < 6; ++p) {
                if (beyond[size_t(p)] > most) {
                    most = beyond[size_t(p)];
                    chosen = p;
                }
            }
        }
        if (chosen < 0 || clips >= kClipBudget) {
            return f;
        }
        Face* piece = clipAtViewPlane(f, chosen);
        if (piece == nullptr) {
            return nullptr;
        }
        if (piece == f) {
            ++tried[size_t(chosen)];
            continue;
        }
        piece->projectParallel(transform, transform.getComposite());
        pieces.push_back(piece);
        if (chosen != kNearPlane && marked == Face::kNoSwitchedEdge) {
            piece->mSwitchedEdge = Face::kNoSwitchedEdge;
        }
        f = piece;
    }
}

Face* viewScene::clipAtViewPlane(Face* face, int plane)
{
    Face* cut = getScratchFace(plane);
    if (cut == nullptr || face == nullptr) {
        return face;
    }
    // Signed distances from the plane, positive on the inside of the volume.
    const double side = cut->planeDistance(mVolumeCentre) >= 0.0 ? 1.0 : -1.0;
    const std::vector<Location3>& vertices = face->getVertices();
    const size_t n = vertices.size();
    std::vector<double> d(n);
    double largest = -DBL_MAX;
    bool anyOut = false;
    const double tolerance = 10.0 * Face::eps;
    for (size_t i = 0; i < n; ++i) {
        d[i] = side * cut->planeDistance(vertices[i]);
        largest = std::max(largest, d[i]);
        anyOut = anyOut || d[i] < -tolerance;
    }
    const bool spans = anyOut && largest > tolerance;
    if (!spans) {
        return largest > kPlaneMargin ? face : nullptr;
    }
    std::vector<Location3> inner;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        if (d[i] >= -tolerance) {
            inner.push_back(vertices[i]);
        }
        if ((d[i] < -tolerance && d[j] > tolerance) || (d[i] > tolerance && d[j] < -tolerance)) {
            const double t = d[i] / (d[i] - d[j]);
            const Location3& a = vertices[i];
            const Location3& b = vertices[j];
            inner.emplace_back(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
        }
    }
    if (inner.size() < 3) {
        return nullptr;
    }
    // The cut is made the last edge of the piece.
    size_t start = 0;
    for (size_t i = 0; i < inner.size(); ++i) {
        const size_t j = (i + 1) % inner.size();
        if (std::fabs(side * cut->planeDistance(inner[i])) <= tolerance &&
            std::fabs(side * cut->planeDistance(inner[j])) <= tolerance) {
            start = j;
            break;
        }
    }
    std::rotate(inner.begin(), inner.begin() + static_cast<std::ptrdiff_t>(start), inner.end());
    auto* piece = new Face(*face);
    piece->getVertices() = inner;
    piece->resizeEdgeData();
    piece->updateBounds();
    piece->setFlag(Face::kCutPiece, 0);
    const int slot = getViewSlot3D(face->mFloor);
    if (!face->hasFlag(Face::kViewPiece)) {
        face->setHiddenInView(slot, true);
        face->setCopiedInView(slot, true);
        piece->mObjectNumber = face->mListIndex;
    }
    piece->mSwitchedEdge = static_cast<uint8_t>(piece->getVertexCount() - 1);
    mViewCopies.push_back(piece);
    piece->setFlag(Face::kViewPiece, 1);
    return piece;
}

// --- View volume and depth range ------------------------------------------------------

bool isDegenerateQuad(const std::array<Location3, 4>& corners)
{
    int equal = 0;
    for (size_t i = 0; i < 4; ++i) {
        for (size_t j = i + 1; j < 4; ++j) {
            const Location3& a = corners[i];
            const Location3& b = corners[j];
            if (a.x == b.x && a.y == b.y && a.z == b.z) {
                ++equal;
            }
        }
    }
    return equal >= 2;
}

void viewScene::makeViewVolumeFaces(double nearDistance, double farDistance)
{
    deleteScratchFaces();
    devTrans3& transform = conv3D();
    double x0 = 0.0;
    double x1 = transform.getXDev();
    const double y1 = transform.getYDev();
    // A wall elevation clips at the sides of its room.
    if (mCamera != nullptr && mCamera->getKind() == 4) {
        getElevationLimits(x0, x1);
        mSkipSideClipping = false;
    }
    const double zn = deviceDepthAtDistance(transform, nearDistance);
    const double zf = deviceDepthAtDistance(transform, farDistance);
    const std::array<Location3, 8> device = {
        Location3(x0, y1, zn), Location3(x0, 0.0, zn), Location3(x1, 0.0, zn), Location3(x1, y1, zn),
        Location3(x0, y1, zf), Location3(x0, 0.0, zf), Location3(x1, 0.0, zf), Location3(x1, y1, zf)};
    std::array<Location3, 8> world;
    Location3 centre;
    for (size_t i = 0; i < 8; ++i) {
        world[i] = transform.deviceToPlan3(device[i]);
        centre = centre + world[i].scaled(1.0 / 8.0);
    }
    mVolumeCentre = centre;
    static constexpr int kCorners[6][4] = {{0, 4, 5, 1}, {2, 6, 7, 3}, {1, 5, 6, 2},
                                           {0, 3, 7, 4}, {0, 1, 2, 3}, {4, 7, 6, 5}};
    for (size_t f = 0; f < 6; ++f) {
        const std::array<Location3, 4> quad = {world[size_t(kCorners[f][0])], world[size_t(kCorners[f][1])],
                                               world[size_t(kCorners[f][2])], world[size_t(kCorners[f][3])]};
        if (isDegenerateQuad(quad)) {
            continue;
        }
        auto* face = new Face(4);
        face->getVertices().assign(quad.begin(), quad.end());
        face->updateBounds();
        mScratchFaces[f] = face;
    }
}

double viewScene::eyeDepthAtDistance(double distance) const
{
    const devTrans3& transform = *mConv3D;
    const Location3 p = transform.getEyePoint() + transform.getViewDirection().scaled(distance);
    return transform.getView().transformPoint(p).z;
}

void viewScene::getSceneBounds(BoundingBox& box) const
{
    for (int32_t floor : shownFloors()) {
        if (plan3D* model = getPlan3D(floor)) {
            box.extendBox(model->getSceneBounds(*this, BoundingBox()));
        }
    }
}

double cameraDistanceOf(const camera& viewer, const Location3& point)
{
    const Location3 eye = viewer.getEyeLocation();
    const Location3 look = viewer.getViewRay().normalized();
    const double along = (point.x - eye.x) * look.x + (point.y - eye.y) * look.y + (point.z - eye.z) * look.z;
    return std::max(0.0, along);
}

void viewScene::setDepthRange(Location3& maxCorner, Location3& minCorner)
{
    BoundingBox box;
    getSceneBounds(box);
    if (!box.isValid()) {
        box = BoundingBox();
        box.extendPoint(Location3(-1.0, -1.0, -1.0));
        box.extendPoint(Location3(1.0, 1.0, 1.0));
    }
    maxCorner = Location3(static_cast<float>(box.maxX), static_cast<float>(box.maxY), static_cast<float>(box.maxZ));
    minCorner = Location3(static_cast<float>(box.minX), static_cast<float>(box.minY), static_cast<float>(box.minZ));
    devTrans3 copy = conv3D();
    const std::array<Location3, 8> corners = box.getCorners();
    double nearDistance = 0.0;
    double farDistance = 0.0;
    if (mCamera == nullptr || !mCamera->isClipping()) {
        const Location3 eye = copy.getEyePoint();
        const Location3 direction = copy.getViewDirection();
        double lo = DBL_MAX;
        double hi = -DBL_MAX;
        for (const Location3& corner : corners) {
            const double along =
                (corner.x - eye.x) * direction.x + (corner.y - eye.y) * direction.y + (corner.z - eye.z) * direction.z;
            lo = std::min(lo, along);
            hi = std::max(hi, along);
        }
        double margin = (hi - lo) / 100.0;
        if (margin < 1.1920928955078125e-07) {
            margin = 0.1;
        }
        nearDistance = lo - margin;
        farDistance = hi + margin;
        if (isElevationKind(mViewType) && mCamera != nullptr) {
            nearDistance = std::max(nearDistance, mCamera->getNearDistance());
            if (mCamera->usesFarDistance()) {
                farDistance = mCamera->getFarDistance();
            }
            if (farDistance <= nearDistance) {
                farDistance = nearDistance + 1.0;
            }
        }
    } else {
        const double length = gRoundUnitsPerInch;
        const double step = gUnitsPerFoot;
        nearDistance = std::max(mCamera->getNearDistance(), 12.0 * length);
        farDistance = 2400.0 * length;
        for (const Location3& corner : corners) {
            farDistance = std::max(farDistance, cameraDistanceOf(*mCamera, corner));
        }
        farDistance += 48.0 * length;
        farDistance = std::min(farDistance, 10000.0 * step);
        farDistance = std::max(farDistance, nearDistance + 10.0 * step);
    }
    // An unchanged range leaves the transform (and its faces' projections) alone.
    if (copy.getNearDist() != nearDistance || copy.getFarDist() != farDistance) {
        copy.setClipDistances(nearDistance, farDistance);
        setConv3D(copy);
    }
}
