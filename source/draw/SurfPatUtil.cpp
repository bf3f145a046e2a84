#include "draw/SurfPatUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "draw/drawingContext.h"
#include "foundation/Location3.h"
#include "foundation/transform3.h"
#include "view3d/Face.h"
#include "view3d/FaceContext.h"

namespace {

constexpr const char* kSurfPatUtilSource = "SurfPatUtil";
// Ten times the machine epsilon: the tolerance of normals and shared points.
constexpr double kDelta = 10.0 * std::numeric_limits<double>::epsilon();

int gDepth = 0;

bool sameMaterial(const Face& a, const Face& b)
{
    const bool own = a.hasFlag(Face::kOwnMaterial);
    return a.mMaterialIndex == b.mMaterialIndex && own == b.hasFlag(Face::kOwnMaterial) && (!own || a.getOwner() == b.getOwner());
}

bool samePoint(const Location3& a, const Location3& b)
{
    return std::fabs(a.x - b.x) < kDelta && std::fabs(a.y - b.y) < kDelta && std::fabs(a.z - b.z) < kDelta;
}

// The adjacency information of a face set to the axes and projection, with
// no offsets.
void setAdjacency(Face& face, int16_t uAxis, int16_t vAxis, const transform3& projection, int16_t useProjection)
{
    AdjacencyMaterialInfo& info = face.createAdjacencyMaterialInformation();
    info = AdjacencyMaterialInfo();
    info.mUseProjection = useProjection;
    info.mUAxis = uAxis;
    info.mVAxis = vAxis;
    info.mProjection = projection;
}

// The offsets that carry the calling face's pattern onto this face: through
// the first vertex the two share, else through a vertex at the top (then
// the bottom) of both at one plan point. False when the faces meet at none.
bool offsetsFromCaller(const Face& face, int16_t uAxis, int16_t vAxis, const transform3& projection,
                       int16_t useProjection, const Face& caller, double& uOffset, double& vOffset)
{
    const AdjacencyMaterialInfo& theirs = *caller.getAdjacencyMaterialInformation();
    const double flip = caller.mBackFacing != face.mBackFacing ? -1.0 : 1.0;
    const std::vector<Location3>& mine = face.getVertices();
    const std::vector<Location3>& other = caller.getVertices();
    for (size_t j = 0; j < other.size(); ++j) {
        for (size_t i = 0; i < mine.size(); ++i) {
            if (!samePoint(other[j], mine[i])) {
                continue;
            }
            const double theirU = j < theirs.mCoords.size() ? theirs.mCoords[j].first : 0.0;
            const double theirV = j < theirs.mCoords.size() ? theirs.mCoords[j].second : 0.0;
            uOffset = flip * theirU - faceVertexCoordinate(&face, projection, useProjection, int32_t(i), uAxis);
            vOffset = theirV - faceVertexCoordinate(&face, projection, useProjection, int32_t(i), vAxis);
            return true;
        }
    }
    // No shared vertex: a vertex on the top (or bottom) line of both faces
    // at one plan point, the two tops (bottoms) at one height.
    for (const bool top : {true, false}) {
        const double myHeight = top ? faceMaxZ(&face) : faceMinZ(&face);
        const double theirHeight = top ? faceMaxZ(&caller) : faceMinZ(&caller);
        if (std::fabs(myHeight - theirHeight) >= kDelta) {
            continue;
        }
        for (const Location3& p : mine) {
            if (std::fabs(p.z - myHeight) >= kDelta) {
                continue;
            }
            for (const Location3& q : other) {
                if (std::fabs(q.z - theirHeight) >= kDelta || std::fabs(p.x - q.x) >= kDelta ||
                    std::fabs(p.y - q.y) >= kDelta) {
                    continue;
                }
                const double theirU = pointCoordinate(q.x, q.y, q.z, theirs.mProjection, theirs.mUseProjection,
                                                      theirs.mUAxis) +
                                      theirs.mUOffset;
                const double theirV = pointCoordinate(q.x, q.y, q.z, theirs.mProjection, theirs.mUseProjection,
                                                      theirs.mVAxis) +
                                      theirs.mVOffset;
                const double myU = flip * pointCoordinate(p.x, p.y, p.z, projection, useProjection, uAxis);
                const double myV = pointCoordinate(p.x, p.y, p.z, projection, useProjection, vAxis);
                uOffset = theirU - myU;
                vOffset = theirV - myV;
                return true;
            }
        }
    }
    return false;
}

} // namespace

