#include "dialogs/FileChooser.h"

#include <utility>

#include <wx/filedlg.h>

#include "shell/PrefMgr.h"
#include "shell/fileString.h"

namespace {

FileChooserHook& chooserHook()
{
    static FileChooserHook hook;
    return hook;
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

bool chooseFile(wxWindow* owner, int mode, std::string& path, const std::string& folder, const std::string& name,
                int folderPreference, const std::string& title, const std::string& filter)
{
    const FileChoice choice{mode, title, filter, folder, name};
    bool chosen = false;
    if (chooserHook()) {
        chosen = chooserHook()(choice, path);
    } else if (owner != nullptr) {
        const long style = mode == kChooseFileSave ? (wxFD_SAVE | wxFD_OVERWRITE_PROMPT) : (wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        wxFileDialog dialog(owner, wxString::FromUTF8(title), wxString::FromUTF8(folder), wxString::FromUTF8(name),
                            toWxFilter(filter), style);
        chosen = dialog.ShowModal() == wxID_OK;
        if (chosen) {
            path = dialog.GetPath().utf8_string();
        }
    }
    if (chosen && folderPreference >= 0) {
        getPrefMgr().setText(folderPreference, fileString(path).getFolder());
    }
    return chosen;
}
