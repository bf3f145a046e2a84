#pragma once
// The "Transparency" page of the image dialog over billboards: the picture
// shown with its transparent pixels as a checkerboard, the choice between
// the transparency the image file carries and a custom colour, which the
// user picks by clicking a pixel of the picture (a magnified view shows the
// pixels under the pointer) or through the colour chooser, and the
// tolerance on a slider.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <wx/cursor.h>
#include <wx/image.h>

#include "dialogs/dialogPanel.h"
#include "dialogs/windowItem.h"
#include "foundation/rgbColor.h"

class BillBoard;
class sliderEditControl;
class transparencyPanel;
class wxDC;
class wxMouseEvent;
class wxSetCursorEvent;

// The picture item: pointer moves over it update the magnifier and the
// cursor, a click picks the pixel's colour.
class imageDisplayItem : public windowItem {
public:
    imageDisplayItem();
    ~imageDisplayItem() override;

    void setOwnerPanel(transparencyPanel* panel) { mOwnerPanel = panel; }
    void onCreate() override;
    void onButtonDown(uint32_t flags, int32_t x, int32_t y, int doubleClick) override;

    bool isOverPicture() const { return mOverPicture; }
    // Whether the pointer shows the eyedropper (else the arrow).
    bool showsEyedropper() const { return mEyedropperShown; }
    void onMouseMove(int32_t x, int32_t y);

private:
    void showCursor(bool eyedropper);
    void onSetCursor(wxSetCursorEvent& event);
    void onMotion(wxMouseEvent& event);

    wxCursor mArrowCursor;
    wxCursor mEyedropperCursor;
    transparencyPanel* mOwnerPanel = nullptr;
    bool mEyedropperShown = false;
    bool mOverPicture = false;
};

class transparencyPanel : public dialogPanel {
public:
    transparencyPanel(modalDialog* dialog, std::vector<BillBoard*> billboards);
    ~transparencyPanel() override;

    int getTemplateId() const override { return 15010; }
    const std::string& getTitle() const override { return mTitle; }
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    void apply() override;
    int onCommand(int32_t itemId, uint32_t command, wxWindow* control) override;
    void paint() override;
    void pageActivated() override;

    bool isEditable() const { return mEditable; }
    bool isImageLoaded() const { return mImageLoaded; }
    const std::string& getImagePath() const { return mImagePath; }
    // The image page chose another picture: it is shown here in its place.
    void setImagePath(const std::string& path);
    bool usesCustomColor() const { return mUseCustomColor; }
    int32_t getTolerance() const { return mTolerance; }
    const rgbColor& getTransparencyColor() const { return mTransparencyColor; }
    imageDisplayItem& getPictureItem() const { return *mPictureItem; }

    // The image pixel under a point of the picture item; false outside the
    // image or without one.
    bool pixelAt(int32_t x, int32_t y, int32_t& pixelX, int32_t& pixelY) const;
    // The largest scale at which the whole image fits the picture item.
    double fitScale() const;
    // The pointer is over the pixel: the magnifier shows the pixels around it.
    void magnify(int32_t pixelX, int32_t pixelY);
    // A click on the picture item at the point.
    void pickAt(int32_t x, int32_t y);

private:
    void chooseFromImageFile(bool fromImageFile);
    void enableItems();
    void takeColor(const rgbColor& colour);
    void showChanges();
    void drawPicture(wxDC& dc, const wxSize& size);
    void drawMagnifier(wxDC& dc, const wxSize& size);

    modalDialog* mDialog;
    std::unique_ptr<sliderEditControl> mSlider;
    bool mUseCustomColor = false;
    int32_t mTolerance = 13;
    bool mImageLoaded = false;
    std::string mTitle;
    std::string mImagePath;
    wxImage mImage;
    rgbColor mTransparencyColor;
    std::unique_ptr<imageDisplayItem> mPictureItem;
    std::vector<BillBoard*> mBillboards;
    bool mEditable = true;
    // The pixel the magnifier shows; none yet when negative.
    int32_t mMagnifiedX = -1;
    int32_t mMagnifiedY = -1;
};
