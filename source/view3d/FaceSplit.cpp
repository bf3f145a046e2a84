// Classifying a face against another face's plane and splitting it there:
// the services beneath both hidden-surface orderings of a 3D view.
#include "view3d/FaceSplit.h"

#include <cfloat>
#include <cmath>

#include "error/MessagingSystem.h"
#include "foundation/devTrans3.h"
#include "foundation/transform3.h"
#include "view3d/FacePlaneCut.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"

namespace {

// Splitting skips the partner segment as soon as either of the two faces is of one of these kinds.
bool isCameraFacingKind(int32_t kind)
{
    return kind == 90 || kind == 113;
}

Location2 toScreen(const transform3& t, const Location3& p)
{
    const double w = t.get(3, 0) * p.x + t.get(3, 1) * p.y + t.get(3, 2) * p.z + t.get(3, 3);
    const double x = t.get(0, 0) * p.x + t.get(0, 1) * p.y + t.get(0, 2) * p.z + t.get(0, 3);
    const double y = t.get(1, 0) * p.x + t.get(1, 1) * p.y + t.get(1, 2) * p.z + t.get(1, 3);
    // The test is exact: a zero w cannot divide, so x and y are returned as they are, while a tiny
    // or negative w still divides. With x = 10, y = 4 and w = 2 the result is (5, 2).
    if (w == 0.0) {
        return {x, y};
    }
    return {x / w, y / w};
}

} // namespace

// The model keeps ownership of the face. A floor without a plan, a negative index and an index
// past the end all give null, so callers must test the result.
Face* viewScene::getModelFace(int32_t floor, int32_t index) const
{
    plan3D* model = getPlan3D(floor);
    if (model == nullptr || index < 0 || size_t(index) >= model->getFaces().size()) {
        return nullptr;
    }
    return model->getFaces()[size_t(index)].get();
}

// A cut piece is exchanged for the model face that its floor and object number lead to, which can
// be null. Other faces, and null itself, come back unchanged.
Face* viewScene::resolveFace(Face* face) const
{
    if (face == nullptr || !face->hasFlag(Face::kCutPiece)) {
        return face;
    }
    return getModelFace(face->mFloor, face->mObjectNumber);
}

int viewScene::classifyFace(const Face& face, Face* reference, int& side) const
{
    return classifyAgainstResolved(face, resolveFace(reference), side);
}

int viewScene::classifyAgainstResolved(const Face& face, const Face* ref, int& side)
{
    side = 0;
    // Faces without vertices have to stop here, because front() needs a reference vertex and the
    // tiny-face branch of classifyAgainstPlane reads one of the face.
    if (ref == nullptr || ref->getVertexCount() == 0 || face.getVertexCount() == 0) {
        // An unresolved reference says nothing about the face: it is kept
        // on the front side, whole.
        return 0;
    }
    return classifyAgainstPlane(face, ref->getNormal(), ref->getVertices().front(), side);
}

int classifyAgainstPlane(const Face& face, const Vector3& n, const Location3& origin, int& side)
{
    const bool tiny = std::fabs(face.getProjectedMaxX() - face.getProjectedMinX()) < kClassifyTinyFaceSize &&
                      std::fabs(face.getProjectedMaxY() - face.getProjectedMinY()) < kClassifyTinyFaceSize;
    side = 0;
    const Location3 normal(n.dx, n.dy, n.dz);
    double lo = DBL_MAX;
    double hi = -DBL_MAX;
    const std::vector<Location3>& vertices = face.getVertices();
    if (tiny) {
        const std::vector<Location3>& projected = face.getProjected();
        size_t nearest = 0;
        for (size_t i = 1; i < projected.size() && i < vertices.size(); ++i) {
            if (projected[i].z < projected[nearest].z) {
                nearest = i;
            }
        }
        // Equal lo and hi leave no spread, so a tiny face is not reported as spanning. Of equally
        // near vertices the first one decides.
        lo = hi = vertices[nearest].difference(origin).dot(normal);
    } else {
        for (const Location3& v : vertices) {
            const double s = v.difference(origin).dot(normal);
            // As fmin and fmax, without their calls: a distance that is not
            // a number leaves both as they are.
            lo = s < lo ? s : lo;
            hi = s > hi ? s : hi;
            // From here lo can only fall and hi only rise, so none of the four one-sided returns
            // below can apply any more.
            if (lo < -kClassifyPlaneTolerance && hi > kClassifyPlaneTolerance) {
                break;
            }
        }
    }
    const double t = kClassifyPlaneTolerance;
    if (hi <= t && lo <= -t) {
        side = 1;
        return 1;
    }
    // A face wholly within the tolerance is settled by the sign of its distances: 2 and 5 eps put
    // it in front here, -5 and -2 eps put it behind in the last of these four tests.
    if (hi <= t && lo > 0.0 && hi > 0.0) {
        side = 0;
        return 0;
    }
    if (lo >= -t && hi >= t) {
        side = 0;
        return 0;
    }
    if (lo >= -t && hi < 0.0 && lo < 0.0) {
        side = 1;
        return 1;
    }
    side = std::fabs(lo) > std::fabs(hi) ? 1 : 0;
    const Vector3& m = face.getNormal();
    // Taking the absolute value lets opposite normals count as parallel. The test comes before the
    // one on the spread, so a parallel face gives 3 however far apart lo and hi are.
    const double c = std::fabs(m.dx * n.dx + m.dy * n.dy + m.dz * n.dz) * m.length * n.length;
    if (std::fabs(c - 1.0) <= std::fmax(c, 1.0) * kClassifyParallelTolerance) {
        return 3;
    }
    // With lo = -30 eps and hi = 80 eps the spread of 110 eps gives 2. With hi = 40 eps it is 70
    // eps, too little for spanning, and the face goes to the front because 40 outweighs 30.
    return hi - lo >= kClassifySpanningExtent ? 2 : side;
}