void chooseFaceAxes(Face& face, int16_t& uAxis, int16_t& vAxis, transform3& projection, int16_t& useProjection)
{
    // The pattern axes follow the side the vertices run anticlockwise
    // around, opposite to the face's normal.
    const Vector3& normal = face.getNormal();
    const double nx = -normal.dx;
    const double ny = -normal.dy;
    const double nz = -normal.dz;
    if (std::fabs(std::fabs(nx) - 1.0) < kDelta) {
        uAxis = 1;
        vAxis = 2;
        face.mBackFacing = nx < 0.0;
        return;
    }
    if (std::fabs(std::fabs(ny) - 1.0) < kDelta) {
        uAxis = 0;
        vAxis = 2;
        face.mBackFacing = ny > 0.0;
        return;
    }
    if (std::fabs(std::fabs(nz) - 1.0) < kDelta && std::fabs(nx) + std::fabs(ny) < kDelta) {
        uAxis = 0;
        vAxis = 1;
        face.mBackFacing = nz < 0.0;
        return;
    }
    // An oblique face: first stood upright about a horizontal axis, then
    // turned about the vertical until it faces along y.
    const Location3 origin;
    const Location3 unitNormal = Location3(nx, ny, nz).normalized();
    const Location3 up(0.0, 0.0, nz < 0.0 ? -1.0 : 1.0);
    const Location3 tiltAxis = up.cross(unitNormal);
    const transform3 upright =
        makeRotationAbout3(origin, tiltAxis, std::acos(std::clamp(tiltAxis.magnitude(), -1.0, 1.0)));
    const Location3 facing(0.0, ny < 0.0 ? -1.0 : 1.0, 0.0);
    const Location3 level = Location3(nx, ny, 0.0).normalized();
    const Location3 turnAxis = level.cross(facing);
    const transform3 turn =
        makeRotationAbout3(origin, turnAxis, std::asin(std::clamp(turnAxis.magnitude(), -1.0, 1.0)));
    projection = turn * upright;
    useProjection = 1;
    uAxis = 0;
    vAxis = 2;
    face.mBackFacing = ny >= 0.0;
}

