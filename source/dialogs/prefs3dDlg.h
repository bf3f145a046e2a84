#pragma once
// "3D Backdrop": what 3D views show behind the model, a picture (a backdrop
// of the library) or a solid colour. The dialog works on copies of the
// plan's backdrop and backdrop settings; OK puts them into the plan, Cancel
// leaves the plan as it was.
#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/modalDialog.h"
#include "foundation/rgbColor.h"

class Backdrop;
class BackdropSettings;
class genPlanInfo;
class wxDC;
class wxRect;

class prefs3dDlg : public modalDialog {
public:
    static constexpr int16_t kTemplate = 1130;
    static constexpr int32_t kPictureItem = 301;
    static constexpr int32_t kSolidColorItem = 302;
    static constexpr int32_t kSelectItem = 150;
    static constexpr int32_t kPreviewItem = 155;
    static constexpr int kNoSuitableItemMessage = 272032116;

    // Over the owner (the main frame when none is given); throws without
    // the plan's settings.
    explicit prefs3dDlg(TovelView* view, coreWindow* owner = nullptr);
    ~prefs3dDlg() override;

    // After OK the document keeps an undo step of the change.
    int doModal() override;
    std::string getPageTitle(int page) const override;
    void initDialog(long param) override;
    void applyPage(int page) override;
    void onClicked(int32_t itemId, wxWindow* control) override;

    // The preview: the backdrop's picture with "Picture", else the colour.
    void paintPreview(wxDC& dc, const wxRect& face) const;
    const Backdrop& getWorkingBackdrop() const { return *mBackdrop; }
    const rgbColor& getWorkingColor() const { return mColor; }
    bool showsPicture() const;

protected:
    void buildPage(int page, wxWindow* pageWindow) override;

private:
    void showPreview();
    void choosePicture();

    genPlanInfo* mInfo = nullptr;
    std::unique_ptr<Backdrop> mBackdrop;
    std::unique_ptr<BackdropSettings> mSettings;
    rgbColor mColor;
    // The picture put aside while "Solid Color" is chosen.
    std::string mSavedPath;
    bool mAppliedOnce = false;
};

// The backdrop dialog for the view over the owner (the main frame when none
// is given); whether the user chose OK.
bool show3DBackdropDialog(TovelView* view, coreWindow* owner = nullptr);
