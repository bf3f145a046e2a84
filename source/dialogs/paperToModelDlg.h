#pragma once
// "Printed Size Input": a length given by the size it should have on paper.
// The user types the print size at the plan's drawing scale (which the
// dialog lets him change); the answer is the model length that prints at
// that size.
#include "dialogs/modalDialog.h"
#include "dialogs/selectPaperDlg.h"
#include "dialogwidgets/PropertyControl.h"
#include "images/sheetSetup.h"

class paperToModelDlg : public modalDialog {
public:
    static constexpr int16_t kTemplate = 15020;
    static constexpr int32_t kPaperLengthItem = 119;
    static constexpr int32_t kModelLengthItem = 120;
    static constexpr int32_t kPaperUnitItem = 121;
    static constexpr int32_t kModelUnitItem = 122;
    static constexpr int32_t kPrintSizeItem = 123;

    // The print size starts as modelLength at the scale; it is kept between
    // minimum and maximum.
    paperToModelDlg(TovelView* view, coreWindow* owner, const drawingScale& scale, double modelLength,
                    double minimum, double maximum);

    std::string getPageTitle(int page) const override;
    void initDialog(long param) override;
    void applyPage(int page) override;
    bool ownerlessOK() const override { return true; }

    // The model length of the print size, at the scale the dialog ended with.
    double getResult() const { return mResult; }

protected:
    void buildPage(int page, wxWindow* pageWindow) override;

private:
    drawingScale mScale;
    scaleControls mScaleControls;
    PropertyControl<double> mPrintSize;
    double mResult;
};

// The drawing scale of the view's plan: its sheet's, a quarter inch to the
// foot without one.
drawingScale planDrawingScale(TovelView* view);
