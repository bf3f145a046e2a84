#pragma once
// The "Define Material" dialog: edits one surface material on a working copy
// (name, solid colour or texture, colour, texture file, blending, texture
// scale, stretch and rotation, the brightness and shininess presets and the
// transparency) with a live preview. A plan material is edited in place: the
// working copy stands in the plan's table while the dialog is open, and
// anything but OK puts the original back. A material that carries
// manufacturer information gets the manufacturer page as a second page.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/modalDialog.h"
#include "dialogwidgets/PropertyControl.h"

class ManufacturerPanel;
class matDesc;
class openglPreview;
class sliderEditControl;

class materialEditDialog : public modalDialog {
public:
    static constexpr int16_t kTemplate = 932;
    static constexpr int16_t kTemplateWithManufacturer = 937;

    static constexpr int32_t kNameEdit = 90;
    static constexpr int32_t kSolidGroup = 1308;
    static constexpr int32_t kSolidRadio = 501;
    static constexpr int32_t kColourButton = 503;
    static constexpr int32_t kTextureGroup = 1309;
    static constexpr int32_t kTextureRadio = 502;
    static constexpr int32_t kTextureButton = 505;
    static constexpr int32_t kBlendGroup = 1306;
    static constexpr int32_t kBlendBox = 1301;
    static constexpr int32_t kBlendColourButton = 1307;
    static constexpr int32_t kScaleGroup = 1304;
    static constexpr int32_t kWidthLabel = 307;
    static constexpr int32_t kWidthEdit = 303;
    static constexpr int32_t kHeightLabel = 308;
    static constexpr int32_t kHeightEdit = 304;
    static constexpr int32_t kStretchBox = 309;
    static constexpr int32_t kAngleLabel = 1202;
    static constexpr int32_t kAngleEdit = 1201;
    static constexpr int32_t kPreviewPlace = 401;
    static constexpr int32_t kBrightnessGroup = 419;
    static constexpr int32_t kDarkRadio = 413;
    static constexpr int32_t kMediumRadio = 414;
    static constexpr int32_t kBrightRadio = 415;
    static constexpr int32_t kShininessGroup = 420;
    static constexpr int32_t kDullRadio = 410;
    static constexpr int32_t kNormalRadio = 411;
    static constexpr int32_t kShinyRadio = 412;
    static constexpr int32_t kTransparencyGroup = 421;
    static constexpr int32_t kTransparencyBar = 407;
    static constexpr int32_t kTransparencyEdit = 433;
    static constexpr int32_t kCopyrightLabel = 118;
    static constexpr int32_t kCopyrightText = 117;
    // The window id of the preview.
    static constexpr int32_t kPreviewWindow = 4010;

    static constexpr int kNoMaterialAtIndex = 272032146;
    static constexpr int kEmptyName = 272032155;

    // Edits the plan material of the index over the owner; true after OK
    // (the view's windows are then refreshed). False without a view, and,
    // reported, when the plan has no material at the index.
    static bool editPlanMaterial(TovelView* view, coreWindow* owner, int16_t index);

    // A plan material: the one of the index, in place.
    materialEditDialog(TovelView* view, coreWindow* owner, int16_t index, int32_t xOffset, int32_t yOffset);
    // A material the caller holds; the caller reads the edited copy after OK.
    materialEditDialog(TovelView* view, coreWindow* owner, std::shared_ptr<matDesc> material, int32_t xOffset,
                       int32_t yOffset);
    ~materialEditDialog() override;

    // The working copy.
    std::shared_ptr<matDesc> getMaterial() const { return currentMat; }
    openglPreview* getPreview() const { return mPreview.get(); }
    bool hasManufacturerPage() const { return mManufacturerPanel != nullptr; }

    int doModal() override;
    int getPageCount() const override;
    int getPageTemplateId(int page) const override;
    std::string getPageTitle(int page) const override;
    int getStartPage() const override;
    void setCurrentPage(int page) override;
    bool validateDialog(int page) override;
    void applyPage(int page) override;
    int onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page) override;
    void onClosing() override;

protected:
    void buildPage(int page, wxWindow* pageWindow) override;

private:
    void makeManufacturerPanel();
    void buildGeneralPage(wxWindow* window);
    void setUpGeneralPage();
    void updateTextureControls();
    void updateBlendControls();
    void enableScaleControls(bool enabled);
    void showScale();
    void readScaleField(int32_t itemId);
    void readAngleField();
    void commitName();
    void takeTextureColour();
    void chooseTexture();
    void chooseColour();
    void disableEditing();
    void refreshPreview();

    int16_t mIndex = -1;
    genPlanInfo* mGenInfo = nullptr;
    std::shared_ptr<matDesc> saveMat;
    std::shared_ptr<matDesc> currentMat;
    std::unique_ptr<openglPreview> mPreview;
    bool mSetUp = false;
    std::string mRememberedTexture;
    std::vector<std::string> mPageTitles;
    int16_t mPage = 0;
    std::unique_ptr<sliderEditControl> mTransparency;
    PropertyControl<bool> mBlend{kPlain, false, true};
    std::unique_ptr<ManufacturerPanel> mManufacturerPanel;
};
