#include "edit/UndoSnapshot.h"

#include <utility>

namespace {

UndoSnapshotHook& hook()
{
    static UndoSnapshotHook installed;
    return installed;
}

} // namespace

UndoSnapshotHook setUndoSnapshotHook(UndoSnapshotHook replacement)
{
    UndoSnapshotHook previous = std::move(hook());
    hook() = std::move(replacement);
    return previous;
}

void takeUndoSnapshot(Document& document)
{
    if (hook()) {
        hook()(document);
    }
}
