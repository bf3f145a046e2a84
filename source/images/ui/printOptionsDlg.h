#pragma once
// The program's own choices of the plan windows' "Print" dialog: what to
// print (the window's area or the entire sheet), to the drawing scale or
// fitted to a share of the paper, colour, and for vector views the line
// weight. The system's print dialog that follows picks the printer and the
// copies.
#include <cstdint>
#include <string>

#include "dialogs/modalDialog.h"

class drawingScale;
struct printOptions;

// A drawing scale as the dialog shows it: "1/4 in = 1 ft".
std::string drawingScaleText(const drawingScale& scale);

class printOptionsDlg : public modalDialog {
public:
    static constexpr int16_t kTemplateId = 1167;
    static constexpr int32_t kCurrentScreen = 101;
    static constexpr int32_t kEntireSheet = 102;
    static constexpr int32_t kPrintInColor = 103;
    static constexpr int32_t kFitToPaper = 105;
    static constexpr int32_t kToScale = 106;
    static constexpr int32_t kPercent = 110;
    static constexpr int32_t kLineWeightLabel = 116;
    static constexpr int32_t kLineWeight = 117;

    printOptionsDlg(TovelView* view, coreWindow* owner, printOptions& options, bool vectorView);

    std::string getPageTitle(int page) const override { return page == 0 ? "Print" : " "; }
    void buildPage(int page, wxWindow* pageWindow) override;
    void initDialog(long param) override;
    void applyPage(int page) override;
    int onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page) override;

private:
    // Whether the plan can be printed to scale (not from a vector view).
    bool offersScaling() const;

    printOptions& mOptions;
    bool mVectorView;
};

// The choices of printing a window's picture, "Print Image": the copies,
// each printed on a page of its own. The system's print dialog that follows
// picks the printer.
class printImageDlg : public modalDialog {
public:
    static constexpr int16_t kTemplateId = 1168;
    static constexpr int32_t kCopies = 133;

    printImageDlg(TovelView* view, coreWindow* owner, printOptions& options);

    std::string getPageTitle(int page) const override { return page == 0 ? "Print Image" : " "; }
    void buildPage(int page, wxWindow* pageWindow) override;
    void initDialog(long param) override;
    // Copies typed as a whole number of at least 1 are taken; any other
    // text keeps the copies there were.
    void applyPage(int page) override;

private:
    printOptions& mOptions;
};
