#pragma once
// Text fields bound to a value: the text is read into the value as it is
// typed and checked when the field loses the focus, and the value shows in
// the field's format.
#include <limits>
#include <string>

#include <wx/textctrl.h>

#include "dialogwidgets/PropertyControl.h"
#include "text/ui/EventSlottable.h"

template <class T>
class TextCtrl : public wxTextCtrl, public PropertyControlBase<T>, public EventSlottable {
public:
    TextCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxString(),
             const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
             const wxValidator& validator = wxDefaultValidator, const wxString& name = wxTextCtrlNameStr)
        : wxTextCtrl(parent, id, value, position, size, style, validator, name),
          PropertyControlBase<T>(kPlain, std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max()),
          EventSlottable(this)
    {
        connect(wxEVT_KILL_FOCUS, std::function<void(wxFocusEvent&)>([this](wxFocusEvent& event) {
                    this->validate();
                    event.Skip();
                }));
        this->mAttached = true;
    }
    ~TextCtrl() override { disconnectAll(); }

    std::string getText() const override { return GetValue().utf8_string(); }
    void setText(const std::string& text) override { ChangeValue(wxString::FromUTF8(text)); }
    // Bearings read from north: 90 degrees in seconds of arc.
    int32_t getNorthAngle() const override { return 324000; }
};

class TextCtrlInt : public TextCtrl<long> {
public:
    using TextCtrl<long>::TextCtrl;
};
