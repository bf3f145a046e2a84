#pragma once
// The font face list of the text toolbar: every usable face written in that
// face (symbol faces show their name, then a sample), drawn from one
// program-wide cache of the system's faces.
#include <map>
#include <string>
#include <vector>

#include <wx/arrstr.h>
#include <wx/font.h>
#include <wx/odcombo.h>

struct FontInfo {
    // The face has the Latin set and no "Symbol" in its name.
    bool textFont = false;
    // The face has the Latin or the symbol set.
    bool ansiOrSymbol = false;
    wxFont previewFont;
    wxString faceName;
};
using FontCache = std::map<wxString, FontInfo>;

// The cache, built when empty.
const FontCache& getFontCache();
void buildFontCache();
// Whether the cache holds the faces yet (it is built at start-up).
bool isFontCacheBuilt();
// The faces a list offers: every cached face but those the text code
// replaces when it draws (the empty name, "System" and "Cordia New").
wxArrayString listedFontFaces(const FontCache& cache);
// Draws one entry: a text face in itself; another face's name in the
// control's font, then "ABCDE" in the face 7 pixels on when the face has the
// Latin or the symbol set.
void drawFontFaceItem(wxDC& dc, const wxRect& rect, const FontInfo& info, const wxFont& controlFont);

class FontFaceComboCtrl : public wxOwnerDrawnComboBox {
public:
    // The choices given are ignored: the list comes from the cache.
    FontFaceComboCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxString(),
                      const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      const wxArrayString& choices = wxArrayString(), long style = 0,
                      const wxValidator& validator = wxDefaultValidator, const wxString& name = "fontFaceCombo");

    // The face of the index, "NULL" outside the list.
    wxString getFaceName(int index) const;
    wxString getValue() const { return GetValue(); }
    // Shows the face, joining the list when the system lacks it (a text
    // written in a face not installed here still names its face).
    void showFace(const wxString& face);

    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    wxCoord OnMeasureItemWidth(size_t item) const override;

private:
    wxSize itemExtent(size_t item) const;

    wxArrayString mFaces;
};
