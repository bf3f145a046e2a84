#pragma once
// The dialog of billboards (pictures standing upright in the model), every
// selected one at once: the "Image" page with the picture's file, its plan
// symbol, its size keeping the picture's aspect ratio on request, its place
// and height above ground; the transparency page and the shared pages follow.
// A field where the billboards differ shows "No Change" and is left alone on
// OK. Pictures locked by their manufacturer keep their file, size and symbol;
// members of an architectural block keep their place as well.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/ObjectDisplayControl.h"
#include "dialogs/attributesDlg.h"
#include "dialogs/dialogPanel.h"
#include "dialogwidgets/PathEditControl.h"
#include "dialogwidgets/PropertyControl.h"

class BillBoard;
class edit;
class imagePanel;
class transparencyPanel;

// The picture's path field: both of its change notifications tell the panel.
class ImagePathEditControl : public PathEditControl {
public:
    explicit ImagePathEditControl(imagePanel* panel);
    void onPathChanged() override;
    void onPathValid() override;
    // No file name is proposed to the chooser.
    std::string getInitialFileName(const fileString&) const override { return {}; }

private:
    imagePanel* mPanel;
};

class imagePanel : public dialogPanel {
public:
    static constexpr int32_t kLibraryButton = 100;
    static constexpr int32_t kPathEdit = 101;
    static constexpr int32_t kHeightEdit = 102;
    static constexpr int32_t kWidthEdit = 103;
    static constexpr int32_t kElevationEdit = 104;
    static constexpr int32_t kSymbolCombo = 105;
    static constexpr int32_t kBrowseButton = 106;
    static constexpr int32_t kFixedCheck = 112;
    static constexpr int32_t kCopyrightText = 113;
    static constexpr int32_t kCopyrightLabel = 114;
    static constexpr int32_t kXEdit = 115;
    static constexpr int32_t kYEdit = 116;
    static constexpr int32_t kWebLabel = 119;
    static constexpr int32_t kWebText = 120;
    static constexpr int32_t kBlockStyleGroup = 121;
    static constexpr int32_t kUseImageSettings = 122;
    static constexpr int32_t kUseBlockSettings = 123;
    static constexpr int32_t kKeepRatioCheck = 125;
    static constexpr int32_t kResetRatioButton = 126;
    static constexpr int32_t kReverseCheck = 127;
    // The combo's entry for the billboards' own plan-symbol block.
    static constexpr long kBlockSymbol = 13;

    imagePanel(modalDialog* owner, std::vector<BillBoard*> billboards);
    ~imagePanel() override;

    int getTemplateId() const override { return 894; }
    const std::string& getTitle() const override;
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    bool validate() override;
    void apply() override;
    void itemLostFocus(int32_t itemId, wxWindow* control) override;
    void itemClicked(int32_t itemId, wxWindow* control) override;
    int onCommand(int32_t itemId, uint32_t command, wxWindow* control) override;
    void redisplayValues() override;

    // The path field holds a path: a different one (letter case and runs of
    // spaces aside) becomes the picture, with its ratio and width.
    void pathChanged();

    double getAspectRatio() const { return mAspectRatio; }
    const std::string& getPath() const { return mPath; }
    bool isLocked() const { return mLocked; }
    bool isBlockMember() const { return mBlockMember; }
    // The web address the copyright names, shown on its own line.
    const std::string& getWebAddress() const { return mWebAddress; }
    // Whether the symbol shown has a filled outline to take the fill page's
    // settings ("No Change" counts as one).
    bool symbolTakesFill();

    PropertyControl<double> mX{kLength, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max()};
    PropertyControl<double> mY{kLength, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max()};
    PropertyControl<int> mHeight{kIntegerLength, 64, std::numeric_limits<int>::max()};
    PropertyControl<int> mWidth{kIntegerLength, 64, std::numeric_limits<int>::max()};
    PropertyControl<int> mElevation{kIntegerLength, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    PropertyControl<bool> mFixed{kPlain, false, true};
    PropertyControl<bool> mReverse{kPlain, false, true};
    PropertyControlStringComboBox mSymbol;

private:
    void showRatio();
    void resetRatioFromPicture();
    int roundedTimesRatio(int value) const;

    std::vector<BillBoard*> mBillboards;
    std::string mPath;
    double mAspectRatio = 1.0;
    ImagePathEditControl mPathControl{this};
    bool mLocked = false;
    bool mBlockMember = false;
    std::string mBlockName;
    void enableFillForSymbol();

    std::string mCopyright;
    bool mCopyrightDiffers = false;
    std::string mWebAddress;
};

class imageDlg : public attributesDlg, public ObjectDisplayInterface {
public:
    // The billboards among the controller's selection; a selection without
    // one is the failed check "theBillBoard".
    // When every picture is a plant's, the plant's pages and label come too.
    imageDlg(edit& controller, coreWindow* owner);
    ~imageDlg() override;

    bool isForPlantPictures() const { return mPlantPictures; }

    BillBoard* getFirstBillboard() const { return mFirst; }
    const std::shared_ptr<imagePanel>& getImagePanel() const { return mImagePanel; }
    bool isPathChanged() const { return mPathChanged; }
    // The image page took a new picture.
    void onPathChanged(const std::string& path);
    // Allows or bars the fill page, when the dialog has one.
    void enableFillStylePanel(bool on);
    // Draws the preview again with what the pages show now.
    void refreshPreview();

    void setCurrentPage(int page) override;
    // The first billboard as the pages would leave it (their picture,
    // mirroring and transparency), drawn in the preview beside the sheet.
    void drawObjectPreview(int page) override;
    coreWindow* getObjectDisplayWindow() override { return getDisplayWindow(); }

private:
    imageDlg(edit& controller, coreWindow* owner, bool plantPictures);

    BillBoard* mFirst = nullptr;
    bool mPlantPictures = false;
    bool mPathChanged = false;
    std::shared_ptr<transparencyPanel> mTransparencyPanel;
    std::shared_ptr<imagePanel> mImagePanel;
};
