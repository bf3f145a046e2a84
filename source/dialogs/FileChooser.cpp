#include "dialogs/FileChooser.h"

#include <memory>
#include <algorithm>
#include <cctype>
#include <utility>

#include <wx/dcbuffer.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "foundation/SplitText.h"

#include "app/coreWindowDeprecated.h"
#include "document/pictIO.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "materials/ui/CustomColorChooserDlg.h"
#include "shell/AppPaths.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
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
constexpr int kRecordFileNotOpened = 272032291;
constexpr int kNoPreviewString = 8965;
// The plan folders are not remembered by the chooser while the plan
// commands keep the last folder themselves.
constexpr int kFileChooserPrefPlanOpenDirectory = 102;
constexpr int kPrefPlanSaveDirectory = 103;
constexpr int kFileChooserPrefUseLastOpenDirectory = 127;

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

// The preview beside the system dialog's controls: a label over a box that
// shows the thumbnail of the file the user has selected. The dialog tells
// its extra controls of each change of the selection by an update event.
class PreviewPane : public wxPanel {
public:
    explicit PreviewPane(wxWindow* dialog) : wxPanel(dialog, wxID_ANY), mDialog(wxDynamicCast(dialog, wxFileDialog))
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxStaticText(this, wxID_ANY, "Preview:"), 0, wxBOTTOM, FromDIP(4));
        mBox = new wxWindow(this, kPreviewBoxId, wxDefaultPosition, wxDefaultSize,
                            wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE);
        mBox->SetBackgroundStyle(wxBG_STYLE_PAINT);
        // The box has no content of its own to size it: it keeps the size
        // the dialog units give, and the pane fits around it.
        const wxSize size = ConvertDialogToPixels(wxSize(100, 100));
        mBox->SetMinSize(size);
        mBox->SetSize(size);
        sizer->Add(mBox, 0);
        SetSizerAndFit(sizer);
        mBox->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxAutoBufferedPaintDC dc(mBox);
            drawFilePreview(dc, wxRect(mBox->GetClientSize()), mSelected);
        });
        Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent&) { selectionChanged(); });
    }

private:
    void selectionChanged()
    {
        const std::string selected =
            mDialog != nullptr ? mDialog->GetCurrentlySelectedFilename().utf8_string() : std::string();
        if (selected != mSelected) {
            mSelected = selected;
            mBox->Refresh();
        }
    }

    wxFileDialog* mDialog;
    wxWindow* mBox = nullptr;
    std::string mSelected;
};

wxWindow* makePreviewPane(wxWindow* dialog)
{
    return new PreviewPane(dialog);
}

// The thumbnail picture of a plan or layout file: the older naming first,
// then the newer; empty when neither file exists.
std::string findThumbnail(const std::string& path)
{
    if (path.empty()) {
        return {};
    }
    std::string thumbnail;
    getLegacyThumbnailPath(path, thumbnail);
    if (fileString(thumbnail).exists()) {
        return thumbnail;
    }
    getThumbnailPath(path, thumbnail);
    return fileString(thumbnail).exists() ? thumbnail : std::string();
}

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
    if (choice.preview) {
        dialog.SetExtraControlCreator(&makePreviewPane);
    }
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
    const bool planFolder = folderPreference == kFileChooserPrefPlanOpenDirectory || folderPreference == kPrefPlanSaveDirectory;
    if (planFolder && getPrefMgr().getInt(kFileChooserPrefUseLastOpenDirectory) != 0) {
        return;
    }
    if (folderPreference > 0) {
        getPrefMgr().setText(folderPreference, fileString(firstPath).getFolder());
    }
}

} // namespace

namespace {

// One file through the hook or the system dialog; the folder is kept on success.
bool chooseOneFile(wxWindow* owner, const FileChoice& choice, int filterIndex, std::string& path,
                   int folderPreference)
{
    bool chosen = false;
    if (chooserHook()) {
        chosen = chooserHook()(choice, path);
    } else if (owner != nullptr) {
        std::vector<std::string> paths;
        chosen = runFileDialog(owner, choice, filterIndex, false, paths);
        if (chosen) {
            path = paths.front();
        }
    }
    if (chosen) {
        keepFolder(folderPreference, path);
    } else {
        path.clear();
    }
    return chosen;
}

} // namespace

bool chooseFile(wxWindow* owner, int mode, std::string& path, const std::string& folder, const std::string& name,
                int folderPreference, const std::string& title, const std::string& filter)
{
    const FileChooserStart start = makeFileChooserStart(name, filter);
    return chooseOneFile(owner, FileChoice{mode, title, filter, folder, start.name}, start.filterIndex, path,
                         folderPreference);
}

