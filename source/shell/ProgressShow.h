#pragma once
// The progress display that the window-free layers drive through long work
// (reading a plan file): the window shell makes it, a dialog that shows only
// once the work has run longer than its delay. Without a maker installed
// (a build without the windows) nothing is shown.
#include <cstdint>
#include <memory>
#include <string>

class ProgressShow {
public:
    virtual ~ProgressShow() = default;
    // The value against the total; false once the user cancelled.
    virtual bool setValue(double value) = 0;
    // The message under the title, shown at once.
    virtual void setMessage(const std::string& text) = 0;
};

// Makes the display of the string-table title, measured against the total,
// shown after the delay.
using ProgressShowMaker = std::unique_ptr<ProgressShow> (*)(int16_t stringId, double total, int32_t delayMs);

// Installs the maker; answers the one it replaced.
ProgressShowMaker setProgressShowMaker(ProgressShowMaker maker);
// A new display from the installed maker; null without one.
std::unique_ptr<ProgressShow> makeProgressShow(int16_t stringId, double total, int32_t delayMs);
