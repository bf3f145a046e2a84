#pragma once
// A planar polygon of the 3D model: its vertices, one edge-visibility flag and
// one neighbour per vertex (the edge from that vertex to the next), two ids
// that adjacency records copy, the bounds and plane normal derived from the
// vertices, and the pattern space its material pattern is laid out in.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class genPlanInfo;
class lobject;
class matDesc;
class segment3;

#include "foundation/BoundingBox.h"
#include "foundation/Location3.h"
#include "foundation/Vector3.h"
#include "foundation/transform3.h"

// How a face's material pattern is laid out: the two coordinates that serve
// as u and v (0 x, 1 y, 2 z), the rotation that lays an oblique face flat
// (used when mUseProjection is set), the offsets that continue a
// neighbour's pattern, and the (u, v) of each vertex.
struct AdjacencyMaterialInfo {
    int16_t mUseProjection = 0;
    int16_t mUAxis = 0;
    int16_t mVAxis = 0;
    double mUOffset = 0.0;
    double mVOffset = 0.0;
    transform3 mProjection;
    std::vector<std::pair<double, double>> mCoords;
};

class Face {
public:
    // A face for n vertices, all at the origin, every edge visible, ids -1.
    explicit Face(int32_t n);

    int32_t getVertexCount() const { return static_cast<int32_t>(mVertices.size()); }
    std::vector<Location3>& getVertices() { return mVertices; }
    const std::vector<Location3>& getVertices() const { return mVertices; }
    std::vector<uint8_t>& getEdgeVisibility() { return mEdgeVisible; }
    const std::vector<uint8_t>& getEdgeVisibility() const { return mEdgeVisible; }

    // The face across edge i (an index into the view's face list); -1 for
    // none and for edges the face does not have.
    std::vector<int32_t>& getNeighbours() { return mNeighbours; }
    int32_t getNeighbour(int32_t edge) const
    {
        return edge >= 0 && size_t(edge) < mNeighbours.size() ? mNeighbours[size_t(edge)] : -1;
    }
    void setNeighbour(int32_t edge, int32_t face);

    // The pattern space, once it has been worked out; null before.
    const AdjacencyMaterialInfo* getAdjacencyMaterialInformation() const
    {
        return mAdjacency ? &*mAdjacency : nullptr;
    }
    AdjacencyMaterialInfo* getAdjacencyMaterialInformation() { return mAdjacency ? &*mAdjacency : nullptr; }
    // The pattern space, made empty when the face has none yet.
    AdjacencyMaterialInfo& createAdjacencyMaterialInformation();
    bool getPatternCalculated() const { return mPatternCalculated; }

    // Recomputes the bounds and the normal (Newell's method: its direction is
    // the plane's, its length twice the polygon's area) from the vertices.
    void updateBounds();
    // Reverses the vertex order, keeping every edge flag and neighbour with
    // its edge, and
    // recomputes the bounds: the normal turns round.
    void reverse();

    const BoundingBox& getBounds() const { return mBounds; }
    const Vector3& getNormal() const { return mNormal; }

    // The unit normal.
    Vector3 getUnitNormal() const { return mNormal.unitVector(); }
    // The mean of the vertices; the origin for a face without vertices.
    Location3 getCentroid() const;

    // The face's material: with the own-list flag the entry of the owner's
    // material list at the face's number, else the plan's table entry; null
    // when there is none.
    const matDesc* getMaterial(const genPlanInfo* defaults) const;

    // The shade level in the low 7 bits of the flags byte.
    int getShadeLevel() const { return mFlags & 0x7F; }
    void setShadeLevel(int level) { mFlags = static_cast<uint8_t>((mFlags & 0x80) | (level & 0x7F)); }

    int32_t mId1 = -1;
    int32_t mId2 = -1;

    // What the face belongs to and how it is coloured.
    int16_t mKind = 0;
    int16_t mMaterial = static_cast<int16_t>(0x8000);
    lobject* mOwner = nullptr;
    int32_t mObjectIndex = -1;
    int32_t mSubIndex = 0;
    int16_t mFloor = 0;
    int16_t mLayerIndex = 0;
    bool mSide = false;
    bool mGlass = false;
    uint8_t mFlags = 0;
    bool mExplicitMaterial = false;
    bool mOwnList = false;
    // Distances along the wall count from its other end.
    bool mFromOtherEnd = false;
    // The face came through a reference item of its plan3D.
    bool mReferenced = false;
    bool mReferencedAgain = false;
    // The two glazing marks.
    bool mGlazingMarkA = false;
    bool mGlazingMarkB = false;

    // Built from plan objects: the face's slot in its plan3D list, the byte
    // tag its builder gives, its material category and index, and the side
    // code of box-shaped owners (else the outline edge it stands on).
    int32_t mListIndex = -1;
    uint8_t mTag = 0;
    int32_t mCategory = 0;
    int32_t mMaterialIndex = 0;
    int32_t mSideCode = 0;
    int16_t mOption = 0;
    bool mBottom = false;
    // Side faces of an outline: sharp corners at their start and end, or a
    // smooth join with the previous and next side face (their list slots).
    bool mSharpStart = false;
    bool mSharpEnd = false;
    bool mSmooth = false;
    int32_t mPrevSide = -1;
    int32_t mNextSide = -1;

    // The face's material draws a pattern; its pattern coordinates have been
    // worked out; it is seen from its back (the pattern is mirrored); its
    // material pattern is turned by a right angle.
    bool mHasPatternMaterial = false;
    bool mPatternCalculated = false;
    bool mBackFacing = false;
    bool mRotate = false;

    void setOwner(lobject* owner) { mOwner = owner; }

    // --- Rays --------------------------------------------------------------------
    // How close two values of the face code count as equal.
    static constexpr double kTolerance = 2.220446049250313e-13;
    // Whether the ray (its start, and its offset as direction) meets the
    // face at or beyond its start; gives the point and its distance from the
    // start (either may be null). The face is taken as convex: a ray through
    // a vertex of the crossing level, or along the plane, misses.
    bool intersectRay(const segment3& ray, double* distance, Location3* point) const;

private:
    std::vector<Location3> mVertices;
    std::vector<uint8_t> mEdgeVisible;
    std::vector<int32_t> mNeighbours;
    std::optional<AdjacencyMaterialInfo> mAdjacency;
    BoundingBox mBounds;
    Vector3 mNormal;
};

// Whether a picking ray meets the face, and where.
bool faceIntersectRay(const Face& face, const segment3& ray, Location3& hit);