bool choosePreviewFile(wxWindow* owner, int mode, std::string& path, const std::string& folder,
                       const std::string& name, int folderPreference, const std::string& title,
                       const std::string& filter)
{
    const FileChooserStart start = makeFileChooserStart(name, filter);
    FileChoice choice{mode, title, filter, folder, start.name};
    choice.preview = true;
    return chooseOneFile(owner, choice, start.filterIndex, path, folderPreference);
}

void drawFilePreview(wxDC& dc, const wxRect& box, const std::string& selected)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(box);
    const std::string thumbnail = findThumbnail(selected);
    if (thumbnail.empty()) {
        return;
    }
    wxImage picture;
    {
        wxLogNull quiet;
        picture.LoadFile(wxString::FromUTF8(thumbnail));
    }
    if (picture.IsOk() && picture.GetWidth() > 0 && picture.GetHeight() > 0) {
        // The whole picture, as large as the box allows, in its middle.
        const double scale = std::min(static_cast<double>(box.width) / picture.GetWidth(),
                                      static_cast<double>(box.height) / picture.GetHeight());
        const int width = std::max(1, static_cast<int>(picture.GetWidth() * scale));
        const int height = std::max(1, static_cast<int>(picture.GetHeight() * scale));
        const wxBitmap fitted(picture.Scale(width, height, wxIMAGE_QUALITY_HIGH));
        dc.DrawBitmap(fitted, box.x + (box.width - width) / 2, box.y + (box.height - height) / 2);
    } else {
        const wxString text = wxString::FromUTF8(loadResourceString(kNoPreviewString));
        const wxSize extent = dc.GetTextExtent(text);
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(text, box.x + (box.width - extent.x) / 2, box.y + (box.height - extent.y) / 2);
    }
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(box);
}

bool chooseRecordFile(wxWindow* owner, pictIO& file, const std::string& filter, const std::string& folder,
                      int folderPreference, const std::string& title, int16_t action, int16_t access)
{
    const int mode = action == kRecordFileRead || action == kRecordFileReadWrite ? kChooseFileOpen : kChooseFileSave;
    const fileString current(file.getPath());
    std::string path;
    if (!chooseFile(owner, mode, path, folder.empty() ? current.getFolder() : folder, current.getFileName(),
                    folderPreference, title, filter)) {
        return false;
    }
    if (action == kRecordFileNameOnly) {
        file.setPath(path);
        return true;
    }
    if (mode == kChooseFileSave && fileString(path).exists()) {
        // The file the chosen one replaces is kept as its backup. The record
        // file is named after the chosen file first, so that a save under a
        // new name leaves the file it was read from alone.
        file.close();
        file.setPath(path);
        file.makeBackup();
    }
    if (file.open(path, action, access) < 0) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation, kRecordFileNotOpened, nullptr, {},
                                    MessageValues{MessageValue(fileString(path).getFileName())});
        return false;
    }
    return true;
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

namespace {

std::unique_ptr<CustomColours>& keptProgramCustomColours()
{
    static std::unique_ptr<CustomColours> kept;
    return kept;
}

} // namespace

CustomColours& programCustomColours(const rgbColor& firstColour)
{
    std::unique_ptr<CustomColours>& kept = keptProgramCustomColours();
    if (kept == nullptr) {
        kept = std::make_unique<CustomColours>();
        (*kept)[0] = firstColour;
        for (int i = 1; i < 16; ++i) {
            const auto grey = static_cast<uint8_t>(255 - 7 * i);
            (*kept)[static_cast<size_t>(i)] = rgbColor(grey, grey, grey);
        }
    }
    return *kept;
}

void forgetProgramCustomColours()
{
    keptProgramCustomColours().reset();
}

ColourChooserHook setColourChooserHook(ColourChooserHook hook)
{
    return std::exchange(colourHook(), std::move(hook));
}

bool chooseColor(wxWindow* window, rgbColor& colour, CustomColours* customColours, bool option)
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
    colorChooserRecord record;
    record.owner = window;
    record.color = colour;
    record.customColors = &custom;
    record.flags = colorChooserRecord::kRgbInit | colorChooserRecord::kFullOpen;
    // The owner: the program's window of the toolkit window, or a wrapper of it.
    coreWindowDeprecated wrapper(window);
    coreWindow* owner = dynamic_cast<coreWindow*>(window);
    if (owner == nullptr && window != nullptr) {
        owner = &wrapper;
    }
    CustomColorChooserDlg dialog(getFrontView(), owner, record, option);
    if (dialog.run() == 0) {
        return false;
    }
    colour = record.color;
    return true;
}
