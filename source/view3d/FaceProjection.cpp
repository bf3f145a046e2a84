// Projecting faces into a 3D view: projected vertices, plane and bounds,
// and the turning of flat picture faces towards the viewer.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

#include "foundation/Angles.h"
#include "foundation/Vector2.h"
#include "foundation/devTrans3.h"
#include "foundation/pvector.h"
#include "foundation/transform3.h"
#include "view3d/Face.h"
#include "view3d/camera.h"

namespace {

// Two doubles side by side (the compiler's vector extension): x and y, or
// z and w, of one image, or one coordinate of two images.
using Pair = double __attribute__((vector_size(16)));

// The matrix by columns, two rows to a pair: the x and y rows in one, the
// z and w rows in the other, so that one product serves two rows. The sums
// keep the order of transform3::mapHomogeneous (x term, y term, z term,
// then the translation), so every image is the one transformPoint gives.
struct ProjectionColumns {
    Pair xy[4];
    Pair zw[4];
    explicit ProjectionColumns(const transform3& t)
    {
        for (int c = 0; c < 4; ++c) {
            xy[c] = Pair{t.get(0, c), t.get(1, c)};
            zw[c] = Pair{t.get(2, c), t.get(3, c)};
        }
    }
    void map(const Location3& p, Pair& xyImage, Pair& zwImage) const
    {
        const Pair px = {p.x, p.x};
        const Pair py = {p.y, p.y};
        const Pair pz = {p.z, p.z};
        xyImage = xy[0] * px + xy[1] * py + xy[2] * pz + xy[3];
        zwImage = zw[0] * px + zw[1] * py + zw[2] * pz + zw[3];
    }
};

// The running minimum and maximum of projected points, x and y as a pair;
// a NaN coordinate never enters them (as with std::min and std::max).
struct ProjectedBounds {
    Pair loXY = {DBL_MAX, DBL_MAX};
    Pair hiXY = {-DBL_MAX, -DBL_MAX};
    double loZ = DBL_MAX;
    double hiZ = -DBL_MAX;
    void add(Pair xy, double z)
    {
        loXY = xy < loXY ? xy : loXY;
        hiXY = hiXY < xy ? xy : hiXY;
        loZ = z < loZ ? z : loZ;
        hiZ = hiZ < z ? z : hiZ;
    }
    void store(double* bounds) const
    {
        bounds[0] = hiXY[0];
        bounds[1] = hiXY[1];
        bounds[2] = hiZ;
        bounds[3] = loXY[0];
        bounds[4] = loXY[1];
        bounds[5] = loZ;
    }
};

// Newell's sums over the edges of a projected outline, taken edge by edge in
// the outline's order: x and y of the normal as a pair, z apart.
struct NewellSum {
    Pair xy = {0.0, 0.0};
    double z = 0.0;
    // The edge from a to b.
    void add(Pair aXY, double aZ, Pair bXY, double bZ)
    {
        const Pair dXY = aXY - bXY;
        const Pair sXY = aXY + bXY;
        xy += Pair{dXY[1], aZ - bZ} * Pair{aZ + bZ, sXY[0]};
        z += dXY[0] * sXY[1];
    }
    // The unit normal into plane; a sum of no length leaves it as it was.
    void store(double* plane) const
    {
        const double squared = xy[0] * xy[0] + xy[1] * xy[1] + z * z;
        if (squared > 0.0) {
            const double length = std::sqrt(squared);
            const Pair unit = xy / Pair{length, length};
            plane[0] = unit[0];
            plane[1] = unit[1];
            plane[2] = z / length;
        }
    }
};

Pair pairOf(const Location3& p)
{
    return Pair{p.x, p.y};
}

void storePoint(Location3& target, Pair xy, double z)
{
    target.x = xy[0];
    target.y = xy[1];
    target.z = z;
}

// The image of one vertex; a w of exactly 0 gives the zero point.
[[gnu::always_inline]] inline void projectOne(const ProjectionColumns& columns, const Location3& source, Pair& xy, double& z)
{
    Pair zw;
    columns.map(source, xy, zw);
    const double w = zw[1];
    if (w == 0.0) {
        xy = Pair{0.0, 0.0};
        z = 0.0;
        return;
    }
    xy = xy / Pair{w, w};
    z = zw[0] / w;
}

// The images of two vertices, whose two z / w quotients share one
// division; a w of exactly 0 gives the zero point and is never divided by.
[[gnu::always_inline]] inline void projectTwo(const ProjectionColumns& columns, const Location3* source, Pair& xyA,
                                              double& zA, Pair& xyB, double& zB)
{
    using Mask = long long __attribute__((vector_size(16)));
    const Pair zero = {0.0, 0.0};
    Pair zwA;
    Pair zwB;
    columns.map(source[0], xyA, zwA);
    columns.map(source[1], xyB, zwB);
    const Pair w = {zwA[1], zwB[1]};
    const Mask atInfinity = w == zero;
    const Pair divisor = atInfinity ? Pair{1.0, 1.0} : w;
    const Mask keep = ~atInfinity;
    const Pair z = (Pair)((Mask)(Pair{zwA[0], zwB[0]} / divisor) & keep);
    xyA = (Pair)((Mask)(xyA / Pair{divisor[0], divisor[0]}) & Mask{keep[0], keep[0]});
    xyB = (Pair)((Mask)(xyB / Pair{divisor[1], divisor[1]}) & Mask{keep[1], keep[1]});
    zA = z[0];
    zB = z[1];
}

} // namespace

