#pragma once
// The program's file chooser: the system dialog to open or save a file, the
// folder it starts in remembered in a preference. A hook answers in place of
// the user (tests, scripted runs).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/rgbColor.h"

class pictIO;
class wxDC;
class wxRect;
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
    // Several files may be chosen.
    bool several = false;
    // The dialog shows a preview of the plan or layout under the cursor.
    bool preview = false;
};

// Runs the chooser over owner; true with the chosen path, false and an
// empty path when the user cancelled (or there is neither an owner nor a
// hook). The chosen
// folder is kept in folderPreference (when it is not below 0).
bool chooseFile(wxWindow* owner, int mode, std::string& path, const std::string& folder, const std::string& name,
                int folderPreference, const std::string& title, const std::string& filter);

// The same with a preview box beside the dialog's controls that shows the
// thumbnail picture of the plan or layout file the user has selected.
bool choosePreviewFile(wxWindow* owner, int mode, std::string& path, const std::string& folder,
                       const std::string& name, int folderPreference, const std::string& title,
                       const std::string& filter);

// The id of the preview box of choosePreviewFile.
constexpr int kPreviewBoxId = 1060;

// Draws the preview of the selected file into box: the box in the button
// face colour and, when the file has a thumbnail picture, the picture fitted
// into it (or "No Preview" when it cannot be read), framed in black.
void drawFilePreview(wxDC& dc, const wxRect& box, const std::string& selected);

// What chooseRecordFile does with the record file once a file is chosen: the
// open modes of pictIO (read, write, read and write, create ...), or only
// naming the chosen file.
constexpr int16_t kRecordFileRead = 0;
constexpr int16_t kRecordFileReadWrite = 2;
constexpr int16_t kRecordFileNameOnly = 5;

// Lets the user pick the file of a record file, starting from the record
// file's own name: a read (action 0) or read and write (2) asks for an
// existing file, any other action for a file to save. Then the record file
// is opened at the chosen path with the action as its mode and access as its
// handle mode, a file about to be replaced first renamed to its backup; the
// name-only action only names the chosen file. True when the record file is
// open (or named); a file that cannot be opened is reported.
bool chooseRecordFile(wxWindow* owner, pictIO& file, const std::string& filter, const std::string& folder,
                      int folderPreference, const std::string& title, int16_t action, int16_t access);

// Answers the chooser: true and the path chosen, or false for Cancel.
using FileChooserHook = std::function<bool(const FileChoice& choice, std::string& path)>;
FileChooserHook setFileChooserHook(FileChooserHook hook);
bool hasFileChooserHook();

// Lets the user open several files at once, starting in folder; true with
// the chosen paths (whole, in the order given), false and none when the user
// cancelled. The folder of the first file is kept in folderPreference (when
// it is not below 0).
bool chooseFiles(wxWindow* owner, std::vector<std::string>& paths, const std::string& folder, int folderPreference,
                 const std::string& title, const std::string& filter);

// Answers the chooser of several files: true and the paths chosen, or false
// for Cancel. Without it the hook of the single chooser answers, with one file.
using FilesChooserHook = std::function<bool(const FileChoice& choice, std::vector<std::string>& paths)>;
FilesChooserHook setFilesChooserHook(FilesChooserHook hook);

// Lets the user pick a folder, starting at path (kept whole, however long);
// true with the chosen folder in path. A window and a title are required.
bool chooseFolder(wxWindow* window, std::string& path, const std::string& title);

// Answers the folder chooser: true and the folder chosen, or false for Cancel.
using FolderChooserHook = std::function<bool(const std::string& title, std::string& path)>;
FolderChooserHook setFolderChooserHook(FolderChooserHook hook);

// What a chooser starts with, worked out from the initial file name and the
// filter: the name ("." stands for every file), the default pattern and
// extension, and the filter (counted from 1) whose wildcards hold the
// pattern, ignoring case; 1 when none does.
struct FileChooserStart {
    std::string name;
    std::string pattern;
    std::string defaultExtension;
    int filterIndex = 1;
};
FileChooserStart makeFileChooserStart(const std::string& name, const std::string& filter);
// The description and pattern pairs of a filter, split at commas or zero bytes.
std::vector<std::pair<std::string, std::string>> splitFileFilter(const std::string& filter);

// --- Colours ------------------------------------------------------------------------

using CustomColours = std::array<rgbColor, 16>;

// The custom colours kept for the whole run: made on first use, entry 0 with
// the colour given then and entries 1 to 15 in greys from 248 down to 150.
CustomColours& programCustomColours(const rgbColor& firstColour);
// Forgets the run's custom colours, so that the next use makes them anew
// (tests that start from a fresh run). References to the old ones dangle.
void forgetProgramCustomColours();

// Lets the user pick a colour, starting from colour, with the caller's 16
// custom colours or the program's; true with the colour (and the custom
// colours as the user left them) when the user picked one. With the option
// the dialog offers "Create Material" too.
bool chooseColor(wxWindow* window, rgbColor& colour, CustomColours* customColours, bool option);

// Answers the colour chooser: true and the colour chosen, or false for Cancel.
using ColourChooserHook = std::function<bool(rgbColor& colour, CustomColours& customColours)>;
ColourChooserHook setColourChooserHook(ColourChooserHook hook);
