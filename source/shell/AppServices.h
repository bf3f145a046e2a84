#pragma once
// Small services of the application for the whole program: names and version
// texts, command prompts and labels, the standard colours and the status bar.
#include <cstdint>
#include <string>

#include "foundation/rgbColor.h"

// "Olvaro", with the version "Olvaro 9.0".
std::string makeAppName(bool withVersion);
std::string getMainWindowTitle();

// "9.0": the version in the settings key and file-type names.
std::string getAppVersionText();
// "9.6.1.1": the version and build of ProgramVersion.h.
std::string getFullVersion();
// "Build: " and the full version.
std::string getBuildText();

// The status prompt of a command: commands of one range share one prompt
// string; other ids are their own string id. False and "" when there is none.
bool loadCommandPrompt(int32_t commandId, std::string& prompt);

// Whether the program is in a long step (loading, undoing) that the pointer's
// read-outs keep out of; raised by BusyScope, which nests.
bool isBusy();
class BusyScope {
public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

// One of the 16 standard colours; an index outside 0..15 is clamped, and
// reported (272032114) when reportBadIndex is set.
rgbDefaultColor getStandardColor(int index, bool reportBadIndex);

// Appends a '/' unless the path is empty or already ends in one.
void addTrailingSeparator(std::string& path);
