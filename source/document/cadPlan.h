#pragma once
// CAD plans: the kept 2D drawings of elevation, cross-section and camera
// views. Each has a number and an owner, the document (cross sections and
// full camera views) or the floor of its view (the others).
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>

#include "document/basePlan.h"
#include "foundation/Location3.h"
#include "model/TypedObject.h"
#include "model/layerGroup.h"

class CadPlanOwner;
class Location2;
class TovelView;
class pvector;
class camera;
class drawingContext;
class devTrans;
class devTrans3;

class cadPlan : public TypedObject<cadPlan, "cadPlan", 80, 80, subDocument> {
public:
    // Camera kinds of the views whose CAD plans the document holds (cross
    // sections and full camera views); the floors hold the others.
    static constexpr int32_t kViewCrossSection = 6;
    static constexpr int32_t kViewFullCamera = 9;
    static bool belongsToDocument(int32_t viewKind)
    {
        return viewKind == kViewCrossSection || viewKind == kViewFullCamera;
    }

    // Unsaved, unnumbered, named "Cross Section" and the document's next CAD
    // plan number.
    explicit cadPlan(Document* document);
    ~cadPlan() override;

    // Takes the other plan's settings, transforms, layers, name and copies of
    // its annotations and dimensions into this new, empty plan. Detached,
    // the plan has no number, owner, view or camera.
    void assign(const cadPlan& other, bool detach);
    // A detached copy on the same document.
    lobject* clone() const override;

    // A new CAD plan for a wall elevation or cross-section view: the document
    // holds it for cross sections, full camera views and views without a
    // floor plan, the view's floor plan otherwise; it gets a new number and
    // takes its settings from the view (initFromView). Answers it.
    static cadPlan* createFromView(Document& document, TovelView& view, const devTrans3& transform);
    // Takes the view's layers and display options, links to the view, takes
    // the document defaults' dimension length, plan byte setting, second
    // default length, dimension defaults and callout settings, the
    // transform (the drawing's 2D transform made from it), its eye and
    // viewing direction, the view's kind and, for a wall elevation, its
    // floor; the 2D transform then counts as not set by hand.
    void initFromView(Document& document, TovelView& view, const devTrans3& transform);
    // The view it mirrors went away: the plan takes the view's display
    // options back and lets go of it. A saved plan builds its camera; an
    // unsaved one leaves its owner and is deleted (the caller must not use
    // it afterwards). Without a view it is a failed check, and the rule
    // still applies.
    void viewClosed();
    // The kind of a view: its scene's camera kind, else its own kind.
    static int32_t getViewKindOf(const TovelView& view);

    // The line in plan coordinates along which the section cuts: across the
    // viewing direction (snapped to the program's angles), through the
    // origin's foot on the section segment, set back by the eye's distance,
    // with the segment's length. The height is the segment's start y.
    pvector computeSectionLine(const pvector& section, double& height) const;

    // The body: the sheet's identity and header, then the plan's own fields,
    // its lists, its layers, its name and its transform.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // Saved CAD plans go into files; unsaved ones only into undo snapshots.
    bool isWrittenAsRecord() const override;
    bool needsJoinPlan() const override { return false; }
    std::string getTypeName() const override { return mName; }
    void setName(const std::string& name) { mName = name; }
    // The owner when it is a floor, else the document's first floor
    // (reported when there is none).
    plan* getPlanPtr() const override;

    int32_t getViewKind() const { return mViewKind; }
    void setViewKind(int32_t kind) { mViewKind = kind; }
    // The number its owner gave it; -1 before it has one.
    int32_t getNumber() const { return mNumber; }
    void setNumber(int32_t number) { mNumber = number; }
    // The container that holds it; null while it stands in none. (getOwner is
    // the owning object of the object model, which a CAD plan does not have.)
    CadPlanOwner* getCadPlanOwner() const { return mOwner; }
    void setCadPlanOwner(CadPlanOwner* owner) { mOwner = owner; }
    // The floor of the floor plan that holds it; -1 when a document (or
    // nothing) holds it.
    int16_t getFloorNumber() const override;
    // Takes it out of its owner and deletes it; one without an owner is only
    // deleted. The caller must not use it afterwards.
    void detachFromOwner();

    // Kept in the file when not 0; an unsaved CAD plan goes with its view.
    bool isSaved() const { return mSaved != 0; }
    int32_t getSaved() const { return mSaved; }
    void setSaved(int32_t saved) { mSaved = static_cast<int16_t>(saved); }
    // The floor of the view it was made from (wall elevations), -1 else.
    int16_t getViewFloorNumber() const { return mFloorNumber; }
    void setViewFloorNumber(int16_t floor) { mFloorNumber = floor; }
    // The 3D view whose scene it mirrors, or null; not owned.
    TovelView* getLinkedView() const { return mLinkedView; }
    void setLinkedView(TovelView* view) { mLinkedView = view; }

    // Options 0..127; others throw std::out_of_range.
    bool hasDisplayOption(int bit) const { return mDisplayOptions.test(optionIndex(bit)); }
    bool hasDisplayOptionBit(int bit) const override { return bit >= 0 && bit < 128 && hasDisplayOption(bit); }
    void setDisplayOption(int bit, bool on) { mDisplayOptions.set(optionIndex(bit), on); }
    // All 128 at once: option n is bit n mod 32 of word n / 32.
    void setDisplayOptions(const std::array<uint32_t, 4>& words);

