#pragma once
// The dialogs the frame asks for when it opens and creates plans. Each runs
// through a replaceable runner, so that a scripted run answers it.
#include <functional>
#include <string>

class wxWindow;

// The program's file chooser.
struct FileChooserRequest {
    bool open = true;
    std::string filter;    // "text\0patterns\0...\0\0"
    std::string directory; // the folder to start in
    std::string title;
};

using FileChooserRunner = std::function<bool(wxWindow*, const FileChooserRequest&, std::string&)>;
// Answers whether a file was chosen, and its path.
bool runFileChooser(wxWindow* owner, const FileChooserRequest& request, std::string& chosen);
FileChooserRunner setFileChooserRunner(FileChooserRunner runner);

// The plan-style chooser of New Plan: answers the template file of the
// chosen style, false when it is cancelled. Until the style dialog exists
// the current template of the unit system is the one chosen.
using PlanStyleRunner = std::function<bool(const std::string& category, std::string& templatePath)>;
bool runOpenPlanStyleDialog(const std::string& category, std::string& templatePath);
PlanStyleRunner setPlanStyleRunner(PlanStyleRunner runner);
