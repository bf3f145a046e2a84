/*
 * Counts nested requests to hold back redraws and runs one registered callback when a resume
 * leaves the count at zero.
 */
#include "shell/UpdateSuspension.h"

namespace {
int gUpdateSuspensionCount = 0;
PendingUpdatePerformer gPerformer = nullptr;
} // namespace

UpdateSuspender::UpdateSuspender()
{
    suspendRedraws(false);
}

UpdateSuspender::~UpdateSuspender()
{
    suspendRedraws(true);
}

void suspendRedraws(bool resume)
{
    if (!resume) {
        ++gUpdateSuspensionCount;
    } else if (gUpdateSuspensionCount > 0) {
        --gUpdateSuspensionCount;
    }
    // A surplus resume leaves the count at 0 and still runs the performer.
    if (gUpdateSuspensionCount == 0 && gPerformer != nullptr) {
        gPerformer();
    }
}

int getUpdateSuspensionCount()
{
    return gUpdateSuspensionCount;
}

void setPendingUpdatePerformer(PendingUpdatePerformer performer)
{
    gPerformer = performer;
}
