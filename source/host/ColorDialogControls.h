#pragma once
// The controls of the system's colour dialog and what they do, for a dialog
// of the program that shows them: the basic and custom colour boxes, the
// colour field of hue and saturation with its luminance bar, the sample, the
// hue, saturation, luminance, red, green and blue fields, "Add to Custom
// Colors" and "Define Custom Colors >>". Each control has the system
// dialog's id, so that a dialog can reach them by id; the fields follow each
// other (typing into red, green or blue sets the colour and the other fields,
// and so does typing hue, saturation or luminance).
#include <array>
#include <cstdint>

#include <wx/colour.h>

class wxWindow;
class wxCommandEvent;

namespace host {

constexpr int kColorLumBarId = 702;
constexpr int kColorHueId = 703;
constexpr int kColorSatId = 704;
constexpr int kColorLumId = 705;
constexpr int kColorRedId = 706;
constexpr int kColorGreenId = 707;
constexpr int kColorBlueId = 708;
constexpr int kColorSampleId = 709;
constexpr int kColorFieldId = 710;
constexpr int kColorAddId = 712;
constexpr int kColorDefineId = 719;
constexpr int kColorBasicId = 720;
constexpr int kColorCustomId = 721;
constexpr int kColorHelpId = 1038;

// Hue, saturation and luminance on the dialog's scale: hue 0 to 239,
// saturation and luminance 0 to 240.
struct HueSatLum {
    int hue = 0;
    int sat = 0;
    int lum = 0;
    bool operator==(const HueSatLum&) const = default;
};
constexpr int kHueSatLumScale = 240;
HueSatLum toHueSatLum(const wxColour& colour);
wxColour fromHueSatLum(const HueSatLum& value);

class ColorDialogControls {
public:
    static constexpr int kCustomCount = 16;
    static constexpr int kBasicCount = 48;

    // Makes the controls in the dialog window (placed in the dialog's units,
    // left and middle of the window; the right side stays free for the
    // dialog's own controls) with OK 1, Cancel 2 and, when asked, Help.
    void build(wxWindow* dialog, bool showHelp);
    // The colour and custom colours the dialog starts with; a dialog not
    // fully open shows only the basic and custom colours until "Define
    // Custom Colors >>" opens the rest.
    void start(const wxColour& colour, const std::array<wxColour, kCustomCount>& custom, bool fullOpen);

    const wxColour& getColour() const { return mColour; }
    const std::array<wxColour, kCustomCount>& getCustomColours() const { return mCustom; }
    // The custom colour that "Add to Custom Colors" fills next.
    int getCustomSlot() const { return mCustomSlot; }
    bool isFullOpen() const { return mFullOpen; }
    // The basic colour of a box, row by row.
    static wxColour basicColour(int index);

    // The colour becomes the dialog's: fields, sample and markers follow.
    void setColour(const wxColour& colour);

private:
    friend class ColorBoxes;
    friend class ColorField;
    friend class LumBar;
    void onField(wxCommandEvent& event);
    void openFully();
    void showColour(bool rgbFields, bool hslFields);
    void pickBox(bool custom, int index);
    void pickHueSat(int hue, int sat);
    void pickLum(int lum);
    void refreshPictures();

    wxWindow* mDialog = nullptr;
    wxColour mColour{0, 0, 0};
    HueSatLum mHsl;
    std::array<wxColour, kCustomCount> mCustom;
    int mCustomSlot = 0;
    bool mFullOpen = false;
    bool mShowing = false;
};

} // namespace host
