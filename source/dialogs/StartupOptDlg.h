#pragma once
// The start-up options screen: the file actions (a new plan, open, the most
// recent files), help and web links and tutorial tiles, each an entry that
// issues an ordinary command of the frame, and the check box that decides
// whether the screen shows at the next start.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class wxWindow;

// What the screen shows and what it changed: the preference that skips it
// and the recent files in list order, most recent first.
struct StartupOptInfo {
    // The recent files and the preference as they are now.
    StartupOptInfo();
    // Given recent files and flag (a test or a caller that has them).
    StartupOptInfo(std::vector<std::string> files, bool newFileAtStart);

    void loadRecentFiles();
    // Shows the screen unless it is to be skipped at start-up (not forced),
    // then stores the preference however the screen was closed. True when
    // the screen was skipped.
    bool runDialog(bool forced, wxWindow* owner);

    uint8_t newFileOnStartup = 0;
    int32_t recentCount = 0;
    std::vector<std::string> recentFiles;
};

// The command each entry issues, by control id; an entry without one is hidden.
const std::map<int, int32_t>& startupCommandTable();

// The help context of the entries that open a help topic; 0 for none.
int32_t startupEntryHelpContext(int controlId);

// Which icon a recent file's entry takes: the plan's, the layout's, or none
// (the entry is hidden).
enum class RecentEntryKind { plan, layout, none };
RecentEntryKind recentEntryKind(const std::string& path);

// The dialog's layout id and its controls' ids.
constexpr int kStartupOptionsLayout = 1717;
constexpr int kStartupBanner = 1001;
constexpr int kStartupNewPlan = 1020;
constexpr int kStartupOpenPlan = 1021;
constexpr int kStartupFirstRecent = 1025;
constexpr int kStartupShowOnStartup = 1044;
constexpr int kStartupHelpContents = 1035;

// Shows the screen (forced: always; else unless the preference skips it),
// and asks the frame for a new plan when it was skipped.
void showStartupOptions(bool forced);
