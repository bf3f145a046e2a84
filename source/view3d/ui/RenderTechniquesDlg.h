#pragma once
// The dialogs a rendered view opens on its own drawing: the technique options
// (the glass house's colour, transparency and line thickness, changed live
// while the dialog is up, put back by Cancel) and the cross-section slider;
// with the technique choices the camera dialogs list and the step that lets
// open rendered views follow a camera's technique.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/modalDialog.h"
#include "view3d/camera.h"

class Render3DWindow;
class sliderEditControl;
class wxWindow;

// "Standard" (data 0) and "Glass House" (data 1) appended to a list item of
// the dialog.
void addTechniqueChoices(modalDialog& dialog, int32_t itemId);

// Every open rendered view whose scene shows the camera switches to the
// camera's technique (nothing for a view already drawn that way).
void showCameraTechniqueInViews(const camera& shown);

class RenderTechniquesDlg;

// The options of one technique: its controls live in the container's page.
class RenderTechniquePanel {
public:
    RenderTechniquePanel(RenderTechniquesDlg& owner, int index, std::string title)
        : mOwner(owner), mIndex(index), mTitle(std::move(title))
    {
    }
    virtual ~RenderTechniquePanel() = default;
    RenderTechniquePanel(const RenderTechniquePanel&) = delete;
    RenderTechniquePanel& operator=(const RenderTechniquePanel&) = delete;

    virtual void build(wxWindow* pageWindow) = 0;
    virtual void initialise() { mInitialised = true; }
    // A click of one of the page's buttons; whether the page took it.
    virtual bool onClicked(int32_t /*itemId*/) { return false; }
    // Cancel: what the page changed goes back.
    virtual void restoreSettings() {}
    virtual int32_t getTechniqueId() const = 0;

    const std::string& getTitle() const { return mTitle; }
    int getIndex() const { return mIndex; }
    bool isInitialised() const { return mInitialised; }

protected:
    RenderTechniquesDlg& mOwner;

private:
    int mIndex;
    std::string mTitle;
    bool mInitialised = false;
};

// The glass house's options: colour (900), transparency (901 with 903, as a
// percentage) and line thickness (902 with 904, 1 to 10), and "Reset to
// Defaults" (2014) from the plan's default camera.
class GlassHousePanel : public RenderTechniquePanel {
public:
    static constexpr int32_t kColorItem = 900;
    static constexpr int32_t kTransparencyTrackbar = 901;
    static constexpr int32_t kLineThicknessTrackbar = 902;
    static constexpr int32_t kTransparencyEdit = 903;
    static constexpr int32_t kLineThicknessEdit = 904;
    static constexpr int32_t kResetItem = 2014;

    GlassHousePanel(RenderTechniquesDlg& owner, int index);
    ~GlassHousePanel() override;

    void build(wxWindow* pageWindow) override;
    void initialise() override;
    bool onClicked(int32_t itemId) override;
    void restoreSettings() override;
    int32_t getTechniqueId() const override { return camera::kGlassHouseTechnique; }

    int32_t getTransparency() const;
    int32_t getLineThickness() const;

private:
    void showSettings();
    void onSliderChanged();
    void showColor();

    camera::GlassHouseParams mSaved;
    std::unique_ptr<sliderEditControl> mTransparency;
    std::unique_ptr<sliderEditControl> mLineThickness;
    bool mShowing = false;
};

// "Glass House Options": the technique pages of a rendered view's camera.
class RenderTechniquesDlg : public modalDialog {
public:
    static constexpr int16_t kTemplate = 1610;

    RenderTechniquesDlg(TovelView* view, coreWindow* owner, camera& shown, Render3DWindow& window);
    ~RenderTechniquesDlg() override;

    std::string getPageTitle(int page) const override;
    void initDialog(long param) override;
    void applyPage(int page) override;
    void cancelDialog(int page) override;
    void onClicked(int32_t itemId, wxWindow* control) override;

    camera& getCamera() const { return mCamera; }
    Render3DWindow& getRenderWindow() const { return mWindow; }
    RenderTechniquePanel* getCurrentPanel() const;
    int32_t getSavedTechnique() const { return mSavedTechnique; }

protected:
    void buildPage(int page, wxWindow* pageWindow) override;

private:
    camera& mCamera;
    Render3DWindow& mWindow;
    int32_t mSavedTechnique;
    size_t mCurrentPage = 0;
    std::vector<std::unique_ptr<RenderTechniquePanel>> mPages;
};

// Glass House Options for the view: false unless its window is a rendered
// view whose scene has a camera, else whether the user chose OK.
bool showRenderTechniquesDialog(TovelView* view);

// "Cross Section Slider": the side the view is cut from (101 back, 102
// front, 103 right, 104 left, 105 top, 106 bottom, 107 none) and where
// (slider 108, 0 to 100), applied to the window as they change.
class XSecSliderDlg : public modalDialog {
public:
    static constexpr int16_t kTemplate = 1705;
    static constexpr int32_t kFirstSideItem = 101;
    static constexpr int32_t kNoneItem = 107;
    static constexpr int32_t kPositionItem = 108;
    static constexpr int32_t kPositionLabel = 109;

    XSecSliderDlg(TovelView* view, coreWindow* owner, Render3DWindow& window);

    std::string getPageTitle(int page) const override;
    void initDialog(long param) override;
    void onClicked(int32_t itemId, wxWindow* control) override;

protected:
    void buildPage(int page, wxWindow* pageWindow) override;

private:
    void enablePosition(bool enabled);
    void onPositionMoved();
    Render3DWindow& mWindow;
};

// The slider for the view's rendered window; false without one.
bool showCrossSectionSlider(TovelView* view);
