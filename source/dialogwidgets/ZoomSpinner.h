#pragma once
// A spin control for a zoom percentage, shown as a number and "%": the
// arrows step in larger increments at higher zooms, the start is the zoom
// kept in the preferences, and every change tells the owner with an
// update-interface notification whose text is "Zoom Change".
#include <wx/spinctrl.h>

class ZoomSpinner : public wxSpinCtrl {
public:
    static constexpr int kMinimum = 1;
    static constexpr int kMaximum = 5000;
    static constexpr int kZoomPreference = 224;
    static constexpr const char* kZoomChangeText = "Zoom Change";

    ZoomSpinner(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxSP_ARROW_KEYS);

    // The value after the up or the down arrow from a value.
    virtual int stepUp(int value) const;
    virtual int stepDown(int value) const;

    // Limits the value to the range and shows it with "%", raising no events.
    void setValue(int value);
    int getZoom() const { return mShown; }
    // Sends "Zoom Change": posted for later, or processed at once.
    void notify(bool deferred);

private:
    void onSpin(wxSpinEvent& event);
    void retakeTyped();
    void showPercent();
    void writePercent();

    int mShown = kMinimum;
    bool mUpdating = false;
};
