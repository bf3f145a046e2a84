#include "view3d/Face.h"

#include <algorithm>
#include <cmath>

#include "document/genPlanInfo.h"
#include "foundation/segment3.h"
#include "materials/MaterialObject.h"
#include "materials/matDesc.h"
#include "model/lobject.h"

Face::Face(int32_t n)
    : mVertices(static_cast<size_t>(std::max<int32_t>(n, 0))),
      mEdgeVisible(static_cast<size_t>(std::max<int32_t>(n, 0)), 1),
      mNeighbours(static_cast<size_t>(std::max<int32_t>(n, 0)), -1)
{
}

void Face::setNeighbour(int32_t edge, int32_t face)
{
    if (edge < 0) {
        return;
    }
    if (size_t(edge) >= mNeighbours.size()) {
        mNeighbours.resize(size_t(edge) + 1, -1);
    }
    mNeighbours[size_t(edge)] = face;
}

AdjacencyMaterialInfo& Face::createAdjacencyMaterialInformation()
{
    if (!mAdjacency) {
        mAdjacency.emplace();
    }
    return *mAdjacency;
}

void Face::updateBounds()
{
    mBounds = BoundingBox();
    double nx = 0.0;
    double ny = 0.0;
    double nz = 0.0;
    const size_t count = mVertices.size();
    for (size_t i = 0; i < count; ++i) {
        const Location3& a = mVertices[i];
        const Location3& b = mVertices[(i + 1) % count];
        mBounds.extendPoint(a);
        nx += (a.y - b.y) * (a.z + b.z);
        ny += (a.z - b.z) * (a.x + b.x);
        nz += (a.x - b.x) * (a.y + b.y);
    }
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    mNormal = Vector3();
    if (length > 0.0) {
        mNormal.dx = nx / length;
        mNormal.dy = ny / length;
        mNormal.dz = nz / length;
        mNormal.length = length;
        mNormal.normalized = 1;
    }
}

void Face::reverse()
{
    // Edge i runs from vertex i to vertex i + 1. After reversing the vertices
    // that edge runs from new vertex n - 2 - i to n - 1 - i, so the flags are
    // reversed and turned by one.
    const size_t count = mVertices.size();
    if (count > 1) {
        std::reverse(mVertices.begin(), mVertices.end());
        std::reverse(mEdgeVisible.begin(), mEdgeVisible.end());
        std::rotate(mEdgeVisible.begin(), mEdgeVisible.begin() + 1, mEdgeVisible.end());
        if (mNeighbours.size() == count) {
            std::reverse(mNeighbours.begin(), mNeighbours.end());
            std::rotate(mNeighbours.begin(), mNeighbours.begin() + 1, mNeighbours.end());
        }
    }
    updateBounds();
}

const matDesc* Face::getMaterial(const genPlanInfo* defaults) const
{
    if (mOwnList) {
        MaterialObject* own = mOwner != nullptr ? mOwner->getMaterialObject() : nullptr;
        return own != nullptr ? own->getPartMaterial(mMaterial) : nullptr;
    }
    return defaults != nullptr ? defaults->getMatDesc(mMaterial) : nullptr;
}

// --- Rays ------------------------------------------------------------------------------

bool Face::intersectRay(const segment3& ray, double* distance, Location3* point) const
{
    if (mVertices.empty()) {
        return false;
    }
    const Vector3 unit = getUnitNormal();
    const Location3 normal(unit.dx, unit.dy, unit.dz);
    const Location3& offset = ray.getOffset();
    const double length = offset.magnitude();
    if (!(length > 0.0)) {
        return false;
    }
    const double along = normal.dot(offset);
    if (std::fabs(along / length) < kTolerance) {
        return false;
    }
    const double t = normal.dot(mVertices.front().difference(ray.getStart())) / along;
    if (t < 0.0) {
        return false;
    }
    const Location3 hit = ray.getStart() + offset.scaled(t);
    // The polygon is looked at in the two coordinates that keep it widest:
    // a level line through the hit point must cross its outline once on
    // either side of it.
    int level = 0;
    int across = 1;
    const double nx = std::fabs(normal.x);
    const double ny = std::fabs(normal.y);
    const double nz = std::fabs(normal.z);
    if (ny < nx && nz < nx) {
        level = 2;
        across = 1;
    } else if (ny >= nx && nz < ny) {
        level = 0;
        across = 2;
    }
    const double hitLevel = hit.getCoordinate(level);
    const double hitAcross = hit.getCoordinate(across);
    int below = 0;
    int above = 0;
    bool onEdge = false;
    const size_t count = mVertices.size();
    for (size_t k = 0; k < count && !onEdge; ++k) {
        const Location3& a = mVertices[k];
        const Location3& b = mVertices[(k + 1) % count];
        const double la = a.getCoordinate(level);
        const double lb = b.getCoordinate(level);
        const double pa = a.getCoordinate(across);
        const double pb = b.getCoordinate(across);
        if (std::fabs(la - hitLevel) < kTolerance && std::fabs(lb - hitLevel) < kTolerance) {
            if ((pa < hitAcross && hitAcross < pb) || (pb < hitAcross && hitAcross < pa)) {
                onEdge = true;
                continue;
            }
            return false;
        }
        if ((la <= hitLevel && lb >= hitLevel) || (la >= hitLevel && lb <= hitLevel)) {
            const double position = pa + (pb - pa) * (hitLevel - la) / (lb - la);
            if (position < hitAcross) {
                ++below;
            } else {
                ++above;
            }
            if (below >= 2 || above >= 2) {
                return false;
            }
        }
    }
    if (!onEdge && (below != 1 || above != 1)) {
        return false;
    }
    if (point != nullptr) {
        *point = hit;
    }
    if (distance != nullptr) {
        *distance = t * length;
    }
    return true;
}

bool faceIntersectRay(const Face& face, const segment3& ray, Location3& hit)
{
    return face.intersectRay(ray, nullptr, &hit);
}

Location3 Face::getCentroid() const
{
    if (mVertices.empty()) {
        return Location3();
    }
    Location3 sum;
    for (const Location3& v : mVertices) {
        sum += v;
    }
    const double n = static_cast<double>(mVertices.size());
    return Location3(sum.x / n, sum.y / n, sum.z / n);
}
