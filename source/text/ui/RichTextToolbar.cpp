/*
 * Builds the formatting toolbar and makes its tools mirror a run format. The constructor adds
 * tools and controls in the order they appear and then calls Realize. After that showRunInfo is
 * the way in for a format: it switches the toolbar's events off, sets the style and alignment
 * tools, recolours the colour tool, and fills the face and size fields. Commands raised by the
 * tools are not handled here but by whoever connects to them.
 */
#include "text/ui/RichTextToolbar.h"

#include <algorithm>
#include <string>
#include <utility>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include "dialogwidgets/FontFaceComboCtrl.h"
#include "dialogwidgets/FontSizeComboCtrl.h"
#include "dialogwidgets/ZoomSpinner.h"
#include "error/VixException.h"
#include "images/ui/ButtonBitmaps.h"
#include "shell/StringTable.h"

namespace {

constexpr int kTextToolSize = 20;

wxString tip(int id)
{
    return wxString::FromUTF8(loadResourceString(id));
}

// Keeps a window's events off while the toolbar shows a format.
class EventsOff {
public:
    // The earlier state is remembered and put back, so nested uses do not switch events on too
    // early.
    explicit EventsOff(wxEvtHandler& handler) : mHandler(handler), mWas(handler.GetEvtHandlerEnabled())
    {
        mHandler.SetEvtHandlerEnabled(false);
    }
    ~EventsOff() { mHandler.SetEvtHandlerEnabled(mWas); }
    // A copy would restore the handler's state a second time, so copying is ruled out.
    EventsOff(const EventsOff&) = delete;
    EventsOff& operator=(const EventsOff&) = delete;

private:
    wxEvtHandler& mHandler;
    bool mWas;
};

// The letter a button shows when its picture file is missing, so that the
// user still tells the buttons apart.
const char* fallbackMark(const std::string& name)
{
    static const std::pair<const char*, const char*> kMarks[] = {
        {"text_color.png", "A"},  {"text_bold.png", "B"},  {"text_italic.png", "I"},
        {"text_underline.png", "U"}, {"text_strike.png", "S"}, {"text_left.png", "L"},
        {"text_center.png", "C"}, {"text_right.png", "R"}, {"text_paragraph_options.png", "P"},
    };
    for (const auto& [file, mark] : kMarks) {
        if (name == file) {
            return mark;
        }
    }
    // Reached for a picture name that is not in the table.
    return "?";
}

// A button image of the tool size, its letter drawn in black on a clear
// ground, for a button whose picture file is missing.
wxBitmap lettered(const char* name)
{
    // Draws the letter black on white, then turns darkness into alpha. The pixel loop relies on
    // the image being exactly kTextToolSize on each side.
    wxBitmap canvas(kTextToolSize, kTextToolSize, 24);
    {
        // The inner block ends the memory DC, which releases the bitmap before it is converted to
        // an image.
        wxMemoryDC dc(canvas);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        font.SetPixelSize(wxSize(0, kTextToolSize - 6));
        font.SetWeight(wxFONTWEIGHT_BOLD);
        dc.SetFont(font);
        dc.SetTextForeground(*wxBLACK);
        const wxString mark = wxString::FromUTF8(fallbackMark(name));
        const wxSize extent = dc.GetTextExtent(mark);
        dc.DrawText(mark, (kTextToolSize - extent.x) / 2, (kTextToolSize - extent.y) / 2);
    }
    // The darkness of each pixel becomes the letter's cover.
    wxImage image = canvas.ConvertToImage();
    // The alpha plane has to exist before GetAlpha can return a pointer to it.
    image.InitAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (int i = 0; i < kTextToolSize * kTextToolSize; ++i) {
        const int grey = (rgb[3 * i] + rgb[3 * i + 1] + rgb[3 * i + 2]) / 3;
        // White (255) becomes alpha 0 and black (0) becomes 255; a smoothed edge pixel with a mean
        // of 85 gets 170. Averaging the three channels also evens out coloured font smoothing.
        alpha[i] = static_cast<unsigned char>(255 - grey);
        rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = 0;
    }
    return wxBitmap(image);
}

wxBitmap imageOrLetter(const char* name)
{
    wxBitmap bitmap = loadButtonBitmap(name);
    if (bitmap.IsOk()) {
        return bitmap;
    }
    return lettered(name);
}

} // namespace

