#pragma once
// The text control of the text tools that holds a number.
#include <wx/textctrl.h>

class TextCtrlDouble : public wxTextCtrl {
public:
    TextCtrlDouble(wxWindow* parent, wxWindowID id, const wxString& value = wxString(),
                   const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                   const wxValidator& validator = wxDefaultValidator, const wxString& name = wxTextCtrlNameStr)
        : wxTextCtrl(parent, id, value, position, size, style, validator, name)
    {
    }
};
