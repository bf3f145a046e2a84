#pragma once
// The progress of long work in stages that the model runs itself (the
// terrain's rebuild, collecting a library's files): a message and a status
// line, the whole work's and the stage's percent, and whether the user
// cancelled. The windows install the maker of the
// dialog that shows it when the program's library loads; without one a
// build reports to nobody and is never cancelled.
#include <cstdint>
#include <memory>
#include <string>

class BuildProgress {
public:
    virtual ~BuildProgress() = default;
    // The message line.
    virtual void setMessage(const std::string& text) = 0;
    // The status line under the message.
    virtual void setStatusText(const std::string& text) = 0;
    // The whole build's and the current stage's percent (0 to 100); false,
    // changing nothing, once cancelled.
    virtual bool setBothProgress(int32_t percent, int32_t secondPercent) = 0;
    virtual bool isCancelled() const = 0;
};

// Makes and shows the display of the string-table title (the message is the
// next string); null where it cannot be shown (no window to stand over).
using BuildProgressMaker = std::unique_ptr<BuildProgress> (*)(int16_t stringId);

// Installs the maker; answers the one it replaced.
BuildProgressMaker setBuildProgressMaker(BuildProgressMaker maker);
// A shown display from the installed maker; without one, or when it makes
// none, a display that shows nothing and is never cancelled.
std::unique_ptr<BuildProgress> makeBuildProgress(int16_t stringId);
