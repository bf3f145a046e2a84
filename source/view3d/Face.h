#pragma once
// A planar polygon of the 3D model: its vertices, one edge-visibility flag per
// vertex (the edge from that vertex to the next), two ids that adjacency
// records copy, and the bounds and plane normal derived from the vertices.
#include <cstdint>
#include <vector>

class genPlanInfo;
class lobject;
class matDesc;

#include "foundation/BoundingBox.h"
#include "foundation/Location3.h"
#include "foundation/Vector3.h"

class Face {
public:
    // A face for n vertices, all at the origin, every edge visible, ids -1.
    explicit Face(int32_t n);

    int32_t getVertexCount() const { return static_cast<int32_t>(mVertices.size()); }
    std::vector<Location3>& getVertices() { return mVertices; }
    const std::vector<Location3>& getVertices() const { return mVertices; }
    std::vector<uint8_t>& getEdgeVisibility() { return mEdgeVisible; }
    const std::vector<uint8_t>& getEdgeVisibility() const { return mEdgeVisible; }

    // Recomputes the bounds and the normal (Newell's method: its direction is
    // the plane's, its length twice the polygon's area) from the vertices.
    void updateBounds();
    // Reverses the vertex order, keeping every edge flag with its edge, and
    // recomputes the bounds: the normal turns round.
    void reverse();

    const BoundingBox& getBounds() const { return mBounds; }
    const Vector3& getNormal() const { return mNormal; }

    // The unit normal.
    Vector3 getUnitNormal() const { return mNormal.unitVector(); }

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

    void setOwner(lobject* owner) { mOwner = owner; }

private:
    std::vector<Location3> mVertices;
    std::vector<uint8_t> mEdgeVisible;
    BoundingBox mBounds;
    Vector3 mNormal;
};
