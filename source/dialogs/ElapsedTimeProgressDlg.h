#pragma once
// The progress dialog of long reads and writes that shows the time taken: it
// keeps its title and text, and is meant to appear only once the operation
// has run for its delay. Until the dialog has a window it keeps the value,
// the title and the text for whoever asks.
#include <cstdint>
#include <string>
#include <utility>

#include "shell/StringTable.h"
#include "dialogs/progressDlg.h"

class wxWindow;

class ElapsedTimeProgressDlg : public progressDlg {
public:
    ElapsedTimeProgressDlg(wxWindow* parent, int titleStringId, double minimum, double maximum, int32_t delayMs)
        : progressDlg(minimum, maximum), mParent(parent), mTitle(loadResourceString(titleStringId)),
          mDelayMs(delayMs)
    {
    }

    void setText(std::string text) { mText = std::move(text); }
    const std::string& getText() const { return mText; }
    const std::string& getTitle() const { return mTitle; }
    int32_t getDelay() const { return mDelayMs; }
    wxWindow* getParent() const { return mParent; }

private:
    wxWindow* mParent;
    std::string mTitle;
    std::string mText;
    int32_t mDelayMs;
};