RichTextToolbar::RichTextToolbar(TovelView* view, wxWindow* parent, wxWindowID id, const wxPoint& position,
                                 const wxSize& size, long style, const wxString& name)
    : wxToolBar(parent, id, position, size, style, name), EventSlottable(this), mView(view)
{
    wxClientDC screen(this);
    screen.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    const wxSize letter = screen.GetTextExtent("A");
    int bitmapHeight = kTextToolSize;
    int nameHeight = wxDefaultCoord;
    // Above 96 dots per inch the tools grow with the text: a letter height of 25 gives max(20, 25
    // + 5) = 30 pixels, and the font name field takes the same height. Otherwise the height is 20
    // and the field keeps its default.
    if (screen.GetPPI().y > 96) {
        bitmapHeight = std::max(kTextToolSize, letter.y + 5);
        nameHeight = bitmapHeight;
    }
    SetToolBitmapSize(wxSize(kTextToolSize, bitmapHeight));

    addSpacer();
    mComboFontName = new FontFaceComboCtrl(this, kFontName, wxString(), wxDefaultPosition, wxSize(140, nameHeight),
                                           wxArrayString(), wxCB_READONLY, wxDefaultValidator, "Font Name Combo Box");
    mComboFontName->SetToolTip(tip(10520));
    AddControl(mComboFontName);
    mComboFontSize = new FontSizeComboCtrl(this, kFontSize, wxString(), wxDefaultPosition,
                                           wxSize(GetTextExtent("0000 mm").x + 40, wxDefaultCoord), wxTE_PROCESS_ENTER, wxDefaultValidator, "Font Size", view);
    mComboFontSize->setReportInvalid(false);
    mComboFontSize->SetToolTip(tip(10521));
    AddControl(mComboFontSize);
    addSpacer();
    // The picture is kept because setColourSwatch takes the tool's shape from it at each
    // recolouring.
    mColourImage = imageOrLetter("text_color.png");
    AddTool(kColour, wxString(), mColourImage, tip(10522), wxITEM_NORMAL);
    addSpacer();
    addButton(kBold, "text_bold.png", 10523, wxITEM_CHECK);
    addButton(kItalic, "text_italic.png", 10524, wxITEM_CHECK);
    addButton(kUnderline, "text_underline.png", 10525, wxITEM_CHECK);
    addButton(kStrikeout, "text_strike.png", 10526, wxITEM_CHECK);
    addSpacer();
    addButton(kAlignLeft, "text_left.png", 10527, wxITEM_CHECK);
    addButton(kAlignCentre, "text_center.png", 10528, wxITEM_CHECK);
    addButton(kAlignRight, "text_right.png", 10529, wxITEM_CHECK);
    addSpacer();
    addButton(kParagraphOptions, "text_paragraph_options.png", 10519, wxITEM_NORMAL);
    addSpacer();
    addSpacer();
    mZoom = new ZoomSpinner(this, kZoom, wxDefaultPosition, wxSize(5 * letter.x + 60, wxDefaultCoord));
    mZoom->SetToolTip(tip(10532));
    AddControl(mZoom);
    addSpacer();

    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    // Tools become visible in the toolbar only through Realize, so it comes after the last one is
    // added.
    Realize();
}

RichTextToolbar::~RichTextToolbar()
{
    disconnectAll();
}

void RichTextToolbar::addSpacer()
{
    // A gap is an empty, disabled 5 by 5 text control, which cannot take the focus and draws no
    // separator line.
    auto* spacer = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(5, 5),
                                    wxBORDER_NONE | wxTRANSPARENT_WINDOW);
    spacer->Disable();
    AddControl(spacer);
}

void RichTextToolbar::addButton(int id, const char* image, int tipId, wxItemKind kind)
{
    AddTool(id, wxString(), imageOrLetter(image), tip(tipId), kind);
}

FontSizeComboCtrl& RichTextToolbar::fontSizeControl() const
{
    if (mComboFontSize == nullptr) {
        VIX_THROW(kVixNullPointer, "mComboFontSize");
    }
    return *mComboFontSize;
}

int RichTextToolbar::zoomValue() const
{
    // Once the zoom control has been removed the zoom counts as 100.
    return mZoom != nullptr ? mZoom->getZoom() : 100;
}