    // The camera settings kept to rebuild the camera of the view.
    struct CameraSettings {
        uint8_t sectionFlag = 0;
        double value = 0.0;
        int32_t mode = 6;
        uint8_t flag1 = 0;
        uint8_t flag2 = 1;
    };
    const CameraSettings& getCameraSettings() const { return mCamera; }
    void setCameraSettings(const CameraSettings& settings) { mCamera = settings; }
    // The camera's settings kept to build the camera again.
    void takeCameraSettings(const CameraSettings& settings) { mCamera = settings; }

    int16_t getDimensionLength() const { return mDimensionLength; }
    double getDefaultDimensionTextHeight() const override { return mDimensionLength * getFineIncrement(); }
    void setDimensionLength(int16_t length) { mDimensionLength = length; }
    double getDefaultLengthB() const { return mDefaultLength; }
    void setDefaultLengthB(double length) { mDefaultLength = length; }
    uint8_t getPlanByteSetting() const { return mPlanByteSetting; }
    void setPlanByteSetting(uint8_t value) { mPlanByteSetting = value; }
    int32_t getDefaultCalloutSize() const { return mCalloutSize; }
    void setDefaultCalloutSize(int16_t size) { mCalloutSize = size; }
    bool getDefaultCalloutFlag() const { return mCalloutFlag != 0; }
    void setDefaultCalloutFlag(bool flag) { mCalloutFlag = flag ? 1 : 0; }
    int32_t getLegacyLayerBits() const { return mLegacyLayerBits; }
    void setLegacyLayerBits(int32_t bits) { mLegacyLayerBits = bits; }
    int16_t getSpareShort() const { return mSpareShort; }
    void setSpareShort(int16_t value) { mSpareShort = value; }
    const Location3& getEyePoint() const { return mEyePoint; }
    void setEyePoint(const Location3& point) { mEyePoint = point; }
    const Location3& getViewDirection() const { return mViewDirection; }
    void setViewDirection(const Location3& direction) { mViewDirection = direction; }
    // The 2D transform of the drawing; taking it from a view marks it set.
    devTrans& getTransform() { return *mPlanTransform; }
    const devTrans& getPlanTransform() const { return *mPlanTransform; }
    void setTransform(const devTrans& transform) { setPlanTransform(transform); }
    void setPlanTransform(const devTrans& transform);
    bool isTransformSet() const { return mTransformSet != 0; }
    // The 3D view transform of the view it was made from.
    devTrans3& getSceneTransform() { return *mViewTransform; }
    void setSceneTransform(const devTrans3& transform);

    // Where a model point of the view lies in the drawing: through the
    // view's 3D transform to the device and back through the 2D transform.
    Location2 elevationPoint(const Location3& point) const;
    // The view plan's copy of a scene's 3D transform: the 2D transform is
    // made from it, and the plan counts as having a view transform.
    void setViewTransform(const devTrans3& transform);
    bool hasViewTransform() const { return mHasViewTransform; }

    camera* getCameraObject() const { return mCameraObject; }
    void setCameraObject(camera* object) { mCameraObject = object; }
    // Builds the camera that stands for the plan in floor plans from the
    // kept eye point, direction and camera settings, unless it has one;
    // the windows that show the camera draw it.
    void rebuildCamera();

    // Whether the drawing holds anything a user would want to keep: an
    // annotation or a dimension.
    bool hasContent() const { return !getAnnotationList().empty() || !getDimensionList().empty(); }

    // The 3D transform of the view it mirrors.
    const devTrans3& getSceneTransform() const { return *mViewTransform; }

    // The plan's own layer set.
    const layerGroup& getLayerGroupConst() const override { return mLayers; }
    layerGroup& getLayerGroup() override { return mLayers; }

private:
    static size_t optionIndex(int bit);
    void readOwnFields(baseIOStream& stream);

    int32_t mNumber = -1;
    int16_t mFloorNumber = -1;
    std::bitset<128> mDisplayOptions;
    int16_t mSaved = 0;
    CameraSettings mCamera;
    int16_t mDimensionLength = 0;
    double mDefaultLength = 0.0;
    uint8_t mPlanByteSetting = 0;
    CadPlanOwner* mOwner = nullptr;
    std::unique_ptr<devTrans> mPlanTransform;
    uint8_t mTransformSet = 0;
    std::unique_ptr<devTrans3> mViewTransform;
    bool mHasViewTransform = false;
    layerGroup mLayers;
    camera* mCameraObject = nullptr;
    TovelView* mLinkedView = nullptr;
    Location3 mEyePoint;
    Location3 mViewDirection;
    int32_t mViewKind = 11;
    int32_t mLegacyLayerBits = 0;
    int16_t mSpareShort = 0;
    int32_t mCalloutSize = 0;
    uint8_t mCalloutFlag = 0;
    std::string mName;
};

// Draws the camera of a CAD plan into a context, building it first when the
// plan has none; nothing for a plan whose view is open (that view's own
// camera is drawn), nor, when asked, for wall elevations.
struct DrawCadPlanCamera {
    drawingContext& context;
    bool skipWallElevations = false;
    void operator()(cadPlan& sheet) const;
};