void mapFacePattern(const FaceContext* faceContext, Face* face, int16_t& uAxis, int16_t& vAxis,
                    transform3& projection, int16_t& useProjection, bool& mirrored, Face* callingFace)
{
    mirrored = false;
    if (face == nullptr) {
        uAxis = 1;
        vAxis = 2;
        return;
    }
    if (face->getPatternCalculated() && face->getAdjacencyMaterialInformation() != nullptr) {
        const AdjacencyMaterialInfo& info = *face->getAdjacencyMaterialInformation();
        useProjection = info.mUseProjection;
        uAxis = info.mUAxis;
        vAxis = info.mVAxis;
        projection = info.mProjection;
        mirrored = face->mBackFacing;
        return;
    }
    chooseFaceAxes(*face, uAxis, vAxis, projection, useProjection);
    mirrored = face->mBackFacing;
    double uOffset = 0.0;
    double vOffset = 0.0;
    if (callingFace == nullptr) {
        if (!face->mHasPatternMaterial) {
            return;
        }
        setAdjacency(*face, uAxis, vAxis, projection, useProjection);
    } else {
        setAdjacency(*face, uAxis, vAxis, projection, useProjection);
        if (!sameMaterial(*callingFace, *face)) {
            return;
        }
        if (!callingFace->getPatternCalculated()) {
            reportDrawingCheck(kSurfPatUtilSource, 218, "calling_adjacent_surf->getPatternCalculated()");
            return;
        }
        if (callingFace->getAdjacencyMaterialInformation() == nullptr) {
            reportDrawingCheck(kSurfPatUtilSource, 219, "calling_adjacent_surf->getAdjacencyMaterialInformation() != NULL");
            return;
        }
        if (!offsetsFromCaller(*face, uAxis, vAxis, projection, useProjection, *callingFace, uOffset, vOffset)) {
            return;
        }
        AdjacencyMaterialInfo& info = *face->getAdjacencyMaterialInformation();
        info.mUOffset = uOffset;
        info.mVOffset = vOffset;
    }
    if (face->mHasPatternMaterial) {
        face->mPatternCalculated = true;
        AdjacencyMaterialInfo& info = *face->getAdjacencyMaterialInformation();
        const int32_t count = face->getVertexCount();
        info.mCoords.resize(size_t(count));
        for (int32_t i = 0; i < count; ++i) {
            info.mCoords[size_t(i)] = {faceVertexCoordinate(face, projection, useProjection, i, uAxis) + uOffset,
                                       faceVertexCoordinate(face, projection, useProjection, i, vAxis) + vOffset};
        }
    }
    ++gDepth;
    if (faceContext != nullptr) {
        for (int32_t i = 0; i < face->getVertexCount(); ++i) {
            Face* neighbour = faceContext->getFace(face->getNeighbour(i));
            if (neighbour == nullptr || neighbour == face || neighbour->getPatternCalculated()) {
                continue;
            }
            neighbour->createAdjacencyMaterialInformation();
            if (gDepth >= kMaxFacePatternDepth) {
                continue;
            }
            int16_t theirU = 0;
            int16_t theirV = 0;
            transform3 theirProjection;
            int16_t theirUse = 0;
            bool theirMirrored = false;
            mapFacePattern(faceContext, neighbour, theirU, theirV, theirProjection, theirUse, theirMirrored, face);
            AdjacencyMaterialInfo& info = neighbour->createAdjacencyMaterialInformation();
            info.mUAxis = theirU;
            info.mVAxis = theirV;
            info.mProjection = theirProjection;
            info.mUseProjection = theirUse;
            neighbour->mBackFacing = theirMirrored;
        }
    }
    --gDepth;
}

double faceVertexCoordinate(const Face* face, const transform3& transform, int16_t useProjection, int32_t index,
                            int16_t axis)
{
    if (face == nullptr || index < 0 || index >= face->getVertexCount()) {
        return 0.0;
    }
    Location3 p = face->getVertices()[size_t(index)];
    if (useProjection != 0) {
        p = transform.transformPoint(p);
    }
    return p.getCoordinate(axis);
}

double pointCoordinate(double x, double y, double z, const transform3& transform, int16_t useProjection,
                       int16_t axis)
{
    Location3 p(x, y, z);
    if (useProjection != 0) {
        p = transform.transformVector(p);
    }
    return p.getCoordinate(axis);
}

double faceMaxZ(const Face* face)
{
    if (face == nullptr) {
        return 0.0;
    }
    double z = -std::numeric_limits<double>::max();
    for (const Location3& p : face->getVertices()) {
        z = std::max(z, p.z);
    }
    return z;
}

double faceMinZ(const Face* face)
{
    if (face == nullptr) {
        return 0.0;
    }
    double z = std::numeric_limits<double>::max();
    for (const Location3& p : face->getVertices()) {
        z = std::min(z, p.z);
    }
    return z;
}

void resetFacePatternDepth()
{
    gDepth = 0;
}

int getFacePatternDepth()
{
    return gDepth;
}
