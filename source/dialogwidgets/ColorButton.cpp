#include "dialogwidgets/ColorButton.h"

#include "dialogs/FileChooser.h"

ColorButton::ColorButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& position,
                         const wxSize& size, long style, const wxValidator& validator, const wxString& name)
    : wxButton(parent, id, label, position, size, style, validator, name),
      PropertyControlBase<byLayerColor>(kPlain, byLayerColor(), byLayerColor()), EventSlottable(this)
{
    mValue = byLayerColor();
    connect(wxEVT_BUTTON, std::function<void(wxCommandEvent&)>([this](wxCommandEvent& event) {
                event.Skip();
                onClick();
            }));
    setAttached(true);
}

ColorButton::~ColorButton()
{
    disconnectAll();
}

void ColorButton::onClick()
{
    // The chooser starts from the button's colour, or from black when the
    // objects disagree.
    rgbColor colour;
    if (!isNoChange()) {
        colour = getValue().colour;
    }
    if (!chooseColor(this, colour, nullptr, false)) {
        return;
    }
    setValue(byLayerColor(colour, false), false);
}

std::string ColorButton::getText() const
{
    return GetLabel().utf8_string();
}

void ColorButton::setText(const std::string& text)
{
    SetLabel(wxString::FromUTF8(text));
}

void ColorButton::paintWith(const wxColour& colour)
{
    SetBackgroundColour(colour);
    Refresh();
}

void ColorButton::showNoChange()
{
    const wxWindow* parent = GetParent();
    paintWith(parent != nullptr ? parent->GetBackgroundColour() : GetDefaultAttributes().colBg);
}

bool ColorButton::isNoChangeShown()
{
    return mNoChange;
}

void ColorButton::display(const byLayerColor& value, bool)
{
    paintWith(wxColour(value.colour.red, value.colour.green, value.colour.blue));
    mNoChange = false;
}

byLayerColor ColorButton::readValue()
{
    return mValue;
}
