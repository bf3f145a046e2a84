#include "dialogs/FileChooser.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>

#include "foundation/SplitText.h"
#include "foundation/rgbColorWx.h"

#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "shell/AppPaths.h"
#include "shell/PrefMgr.h"
#include "shell/fileString.h"

namespace {

FileChooserHook& chooserHook()
{
    static FileChooserHook hook;
    return hook;
}

FolderChooserHook& folderHook()
{
    static FolderChooserHook hook;
    return hook;
}

ColourChooserHook& colourHook()
{
    static ColourChooserHook hook;
    return hook;
}

constexpr int kNoSavingInArchives = 272032223;

bool equalIgnoringCase(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// "Plan Files (*.plan),*.plan" becomes "Plan Files (*.plan)|*.plan"; the
// application's filters, whose texts and patterns end with a zero byte each
// (and the list with one more), convert the same way.
wxString toWxFilter(const std::string& filter)
{
    std::string converted = filter;
    while (!converted.empty() && converted.back() == '\0') {
        converted.pop_back();
    }
    for (char& c : converted) {
        if (c == ',' || c == '\0') {
            c = '|';
        }
    }
    return wxString::FromUTF8(converted);
}

} // namespace

FileChooserHook setFileChooserHook(FileChooserHook hook)
{
    return std::exchange(chooserHook(), std::move(hook));
}

bool hasFileChooserHook()
{
    return static_cast<bool>(chooserHook());
}

std::vector<std::pair<std::string, std::string>> splitFileFilter(const std::string& filter)
{
    std::string commas = filter;
    std::replace(commas.begin(), commas.end(), '\0', ',');
    const std::vector<std::string> pieces = splitText(commas, ',');
    std::vector<std::pair<std::string, std::string>> pairs;
    for (size_t at = 0; at + 1 < pieces.size(); at += 2) {
        if (pieces[at].empty() && pieces[at + 1].empty()) {
            break;
        }
        pairs.emplace_back(pieces[at], pieces[at + 1]);
    }
    return pairs;
}

FileChooserStart makeFileChooserStart(const std::string& name, const std::string& filter)
{
    FileChooserStart start;
    start.name = name == "." ? "*.*" : name;
    const auto pairs = splitFileFilter(filter);
    const size_t dot = start.name.rfind('.');
    if (dot != std::string::npos) {
        start.pattern = "*" + start.name.substr(dot);
        start.defaultExtension = start.name.substr(dot + 1);
    } else if (!pairs.empty()) {
        start.defaultExtension = pairs.front().second;
        start.pattern = start.defaultExtension.substr(0, start.defaultExtension.find(';'));
    }
    for (size_t index = 0; index < pairs.size(); ++index) {
        const std::string& wildcards = pairs[index].second;
        size_t from = 0;
        while (from <= wildcards.size()) {
            const size_t end = std::min(wildcards.find(';', from), wildcards.size());
            if (equalIgnoringCase(wildcards.substr(from, end - from), start.pattern)) {
                start.filterIndex = static_cast<int>(index) + 1;
                return start;
            }
            from = end + 1;
        }
    }
    return start;
}

bool chooseFile(wxWindow* owner, int mode, std::string& path, const std::string& folder, const std::string& name,
                int folderPreference, const std::string& title, const std::string& filter)
{
    const FileChooserStart start = makeFileChooserStart(name, filter);
    const FileChoice choice{mode, title, filter, folder, start.name};
    bool chosen = false;
    if (chooserHook()) {
        chosen = chooserHook()(choice, path);
    } else if (owner != nullptr) {
        const long style = mode == kChooseFileSave ? (wxFD_SAVE | wxFD_OVERWRITE_PROMPT) : (wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        wxFileDialog dialog(owner, wxString::FromUTF8(title), wxString::FromUTF8(folder),
                            wxString::FromUTF8(start.name), toWxFilter(filter), style);
        dialog.SetFilterIndex(start.filterIndex - 1);
        while (dialog.ShowModal() == wxID_OK) {
            const std::string chosenPath = dialog.GetPath().utf8_string();
            const std::string chosenFolder = fileString(chosenPath).getFolder();
            // Nothing is saved among the program's archives: the user is
            // told and chooses again, in the folder just chosen.
            if (mode == kChooseFileSave && isInArchivesFolder(chosenFolder)) {
                getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation, kNoSavingInArchives);
                dialog.SetDirectory(wxString::FromUTF8(chosenFolder));
                continue;
            }
            path = chosenPath;
            chosen = true;
            break;
        }
    }
    if (chosen && folderPreference >= 0) {
        getPrefMgr().setText(folderPreference, fileString(path).getFolder());
    }
    return chosen;
}

FolderChooserHook setFolderChooserHook(FolderChooserHook hook)
{
    return std::exchange(folderHook(), std::move(hook));
}

bool chooseFolder(wxWindow* window, std::string& path, const std::string& title)
{
    if (window == nullptr || title.empty()) {
        getMessagingSystem().assertionFailed("Chooser", __LINE__, -1, "window != NULL && !title.empty()");
        if (window == nullptr && !folderHook()) {
            return false;
        }
    }
    std::string chosen = path;
    if (folderHook()) {
        if (!folderHook()(title, chosen)) {
            return false;
        }
    } else {
        wxDirDialog dialog(window, wxString::FromUTF8(title), wxString::FromUTF8(path), wxDD_DEFAULT_STYLE);
        if (dialog.ShowModal() != wxID_OK) {
            return false;
        }
        chosen = dialog.GetPath().utf8_string();
    }
    path = chosen;
    return true;
}

// --- Colours ------------------------------------------------------------------------

CustomColours& programCustomColours(const rgbColor& firstColour)
{
    static CustomColours colours = [&firstColour] {
        CustomColours made;
        made[0] = firstColour;
        for (int i = 1; i < 16; ++i) {
            const auto grey = static_cast<uint8_t>(255 - 7 * i);
            made[static_cast<size_t>(i)] = rgbColor(grey, grey, grey);
        }
        return made;
    }();
    return colours;
}

ColourChooserHook setColourChooserHook(ColourChooserHook hook)
{
    return std::exchange(colourHook(), std::move(hook));
}

bool chooseColor(wxWindow* window, rgbColor& colour, CustomColours* customColours, bool)
{
    CustomColours& custom = customColours != nullptr ? *customColours : programCustomColours(colour);
    if (colourHook()) {
        rgbColor chosen = colour;
        CustomColours edited = custom;
        if (!colourHook()(chosen, edited)) {
            return false;
        }
        colour = chosen;
        custom = edited;
        return true;
    }
    wxColourData data;
    data.SetChooseFull(true);
    data.SetColour(toWxColour(colour));
    for (int i = 0; i < 16; ++i) {
        data.SetCustomColour(i, toWxColour(custom[static_cast<size_t>(i)]));
    }
    wxColourDialog dialog(window, &data);
    if (dialog.ShowModal() != wxID_OK) {
        return false;
    }
    const wxColourData& result = dialog.GetColourData();
    colour = rgbColor(result.GetColour());
    for (int i = 0; i < 16; ++i) {
        const wxColour kept = result.GetCustomColour(i);
        if (kept.IsOk()) {
            custom[static_cast<size_t>(i)] = rgbColor(kept);
        }
    }
    return true;
}
