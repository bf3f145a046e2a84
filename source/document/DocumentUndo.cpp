// Undo and redo through whole-document snapshot files: every edit writes the
// document to a numbered file, undo and redo empty the document and read an
// older or newer one back.
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "shell/AppPaths.h"
#include "shell/PrefMgr.h"
#include "shell/ToolbarMgr.h"
#include "shell/TovelView.h"
#include "shell/UpdateSuspension.h"
#include "shell/fileString.h"
#include "shell/WindowShell.h"
#include "document/Document.h"
#include "document/DocumentViews.h"
#include "document/UndoRedo.h"
#include "document/fileIOStream.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/FileUtils.h"
#include "host/TickCount.h"
#include "model/RelativeReference.h"
#include "model/idManager.h"

namespace fs = std::filesystem;

int32_t gNextDocumentNumber = 0;

namespace {

constexpr int kModeReadWrite = 0;
constexpr int kModeAll = 1;
constexpr int kModeCheck = 2;
constexpr size_t kMaxPatternLength = 260;
// "The file could not be opened for saving. ..."
constexpr int kSnapshotNotOpened = 272015531;

UndoRedoPoster& poster()
{
    static UndoRedoPoster installed;
    return installed;
}

UndoMenuUpdater& menuUpdater()
{
    static UndoMenuUpdater installed;
    return installed;
}

ModalDialogQuery& modalQuery()
{
    static ModalDialogQuery installed;
    return installed;
}

uint32_t& lastInputTick()
{
    static uint32_t tick = 0;
    return tick;
}

// The folders made for this run's snapshots, removed when the program ends.
class SnapshotFolders {
public:
    ~SnapshotFolders()
    {
        for (const auto& [base, folder] : mFolders) {
            std::error_code ec;
            // remove_all does not follow links inside the folder.
            fs::remove_all(folder, ec);
        }
    }

    std::string folderIn(const std::string& base)
    {
        const auto found = mFolders.find(base);
        if (found != mFolders.end() && isPrivateFolder(found->second)) {
            return found->second + "/";
        }
        std::string pattern = base + "olvaro-undo-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr || !isPrivateFolder(pattern)) {
            return {};
        }
        mFolders[base] = pattern;
        return pattern + "/";
    }

private:
    // A real folder (not a link) of this user that nobody else may enter.
    static bool isPrivateFolder(const std::string& folder)
    {
        struct stat info {};
        return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
               (info.st_mode & 0077) == 0;
    }

    std::map<std::string, std::string> mFolders;
};

SnapshotFolders& snapshotFolders()
{
    static SnapshotFolders folders;
    return folders;
}

// The snapshot folder while one snapshot names, writes and prunes its files:
// looked up once for all of them rather than once per name (each lookup
// checks the folders on the disk). Null outside a snapshot.
thread_local const std::string* tSnapshotFolder = nullptr;

class SnapshotFolderScope {
public:
    SnapshotFolderScope() : mFolder(getUndoSnapshotFolder()), mOuter(std::exchange(tSnapshotFolder, &mFolder)) {}
    ~SnapshotFolderScope() { tSnapshotFolder = mOuter; }
    SnapshotFolderScope(const SnapshotFolderScope&) = delete;
    SnapshotFolderScope& operator=(const SnapshotFolderScope&) = delete;

    // No private folder could be made (nothing writable to make it in).
    bool empty() const { return mFolder.empty(); }

private:
    const std::string mFolder;
    const std::string* const mOuter;
};

// Undo and Redo in the menus follow the document's undo steps.
void updateUndoMenus(Document& document)
{
    if (menuUpdater()) {
        menuUpdater()(document);
    } else {
        refreshUndoMenusOfFrame(document);
    }
}

std::string currentSnapshotFolder()
{
    return tSnapshotFolder != nullptr ? *tSnapshotFolder : getUndoSnapshotFolder();
}

} // namespace

