#pragma once
// A check box of a sizer-built dialog that edits a yes/no property of the
// selected objects: objects that disagree leave it in the third,
// undetermined state ("No Change"), and a click stores what it then shows.
#include <string>

#include <wx/checkbox.h>

#include "dialogwidgets/PropertyControl.h"
#include "text/ui/EventSlottable.h"

class CheckBox : public wxCheckBox, public PropertyControlBase<bool>, public EventSlottable {
public:
    CheckBox(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& position = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = 0, const wxValidator& validator = wxDefaultValidator,
             const wxString& name = wxCheckBoxNameStr);
    ~CheckBox() override;

    std::string getText() const override;
    void setText(const std::string& text) override;
    void showNoChange() override;
    bool isNoChangeShown() override;
    void display(const bool& value, bool isDefault) override;
    bool readValue() override;

private:
    void onClicked();
};
