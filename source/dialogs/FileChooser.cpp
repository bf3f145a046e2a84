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

FilesChooserHook& filesHook()
{
    static FilesChooserHook hook;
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

namespace {

// The system dialog over owner: true with the chosen paths (one but with
// several allowed); a save among the program's archives is refused and the
// user chooses again, in the folder just chosen.
bool runFileDialog(wxWindow* owner, const FileChoice& choice, int filterIndex, bool several,
                   std::vector<std::string>& paths)
{
    long style = choice.mode == kChooseFileSave ? (wxFD_SAVE | wxFD_OVERWRITE_PROMPT) : (wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (several) {
        style |= wxFD_MULTIPLE;
    }
    wxFileDialog dialog(owner, wxString::FromUTF8(choice.title), wxString::FromUTF8(choice.folder),
                        wxString::FromUTF8(choice.name), toWxFilter(choice.filter), style);
    dialog.SetFilterIndex(filterIndex - 1);
    while (dialog.ShowModal() == wxID_OK) {
        wxArrayString chosen;
        if (several) {
            dialog.GetPaths(chosen);
        } else {
            chosen.Add(dialog.GetPath());
        }
        if (chosen.empty()) {
            return false;
        }
        const std::string chosenFolder = fileString(chosen[0].utf8_string()).getFolder();
        if (choice.mode == kChooseFileSave && isInArchivesFolder(chosenFolder)) {
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation, kNoSavingInArchives);
            dialog.SetDirectory(wxString::FromUTF8(chosenFolder));
            continue;
        }
        paths.clear();
        for (const wxString& one : chosen) {
            paths.push_back(one.utf8_string());
        }
        return true;
    }
    return false;
}

void keepFolder(int folderPreference, const std::string& firstPath)
{
    if (folderPreference >= 0) {
        getPrefMgr().setText(folderPreference, fileString(firstPath).getFolder());
    }
}

} // namespace

bool chooseFile(wxWindow* owner, int mode, std::string& path, const std::string& folder, const std::string& name,
                int folderPreference, const std::string& title, const std::string& filter)
{
    const FileChooserStart start = makeFileChooserStart(name, filter);
    const FileChoice choice{mode, title, filter, folder, start.name};
    bool chosen = false;
    if (chooserHook()) {
        chosen = chooserHook()(choice, path);
    } else if (owner != nullptr) {
        std::vector<std::string> paths;
        chosen = runFileDialog(owner, choice, start.filterIndex, false, paths);
        if (chosen) {
            path = paths.front();
        }
    }
    if (chosen) {
        keepFolder(folderPreference, path);
    }
    return chosen;
}

FilesChooserHook setFilesChooserHook(FilesChooserHook hook)
{
    return std::exchange(filesHook(), std::move(hook));
}

bool chooseFiles(wxWindow* owner, std::vector<std::string>& paths, const std::string& folder, int folderPreference,
                 const std::string& title, const std::string& filter)
{
    const FileChooserStart start = makeFileChooserStart("", filter);
    const FileChoice choice{kChooseFileOpen, title, filter, folder, start.name, true};
    std::vector<std::string> chosen;
    bool answered = false;
    if (filesHook()) {
        answered = filesHook()(choice, chosen);
    } else if (chooserHook()) {
        std::string one;
        answered = chooserHook()(choice, one);
        chosen.push_back(one);
    } else if (owner != nullptr) {
        answered = runFileDialog(owner, choice, start.filterIndex, true, chosen);
    }
    paths.clear();
    if (!answered || chosen.empty()) {
        return false;
    }
    paths = std::move(chosen);
    keepFolder(folderPreference, paths.front());
    return true;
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
