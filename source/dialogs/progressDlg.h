#pragma once
// The progress dialog of long operations: a value shown against a range. The
// window part draws in redraw(); the value is kept without a window as well,
// so that readers can report progress where no window is shown.
#include <cstdint>

class progressDlg {
public:
    // Redraws come at most this often.
    static constexpr int32_t kRedrawIntervalMs = 250;

    progressDlg(double minimum = 0.0, double maximum = 100.0);
    virtual ~progressDlg();
    progressDlg(const progressDlg&) = delete;
    progressDlg& operator=(const progressDlg&) = delete;

    // Takes the value (limited to the range) and redraws when the last redraw
    // is at least kRedrawIntervalMs old, or when there was none.
    void setProgress(double value);
    double getProgress() const { return mValue; }
    // The value as a fraction of the range, 0 to 1 (0 for an empty range).
    double getFraction() const;

protected:
    // Draws the current value; the plain dialog has no window to draw.
    virtual void redraw();

private:
    double mMinimum;
    double mMaximum;
    double mValue;
    uint32_t mLastRedraw = 0;
    bool mRedrawn = false;
};
