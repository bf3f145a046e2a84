#include "dialogwidgets/FontFaceComboCtrl.h"

#include <algorithm>
#include <mutex>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/fontenum.h>

#include "host/FontFaces.h"

namespace {

std::mutex& cacheMutex()
{
    static std::mutex mutex;
    return mutex;
}

FontCache& cache()
{
    static FontCache faces;
    return faces;
}

constexpr int kPreviewPoints = 10;

wxFont previewFontOf(const wxString& face)
{
    return wxFont(kPreviewPoints, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, face);
}

void fillCache(FontCache& faces)
{
    wxArrayString names = wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, false);
    names.Sort();
    for (const wxString& face : names) {
        if (faces.count(face) != 0) {
            continue;
        }
        const int set = host::fontCharacterSet(face.utf8_string());
        wxFont preview = previewFontOf(face);
        if (set < 0 || !preview.IsOk()) {
            continue;
        }
        FontInfo info;
        info.previewFont = preview;
        info.textFont = set == 0 && face.Find("Symbol") == wxNOT_FOUND;
        info.ansiOrSymbol = set == 0 || set == 2;
        info.faceName = face;
        faces.emplace(face, info);
        // The face is loaded once before any list shows it.
        wxBitmap bitmap(10, 10);
        wxMemoryDC dc(bitmap);
        dc.SetFont(preview);
        dc.DrawText("foo", 0, 5);
    }
}

} // namespace

void buildFontCache()
{
    std::lock_guard<std::mutex> lock(cacheMutex());
    fillCache(cache());
}

bool isFontCacheBuilt()
{
    std::lock_guard<std::mutex> lock(cacheMutex());
    return !cache().empty();
}

const FontCache& getFontCache()
{
    std::lock_guard<std::mutex> lock(cacheMutex());
    if (cache().empty()) {
        fillCache(cache());
    }
    return cache();
}

wxArrayString listedFontFaces(const FontCache& faces)
{
    wxArrayString listed;
    for (const auto& [name, info] : faces) {
        if (name.empty() || name.CmpNoCase("System") == 0 || name.CmpNoCase("Cordia New") == 0) {
            continue;
        }
        listed.Add(name);
    }
    return listed;
}

void drawFontFaceItem(wxDC& dc, const wxRect& rect, const FontInfo& info, const wxFont& controlFont)
{
    if (info.textFont) {
        dc.SetFont(info.previewFont);
        dc.DrawText(info.faceName, rect.GetTopLeft());
        return;
    }
    dc.SetFont(controlFont);
    dc.DrawText(info.faceName, rect.GetTopLeft());
    if (info.ansiOrSymbol) {
        const int nameWidth = dc.GetTextExtent(info.faceName).x;
        dc.SetFont(info.previewFont);
        dc.DrawText("ABCDE", rect.GetLeft() + nameWidth + 7, rect.GetTop());
    }
}

FontFaceComboCtrl::FontFaceComboCtrl(wxWindow* parent, wxWindowID id, const wxString& value,
                                     const wxPoint& position, const wxSize& size, const wxArrayString&, long style,
                                     const wxValidator& validator, const wxString& name)
    : mFaces(listedFontFaces(getFontCache()))
{
    Create(parent, id, value, position, size, mFaces, style | wxCB_READONLY, validator, name);
}

wxString FontFaceComboCtrl::getFaceName(int index) const
{
    return index >= 0 && index < static_cast<int>(mFaces.size()) ? mFaces[index] : wxString("NULL");
}

void FontFaceComboCtrl::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int) const
{
    const FontCache& faces = getFontCache();
    const wxString face = getFaceName(item);
    const auto found = faces.find(face);
    if (found != faces.end()) {
        drawFontFaceItem(dc, rect, found->second, GetFont());
    } else if (item >= 0 && item < static_cast<int>(mFaces.size())) {
        // A face the system lacks: its name in the control's font.
        dc.SetFont(GetFont());
        dc.DrawText(face, rect.x + 2, rect.y + (rect.height - dc.GetCharHeight()) / 2);
    }
}

void FontFaceComboCtrl::showFace(const wxString& face)
{
    if (!face.empty() && mFaces.Index(face) == wxNOT_FOUND) {
        mFaces.Add(face);
        Append(face);
    }
    const int index = face.empty() ? wxNOT_FOUND : FindString(face, true);
    if (index != wxNOT_FOUND) {
        SetSelection(index);
    } else {
        SetValue(face);
    }
}

wxSize FontFaceComboCtrl::itemExtent(size_t item) const
{
    const FontCache& faces = getFontCache();
    const auto found = faces.find(getFaceName(static_cast<int>(item)));
    wxBitmap bitmap(1, 1);
    wxMemoryDC dc(bitmap);
    if (found == faces.end()) {
        if (item >= mFaces.size()) {
            return wxSize(0, 0);
        }
        dc.SetFont(GetFont());
        return dc.GetTextExtent(mFaces[item]);
    }
    dc.SetFont(found->second.previewFont);
    return dc.GetTextExtent(found->second.faceName);
}

wxCoord FontFaceComboCtrl::OnMeasureItem(size_t item) const
{
    return itemExtent(item).y;
}

wxCoord FontFaceComboCtrl::OnMeasureItemWidth(size_t item) const
{
    return itemExtent(item).x;
}
