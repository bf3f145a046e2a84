#include "dialogwidgets/ZoomSpinner.h"

#include <algorithm>

#include <wx/textctrl.h>

#include "foundation/ExpressionFailed.h"
#include "host/SpinControlText.h"
#include "shell/PrefMgr.h"

ZoomSpinner::ZoomSpinner(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style)
    : wxSpinCtrl(parent, id, wxString(), position, size, style | wxTE_PROCESS_ENTER, kMinimum, kMaximum, kMinimum,
                 "wxSpinCtrl")
{
    host::allowTextInSpinControl(*this);
    Bind(wxEVT_SPINCTRL, &ZoomSpinner::onSpin, this);
    Bind(wxEVT_KEY_UP, [this](wxKeyEvent& event) {
        event.Skip();
        // At the end of the range an arrow key changes nothing but the
        // toolkit still writes the bare number.
        const int key = event.GetKeyCode();
        if (key == WXK_UP || key == WXK_DOWN || key == WXK_PAGEUP || key == WXK_PAGEDOWN) {
            showPercent();
        }
    });
    Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { retakeTyped(); });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        // The toolkit takes the typed text once the focus has gone.
        CallAfter([this] { retakeTyped(); });
    });
    setValue(getPrefMgr().getInt(kZoomPreference));
    notify(true);
}

int ZoomSpinner::stepUp(int value) const
{
    if (value < 25) {
        return value + 1;
    }
    if (value < 50) {
        return value + 5;
    }
    if (value < 100) {
        return value + 10;
    }
    if (value < 1000) {
        return value + 25;
    }
    return value + 100;
}

int ZoomSpinner::stepDown(int value) const
{
    if (value <= 25) {
        return value - 1;
    }
    if (value <= 50) {
        return value - 5;
    }
    if (value <= 100) {
        return value - 10;
    }
    if (value <= 1000) {
        return value - 25;
    }
    return value - 100;
}

void ZoomSpinner::setValue(int value)
{
    mShown = std::clamp(value, kMinimum, kMaximum);
    const bool updating = mUpdating;
    mUpdating = true;
    SetValue(mShown);
    writePercent();
    mUpdating = updating;
    // The toolkit writes the bare number again once it has finished a step
    // of its own: the "%" follows it then.
    showPercent();
}

void ZoomSpinner::writePercent()
{
    const wxString text = wxString::Format("%d%%", mShown);
    if (!host::setSpinControlText(*this, text.utf8_str())) {
        SetValue(text);
    }
}

void ZoomSpinner::showPercent()
{
    CallAfter([this] {
        const wxString text = wxString::Format("%d%%", mShown);
        if (GetTextValue() != text) {
            const bool updating = mUpdating;
            mUpdating = true;
            writePercent();
            mUpdating = updating;
        }
    });
}

void ZoomSpinner::notify(bool deferred)
{
    wxEvtHandler* handler = GetEventHandler();
    checkNotNull(handler, "GetEventHandler()", __FILE_NAME__, __LINE__);
    wxUpdateUIEvent event(GetId());
    event.SetEventObject(this);
    event.SetText(kZoomChangeText);
    if (deferred) {
        handler->QueueEvent(event.Clone());
    } else {
        handler->ProcessEvent(event);
    }
}

void ZoomSpinner::onSpin(wxSpinEvent& event)
{
    if (mUpdating) {
        return;
    }
    // The toolkit tells only the new value: one step from the shown value is
    // an arrow, which takes the zoom's own step instead.
    const int value = event.GetPosition();
    if (value == mShown) {
        // The toolkit's own echo of a value already taken.
        showPercent();
        return;
    }
    if (value == mShown + 1) {
        setValue(stepUp(mShown));
    } else if (value == mShown - 1) {
        setValue(stepDown(mShown));
    } else {
        setValue(value);
    }
    notify(false);
}

void ZoomSpinner::retakeTyped()
{
    if (mUpdating) {
        return;
    }
    // "150%" reads as 150.
    long typed = 0;
    const wxString text = GetTextValue();
    wxString digits;
    for (const wxUniChar c : text) {
        if ((c >= '0' && c <= '9') || (digits.empty() && c == '-')) {
            digits += c;
        } else {
            break;
        }
    }
    if (!digits.ToLong(&typed)) {
        typed = GetValue();
    }
    setValue(static_cast<int>(std::clamp<long>(typed, kMinimum - 1L, kMaximum + 1L)));
    notify(false);
}