UndoRedoPoster setUndoRedoPoster(UndoRedoPoster replacement)
{
    return std::exchange(poster(), std::move(replacement));
}

void postUndoRedoMessage()
{
    if (poster()) {
        poster()();
    } else {
        postUndoRedoEventToFrame();
    }
}

UndoMenuUpdater setUndoMenuUpdater(UndoMenuUpdater updater)
{
    return std::exchange(menuUpdater(), std::move(updater));
}

ModalDialogQuery setModalDialogQuery(ModalDialogQuery query)
{
    return std::exchange(modalQuery(), std::move(query));
}

void noteUserInput()
{
    lastInputTick() = host::getTickCount();
}

void setLastUserInputTick(uint32_t tick)
{
    lastInputTick() = tick;
}

uint32_t getLastUserInputTick()
{
    return lastInputTick();
}

std::string getUndoSnapshotFolder()
{
    std::string base = getUndoFolder();
    std::error_code ec;
    if (base.empty() || !fs::is_directory(base, ec)) {
        base = getTempFolder();
    }
    if (base.empty() || !fs::is_directory(base, ec)) {
        base = getSystemTempFolder();
    }
    return snapshotFolders().folderIn(base);
}

void processPostedUndoRedo()
{
    for (Document* document = gDocumentList; document != nullptr; document = document->getNextDocument()) {
        if (document->isUndoPosted()) {
            document->undoRedo(document->getPostedUndoContext(), true);
        } else if (document->isRedoPosted()) {
            document->undoRedo(document->getPostedUndoContext(), false);
        } else if (document->isSnapshotDeferred()) {
            document->takeUndoSnapshot(false);
        }
        document->clearPostedRequests();
    }
}

bool isUndoRedoPosted()
{
    for (Document* document = gDocumentList; document != nullptr; document = document->getNextDocument()) {
        if (document->isUndoPosted() || document->isRedoPosted()) {
            return true;
        }
    }
    return false;
}

void Document::clearPostedRequests()
{
    mUndoPosted = false;
    mRedoPosted = false;
    mPostedUndoContext = nullptr;
}

void Document::noteChange()
{
    ++mUnsavedChanges;
    ++mChangeCount;
    // A 3D build that ran out of memory is refused until the design changes:
    // an edit (objects deleted, a floor taken away) may let it fit again.
    m3DOutOfMemory = false;
    for (int32_t floor = 0; floor < getFloorCount(); ++floor) {
        if (plan* floorPlan = getFloorPlan(floor)) {
            floorPlan->invalidateBounds();
        }
    }
}

void Document::changedWithSnapshot()
{
    noteChange();
    takeUndoSnapshot(false);
}

std::string Document::makeUndoFileName(int32_t number, int mode)
{
    const fileString path(getFileName());
    std::string extension = path.getExtension();
    if (extension.size() == 4) {
        extension.resize(3);
    } else {
        extension = isLayout() ? ".layout" : ".plan";
    }
    const std::string folder = currentSnapshotFolder();
    if (mDocumentNumber < 0) {
        mDocumentNumber = gNextDocumentNumber++;
    }
    std::string name = folder + "undo" + std::to_string(::getpid()) + "_" + std::to_string(mDocumentNumber);
    name += mode == kModeAll ? std::string("_*") : "_" + std::to_string(number);
    name += extension;
    mUndoFileName = name;
    return name;
}

int32_t Document::refreshUndoLevels()
{
    const int32_t levels = getPrefMgr().getInt(kPrefUndoLevels);
    if (levels == mUndoLevels) {
        return levels;
    }
    mUndoLevels = levels;
    if (levels < 1) {
        mCanUndo = false;
        deleteSnapshotFiles(kModeAll, 0);
    }
    return levels;
}

bool Document::snapshotExists(int32_t number)
{
    std::vector<TovelView*> views;
    collectDocumentViews(this, views);
    return !views.empty() && fileExists(makeUndoFileName(number, kModeCheck));
}

