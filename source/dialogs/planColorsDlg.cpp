#include "dialogs/planColorsDlg.h"

#include <wx/bitmap.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/frameWindow.h"
#include "dialogs/DialogItemKinds.h"
#include "dialogs/DialogUtilities.h"
#include "dialogs/FileChooser.h"
#include "foundation/WindUtilState.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"

namespace {

constexpr int kSwatchWidth = 48;
constexpr int kSwatchHeight = 20;

wxBitmap swatchOf(const rgbColor& colour)
{
    wxBitmap bitmap(kSwatchWidth, kSwatchHeight);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(colour.red, colour.green, colour.blue)));
    dc.Clear();
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

} // namespace

planColorsDlg::planColorsDlg(TovelView* view, coreWindow* owner)
    : modalDialog(view, owner, kTemplateId, kDialogBox), mColor(WindUtilState::getBackgroundColor())
{
}

void planColorsDlg::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(window, wxID_STATIC, "Background Color"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 6);
    row->Add(new wxBitmapButton(window, kColorButton, swatchOf(mColor)), 0, wxALL, 6);
    column->Add(row, 0, wxALL, 4);
    addButtonRow(window, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {kDialogHelpButtonId, "Help"}});
    window->SetSizer(column);
}

void planColorsDlg::initDialog(long)
{
    showColor();
}

void planColorsDlg::showColor()
{
    if (auto* button = dynamic_cast<wxBitmapButton*>(getItemHandle(kColorButton))) {
        button->SetBitmapLabel(swatchOf(mColor));
        button->Refresh();
    }
}

int planColorsDlg::onCommand(int32_t itemId, uint32_t value, wxWindow*, int)
{
    if (itemId == kColorButton && static_cast<uint16_t>(value >> 16) == kNotifyClicked) {
        rgbColor chosen = mColor;
        if (chooseColor(this, chosen, nullptr, false)) {
            mColor = chosen;
            mChanged = true;
            showColor();
        }
    }
    return 1;
}

void planColorsDlg::applyPage(int)
{
    // The plan windows draw on the background colour the window utilities
    // keep, which is the preference's value for this run.
    getPrefMgr().setColor(kPrefBackgroundColor, mColor);
}

bool openBackgroundColorDialog(TovelView* view)
{
    if (view == nullptr) {
        return false;
    }
    planColorsDlg dialog(view, gFrameWindow);
    if (dialog.doModal() <= 0 || !dialog.isChanged()) {
        return false;
    }
    view->invalidateWindow(true);
    return true;
}
