/*
 * Supplies the font dialog used to choose a replacement font and registers it as the chooser. The
 * initial LogFont is turned into a dialog font, and the user's choice is turned back into a
 * LogFont, or into nothing on cancel.
 */
#include "text/ui/ReplaceFontDialog.h"

#include <wx/fontdlg.h>

#include "host/FontFaces.h"
#include "text/InstalledFonts.h"

namespace {

// Only the face and style are chosen: the size stays at 10 points.
constexpr int kReplacementPoints = 10;

std::optional<host::LogFont> chooseReplacementFont(const host::LogFont& initial, const std::string& title)
{
    wxFontData data;
    wxFont font(wxFontInfo(kReplacementPoints)
                    .FaceName(wxString::FromUTF8(host::substituteFontFace(initial.faceName)))
                    .Bold(initial.weight >= 700)
                    .Italic(initial.italic != 0));
    data.SetInitialFont(font);
    // Equal lower and upper limits fix the size.
    data.SetRange(kReplacementPoints, kReplacementPoints);
    data.EnableEffects(false);
    data.SetAllowSymbols(false);
    wxFontDialog dialog(nullptr, data);
    dialog.SetTitle(wxString::FromUTF8(title));
    if (dialog.ShowModal() != wxID_OK) {
        return std::nullopt;
    }
    const wxFont chosen = dialog.GetFontData().GetChosenFont();
    host::LogFont result;
    // The limit counts UTF-8 bytes, not characters.
    result.faceName = chosen.GetFaceName().utf8_string().substr(0, host::LogFont::kMaxFace);
    result.weight = chosen.GetNumericWeight();
    // A slanted style counts as italic too.
    result.italic = chosen.GetStyle() != wxFONTSTYLE_NORMAL ? 255 : 0;
    result.underline = chosen.GetUnderlined() ? 1 : 0;
    result.strikeOut = chosen.GetStrikethrough() ? 1 : 0;
    result.charSet = 1;
    return result;
}

} // namespace

void installReplaceFontDialog()
{
    setReplacementFontChooser(chooseReplacementFont);
}