void Face::projectParallel(const devTrans3& view, const transform3& points)
{
    const int32_t count = getVertexCount();
    if (mProjected.size() != mVertices.size()) {
        mProjected.resize(mVertices.size());
    }
    const ProjectionColumns columns(points);
    const Location3* source = mVertices.data();
    Location3* target = mProjected.data();
    mProjectionStamp = view.getGeneration();
    // Forking threads costs more than a small face's products (see the
    // projection benchmark), so only large faces are spread.
    if (count >= kParallelProjectionVertices) {
#pragma omp parallel for schedule(static)
        for (int32_t i = 0; i < count; ++i) {
            Pair xy;
            double z;
            projectOne(columns, source[i], xy, z);
            storePoint(target[i], xy, z);
        }
        updateProjectedBounds();
        return;
    }
    // A small face takes its bounds and plane from the images while they
    // are at hand, in the outline's order, rather than reading them back.
    ProjectedBounds bounds;
    if (count > 0) {
        NewellSum normal;
        Pair firstXY = {0.0, 0.0};
        double firstZ = 0.0;
        Pair lastXY = {0.0, 0.0};
        double lastZ = 0.0;
        const auto take = [&](int32_t k, Pair xy, double z) {
            storePoint(target[k], xy, z);
            bounds.add(xy, z);
            if (k == 0) {
                firstXY = xy;
                firstZ = z;
            } else {
                normal.add(lastXY, lastZ, xy, z);
            }
            lastXY = xy;
            lastZ = z;
        };
        int32_t i = 0;
        for (; i + 1 < count; i += 2) {
            Pair xyA;
            double zA;
            Pair xyB;
            double zB;
            projectTwo(columns, source + i, xyA, zA, xyB, zB);
            take(i, xyA, zA);
            take(i + 1, xyB, zB);
        }
        if (i < count) {
            Pair xy;
            double z;
            projectOne(columns, source[i], xy, z);
            take(i, xy, z);
        }
        normal.add(lastXY, lastZ, firstXY, firstZ);
        normal.store(mProjectedPlane);
    }
    bounds.store(mProjectedBounds);
}

