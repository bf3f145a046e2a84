#pragma once
// The clock that the drawing budgets of edits read: seconds on the
// monotonic clock, or a source that tests set to let time pass on demand.
#include <functional>

using EditClockSource = std::function<double()>;

// Seconds from an arbitrary start.
double editClockSeconds();
// Replaces the clock (an empty function restores the monotonic one) and
// answers the previous source.
EditClockSource setEditClockSource(EditClockSource source);

// Seconds since it was made, on the edit clock.
class EditBudgetTimer {
public:
    EditBudgetTimer() : mStart(editClockSeconds()) {}
    double elapsed() const { return editClockSeconds() - mStart; }

private:
    double mStart;
};
