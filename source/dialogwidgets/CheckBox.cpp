#include "dialogwidgets/CheckBox.h"

CheckBox::CheckBox(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& position,
                   const wxSize& size, long style, const wxValidator& validator, const wxString& name)
    : wxCheckBox(parent, id, label, position, size, style | wxCHK_3STATE, validator, name),
      PropertyControlBase<bool>(kPlain, false, true), EventSlottable(this)
{
    connect(wxEVT_CHECKBOX, std::function<void(wxCommandEvent&)>([this](wxCommandEvent& event) {
                event.Skip();
                onClicked();
            }));
    setAttached(true);
}

CheckBox::~CheckBox()
{
    disconnectAll();
}

std::string CheckBox::getText() const
{
    return GetLabel().utf8_string();
}

void CheckBox::setText(const std::string& text)
{
    SetLabel(wxString::FromUTF8(text));
}

void CheckBox::showNoChange()
{
    Set3StateValue(wxCHK_UNDETERMINED);
}

bool CheckBox::isNoChangeShown()
{
    return Get3StateValue() == wxCHK_UNDETERMINED;
}

void CheckBox::display(const bool& value, bool)
{
    Set3StateValue(value ? wxCHK_CHECKED : wxCHK_UNCHECKED);
}

bool CheckBox::readValue()
{
    return mValue;
}

void CheckBox::onClicked()
{
    setValue(Get3StateValue() == wxCHK_CHECKED, false);
}