void RichTextToolbar::setZoomValue(int percent)
{
    if (mZoom != nullptr) {
        mZoom->setValue(percent);
    }
}

void RichTextToolbar::runPrintSizeDialog()
{
    fontSizeControl().editPaperToModel();
}

void RichTextToolbar::removeMultiSelectTools()
{
    DeleteTool(kInsertMacro);
    if (mZoom != nullptr) {
        // DeleteTool also destroys the control the tool holds, so the pointer is cleared at once.
        // The null test lets this method be called again, as the multiple selection controller
        // does on rebinding.
        DeleteTool(kZoom);
        mZoom = nullptr;
    }
    Realize();
}

void RichTextToolbar::disableParagraphTools()
{
    for (const int id : {kAlignLeft, kAlignCentre, kAlignRight, kParagraphOptions}) {
        EnableTool(id, false);
    }
}

void RichTextToolbar::setToolState(int id, std::optional<bool> value)
{
    if (FindById(id) == nullptr) {
        return;
    }
    // ToggleTool raises no command, so showing a state does not run the style handlers.
    ToggleTool(id, value.value_or(false));
    mMixed[id] = !value.has_value();
}

bool RichTextToolbar::isToolMixed(int id) const
{
    const auto found = mMixed.find(id);
    return found != mMixed.end() && found->second;
}

void RichTextToolbar::setColourSwatch(int id, std::optional<rgbColor> colour)
{
    if (FindById(id) == nullptr) {
        return;
    }
    const wxColour shown = colour ? wxColour(colour->red, colour->green, colour->blue) : *wxLIGHT_GREY;
    // Notifications come with nearly every key and click, so an unchanged colour returns here
    // before a bitmap is built. The one remembered colour serves the single tool that showRunInfo
    // recolours.
    if (mShownColour && *mShownColour == shown) {
        return;
    }
    // The button shows its image's shape in the colour.
    wxImage image = mColourImage.ConvertToImage();
    if (image.HasAlpha()) {
        // With a threshold of 1 only fully clear pixels are masked out; a pixel with any cover at
        // all shows in the full colour.
        image.ConvertAlphaToMask(1);
    }
    // A plain rectangle is filled with the colour, and the picture's mask then cuts the shape out
    // of it. The DC must be gone before the mask is set, since a bitmap still selected into it
    // should not be changed.
    wxBitmap filled(image.GetWidth(), image.GetHeight());
    {
        wxMemoryDC dc(filled);
        dc.SetPen(wxPen(shown, 1));
        dc.SetBrush(wxBrush(shown));
        dc.DrawRectangle(0, 0, image.GetWidth(), image.GetHeight());
    }
    if (image.HasMask()) {
        // The bitmap takes ownership of the mask.
        filled.SetMask(new wxMask(wxBitmap(image), wxColour(image.GetMaskRed(), image.GetMaskGreen(),
                                                             image.GetMaskBlue())));
    }
    SetToolNormalBitmap(id, filled);
    mShownColour = shown;
    ++mSwatchRebuilds;
    SetSize(GetBestSize());
}

void RichTextToolbar::showRunInfo(const std::shared_ptr<TextRunInfo>& info,
                                  const std::shared_ptr<TextEditScaleInfo>& scale)
{
    // Declared before the null check, so events come back on even when the exception is thrown.
    EventsOff off(*this);
    if (!info) {
        VIX_THROW(kVixNullPointer, "textInfo.get()");
    }
    setToolState(kBold, info->bold);
    setToolState(kItalic, info->italic);
    setToolState(kUnderline, info->underline);
    setToolState(kStrikeout, info->strikeout);
    // A selection without a common alignment shows as left. Exactly one button is pressed for the
    // values 0 to 2: alignment 1 presses centre and releases the other two.
    const int32_t alignment = info->alignment.value_or(0);
    setToolState(kAlignLeft, alignment == 0);
    setToolState(kAlignCentre, alignment == 1);
    setToolState(kAlignRight, alignment == 2);
    setColourSwatch(kColour, info->color);
    if (mComboFontName != nullptr) {
        // Without a common face the field is shown empty.
        mComboFontName->showFace(info->faceName ? wxString::FromUTF8(*info->faceName) : wxString());
    }
    fontSizeControl().setSize(info->size, scale ? scale->shared() : nullptr);
    Refresh();
}
