#pragma once
// A toggle button that stands for one bit of several objects at once: the
// first value merged sets it, a different later value makes it mixed (shown
// not pressed). Pressing it by hand ends the mixed state. Included by dialog
// pages only.
#include <string>

#include <wx/tglbtn.h>

class PictureToggleButton {
public:
    // Made on the page over the rectangle, with the item's id; the picture's
    // name is the button's text where no picture of that name exists.
    PictureToggleButton(wxWindow* page, int id, const wxRect& rect, const std::string& picture,
                        const std::string& toolTip)
        : mButton(new wxToggleButton(page, id, wxString::FromUTF8(picture), rect.GetPosition(), rect.GetSize()))
    {
        mButton->SetToolTip(wxString::FromUTF8(toolTip));
        mButton->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent& event) {
            mMixed = false;
            event.Skip();
        });
    }

    void mergeValue(bool pressed)
    {
        if (!mHasValue) {
            mHasValue = true;
            mButton->SetValue(pressed);
        } else if (!mMixed && pressed != mButton->GetValue()) {
            mMixed = true;
            mButton->SetValue(false);
        }
    }
    bool isMixed() const { return mMixed; }
    bool isPressed() const { return !mMixed && mButton->GetValue(); }
    void enable(bool on) { mButton->Enable(on); }
    wxToggleButton* getWindow() const { return mButton; }

private:
    wxToggleButton* mButton;
    bool mHasValue = false;
    bool mMixed = false;
};
