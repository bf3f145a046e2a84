#include "app/FrameDialogs.h"

#include <utility>

#include <wx/filedlg.h>

#include "app/PrefMgr.h"

namespace {

FileChooserRunner& chooserRunner()
{
    static FileChooserRunner runner;
    return runner;
}

PlanStyleRunner& planStyleRunner()
{
    static PlanStyleRunner runner;
    return runner;
}

// "text\0patterns\0" pairs as the toolkit's "text|patterns" wildcard.
wxString toWildcard(const std::string& filter)
{
    wxString wildcard;
    size_t at = 0;
    while (at < filter.size() && filter[at] != '\0') {
        const size_t end = filter.find('\0', at);
        const std::string piece = filter.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!wildcard.empty()) {
            wildcard += '|';
        }
        wildcard += wxString::FromUTF8(piece);
        if (end == std::string::npos) {
            break;
        }
        at = end + 1;
    }
    return wildcard;
}

} // namespace

bool runFileChooser(wxWindow* owner, const FileChooserRequest& request, std::string& chosen)
{
    if (chooserRunner()) {
        return chooserRunner()(owner, request, chosen);
    }
    wxFileDialog dialog(owner, wxString::FromUTF8(request.title), wxString::FromUTF8(request.directory), wxString(),
                        toWildcard(request.filter),
                        request.open ? wxFD_OPEN | wxFD_FILE_MUST_EXIST : wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) {
        return false;
    }
    chosen = dialog.GetPath().utf8_string();
    return !chosen.empty();
}

FileChooserRunner setFileChooserRunner(FileChooserRunner runner)
{
    return std::exchange(chooserRunner(), std::move(runner));
}

bool runOpenPlanStyleDialog(const std::string& category, std::string& templatePath)
{
    if (planStyleRunner()) {
        return planStyleRunner()(category, templatePath);
    }
    PrefMgr& prefs = getPrefMgr();
    templatePath = prefs.getText(prefs.getFlag(kPrefMetric) ? 128 : 125);
    return true;
}

PlanStyleRunner setPlanStyleRunner(PlanStyleRunner runner)
{
    return std::exchange(planStyleRunner(), std::move(runner));
}