void Document::deleteSnapshotFiles(int mode, int32_t number)
{
    const std::string pattern = makeUndoFileName(number, mode);
    if (pattern.size() > kMaxPatternLength || currentSnapshotFolder().empty()) {
        return;
    }
    if (mode == kModeAll) {
        deleteFilesMatching(pattern);
    } else {
        deleteFile(pattern);
    }
}

void Document::pruneOldSnapshots()
{
    const int32_t end = mUndoIndex - mUndoLevels - 1;
    for (int32_t number = mOldestSnapshot; number < end; ++number) {
        deleteSnapshotFiles(kModeCheck, number);
    }
    mOldestSnapshot = std::max(0, end);
}

void Document::discardRedoSnapshots()
{
    if (mHighestSnapshot < mUndoIndex) {
        mHighestSnapshot = mUndoIndex;
        return;
    }
    for (int32_t number = mUndoIndex; number <= mHighestSnapshot; ++number) {
        deleteSnapshotFiles(kModeCheck, number);
    }
    mHighestSnapshot = mUndoIndex;
}

void Document::deleteAllSnapshots()
{
    // A document that never named a snapshot has none.
    if (mDocumentNumber >= 0) {
        deleteSnapshotFiles(kModeAll, 0);
    }
}

bool Document::canUndo()
{
    refreshUndoLevels();
    if (mUndoLevels > 0 && owesSnapshot()) {
        // Undo records the owed edit first and then goes back to the newest
        // snapshot written before it: the one read by the last Undo or Redo
        // (which the next snapshot steps past), else the newest one.
        return snapshotExists(mAdvanceUndoIndex ? mUndoIndex : mUndoIndex - 1);
    }
    if (mCanUndo) {
        mCanUndo = snapshotExists(mUndoIndex - 1);
    }
    if (mSnapshotIsCurrent) {
        mCanUndo = snapshotExists(mUndoIndex - 2);
    }
    return mCanUndo;
}

bool Document::canRedo()
{
    refreshUndoLevels();
    // Recording an owed edit drops the steps Redo would bring back.
    if (owesSnapshot()) {
        return false;
    }
    return mUndoIndex < mHighestSnapshot && snapshotExists(mUndoIndex + 1);
}

void Document::postUndo(TovelView* view)
{
    VIX_ASSERT(mUndoPosted == false);
    VIX_ASSERT(mRedoPosted == false);
    mUndoPosted = true;
    mPostedUndoContext = view;
    postUndoRedoMessage();
}

void Document::postRedo(TovelView* view)
{
    VIX_ASSERT(mUndoPosted == false);
    VIX_ASSERT(mRedoPosted == false);
    mRedoPosted = true;
    mPostedUndoContext = view;
    postUndoRedoMessage();
}

void Document::takeDeferredSnapshot()
{
    if (modalQuery() && modalQuery()()) {
        return;
    }
    if (mSnapshotDeferred) {
        takeUndoSnapshot(mForceDeferredSnapshot);
    }
}

void Document::takeOwedSnapshot()
{
    if (!mSnapshotDeferred) {
        return;
    }
    if (owesSnapshot()) {
        takeUndoSnapshot(true);
    } else {
        mSnapshotDeferred = false;
    }
}

