#include "host/ColorDialogControls.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/window.h>

namespace host {

namespace {

constexpr int kMaxHue = kHueSatLumScale - 1;

// Places a control by the dialog's units.
void place(wxWindow* dialog, wxWindow* control, int x, int y, int width, int height)
{
    const wxPoint at = dialog->ConvertDialogToPixels(wxPoint(x, y));
    const wxSize size = dialog->ConvertDialogToPixels(wxSize(width, height));
    control->SetSize(at.x, at.y, size.x, size.y);
}

wxStaticText* label(wxWindow* dialog, const char* text, int x, int y, int width)
{
    auto* control = new wxStaticText(dialog, wxID_ANY, wxString::FromUTF8(text));
    place(dialog, control, x, y, width, 10);
    return control;
}

int parseField(wxString text, int maximum)
{
    long value = 0;
    if (!text.Trim().Trim(false).ToLong(&value)) {
        return 0;
    }
    return static_cast<int>(std::clamp<long>(value, 0, maximum));
}

} // namespace

HueSatLum toHueSatLum(const wxColour& colour)
{
    const double r = colour.Red() / 255.0;
    const double g = colour.Green() / 255.0;
    const double b = colour.Blue() / 255.0;
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    const double lum = (high + low) / 2.0;
    HueSatLum out;
    out.lum = static_cast<int>(std::lround(lum * kHueSatLumScale));
    const double spread = high - low;
    if (spread <= 0.0) {
        return out;
    }
    const double sat = lum <= 0.5 ? spread / (high + low) : spread / (2.0 - high - low);
    double sector = 0.0;
    if (high == r) {
        sector = std::fmod((g - b) / spread + 6.0, 6.0);
    } else if (high == g) {
        sector = (b - r) / spread + 2.0;
    } else {
        sector = (r - g) / spread + 4.0;
    }
    out.sat = static_cast<int>(std::lround(sat * kHueSatLumScale));
    out.hue = static_cast<int>(std::lround(sector * kHueSatLumScale / 6.0)) % kHueSatLumScale;
    return out;
}

wxColour fromHueSatLum(const HueSatLum& value)
{
    const double lum = std::clamp(value.lum, 0, kHueSatLumScale) / double(kHueSatLumScale);
    const double sat = std::clamp(value.sat, 0, kHueSatLumScale) / double(kHueSatLumScale);
    const double hue = std::clamp(value.hue, 0, kMaxHue) * 6.0 / kHueSatLumScale;
    const double chroma = (1.0 - std::fabs(2.0 * lum - 1.0)) * sat;
    const double second = chroma * (1.0 - std::fabs(std::fmod(hue, 2.0) - 1.0));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
    case 0: r = chroma, g = second; break;
    case 1: r = second, g = chroma; break;
    case 2: g = chroma, b = second; break;
    case 3: g = second, b = chroma; break;
    case 4: r = second, b = chroma; break;
    default: r = chroma, b = second; break;
    }
    const double base = lum - chroma / 2.0;
    auto channel = [base](double c) {
        return static_cast<unsigned char>(std::clamp<long>(std::lround((c + base) * 255.0), 0, 255));
    };
    return wxColour(channel(r), channel(g), channel(b));
}

// The basic or the custom colours: a grid of boxes, the chosen one framed.
class ColorBoxes : public wxWindow {
public:
    ColorBoxes(ColorDialogControls& owner, wxWindow* parent, int id, int columns, int rows, bool custom)
        : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS), mOwner(owner), mColumns(columns),
          mRows(rows), mCustom(custom)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &ColorBoxes::onPaint, this);
        Bind(wxEVT_LEFT_DOWN, &ColorBoxes::onClick, this);
    }
    int chosen = -1;

private:
    wxRect boxRect(int index) const
    {
        const wxSize size = GetClientSize();
        const int width = size.x / mColumns;
        const int height = size.y / mRows;
        return {(index % mColumns) * width + 2, (index / mColumns) * height + 2, width - 4, height - 4};
    }
    wxColour colourOf(int index) const
    {
        return mCustom ? mOwner.mCustom[static_cast<size_t>(index)] : ColorDialogControls::basicColour(index);
    }
    void onPaint(wxPaintEvent&)
    {
        wxAutoBufferedPaintDC dc(this);
        dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
        dc.Clear();
        for (int index = 0; index < mColumns * mRows; ++index) {
            const wxRect box = boxRect(index);
            if (index == chosen) {
                dc.SetPen(*wxBLACK_PEN);
                dc.SetBrush(*wxTRANSPARENT_BRUSH);
                dc.DrawRectangle(wxRect(box).Inflate(2));
            }
            dc.SetPen(wxPen(wxColour(128, 128, 128)));
            dc.SetBrush(wxBrush(colourOf(index)));
            dc.DrawRectangle(box);
        }
    }
    void onClick(wxMouseEvent& event)
    {
        for (int index = 0; index < mColumns * mRows; ++index) {
            if (wxRect(boxRect(index)).Inflate(2).Contains(event.GetPosition())) {
                mOwner.pickBox(mCustom, index);
                return;
            }
        }
    }

    ColorDialogControls& mOwner;
    int mColumns;
    int mRows;
    bool mCustom;
};

