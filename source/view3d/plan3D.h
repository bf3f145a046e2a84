#pragma once
// The 3D model of one floor: its faces, the light that shades them, and the
// decisions of which object owns the material of a face, which part of the
// owner colours it and which default material kind a face falls back on.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/Vector3.h"

class Face;
class genPlanInfo;
class lobject;
class Wall;
class plan;
class room;
class viewScene;
class wallRoomObject;

// The part of its owner that colours a face, for owners that decide it
// themselves; -1 leaves it to the face kind.
class FacePartOwner {
public:
    virtual ~FacePartOwner() = default;
    virtual int32_t getFacePart(const Face& face) const = 0;
};

// Glazing faces of windows and doors (kinds 83, 110 and 111 whose glazing
// marks are clear).
bool isGlazingFace(const Face& face);

// The part of the owner that colours a face of a kind, by the face kind.
int32_t defaultFacePart(int32_t kind, const lobject* owner, int32_t subIndex, bool side);

class plan3D {
public:
    plan3D(plan* floorPlan, genPlanInfo* defaults);
    ~plan3D();

    std::vector<std::unique_ptr<Face>>& getFaces() { return mFaces; }
    // The light: a direction and a length.
    void setLight(const Vector3& direction, double length)
    {
        mLightDirection = direction;
        mLightLength = length;
    }
    bool isShaded() const { return mShaded; }

    // Objects of other plans shown in this model through reference items:
    // a face that came through one carries the item's slot as its object
    // index and is marked (Face::mReferenced, Face::mReferencedAgain), and
    // its owner is found by the object index the item holds.
    struct ReferenceItem {
        int32_t objectIndex = -1;
    };
    // Answers the item's slot.
    int32_t addReferenceItem(int32_t objectIndex);
    const std::vector<ReferenceItem>& getReferenceItems() const { return mReferenceItems; }

    // The object owning the material of a face; null for none.
    lobject* findFaceOwner(Face& face);
    int32_t getFacePart(const Face& face, const lobject* owner) const;
    // The default material kind of a face; -1 for kinds that have none.
    static int32_t defaultMaterialKindOfFace(const Face& face);
    // Fills the face's material number.
    void resolveFaceMaterial(Face& face);
    // The face's shade level from the angle between its normal and the light.
    void computeShadeLevel(Face& face) const;
    // Shades every face that is not glass, here and in the scenes of the open
    // 3D views that show this model.
    void computeShadeLevels();
    // Shades the faces of a scene that belong to this model's floor there
    // (none when the scene is skipped or does not hold this model).
    void shadeSceneFaces(viewScene& scene) const;

    // A new face over the points (at least three), one visibility flag per
    // edge, with the material, kind and owner given, filed at the end of the
    // list; null for fewer than three points.
    Face* addPolygonFace(const std::vector<Location3>& points, const std::vector<uint8_t>& visible, int16_t material,
                         int16_t kind, lobject* owner);
    // Files a face made elsewhere at the end of the list (its slot stored).
    Face* addFace(std::unique_ptr<Face> face);
    // The material index, category and side code of a face of a plan
    // object, and the face's floor taken from the plan.
    void setFaceAttributes(Face& face, int32_t materialIndex, int32_t category, int32_t sideCode) const;
    // While faces are built, the builders gather the faces they make.
    bool isBuilding() const { return mBuildDepth > 0; }

    // --- What a preview scene sets up for the 3D drawing ---------------------
    // Flag bits of the model; 4 marks a model drawn as a dialog's preview.
    static constexpr uint32_t kFlagPreview = 4;
    uint32_t getFlags() const { return mFlags; }
    void setFlags(uint32_t flags) { mFlags = flags; }
    // The drawing mode the preview asks for (1 in previews, 0 otherwise).
    int16_t getPreviewMode() const { return mPreviewMode; }
    void setPreviewMode(int16_t mode) { mPreviewMode = mode; }
    // The unit vector of the view plane, once one has been recorded.
    const std::optional<Vector3>& getViewPlane() const { return mViewPlane; }
    // Records the view plane only when the model has none yet; answers
    // whether it was recorded.
    bool recordViewPlane(const Vector3& unit);

private:
    friend class ScopedPlan3DFaceBuild;
    int mBuildDepth = 0;
    plan* mPlan;
    genPlanInfo* mDefaults;
    std::vector<std::unique_ptr<Face>> mFaces;
    Vector3 mLightDirection;
    double mLightLength = 1.0;
    bool mShaded = false;
    std::unique_ptr<wallRoomObject> mWallRoom;
    std::vector<ReferenceItem> mReferenceItems;
    uint32_t mFlags = 0;
    int16_t mPreviewMode = 0;
    std::optional<Vector3> mViewPlane;

    // The object index whose object owns the face's material.
    int32_t ownerIndexOf(const Face& face) const;
    // The room beside the face's wall at the place along it that the wall's
    // sub-object of the face's sub-index gives; null for none.
    room* roomBesideWall(const Face& face, const Wall& wall) const;
    // The object of the plan's picture at an index; null for none.
    lobject* pictureObjectAt(int32_t index) const;
};

// Marks a plan3D as building faces for as long as it lives.
class ScopedPlan3DFaceBuild {
public:
    explicit ScopedPlan3DFaceBuild(plan3D& model);
    ~ScopedPlan3DFaceBuild();
    ScopedPlan3DFaceBuild(const ScopedPlan3DFaceBuild&) = delete;
    ScopedPlan3DFaceBuild& operator=(const ScopedPlan3DFaceBuild&) = delete;

private:
    plan3D& mModel;
};
