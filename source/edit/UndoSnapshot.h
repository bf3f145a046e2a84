#pragma once
// The undo snapshot an edit asks for after it changed a document. Until the
// documents keep their own undo history, the snapshot goes to a hook; without
// one nothing is taken.
#include <functional>

class Document;

using UndoSnapshotHook = std::function<void(Document&)>;

// Installs the hook and answers the one it replaced.
UndoSnapshotHook setUndoSnapshotHook(UndoSnapshotHook hook);
void takeUndoSnapshot(Document& document);