void Document::takeUndoSnapshot(bool force)
{
    if (mSnapshotDeferred && mForceDeferredSnapshot) {
        force = true;
    }
    mSnapshotDeferred = false;
    mForceDeferredSnapshot = false;
    refreshUndoLevels();
    if (mUndoLevels <= 0) {
        mSnapshotInPlaceOfLast = false;
        return;
    }
    if (!force) {
        const int32_t delay = getPrefMgr().getInt(kPrefUndoDelay);
        if (delay > 0 && host::ticksSince(getLastUserInputTick()) < delay) {
            // A request to take the newest snapshot's place waits with it.
            mSnapshotDeferred = true;
            // Undo is offered from the edit on, not only once its snapshot is written.
            if (owesSnapshot()) {
                updateUndoMenus(*this);
            }
            return;
        }
        if (mChangeCount == mSnapshotChangeCount) {
            mSnapshotInPlaceOfLast = false;
            return;
        }
    }
    // Written over the newest snapshot only while that one is the state the
    // document came from (not one an Undo went back to).
    const bool inPlaceOfLast = mSnapshotInPlaceOfLast && mSnapshotIsCurrent && !mAdvanceUndoIndex && mUndoIndex > 0;
    mSnapshotInPlaceOfLast = false;
    const int32_t recordedChangeCount = mSnapshotChangeCount;
    mSnapshotChangeCount = mChangeCount;
    if (mAdvanceUndoIndex) {
        ++mUndoIndex;
        mAdvanceUndoIndex = false;
    }
    if (inPlaceOfLast) {
        --mUndoIndex;
    }
    mSnapshotIsCurrent = true;
    const SnapshotFolderScope folder;
    mWritingUndo = true;
    const int32_t unsaved = mUnsavedChanges;
    int written = -1;
    if (folder.empty()) {
        // Without a folder of its own the name would be a bare one, and the
        // snapshot would land in whatever folder the program runs in, never
        // to be cleared: it is not written, and the user is told.
        getMessagingSystem().report("Document", __LINE__, kWarning, kSnapshotNotOpened);
    } else {
        written = saveToFile(makeUndoFileName(mUndoIndex, kModeReadWrite), false);
    }
    setUnsavedChanges(unsaved);
    mWritingUndo = false;
    if (written != 0) {
        // The failure has been reported. Nothing is recorded: the next undo
        // goes back to the last state that was written, and the change is
        // still owed to the next snapshot. Redo files no longer follow on
        // from the edited document. A snapshot that was to be written over
        // is still whole (the file is replaced only once written whole) and
        // stays the newest.
        if (inPlaceOfLast) {
            ++mUndoIndex;
        }
        mSnapshotIsCurrent = false;
        mSnapshotChangeCount = recordedChangeCount;
        discardRedoSnapshots();
    } else {
        ++mUndoIndex;
        mCanUndo = true;
        mHighestSnapshot = std::max(mHighestSnapshot, mUndoIndex);
        pruneOldSnapshots();
        discardRedoSnapshots();
    }
    updateUndoMenus(*this);
}

void Document::deleteObjectsKeptOut(VisitReach reach)
{
    // The walk over the document is spared when no deletion kept anything.
    if (!getIDManager().hasKeptOut()) {
        return;
    }
    std::unordered_set<const ManagedObject*> reached;
    forEachObject(
        [&reached](lobject& object) {
            if (const auto* managed = dynamic_cast<const ManagedObject*>(&object)) {
                reached.insert(managed);
            }
        },
        reach);
    getIDManager().deleteKeptOut([&reached](const ManagedObject& object) { return reached.count(&object) == 0; });
}

void Document::releaseForSnapshot()
{
    // What deletions kept alive belongs to the state being released and is
    // deleted with it, while its floors still stand; the objects the read
    // brings back then take their own numbers again.
    deleteObjectsKeptOut();
    release(true);
    // The pairs of reference targets and holders are numbered by the state
    // just released: the snapshot read brings its own.
    mRelativeReferences.clear();
    // What the id table still holds now lies outside the document (objects
    // a deletion took out of their plan, kept for whoever still refers to
    // them). Their references name objects by the numbers of the state just
    // released; left as they are, the read of the snapshot would translate
    // them with its own numbers, tying them to objects read under those (or
    // to none, and report the tie as lost). They let go of their ties.
    idManager& ids = getIDManager();
    std::vector<int> held;
    ids.collectIDs(held);
    for (const int id : held) {
        if (const auto owner = ids.findObject<RelativeReferenceOwner>(simpleID(uint32_t(id)), idManager::untranslated)) {
            owner->forgetTies();
        }
    }
    // Nor does the read bring them back: the objects it reads take their
    // numbers from them (they move to free ones), so that an undone deletion
    // gives the plan back under the ids it had, and its file the same bytes.
    ids.setYieldingToRead(std::vector<uint32_t>(held.begin(), held.end()));
}

