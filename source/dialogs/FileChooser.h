#pragma once
// The program's file chooser: the system dialog to open or save a file, the
// folder it starts in remembered in a preference. A hook answers in place of
// the user (tests, scripted runs).
#include <functional>
#include <string>

class wxWindow;

constexpr int kChooseFileOpen = 0;
constexpr int kChooseFileSave = 1;

struct FileChoice {
    int mode = kChooseFileOpen;
    std::string title;
    // "Description,*.ext" pairs, as the string table gives them.
    std::string filter;
    std::string folder;
    std::string name;
};

// Runs the chooser over owner; true with the chosen path, false when the
// user cancelled (or there is neither an owner nor a hook). The chosen
// folder is kept in folderPreference (when it is not below 0).
bool chooseFile(wxWindow* owner, int mode, std::string& path, const std::string& folder, const std::string& name,
                int folderPreference, const std::string& title, const std::string& filter);

// Answers the chooser: true and the path chosen, or false for Cancel.
using FileChooserHook = std::function<bool(const FileChoice& choice, std::string& path)>;
FileChooserHook setFileChooserHook(FileChooserHook hook);
bool hasFileChooserHook();