// Hue across, saturation up, at the middle luminance; a cross marks the colour.
class ColorField : public wxWindow {
public:
    ColorField(ColorDialogControls& owner, wxWindow* parent)
        : wxWindow(parent, kColorFieldId, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN), mOwner(owner)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &ColorField::onPaint, this);
        Bind(wxEVT_LEFT_DOWN, &ColorField::onMouse, this);
        Bind(wxEVT_MOTION, &ColorField::onMouse, this);
        Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            mPicture = wxBitmap();
            event.Skip();
        });
    }

private:
    void onPaint(wxPaintEvent&)
    {
        wxAutoBufferedPaintDC dc(this);
        const wxSize size = GetClientSize();
        if (size.x <= 0 || size.y <= 0) {
            return;
        }
        if (!mPicture.IsOk()) {
            wxImage image(size.x, size.y);
            for (int y = 0; y < size.y; ++y) {
                for (int x = 0; x < size.x; ++x) {
                    const wxColour c = fromHueSatLum(
                        {x * kMaxHue / std::max(size.x - 1, 1),
                         kHueSatLumScale - y * kHueSatLumScale / std::max(size.y - 1, 1), kHueSatLumScale / 2});
                    image.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
                }
            }
            mPicture = wxBitmap(image);
        }
        dc.DrawBitmap(mPicture, 0, 0);
        const HueSatLum& hsl = mOwner.mHsl;
        const int x = hsl.hue * std::max(size.x - 1, 1) / kMaxHue;
        const int y = (kHueSatLumScale - hsl.sat) * std::max(size.y - 1, 1) / kHueSatLumScale;
        dc.SetPen(*wxBLACK_PEN);
        dc.DrawLine(x - 8, y, x - 2, y);
        dc.DrawLine(x + 3, y, x + 9, y);
        dc.DrawLine(x, y - 8, x, y - 2);
        dc.DrawLine(x, y + 3, x, y + 9);
    }
    void onMouse(wxMouseEvent& event)
    {
        event.Skip();
        if (!event.LeftIsDown()) {
            return;
        }
        const wxSize size = GetClientSize();
        const int x = std::clamp(event.GetX(), 0, std::max(size.x - 1, 1));
        const int y = std::clamp(event.GetY(), 0, std::max(size.y - 1, 1));
        mOwner.pickHueSat(x * kMaxHue / std::max(size.x - 1, 1),
                          kHueSatLumScale - y * kHueSatLumScale / std::max(size.y - 1, 1));
    }

    ColorDialogControls& mOwner;
    wxBitmap mPicture;
};

// Luminance from white at the top to black at the bottom, for the colour's
// hue and saturation; the arrow on the right marks the luminance.
class LumBar : public wxWindow {
public:
    LumBar(ColorDialogControls& owner, wxWindow* parent)
        : wxWindow(parent, kColorLumBarId, wxDefaultPosition, wxDefaultSize), mOwner(owner)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &LumBar::onPaint, this);
        Bind(wxEVT_LEFT_DOWN, &LumBar::onMouse, this);
        Bind(wxEVT_MOTION, &LumBar::onMouse, this);
    }

private:
    static constexpr int kArrowWidth = 8;
    void onPaint(wxPaintEvent&)
    {
        wxAutoBufferedPaintDC dc(this);
        dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
        dc.Clear();
        const wxSize size = GetClientSize();
        const int barWidth = std::max(size.x - kArrowWidth, 1);
        const HueSatLum& hsl = mOwner.mHsl;
        for (int y = 0; y < size.y; ++y) {
            const int lum = kHueSatLumScale - y * kHueSatLumScale / std::max(size.y - 1, 1);
            dc.SetPen(wxPen(fromHueSatLum({hsl.hue, hsl.sat, lum})));
            dc.DrawLine(0, y, barWidth, y);
        }
        const int at = (kHueSatLumScale - hsl.lum) * std::max(size.y - 1, 1) / kHueSatLumScale;
        const wxPoint arrow[] = {{barWidth + 1, at}, {size.x - 1, at - 4}, {size.x - 1, at + 4}};
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.DrawPolygon(3, arrow);
    }
    void onMouse(wxMouseEvent& event)
    {
        event.Skip();
        if (!event.LeftIsDown()) {
            return;
        }
        const int height = std::max(GetClientSize().y - 1, 1);
        const int y = std::clamp(event.GetY(), 0, height);
        mOwner.pickLum(kHueSatLumScale - y * kHueSatLumScale / height);
    }

    ColorDialogControls& mOwner;
};

