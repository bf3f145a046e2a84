#pragma once
// A button of a sizer-built dialog that edits a colour setting of the
// selected objects: it is painted in the colour, in the dialog's background
// when the objects disagree ("No Change"), and a click lets the user choose
// a colour, which is then an explicit colour, not the layer's.
#include <string>

#include <wx/button.h>

#include "dialogwidgets/PropertyControl.h"
#include "text/ui/EventSlottable.h"

class ColorButton : public wxButton, public PropertyControlBase<byLayerColor>, public EventSlottable {
public:
    ColorButton(wxWindow* parent, wxWindowID id, const wxString& label = wxString(),
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                const wxValidator& validator = wxDefaultValidator, const wxString& name = wxButtonNameStr);
    ~ColorButton() override;

    virtual void onClick();

    std::string getText() const override;
    void setText(const std::string& text) override;
    void showNoChange() override;
    bool isNoChangeShown() override;
    void display(const byLayerColor& value, bool isDefault) override;
    byLayerColor readValue() override;

    // The colour the button is painted in.
    wxColour getPaintColour() const { return GetBackgroundColour(); }

private:
    void paintWith(const wxColour& colour);
};
