#pragma once
// The program's file types on the desktop: plan files and the two kinds of
// library files open the program when the user opens them. Each type is a
// MIME type of its own (a package file in the user's data folder, named by
// the type's program id), a desktop entry that opens the program with the
// file, and the entry chosen as the type's default application.
#include <string>
#include <vector>

// One registered type.
struct FileTypeEntry {
    const char* extension; // with its dot
    int progIdString;      // the program id is this text followed by "9.0"
    int iconIndex;         // 1 plan, 3 library, 4 zipped library
    const char* iconResource;
    const char* comment;
};
const std::vector<FileTypeEntry>& getRegisteredFileTypes();

// "Tovel.Plan.9.0" and the like.
std::string makeProgId(int progIdString);
// The MIME type of a program id: "application/x-" and the id in lower case.
std::string mimeTypeOfProgId(const std::string& progId);

// The full path of the program file that runs.
std::string getModulePath();

// The user's XDG data and configuration folders, ending in '/'.
std::string getXdgDataHome();
std::string getXdgConfigHome();

// A desktop entry's Exec value that starts the program with the file: the
// program path quoted (so that blanks and quotes in it stay one argument),
// then the file field code.
std::string makeOpenCommand(const std::string& programPath);

// The command that opens files of the extension: the Exec value of the
// default application of its MIME type; empty when the type or its default
// is not registered.
std::string getOpenCommand(const std::string& extension);

// Registers one type for the program file: its MIME package, its desktop
// entry, its default application, and the program's install folder in the
// settings store. False when a file of the registration could not be written.
bool registerFileAssociation(const std::string& extension, const std::string& progId, int iconIndex,
                             const std::string& programPath, const std::string& programFolder);