void Face::projectPerspective(const devTrans3& view)
{
    if (mProjectionStamp == view.getGeneration()) {
        return;
    }
    if (mProjected.size() != mVertices.size()) {
        mProjected.resize(mVertices.size());
    }
    const transform3& matrix = view.getComposite();
    const bool perspective = view.isPerspective();
    double lo[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
    double hi[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
    bool anyBehind = false;
    bool anyInFront = false;
    for (size_t i = 0; i < mVertices.size(); ++i) {
        const std::array<double, 4> h = matrix.mapHomogeneous(mVertices[i]);
        if (perspective && h[3] <= 0.0) {
            anyBehind = true;
            continue;
        }
        anyInFront = true;
        const Location3 p = h[3] == 0.0 ? Location3() : Location3(h[0] / h[3], h[1] / h[3], h[2] / h[3]);
        mProjected[i] = p;
        const double c[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], c[k]);
            hi[k] = std::max(hi[k], c[k]);
        }
    }
    if (anyBehind) {
        for (int k = 0; k < 3; ++k) {
            lo[k] = anyInFront ? -DBL_MAX : DBL_MAX;
            hi[k] = anyInFront ? DBL_MAX : -DBL_MAX;
        }
    }
    for (int k = 0; k < 3; ++k) {
        mProjectedBounds[k] = hi[k];
        mProjectedBounds[3 + k] = lo[k];
        mProjectedPlane[k] = 0.0;
    }
    mProjectionStamp = view.getGeneration();
}

void Face::updateProjectedPlane()
{
    const size_t n = mProjected.size();
    if (n == 0) {
        return;
    }
    NewellSum normal;
    for (size_t i = 0; i < n; ++i) {
        const Location3& a = mProjected[i];
        const Location3& b = mProjected[i + 1 == n ? 0 : i + 1];
        normal.add(pairOf(a), a.z, pairOf(b), b.z);
    }
    normal.store(mProjectedPlane);
}

void Face::updateProjectedBounds()
{
    updateProjectedPlane();
    ProjectedBounds bounds;
    for (const Location3& p : mProjected) {
        bounds.add(pairOf(p), p.z);
    }
    bounds.store(mProjectedBounds);
}

Face* Face::rotateTowards(const pvector& direction, int mode)
{
    double cx = 0.0;
    double cy = 0.0;
    if (!mVertices.empty()) {
        for (const Location3& p : mVertices) {
            cx += p.x;
            cy += p.y;
        }
        cx /= static_cast<double>(mVertices.size());
        cy /= static_cast<double>(mVertices.size());
    }
    const Vector2 facing(mNormal.dx, mNormal.dy);
    const double degrees = signedAngleBetween(facing, direction.getVector());
    const transform3 turn =
        makeRotationAbout3(Location3(cx, cy, 0.0), Location3(0.0, 0.0, 1.0), degrees * (3.141592653589793 / 180.0));
    Face* result = mode == 2 ? this : new Face(*this);
    for (Location3& p : result->mVertices) {
        p = turn.transformPoint(p);
    }
    result->updateBounds();
    if (result != this) {
        result->mListIndex = -1;
        result->mProjectionStamp = 0;
        for (int k = 0; k < 3; ++k) {
            result->mProjectedPlane[k] = 0.0;
        }
        for (double& bound : result->mProjectedBounds) {
            bound = 0.0;
        }
        result->clearViewBits();
        result->mSwitchedEdge = kNoSwitchedEdge;
        result->mAdjacency.reset();
        for (Location3& p : result->mProjected) {
            p = Location3();
        }
        for (int32_t& neighbour : result->mAdjacent) {
            neighbour = -1;
        }
    }
    result->setFlag(kTextureSet, 0);
    result->setFlag(kTextureValid, 0);
    return result;
}

Face* Face::turnTowardsView(int mode, const devTrans3& view)
{
    const Location3 eye = view.getEyePoint();
    // From the target back to the eye: against the eye-to-target offset.
    const Location3 back = view.getViewDirection();
    const pvector towardsEye(Location2(eye.x, eye.y), Vector2(-back.x, -back.y));
    return rotateTowards(towardsEye, mode);
}

Face* Face::turnTowardsCamera(const camera* eye, double extraDegrees)
{
    if (eye == nullptr) {
        return this;
    }
    const Location2 at = eye->getPosition();
    const Vector2& looking = eye->getDirection();
    double dx = looking.dx;
    double dy = looking.dy;
    if (std::fabs(extraDegrees) > 0.0001) {
        const double turn = extraDegrees * (3.141592653589793 / 180.0);
        const double c = std::cos(turn);
        const double s = std::sin(turn);
        const double x = dx * c - dy * s;
        dy = dx * s + dy * c;
        dx = x;
    }
    return rotateTowards(pvector(at, Vector2(dx, dy)), 0);
}
