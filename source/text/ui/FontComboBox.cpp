#include "text/ui/FontComboBox.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/bmpcbox.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>

#include "dialogs/modalDialog.h"
#include "dialogwidgets/FontFaceComboCtrl.h"
#include "error/MessagingSystem.h"

namespace {

std::vector<FontComboBox::Entry> installedEntries()
{
    std::vector<FontComboBox::Entry> entries;
    for (const auto& [name, info] : getFontCache()) {
        // Every face here is scalable; one that lacks the Latin letters is
        // named in the control's font before its sample.
        entries.push_back(FontComboBox::Entry{name.utf8_string(), !info.textFont, true});
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

void sortUnique(std::vector<FontComboBox::Entry>& entries)
{
    std::stable_sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
}

} // namespace

FontComboBox::FontComboBox() : FontComboBox(installedEntries()) {}

FontComboBox::FontComboBox(std::vector<Entry> installed) : fcbFonts(std::move(installed))
{
    std::sort(fcbFonts.begin(), fcbFonts.end());
}

int FontComboBox::addUsedFont(const std::string& face)
{
    const auto at = std::lower_bound(fcbFonts.begin(), fcbFonts.end(), Entry{face});
    if (at != fcbFonts.end() && at->mName == face) {
        mUsedFonts.push_back(*at);
    } else {
        mUsedFonts.push_back(Entry{face, false, false});
    }
    return int(mUsedFonts.size()) - 1;
}

void FontComboBox::buildList()
{
    sortUnique(fcbFonts);
    sortUnique(mUsedFonts);
    // Faces the objects use but this computer lacks are listed too.
    std::vector<Entry> merged;
    std::set_union(mUsedFonts.begin(), mUsedFonts.end(), fcbFonts.begin(), fcbFonts.end(),
                   std::back_inserter(merged));
    fcbFonts = std::move(merged);
    for (const Entry& used : mUsedFonts) {
        const auto at = std::lower_bound(fcbFonts.begin(), fcbFonts.end(), used);
        if (at == fcbFonts.end() || !(*at == used)) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "iter != fcbFonts.end()");
            continue;
        }
        mergeValue(long(at - fcbFonts.begin()));
    }
}

void FontComboBox::attach(modalDialog* dialog, int32_t itemId)
{
    PropertyControlStringComboBox::attach(dialog, itemId);
    buildList();
    std::vector<std::string> names;
    names.reserve(fcbFonts.size());
    for (const Entry& entry : fcbFonts) {
        names.push_back(entry.mName);
    }
    if (hasValue()) {
        setItems(names);
    }
    if (auto* pictures = dynamic_cast<wxBitmapComboBox*>(getAttachedControl())) {
        for (unsigned int i = 0; i < pictures->GetCount(); ++i) {
            const std::string name = pictures->GetString(i).utf8_string();
            const bool listed = std::binary_search(fcbFonts.begin(), fcbFonts.end(), Entry{name});
            pictures->SetItemBitmap(i, faceSample(listed ? name : std::string()));
        }
    }
}

wxBitmap FontComboBox::faceSample(const std::string& face)
{
    wxBitmap sample(kSampleWidth, kSampleHeight);
    wxMemoryDC dc(sample);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    if (!face.empty()) {
        wxFont font(wxFontInfo(10).FaceName(wxString::FromUTF8(face)));
        dc.SetFont(font.IsOk() ? font : *wxNORMAL_FONT);
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(wxString::FromUTF8(face), 2, (kSampleHeight - dc.GetCharHeight()) / 2);
    }
    dc.SelectObject(wxNullBitmap);
    return sample;
}

std::string FontComboBox::getSelectedFace()
{
    if (!hasValue() || isNoChange()) {
        return std::string();
    }
    const long index = getValue();
    return index >= 0 && size_t(index) < fcbFonts.size() ? fcbFonts[size_t(index)].mName : std::string();
}

int FontComboBox::dropDownWidth() const
{
    size_t longest = 0;
    for (const Entry& entry : fcbFonts) {
        longest = std::max(longest, wxString::FromUTF8(entry.mName).length());
    }
    return kPixelsPerCharacter * int(longest);
}
