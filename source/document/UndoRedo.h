#pragma once
// The undo and redo requests of the documents, which run from the message
// loop once the edit that asked has ended, and what the window layer tells
// the undo bookkeeping.
#include <cstdint>
#include <functional>
#include <string>

#include "shell/CommandIds.h"

class Document;

// The window message that carries posted undo and redo requests to the
// main frame.
constexpr int kUndoRedoMessage = 32863;

// Runs, for every open document, its posted undo or redo, else its owed
// snapshot, and clears its requests. The main frame calls it when the undo
// message arrives and from its idle step.
void processPostedUndoRedo();
// Whether some open document has an undo or redo posted and not yet run.
bool isUndoRedoPosted();

// Posts the undo message to the main frame; installed by the window layer
// (the default posts a wx event to the main frame when there is one).
// Answers the poster it replaced.
using UndoRedoPoster = std::function<void()>;
UndoRedoPoster setUndoRedoPoster(UndoRedoPoster poster);
void postUndoRedoMessage();

// The menu manager's update of Undo and Redo for a document, installed by
// the window layer; it enables them by Document::canUndo and canRedo when
// the front view shows the document.
using UndoMenuUpdater = std::function<void(Document&)>;
UndoMenuUpdater setUndoMenuUpdater(UndoMenuUpdater updater);

// The tick count of the last user input in a window (a mouse button, a key,
// a command); the window layer records it, the snapshot delay reads it.
void noteUserInput();
void setLastUserInputTick(uint32_t tick);
uint32_t getLastUserInputTick();

// Whether a modal dialog is up, for the plan windows' snapshot hook;
// installed by the window layer (the default: none is).
using ModalDialogQuery = std::function<bool()>;
ModalDialogQuery setModalDialogQuery(ModalDialogQuery query);

// The number the next document takes the first time it names a snapshot.
extern int32_t gNextDocumentNumber;

// The private folder of this run's snapshots, inside the undo folder of the
// preferences (else the temporary folder): made once per run and base folder
// with a fresh name (mode 0700, checked to be a real folder of this user),
// and removed with its contents when the program ends. Ends with '/'; ""
// when no such folder can be made.
std::string getUndoSnapshotFolder();
