#pragma once
// The undo snapshot an edit asks for after it changed a document: the
// document records its new state (Document::takeUndoSnapshot). A hook
// installed here takes the request instead (tests of the edits).
#include <functional>

class Document;

using UndoSnapshotHook = std::function<void(Document&)>;

// Installs the hook and answers the one it replaced.
UndoSnapshotHook setUndoSnapshotHook(UndoSnapshotHook hook);
void takeUndoSnapshot(Document& document);
