#pragma once
// The pages of solids in their object dialog: a box page with its edges'
// lengths, its origin corner and how its width edge is turned; a cone or
// cylinder page with its radius, height, base centre and how its axis is
// turned; a sphere page with its radius and centre; and the page every
// shape has, with the quality of its 3D surface. A page edits every selected solid of its class:
// values they share are shown, others show "No Change" and stay as they
// are. Applying writes the solids' parameters; the dialog's opener rebuilds
// the solids.
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/dialogPanel.h"
#include "dialogwidgets/PropertyControl.h"

class AxialSolidObject;
class Box3DObject;
class ShapeObject;
class SphereObject;
class attributesDlg;

class Box3DPanel : public dialogPanel {
public:
    static constexpr int kTemplate = 1278;
    static constexpr int32_t kWidthItem = 1168;
    static constexpr int32_t kDepthItem = 1169;
    static constexpr int32_t kHeightItem = 1170;
    static constexpr int32_t kOriginXItem = 1171;
    static constexpr int32_t kOriginYItem = 1172;
    static constexpr int32_t kOriginZItem = 1173;
    static constexpr int32_t kAzimuthItem = 1174;
    static constexpr int32_t kElevationItem = 1175;
    static constexpr int32_t kRollItem = 1176;

    using Edited = Box3DObject;
    Box3DPanel(attributesDlg* owner, std::vector<Box3DObject*> boxes);

    int getTemplateId() const override { return kTemplate; }
    const std::string& getTitle() const override { return mTitle; }
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    // Every box takes the values shown, and comes out with square edges.
    void apply() override;
    void redisplayValues() override;
    // A width, depth or height of 0 or less left in its field becomes 1.
    void itemLostFocus(int32_t itemId, wxWindow* control) override;

    const std::vector<Box3DObject*>& getBoxes() const { return mBoxes; }

    PropertyControl<double> mWidth;
    PropertyControl<double> mDepth;
    PropertyControl<double> mHeight;
    PropertyControl<double> mOriginX;
    PropertyControl<double> mOriginY;
    PropertyControl<double> mOriginZ;
    PropertyControl<double> mAzimuth;
    PropertyControl<double> mElevation;
    PropertyControl<double> mRoll;

private:
    std::vector<Box3DObject*> mBoxes;
    std::string mTitle;
};

// The page cones and cylinders share; each kind has its own template and
// title.
class AxialSolidPanel : public dialogPanel {
public:
    static constexpr int32_t kRadiusItem = 1177;
    static constexpr int32_t kHeightItem = 1178;
    static constexpr int32_t kCentreXItem = 1179;
    static constexpr int32_t kCentreYItem = 1180;
    static constexpr int32_t kCentreZItem = 1181;
    static constexpr int32_t kAzimuthItem = 1182;
    static constexpr int32_t kElevationItem = 1183;

    using Edited = AxialSolidObject;

    int getTemplateId() const override { return mTemplate; }
    const std::string& getTitle() const override { return mTitle; }
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    void apply() override;
    void redisplayValues() override;

    const std::vector<AxialSolidObject*>& getSolids() const { return mSolids; }

    PropertyControl<double> mRadius;
    PropertyControl<double> mHeight;
    PropertyControl<double> mCentreX;
    PropertyControl<double> mCentreY;
    PropertyControl<double> mCentreZ;
    PropertyControl<double> mAzimuth;
    PropertyControl<double> mElevation;

protected:
    AxialSolidPanel(attributesDlg* owner, std::vector<AxialSolidObject*> solids, int templateId, int32_t titleId);

private:
    std::vector<AxialSolidObject*> mSolids;
    int mTemplate;
    std::string mTitle;
};

class ConePanel : public AxialSolidPanel {
public:
    static constexpr int kTemplate = 1293;
    ConePanel(attributesDlg* owner, std::vector<AxialSolidObject*> cones);
};

class CylinderPanel : public AxialSolidPanel {
public:
    static constexpr int kTemplate = 1292;
    CylinderPanel(attributesDlg* owner, std::vector<AxialSolidObject*> cylinders);
};

class SpherePanel : public dialogPanel {
public:
    static constexpr int kTemplate = 1294;
    static constexpr int32_t kRadiusItem = 1177;
    static constexpr int32_t kCentreXItem = 1179;
    static constexpr int32_t kCentreYItem = 1180;
    static constexpr int32_t kCentreZItem = 1181;

    using Edited = SphereObject;
    SpherePanel(attributesDlg* owner, std::vector<SphereObject*> spheres);

    int getTemplateId() const override { return kTemplate; }
    const std::string& getTitle() const override { return mTitle; }
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    // Each sphere takes the centre and radius shown, keeping its own where
    // a field shows "No Change".
    void apply() override;
    void redisplayValues() override;

    PropertyControl<double> mRadius;
    PropertyControl<double> mCentreX;
    PropertyControl<double> mCentreY;
    PropertyControl<double> mCentreZ;

private:
    std::vector<SphereObject*> mSpheres;
    std::string mTitle;
};

// The "Shape" page: whether the 3D surface's mesh deflection is worked out
// from the shape's size ("Automatic") or is the maximum deflection typed.
// The field shows the deflection in use and can be typed into only while
// "Automatic" is off (or differs between the shapes).
class SolidPanel : public dialogPanel {
public:
    static constexpr int kTemplate = 1296;
    static constexpr int32_t kAutomaticItem = 1196;
    static constexpr int32_t kDeflectionItem = 1197;
    static constexpr int32_t kDeflectionLabelItem = 1198;
    // The finest deflection a shape is meshed with.
    static constexpr double kSmallestDeflection = 0.01;

    using Edited = ShapeObject;
    SolidPanel(attributesDlg* owner, std::vector<ShapeObject*> shapes);

    int getTemplateId() const override { return kTemplate; }
    const std::string& getTitle() const override { return mTitle; }
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    int onCommand(int32_t itemId, uint32_t command, wxWindow* control) override;
    void apply() override;
    void redisplayValues() override;

    PropertyControl<bool> mAutomatic;
    PropertyControl<double> mMaxDeflection;

private:
    // The deflection field is open while "Automatic" is off or differs.
    void enableDeflection();

    std::vector<ShapeObject*> mShapes;
    std::string mTitle;
};
