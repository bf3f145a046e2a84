#pragma once
// Holding back view updates while a batch of changes is made: while any
// UpdateSuspender lives, views only note that they need an update; when the
// last one ends, the views with a pending update perform it.

// Made for the duration of a batch of changes.
class UpdateSuspender {
public:
    UpdateSuspender();
    ~UpdateSuspender();
    UpdateSuspender(const UpdateSuspender&) = delete;
    UpdateSuspender& operator=(const UpdateSuspender&) = delete;
};

// How many suspenders are alive (never below 0).
int getUpdateSuspensionCount();

// Installed by the window layer: has every open view that has a pending update
// perform it. Called when the count falls back to 0; null installs nothing.
using PendingUpdatePerformer = void (*)();
void setPendingUpdatePerformer(PendingUpdatePerformer performer);

// The application's form of the same count: resume false suspends one level,
// resume true ends one (never below 0); when the count is 0 afterwards the
// pending updates are performed.
void suspendRedraws(bool resume);
