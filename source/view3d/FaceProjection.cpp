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

namespace {

// The rows of a point transform, read once for a face's vertices.
struct ProjectionRows {
    double m[4][4];
    explicit ProjectionRows(const transform3& t)
    {
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                m[r][c] = t.get(r, c);
            }
        }
    }
    // The homogeneous image divided by w; w exactly 0 gives the zero point.
    Location3 apply(const Location3& p) const
    {
        const double w = m[3][0] * p.x + m[3][1] * p.y + m[3][2] * p.z + m[3][3];
        if (w == 0.0) {
            return {};
        }
        const double x = m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3];
        const double y = m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3];
        const double z = m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3];
        return {x / w, y / w, z / w};
    }
};

} // namespace

void Face::projectParallel(const devTrans3& view, const transform3& points)
{
    const int32_t count = getVertexCount();
    if (mProjected.size() != mVertices.size()) {
        mProjected.resize(mVertices.size());
    }
    const ProjectionRows rows(points);
    const Location3* source = mVertices.data();
    Location3* target = mProjected.data();
    // Forking threads costs more than a small face's products (see the
    // projection benchmark), so only large faces are spread.
    if (count >= kParallelProjectionVertices) {
#pragma omp parallel for schedule(static)
        for (int32_t i = 0; i < count; ++i) {
            target[i] = rows.apply(source[i]);
        }
    } else {
        for (int32_t i = 0; i < count; ++i) {
            target[i] = rows.apply(source[i]);
        }
    }
    mProjectionStamp = view.getGeneration();
    updateProjectedBounds();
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
    double nx = 0.0;
    double ny = 0.0;
    double nz = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const Location3& a = mProjected[i];
        const Location3& b = mProjected[i + 1 == n ? 0 : i + 1];
        nx += (a.y - b.y) * (a.z + b.z);
        ny += (a.z - b.z) * (a.x + b.x);
        nz += (a.x - b.x) * (a.y + b.y);
    }
    const double squared = nx * nx + ny * ny + nz * nz;
    if (squared > 0.0) {
        const double length = std::sqrt(squared);
        mProjectedPlane[0] = nx / length;
        mProjectedPlane[1] = ny / length;
        mProjectedPlane[2] = nz / length;
    }
}

void Face::updateProjectedBounds()
{
    updateProjectedPlane();
    double loX = DBL_MAX;
    double loY = DBL_MAX;
    double loZ = DBL_MAX;
    double hiX = -DBL_MAX;
    double hiY = -DBL_MAX;
    double hiZ = -DBL_MAX;
    for (const Location3& p : mProjected) {
        loX = std::min(loX, p.x);
        loY = std::min(loY, p.y);
        loZ = std::min(loZ, p.z);
        hiX = std::max(hiX, p.x);
        hiY = std::max(hiY, p.y);
        hiZ = std::max(hiZ, p.z);
    }
    mProjectedBounds[0] = hiX;
    mProjectedBounds[1] = hiY;
    mProjectedBounds[2] = hiZ;
    mProjectedBounds[3] = loX;
    mProjectedBounds[4] = loY;
    mProjectedBounds[5] = loZ;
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
