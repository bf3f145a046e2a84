#pragma once
// The progress dialog of operations that may be quick: it shows only once
// the operation has run longer than its delay, throttles its updates and
// tells the time taken. Values are measured against a total.
#include <cstdint>
#include <string>

#include "dialogs/progressDlg.h"
#include "shell/ProgressShow.h"

class ElapsedTimeProgressDlg : public progressDlg, public ProgressShow {
public:
    // Updates closer together than this are ignored.
    static constexpr uint32_t kUpdateIntervalMs = 250;

    ElapsedTimeProgressDlg(coreWindow* owner, int16_t stringId, int16_t helpTopic, double total, int32_t delayMs);

    // Whether the dialog keeps Cancel once it shows (it hides it otherwise).
    void setCancelAllowed(bool allowed) { mKeepCancel = allowed; }
    // The message, shown at once with the elapsed time.
    void setMessage(const std::string& text) override;
    // The value against the total; false once cancelled.
    bool setValue(double value) override;
    // An endless bar: the first bar's position moved on by the amount, modulo 100.
    bool advance(double amount);

    bool isShownYet() const { return mShownYet; }
    int32_t getDelay() const { return mDelayMs; }
    double getTotal() const { return mTotal; }
    // "Elapsed Time: N seconds", the seconds rounded to the nearest.
    std::string getElapsedLine() const;

private:
    void showWhenDue();
    void refreshLine();

    uint32_t mStart;
    uint32_t mLastUpdate;
    int32_t mDelayMs;
    double mTotal;
    bool mShownYet = false;
    bool mKeepCancel = false;
};
