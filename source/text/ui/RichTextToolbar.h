#pragma once
// The formatting toolbar above the rich text edit widget: font face and
// size, colour, the four styles, the three alignments, the paragraph
// options and the zoom. It shows a run format and raises commands; the
// controller binds them.
#include <map>
#include <memory>
#include <optional>

#include <wx/toolbar.h>

#include "foundation/rgbColor.h"
#include "text/TextEditScaleInfo.h"
#include "text/TextRunInfo.h"
#include "text/ui/EventSlottable.h"

class FontFaceComboCtrl;
class FontSizeComboCtrl;
class TovelView;
class ZoomSpinner;

class RichTextToolbar : public wxToolBar, public EventSlottable {
public:
    static constexpr int kColour = 1000;
    static constexpr int kStrikeout = 1001;
    static constexpr int kAlignLeft = 1002;
    static constexpr int kAlignCentre = 1003;
    static constexpr int kAlignRight = 1004;
    static constexpr int kSpellCheck = 1005;
    static constexpr int kInsertMacro = 1006;
    static constexpr int kFontSize = 1007;
    static constexpr int kFontName = 1008;
    static constexpr int kZoom = 1009;
    static constexpr int kPrintSize = 1010;
    static constexpr int kParagraphOptions = 1011;
    static constexpr int kBold = 5126;
    static constexpr int kItalic = 5127;
    static constexpr int kUnderline = 5132;

    RichTextToolbar(TovelView* view, wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxTB_HORIZONTAL | wxTB_FLAT,
                    const wxString& name = "Rich Text Toolbar");
    ~RichTextToolbar() override;

    void showRunInfo(const std::shared_ptr<TextRunInfo>& info, const std::shared_ptr<TextEditScaleInfo>& scale);
    FontSizeComboCtrl& fontSizeControl() const;
    FontFaceComboCtrl* fontNameControl() const { return mComboFontName; }
    ZoomSpinner* zoomControl() const { return mZoom; }
    int zoomValue() const;
    void setZoomValue(int percent);
    void runPrintSizeDialog();
    void removeMultiSelectTools();
    void disableParagraphTools();
    // Pressed exactly when the value holds true; shown as mixed without one.
    void setToolState(int id, std::optional<bool> value);
    bool isToolMixed(int id) const;
    void setColourSwatch(int id, std::optional<rgbColor> colour);
    // The colour the colour tool shows, once it shows one.
    std::optional<wxColour> shownColour() const { return mShownColour; }
    int swatchRebuilds() const { return mSwatchRebuilds; }

private:
    void addSpacer();
    void addButton(int id, const char* image, int tip, wxItemKind kind);

    TovelView* mView;
    FontSizeComboCtrl* mComboFontSize = nullptr;
    FontFaceComboCtrl* mComboFontName = nullptr;
    ZoomSpinner* mZoom = nullptr;
    wxBitmap mColourImage;
    std::optional<wxColour> mShownColour;
    std::map<int, bool> mMixed;
    int mSwatchRebuilds = 0;
};