wxColour ColorDialogControls::basicColour(int index)
{
    // Six rows of eight: five rows of hues from light to dark, then greys.
    static constexpr int kHues[8] = {0, 20, 40, 80, 120, 140, 160, 200};
    static constexpr int kLums[5] = {200, 160, 120, 80, 40};
    index = std::clamp(index, 0, kBasicCount - 1);
    const int row = index / 8;
    const int column = index % 8;
    if (row == 5) {
        const auto grey = static_cast<unsigned char>(column * 255 / 7);
        return wxColour(grey, grey, grey);
    }
    return fromHueSatLum({kHues[column], kHueSatLumScale, kLums[row]});
}

void ColorDialogControls::build(wxWindow* dialog, bool showHelp)
{
    mDialog = dialog;
    label(dialog, "&Basic colors:", 4, 4, 140);
    place(dialog, new ColorBoxes(*this, dialog, kColorBasicId, 8, 6, false), 4, 14, 140, 86);
    label(dialog, "&Custom colors:", 4, 104, 140);
    place(dialog, new ColorBoxes(*this, dialog, kColorCustomId, 8, 2, true), 4, 114, 140, 28);
    auto* define = new wxButton(dialog, kColorDefineId, "&Define Custom Colors >>");
    place(dialog, define, 4, 146, 140, 14);
    place(dialog, new wxButton(dialog, 1, "OK"), 4, 164, 44, 14);
    place(dialog, new wxButton(dialog, 2, "Cancel"), 52, 164, 44, 14);
    auto* help = new wxButton(dialog, kColorHelpId, "&Help");
    place(dialog, help, 100, 164, 44, 14);
    help->Show(showHelp);

    place(dialog, new ColorField(*this, dialog), 152, 4, 118, 96);
    place(dialog, new LumBar(*this, dialog), 274, 4, 14, 96);
    auto* sample = new wxWindow(dialog, kColorSampleId, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN);
    place(dialog, sample, 152, 104, 40, 42);
    struct Field {
        int id;
        const char* text;
        int x;
        int y;
        int labelWidth;
    };
    for (const Field& field :
         {Field{kColorHueId, "Hu&e:", 194, 104, 20}, Field{kColorSatId, "&Sat:", 194, 118, 20},
          Field{kColorLumId, "&Lum:", 194, 132, 20}, Field{kColorRedId, "&Red:", 241, 104, 26},
          Field{kColorGreenId, "&Green:", 241, 118, 26}, Field{kColorBlueId, "Bl&ue:", 241, 132, 26}}) {
        label(dialog, field.text, field.x, field.y + 2, field.labelWidth);
        auto* edit = new wxTextCtrl(dialog, field.id, "0");
        edit->SetMaxLength(3);
        place(dialog, edit, field.x + field.labelWidth, field.y, 24, 13);
        edit->Bind(wxEVT_TEXT, &ColorDialogControls::onField, this);
    }
    place(dialog, new wxButton(dialog, kColorAddId, "&Add to Custom Colors"), 152, 164, 136, 14);
    define->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        event.Skip();
        openFully();
    });
    dialog->FindWindow(kColorAddId)->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        event.Skip();
        mCustom[static_cast<size_t>(mCustomSlot)] = mColour;
        mCustomSlot = (mCustomSlot + 1) % kCustomCount;
        if (auto* boxes = dynamic_cast<ColorBoxes*>(mDialog->FindWindow(kColorCustomId))) {
            boxes->chosen = mCustomSlot;
        }
        refreshPictures();
    });
}

void ColorDialogControls::start(const wxColour& colour, const std::array<wxColour, kCustomCount>& custom,
                                bool fullOpen)
{
    mCustom = custom;
    mFullOpen = false;
    if (fullOpen) {
        openFully();
    } else {
        for (const int id : {kColorFieldId, kColorLumBarId, kColorSampleId, kColorHueId, kColorSatId, kColorLumId,
                             kColorRedId, kColorGreenId, kColorBlueId, kColorAddId}) {
            if (wxWindow* control = mDialog->FindWindow(id)) {
                control->Enable(false);
            }
        }
    }
    setColour(colour);
}