void Document::undoRedo(TovelView* view, bool undo)
{
    resetEditsInViews(nullptr);
    invalidateViews();
    refreshUndoLevels();
    if (mUndoLevels <= 0) {
        return;
    }
    // An edit whose snapshot still waits for the input to grow old is
    // recorded first: Undo then takes back that edit alone, not the one
    // before it with it, and Redo, which cannot follow a new edit, finds
    // nothing to bring back instead of dropping the edit.
    takeOwedSnapshot();
    const int32_t undoIndex = mUndoIndex;
    const bool snapshotWasCurrent = mSnapshotIsCurrent;
    const bool advance = mAdvanceUndoIndex;
    if (undo) {
        if (!snapshotExists(mUndoIndex - 1)) {
            return;
        }
        if (mSnapshotIsCurrent) {
            if (!(mUndoIndex - 1 > mOldestSnapshot && snapshotExists(mUndoIndex - 2))) {
                return;
            }
            --mUndoIndex;
            mSnapshotIsCurrent = false;
        }
        --mUndoIndex;
        mAdvanceUndoIndex = true;
    } else {
        if (!(mUndoIndex < mHighestSnapshot && snapshotExists(mUndoIndex + 1))) {
            return;
        }
        ++mUndoIndex;
    }

    const UpdateSuspender hold;
    const int32_t oldestSnapshot = mOldestSnapshot;
    mOldestSnapshot = std::min(mUndoIndex, mOldestSnapshot);

    ViewStateList views;
    saveViewStates(views);
    // The plan's kept view is the window's view, which the views keep as they
    // are: a snapshot taken before the window last sized itself would bring
    // an older one back into the saved plan.
    const devTrans keptView = mDeviceTransform;
    const int32_t unsaved = mUnsavedChanges;
    const std::string path = getFileName();

    // The present state, to come back to when the snapshot cannot be read
    // whole: an undo never leaves a half-read document behind.
    memoryBufferIOStream present(kCurrentFileVersion, baseIOStream::kAccessReadWrite, 0);
    bool presentKept = false;
    {
        const MessageModeGuard logOnly(kModeLogOnly);
        mWritingUndo = true;
        presentKept = writeToStream(present) == 0;
        mWritingUndo = false;
    }

    releaseForSnapshot();
    mWritingUndo = true;
    bool complete = false;
    {
        fileIOStream stream(makeUndoFileName(mUndoIndex, kModeReadWrite), kCurrentFileVersion,
                            baseIOStream::kAccessRead, false);
        complete = readSnapshot(stream);
    }
    if (!complete && presentKept) {
        releaseForSnapshot();
        present.seek(0);
        readSnapshot(present);
        mUndoIndex = undoIndex;
        mSnapshotIsCurrent = snapshotWasCurrent;
        mAdvanceUndoIndex = advance;
        mOldestSnapshot = oldestSnapshot;
    }
    mWritingUndo = false;
    getIDManager().setYieldingToRead({});
    setFileName(path);
    mDeviceTransform = keptView;
    if (complete) {
        setUnsavedChanges(unsaved + 1);
        mSnapshotChangeCount = mChangeCount;
    } else {
        setUnsavedChanges(unsaved);
    }

    restoreViewStates(views);
    rebuild3D();
    redrawViews();

    mCanUndo = mOldestSnapshot < mUndoIndex;
    if (view != nullptr) {
        if (basePlanWindow* window = view->getWindow()) {
            windowEndCurrentMode(*window);
        }
    }
    updateUndoMenus(*this);
}
