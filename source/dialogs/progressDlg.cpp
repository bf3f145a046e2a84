#include "dialogs/progressDlg.h"

#include <algorithm>

#include "host/TickCount.h"

progressDlg::progressDlg(double minimum, double maximum)
    : mMinimum(std::min(minimum, maximum)), mMaximum(std::max(minimum, maximum)), mValue(mMinimum)
{
}

progressDlg::~progressDlg() = default;

void progressDlg::setProgress(double value)
{
    mValue = std::clamp(value, mMinimum, mMaximum);
    if (mRedrawn && host::ticksSince(mLastRedraw) < kRedrawIntervalMs) {
        return;
    }
    mRedrawn = true;
    mLastRedraw = host::getTickCount();
    redraw();
}

double progressDlg::getFraction() const
{
    return mMaximum > mMinimum ? (mValue - mMinimum) / (mMaximum - mMinimum) : 0.0;
}

void progressDlg::redraw() {}
