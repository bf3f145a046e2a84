#pragma once
// The page set-up dialog ("Page Setup"): the paper of a plan or layout, its
// orientation and the drawing scale at which the plan goes onto it, with a
// preview of the sheet and the printer pages it takes. It works on copies;
// the page set-up command puts them into the plan after OK.
#include <cstdint>
#include <string>

#include "dialogs/modalDialog.h"
#include "images/printerSetupInfo.h"
#include "images/sheetSetup.h"

class TovelView;
class coreWindow;
class wxDC;
class wxSize;

// The four controls of a drawing scale: the paper and the plan length, each
// with its unit.
class scaleControls {
public:
    // The smallest length either field takes.
    static constexpr double kSmallestLength = 0.03125;

    // Shows the scale's lengths and fills each unit list with the length
    // units, selecting the scale's unit (the first entry when it is not one).
    void bind(modalDialog* dialog, int32_t paperId, int32_t modelId, int32_t paperUnitId, int32_t modelUnitId,
              const drawingScale& scale);
    // The scale as the controls give it: a length only when it is above 0
    // (else the bound one stays), the units chosen in the lists.
    drawingScale read() const;
    void enable(bool on);

private:
    modalDialog* mDialog = nullptr;
    int32_t mPaperId = 0;
    int32_t mModelId = 0;
    int32_t mPaperUnitId = 0;
    int32_t mModelUnitId = 0;
    drawingScale mScale;
};

// Draws the preview of a sheet into an area of the given size: the paper
// fitted in with its shadow, the lines where printer pages meet (pages
// giving the share of their printable size). Answers the page count text
// ("1 page per sheet", "4 pages per sheet").
std::string drawPaperPreview(wxDC& dc, const wxSize& area, const sheetSetup& setup, double share);

class selectPaperDlg : public modalDialog {
public:
    static constexpr int16_t kTemplate = 15007;
    static constexpr int32_t kPreviewItem = 303;
    static constexpr int32_t kPageCountItem = 304;
    static constexpr int32_t kPaperNameItem = 305;
    static constexpr int32_t kPaperLengthItem = 310;
    static constexpr int32_t kModelLengthItem = 311;
    static constexpr int32_t kPaperUnitItem = 312;
    static constexpr int32_t kModelUnitItem = 313;
    static constexpr int32_t kPortraitItem = 1056;
    static constexpr int32_t kLandscapeItem = 1057;
    static constexpr int32_t kPaperSizeItem = 1137;

    selectPaperDlg(TovelView* view, coreWindow* owner, const sheetSetup& setup, const printerSetupInfo& printer);
    std::string getPageTitle(int page) const override;
    void initDialog(long param) override;
    int onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page) override;
    void applyPage(int page) override;

    // The edited copies.
    const sheetSetup& getSheetSetup() const { return mSetup; }
    const printerSetupInfo& getPrinterSetup() const { return mPrinter; }

protected:
    void buildPage(int page, wxWindow* pageWindow) override;

private:
    // The paper of the chosen size and orientation; without a printer the
    // printer's page is the paper itself.
    void takePaperChoice();
    void refreshPreview();

    sheetSetup mSetup;
    printerSetupInfo mPrinter;
    scaleControls mScaleControls;
    bool mInitialising = true;
};

// Command 20054 on the view's sheet: opens the dialog on copies of the
// sheet's paper and printer; after OK both go into the sheet, its frame is
// refitted, the window redrawn and the change counted. A sheet without
// paper first gets a quarter inch to the foot. False without a sheet or on
// Cancel. With a dialog runner installed the runner answers in its place
// (OK changes nothing then).
bool runPageSetup(TovelView* view, coreWindow* owner);