void ColorDialogControls::openFully()
{
    if (mFullOpen || mDialog == nullptr) {
        return;
    }
    mFullOpen = true;
    for (wxWindow* control : mDialog->GetChildren()) {
        control->Enable(true);
    }
    if (wxWindow* define = mDialog->FindWindow(kColorDefineId)) {
        define->Enable(false);
    }
}

void ColorDialogControls::setColour(const wxColour& colour)
{
    mColour = colour;
    mHsl = toHueSatLum(colour);
    showColour(true, true);
}

void ColorDialogControls::showColour(bool rgbFields, bool hslFields)
{
    if (mDialog == nullptr) {
        return;
    }
    mShowing = true;
    auto show = [this](int id, int value) {
        if (auto* edit = dynamic_cast<wxTextCtrl*>(mDialog->FindWindow(id))) {
            const wxString text = wxString::Format("%d", value);
            if (edit->GetValue() != text) {
                edit->ChangeValue(text);
            }
        }
    };
    if (rgbFields) {
        show(kColorRedId, mColour.Red());
        show(kColorGreenId, mColour.Green());
        show(kColorBlueId, mColour.Blue());
    }
    if (hslFields) {
        show(kColorHueId, mHsl.hue);
        show(kColorSatId, mHsl.sat);
        show(kColorLumId, mHsl.lum);
    }
    mShowing = false;
    refreshPictures();
}

void ColorDialogControls::refreshPictures()
{
    if (wxWindow* sample = mDialog->FindWindow(kColorSampleId)) {
        sample->SetBackgroundColour(mColour);
        sample->Refresh();
    }
    for (const int id : {kColorFieldId, kColorLumBarId, kColorBasicId, kColorCustomId}) {
        if (wxWindow* control = mDialog->FindWindow(id)) {
            control->Refresh();
        }
    }
}

void ColorDialogControls::onField(wxCommandEvent& event)
{
    // The dialog hears of the change as well.
    event.Skip();
    if (mShowing || mDialog == nullptr) {
        return;
    }
    auto value = [this](int id, int maximum) {
        auto* edit = dynamic_cast<wxTextCtrl*>(mDialog->FindWindow(id));
        return edit != nullptr ? parseField(edit->GetValue(), maximum) : 0;
    };
    const int id = event.GetId();
    if (id == kColorRedId || id == kColorGreenId || id == kColorBlueId) {
        mColour = wxColour(static_cast<unsigned char>(value(kColorRedId, 255)),
                           static_cast<unsigned char>(value(kColorGreenId, 255)),
                           static_cast<unsigned char>(value(kColorBlueId, 255)));
        mHsl = toHueSatLum(mColour);
        showColour(false, true);
    } else {
        mHsl = {value(kColorHueId, kMaxHue), value(kColorSatId, kHueSatLumScale), value(kColorLumId, kHueSatLumScale)};
        mColour = fromHueSatLum(mHsl);
        showColour(true, false);
    }
}

void ColorDialogControls::pickBox(bool custom, int index)
{
    auto* boxes = dynamic_cast<ColorBoxes*>(mDialog->FindWindow(custom ? kColorCustomId : kColorBasicId));
    auto* other = dynamic_cast<ColorBoxes*>(mDialog->FindWindow(custom ? kColorBasicId : kColorCustomId));
    if (boxes != nullptr) {
        boxes->chosen = index;
    }
    if (other != nullptr) {
        other->chosen = -1;
    }
    if (custom) {
        mCustomSlot = index;
    }
    setColour(custom ? mCustom[static_cast<size_t>(index)] : basicColour(index));
}

void ColorDialogControls::pickHueSat(int hue, int sat)
{
    if (!mFullOpen) {
        return;
    }
    mHsl.hue = std::clamp(hue, 0, kMaxHue);
    mHsl.sat = std::clamp(sat, 0, kHueSatLumScale);
    mColour = fromHueSatLum(mHsl);
    showColour(true, true);
}

void ColorDialogControls::pickLum(int lum)
{
    if (!mFullOpen) {
        return;
    }
    mHsl.lum = std::clamp(lum, 0, kHueSatLumScale);
    mColour = fromHueSatLum(mHsl);
    showColour(true, true);
}

} // namespace host
