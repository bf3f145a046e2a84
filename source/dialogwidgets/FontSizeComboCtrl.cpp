#include "dialogwidgets/FontSizeComboCtrl.h"

#include <algorithm>
#include <limits>

#include "dialogs/paperToModelDlg.h"
#include "error/VixException.h"

namespace {

constexpr int kMissingObject = 272000004;

} // namespace

FontSizeComboCtrl::FontSizeComboCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& position,
                                     const wxSize& size, long style, const wxValidator& validator,
                                     const wxString& name, TovelView* view)
    : TextCtrlDouble(parent, id, value, position, size, style, validator, name),
      PropertyControlBase<double>(kLength, kSmallestSize, 2147483647.0), EventSlottable(this), mView(view)
{
    mAttached = true;
}

FontSizeComboCtrl::~FontSizeComboCtrl()
{
    disconnectAll();
}

void FontSizeComboCtrl::setSize(std::optional<double> size, std::shared_ptr<double> scale)
{
    if (scale != nullptr) {
        mScale = std::move(scale);
    }
    if (!size) {
        writeText(std::string());
        mHasValue = false;
        return;
    }
    setValue(*size / factor());
}

double FontSizeComboCtrl::getSize()
{
    return std::clamp(getValue(), kSmallestSize, std::numeric_limits<double>::max()) * factor();
}

void FontSizeComboCtrl::editPaperToModel()
{
    if (mView == nullptr) {
        throw VixException(__FILE_NAME__, __LINE__, kMissingObject, "mView");
    }
    paperToModelDlg dialog(mView, nullptr, planDrawingScale(mView), getValue(),
                           std::numeric_limits<double>::min(), std::numeric_limits<double>::max());
    if (dialog.doModal() <= 0) {
        return;
    }
    setValue(dialog.getResult());
    // The owner applies the size as after typing.
    sendKillFocus(this);
}

void sendKillFocus(wxWindow* window)
{
    if (window == nullptr) {
        return;
    }
    wxFocusEvent left(wxEVT_KILL_FOCUS, window->GetId());
    left.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(left);
}

std::string FontSizeComboCtrl::getText() const
{
    return GetValue().utf8_string();
}

void FontSizeComboCtrl::setText(const std::string& text)
{
    ChangeValue(wxString::FromUTF8(text));
}