bool cutFollowsVisibleEdge(const Face& face, const PlaneCrossing* crossings, const transform3& projection)
{
    if (!face.hasFlag(Face::kNeighboursValid)) {
        return false;
    }
    const Location2 a = toScreen(projection, crossings[0].point);
    const Location2 b = toScreen(projection, crossings[1].point);
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (length > 0.0) {
        dx /= length;
        dy /= length;
    } else {
        // Both crossings fall on one screen point, and a fixed direction keeps the distances
        // defined. The length test below then lets through no edge longer than zero.
        dx = 0.0;
        dy = 1.0;
    }
    const std::vector<Location3>& projected = face.getProjected();
    const int32_t count = int32_t(projected.size());
    // Signed distance from the line of the cut, a true length because (dx, dy) is a unit vector.
    // For a = (0, 0) and direction (1, 0) the point (5, 0.5) gives -0.5.
    auto distance = [&](const Location3& x) { return (a.y - x.y) * dx - (a.x - x.x) * dy; };
    for (int32_t i = 0; i < count; ++i) {
        if (face.getNeighbour(i) == -1 || face.isEdgeHidden(i)) {
            continue;
        }
        const Location3& p = projected[size_t(i)];
        const Location3& q = projected[size_t((i + 1) % count)];
        const double dp = distance(p);
        const double dq = distance(q);
        const double edge = std::hypot(q.x - p.x, q.y - p.y);
        // Both ends must lie close to the line and on the same side of it, zero counting as
        // positive. For a cut 10 long, edges from about 7.7 to 13 long qualify.
        if (std::fabs(dp) <= 0.75 && std::fabs(dq) <= 0.75 && ((dp >= 0.0) == (dq >= 0.0)) &&
            length <= 1.3 * edge && edge <= 1.3 * length) {
            return true;
        }
    }
    return false;
}

bool viewScene::splitFaceByPlane(Face* split, Face* reference, int16_t partnerCut, Face** result1, Face** result2,
                                 int16_t mode)
{
    if (split == nullptr || reference == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "split != NULL && ref != NULL");
        return false;
    }
    PlaneCrossing cut[kSplitCrossingCapacity];
    // Two crossings are needed to bound a piece; with any other count the face stays whole and
    // neither result is written.
    if (Face::findPlaneCrossings(*split, *reference, cut, kSplitCrossingCapacity) != 2) {
        return false;
    }
    const transform3& projection = projectionTransform();
    const bool alongEdge = cutFollowsVisibleEdge(*split, cut, projection);
    Location3 segment[2];
    bool haveSegment = false;
    if (!alongEdge) {
        Face* ref = reference;
        // A piece has only part of its face's outline, so the partner segment is taken from the
        // whole model face. If that face cannot be found, the split goes on without a segment.
        if (ref->hasFlag(Face::kViewPiece) || ref->hasFlag(Face::kCutPiece)) {
            ref = getModelFace(ref->mFloor, ref->mObjectNumber);
        }
        if (partnerCut != 0 && ref != nullptr && !isCameraFacingKind(ref->mKind) &&
            !isCameraFacingKind(split->mKind)) {
            PlaneCrossing partner[kSplitCrossingCapacity];
            // The roles are reversed here: the reference's outline is cut by the plane of the face
            // being split.
            if (Face::findPlaneCrossings(*ref, *split, partner, kSplitCrossingCapacity) == 2) {
                segment[0] = partner[0].point;
                segment[1] = partner[1].point;
                haveSegment = true;
            }
        }
    }
    if (result1 == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "result1 != NULL");
        return false;
    }
    devTrans3& view = conv3D();
    auto project = [&](Face* piece) {
        // With a mode of 2 or more the pieces are handed back unprojected.
        if (mode < 2) {
            piece->projectParallel(view, projection);
        }
    };
    Face* piece1 = Face::makeSubFace(*split, cut[0].vertex, cut[1].vertex, cut[0].point, cut[1].point,
                                     cut[1].kind != 0, haveSegment ? segment : nullptr, mode, this);
    *result1 = piece1;
    if (piece1 == nullptr) {
        return false;
    }
    project(piece1);
    if (result2 == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "result2 != NULL");
        return false;
    }
    // Exchanging the two crossings yields the other part of the outline; both pieces receive the
    // same partner segment.
    Face* piece2 = Face::makeSubFace(*split, cut[1].vertex, cut[0].vertex, cut[1].point, cut[0].point,
                                     cut[0].kind != 0, haveSegment ? segment : nullptr, mode, this);
    *result2 = piece2;
    if (piece2 == nullptr) {
        // The first piece is already in the caller's hands through result1, so it is deleted and
        // the pointer cleared together, or the caller would keep a dangling one.
        delete piece1;
        *result1 = nullptr;
        return false;
    }
    project(piece2);
    if (alongEdge) {
        // Edge i runs from vertex i to the next, so the last index is the edge closing the
        // outline.
        for (Face* piece : {piece1, piece2}) {
            piece->setEdgeDrawn(piece->getVertexCount() - 1, true);
        }
    }
    return true;
}

// The reference must not be kept across setSceneTransform, which frees the transform it may point
// to.
const transform3& viewScene::projectionTransform()
{
    return mSceneTransform != nullptr ? *mSceneTransform : conv3D().getComposite();
}

void viewScene::setSceneTransform(const transform3& points)
{
    // The copy is complete before the old transform is freed, so passing in the result of
    // projectionTransform() works.
    mSceneTransform = std::make_unique<transform3>(points);
}
