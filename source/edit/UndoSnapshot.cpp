/*
 * Sends each snapshot request to the installed hook, or to the document while the hook is empty,
 * as it is at start.
 */
#include "edit/UndoSnapshot.h"

#include <utility>

#include "document/Document.h"

namespace {

UndoSnapshotHook& hook()
{
    static UndoSnapshotHook installed;
    return installed;
}

} // namespace

UndoSnapshotHook setUndoSnapshotHook(UndoSnapshotHook replacement)
{
    return std::exchange(hook(), std::move(replacement));
}

void takeUndoSnapshot(Document& document)
{
    if (hook()) {
        hook()(document);
    } else {
        document.takeUndoSnapshot(false);
    }
}
