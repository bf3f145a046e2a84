#include "dialogs/paperToModelDlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/DialogUtilities.h"
#include "document/basePlan.h"
#include "foundation/DisplayStyles.h"
#include "shell/TovelView.h"

paperToModelDlg::paperToModelDlg(TovelView* view, coreWindow* owner, const drawingScale& scale, double modelLength,
                                 double minimum, double maximum)
    : modalDialog(view, owner, kTemplate, kDialogBox), mScale(scale), mPrintSize(kLength, minimum, maximum),
      mResult(modelLength)
{
    mPrintSize.setValue(modelLength * mScale.getFactor());
}

std::string paperToModelDlg::getPageTitle(int page) const
{
    return page == 0 ? "Printed Size Input" : " ";
}

void paperToModelDlg::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(window, wxID_ANY,
                                 "Enter the desired print size based on the scale below. The result will be converted "
                                 "into model units that will produce the desired print size.",
                                 wxDefaultPosition, wxSize(340, -1)),
                0, wxALL, 8);
    auto* group = new wxStaticBoxSizer(wxHORIZONTAL, window, "Drawing Scale");
    wxWindow* box = group->GetStaticBox();
    group->Add(new wxTextCtrl(box, kPaperLengthItem, wxEmptyString, wxDefaultPosition, wxSize(70, -1)), 0, wxALL, 4);
    group->Add(new wxChoice(box, kPaperUnitItem), 0, wxALL, 4);
    group->Add(new wxStaticText(box, wxID_ANY, "="), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    group->Add(new wxTextCtrl(box, kModelLengthItem, wxEmptyString, wxDefaultPosition, wxSize(70, -1)), 0, wxALL, 4);
    group->Add(new wxChoice(box, kModelUnitItem), 0, wxALL, 4);
    column->Add(group, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    auto* sizeRow = new wxBoxSizer(wxHORIZONTAL);
    sizeRow->Add(new wxStaticText(window, wxID_ANY, "Desired Print Size:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    sizeRow->Add(new wxTextCtrl(window, kPrintSizeItem, wxEmptyString, wxDefaultPosition, wxSize(100, -1)), 0,
                 wxALL, 4);
    column->Add(sizeRow, 0, wxALL, 4);
    addButtonRow(window, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}});
    window->SetSizer(column);
}

void paperToModelDlg::initDialog(long)
{
    mScaleControls.bind(this, kPaperLengthItem, kModelLengthItem, kPaperUnitItem, kModelUnitItem, mScale);
    mPrintSize.attach(this, kPrintSizeItem);
}

void paperToModelDlg::applyPage(int)
{
    // A scale changed in the dialog is the one the size is taken at.
    const double factor = mScaleControls.read().getFactor();
    mResult = mPrintSize.getValue() / (factor > 0.0 ? factor : 1.0);
}

drawingScale planDrawingScale(TovelView* view)
{
    if (view != nullptr) {
        if (const basePlan* shown = view->getBasePlanPtr()) {
            if (const sheetSetup* sheet = shown->findSheetSetup()) {
                return sheet->getScale();
            }
        }
    }
    return drawingScale();
}
