#pragma once
// The dialog of picture boxes: the box page of the box dialogs with the
// picture's own settings below it (its file, whether it is kept in the plan
// and how, black and white, brightness, contrast, grey, mirror), every
// selected picture box at once. A setting where the boxes differ shows
// "No Change" and is left alone on OK. While the box's aspect ratio is kept,
// a typed length or width brings the other along.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/MetaFileBoxDlg.h"
#include "dialogwidgets/PathEditControl.h"

class bmpBox;
class BitmapBoxDialog;
class imageObj;

// The picture's path field: a missing file is no fault while the picture is
// kept in the plan, and a new file shows its size at once.
class BitmapBoxPathEditControl : public PathEditControl {
public:
    explicit BitmapBoxPathEditControl(BitmapBoxDialog* dialog);
    bool validatePath() override;
    void onPathValid() override;
    void onPathChanged() override;

private:
    BitmapBoxDialog* mDialog;
};

class BitmapBoxDialog : public BoxDialogBase {
public:
    BitmapBoxDialog(edit& controller, coreWindow* owner);
    ~BitmapBoxDialog() override;

    static constexpr int32_t kPathItem = 119;
    static constexpr int32_t kBrowseItem = 120;
    static constexpr int32_t kKeepRatioItem = 121;
    static constexpr int32_t kResetRatioItem = 122;
    static constexpr int32_t kEmbedItem = 123;
    static constexpr int32_t kLosslessItem = 125;
    static constexpr int32_t kJpegItem = 126;
    static constexpr int32_t kQualityItem = 127;
    static constexpr int32_t kBlackWhiteItem = 128;
    static constexpr int32_t kBrightnessItem = 129;
    static constexpr int32_t kContrastItem = 130;
    static constexpr int32_t kGreyItem = 131;
    static constexpr int32_t kMirrorItem = 132;
    static constexpr int32_t kPictureHeightItem = 133;
    static constexpr int32_t kPictureWidthItem = 134;

    std::string getPageTitle(int title) const override;
    int getPageTemplateId(int page) const override;
    bool validateDialog(int page) override;
    void applyPage(int page) override;

    const std::vector<bmpBox*>& getPictureBoxes() const { return mPictureBoxes; }
    double getAspectRatio() const { return mAspectRatio; }
    // Stores the ratio (length / width) and shows it in the keep box's caption.
    void setAspectRatio(double ratio);
    // The picture's own ratio; the width follows the length by it.
    void resetAspectRatio();
    // The preview picture is read from the path field; its size and ratio
    // are shown.
    void pictureChanged();
    bool isEmbedChecked();

    PropertyControl<bool> mEmbedded{kPlain, false, true};
    PropertyControl<bool> mLossless{kPlain, false, true};
    PropertyControl<bool> mJpeg{kPlain, false, true};
    PropertyControl<long> mQuality{kCount, 0, 100};
    PropertyControl<bool> mBlackWhite{kPlain, false, true};
    PropertyControl<long> mBrightness{kCount, -100, 100};
    PropertyControl<long> mContrast{kCount, -100, 100};
    PropertyControl<bool> mGrey{kPlain, false, true};
    PropertyControl<bool> mMirrored{kPlain, false, true};
    PropertyControl<long> mPictureHeight{kCount, 0, 0x7fffffffL};
    PropertyControl<long> mPictureWidth{kCount, 0, 0x7fffffffL};

protected:
    void boxItemCommitted(int32_t itemId) override;
    void boxItemClicked(int32_t itemId) override;
    void buildExtraItems(wxWindow* page, wxSizer* column) override;
    void initExtraItems() override;

private:
    void onLengthChanged();
    void onWidthChanged();

    std::vector<bmpBox*> mPictureBoxes;
    BitmapBoxPathEditControl mPath{this};
    std::unique_ptr<imageObj> mPreview;
    std::string mPreviewPath;
    double mAspectRatio = 1.0;
    bool mPageFilled = false;
};
