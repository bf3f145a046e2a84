// Opening documents from files and streams, saving them with a backup copy
// of the previous file, the auto-save copy, closing with the question whether
// to save, and copies of a document through memory.
#include "document/DocumentFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "shell/AppPaths.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "shell/fileString.h"
#include "shell/ProgressShow.h"
#include "document/Document.h"
#include "document/FileKind.h"
#include "document/FileVersions.h"
#include "document/LegacyPlanFile.h"
#include "document/PlanFileCommands.h"
#include "document/SHA1.h"
#include "document/TemplatePaths.h"
#include "document/fileIOStream.h"
#include "document/pictIO.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/FlagScope.h"
#include "edit/WaitCursorManager.h"
#include "error/FailedCheckHold.h"
#include "error/MessagingSystem.h"
#include "foundation/FileUtils.h"
#include "foundation/StrUtils.h"
#include "host/SystemMessageBox.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFileHeldElsewhere = 272032141;
constexpr int kFileEmpty = 272015535;
constexpr int kFileNotOpened = 272015536;
constexpr int kReadEndedEarly = 272004602;
constexpr int kDamagedData = 272030113;
constexpr int kWriteFailedMessage = 272030009;
constexpr int kWriteError = 272030118;
constexpr int kNotOpenForSaving = 272015531;
constexpr int kReadOnlyFile = 272015532;
constexpr int kBackupFailed = 272030119;
constexpr int kNotAnOlderPlan = 272030120;
constexpr int kCopyFailed = 272030128;
constexpr int kBackupFolderRenamed = 272032222;
constexpr int kNotAPlanFile = 272030116;

constexpr int kProgramNameString = 10;
constexpr int kAutoSaveQuestionString = 7280;
constexpr int kAutoSaveCaptionString = 7281;
constexpr int kModifiedQuestionString = 7286;
constexpr int kReadingFileString = 8810;
constexpr int kVersion1104Suffix = 10301;

// Asks the next rebuild to repair every room ceiling.
constexpr int kDocumentFilesOptionRepairRoomCeilings = 37;
// Bit 0 of the document flags marks an internal copy.
constexpr uint32_t kDocumentFilesDocFlagInternalCopy = 0x1;
constexpr size_t kMaxPathLength = 260;
constexpr int32_t kReadProgressRange = 124;
constexpr int32_t kReadProgressDelayMs = 3000;
constexpr int kLegacyFloorLast = 11;

RecentFileHook& recentFileHook()
{
    static RecentFileHook hook;
    return hook;
}

void warn(int line, int code, const MessageValues& values = {})
{
    getMessagingSystem().report("Document", line, kWarning, code, nullptr, {}, values);
}

// Whether the two files hold the same bytes; false when either cannot be read.
bool sameContents(const std::string& first, const std::string& second)
{
    std::error_code error;
    const auto size = fs::file_size(first, error);
    if (error || size != fs::file_size(second, error) || error) {
        return false;
    }
    std::ifstream a(first, std::ios::binary);
    std::ifstream b(second, std::ios::binary);
    if (!a || !b) {
        return false;
    }
    return std::equal(std::istreambuf_iterator<char>(a), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(b), std::istreambuf_iterator<char>());
}

std::string legacyFloorFileName(const std::string& path, int32_t floor, bool isLayout);

bool isNewer(const std::string& candidate, const std::string& than)
{
    std::error_code first;
    std::error_code second;
    const auto candidateTime = fs::last_write_time(candidate, first);
    const auto thanTime = fs::last_write_time(than, second);
    return !first && !second && candidateTime > thanTime;
}

// Where the reader's failure leaves the document.
enum class ReadOutcome { complete, usable, failed, cancelled };

// What a read of a document came to, and the message that tells the user
// (0: none, or the reader has told the user already).
struct ReadResult {
    ReadOutcome outcome = ReadOutcome::failed;
    int message = 0;
};

// Reads the document; the reports and failed checks of damaged data that its
// objects meet on the way are logged and held back, so that the fault is
// shown once, with the reading's own message.
ReadResult readHoldingDamageReports(Document& document, baseIOStream& stream)
{
    const error::FailedCheckHold damagedData(kDamagedData);
    try {
        document.read(stream);
        return {ReadOutcome::complete, damagedData.heldCount() > 0 ? kDamagedData : 0};
    } catch (const baseIOStream::exception& failure) {
        switch (failure.getCode()) {
        case baseIOStream::kReadPastEnd:
            return {ReadOutcome::usable, kReadEndedEarly};
        case baseIOStream::kBadData:
            return {ReadOutcome::usable, kDamagedData};
        case baseIOStream::kNotAPlanFile:
        case baseIOStream::kVersionRefused:
            return {ReadOutcome::failed, 0};
        case baseIOStream::kCancelled:
            return {ReadOutcome::cancelled, 0};
        default:
            return {ReadOutcome::failed, kDamagedData};
        }
    } catch (...) {
        return {ReadOutcome::failed, kDamagedData};
    }
}

// Reads the document and reports a failure as opening a file does: one
// message for a damaged file, however many of its objects were damaged.
ReadOutcome readReporting(Document& document, baseIOStream& stream)
{
    const ReadResult result = readHoldingDamageReports(document, stream);
    if (result.message == kReadEndedEarly) {
        warn(__LINE__, kReadEndedEarly);
    } else if (result.message != 0) {
        getMessagingSystem().report("Document", __LINE__, kError, result.message);
    }
    return result.outcome;
}

// The new file of a save of a plan or layout that never completed: whatever
// it holds is not the document, so it is never opened as one.
bool isLeftOverReplacement(const std::string& path)
{
    const std::string target = replacementTargetOf(path);
    if (target.empty()) {
        return false;
    }
    const std::string extension = toLowerAscii(fileString(target).getExtension());
    return extension == ".plan" || extension == ".layout";
}

} // namespace

RecentFileHook setRecentFileHook(RecentFileHook hook)
{
    return std::exchange(recentFileHook(), std::move(hook));
}

std::string makeArchiveFileName(const std::string& path)
{
    return fileString(path).getPathWithoutExtension() + "_archive/";
}

std::string makeBackupFolderName(const std::string& path, bool create)
{
    const fileString file(path);
    const std::string folder =
        getArchivesFolder() + file.getFileTitle() + "_" + sha1Hex(file.getPathWithoutExtension()) + "/";
    std::error_code ec;
    if (peekPlanFileVersion(path) <= kVersionArchiveOldNameLast && !fs::exists(folder, ec)) {
        std::string archive = makeArchiveFileName(path);
        archive.pop_back();
        if (fs::is_directory(archive, ec)) {
            createDirectories(getArchivesFolder());
            std::string target = folder;
            target.pop_back();
            fs::rename(archive, target, ec);
            if (!ec) {
                getMessagingSystem().report("Document", __LINE__, kInformation, kBackupFolderRenamed, nullptr, {},
                                            {file.getFileName(), folder});
            }
        }
    }
    if (create) {
        createDirectories(folder);
    }
    return folder;
}

bool copyFileReplacing(const std::string& from, const std::string& to)
{
    if (!fileExists(from)) {
        return false;
    }
    if (!copyFileReplacingSafely(from, to)) {
        getMessagingSystem().report("Document", __LINE__, kWarning, kCopyFailed, nullptr, {}, {from, to});
        return false;
    }
    return true;
}

void migrateLegacyCompanions(const std::string& path, bool isLayout)
{
    const fileString document(path);
    const FileKind kind = isLayout ? kFileKindLegacyLayout : kFileKindLegacyPlan;
    const std::set<std::string>& extensions = getFileExtensionSet(kind);
    const std::string ownThumbnail = makeThumbnailFileName(path, isLayout, {});
    std::vector<std::string> names;
    listFolder(document.getFolder(), names, false);
    std::string backupFolder;
    for (const std::string& name : names) {
        const std::string candidate = document.getFolder() + name;
        const fileString file(candidate);
        if (equalNoCase(candidate, ownThumbnail) || equalNoCase(candidate, path)) {
            continue;
        }
        if (isCompanionThumbnail(candidate, path, kind)) {
            if (!fileExists(ownThumbnail)) {
                copyFileReplacing(candidate, ownThumbnail);
            }
            continue;
        }
        if (!equalNoCase(file.getFileTitle(), document.getFileTitle()) ||
            extensions.count(toLowerAscii(file.getExtension())) == 0) {
            continue;
        }
        if (backupFolder.empty()) {
            backupFolder = makeBackupFolderName(path, true);
            if (backupFolder.empty()) {
                return;
            }
        }
        copyFileReplacing(candidate, backupFolder + name);
    }
}

bool Document::readSnapshot(baseIOStream& stream)
{
    if (!stream.isOk()) {
        warn(__LINE__, kFileNotOpened, {getFileName()});
        return false;
    }
    return readReporting(*this, stream) == ReadOutcome::complete;
}

bool Document::readFromStream(baseIOStream& stream, bool& cancelled)
{
    cancelled = false;
    if (!stream.isOk()) {
        warn(__LINE__, kFileNotOpened, {getTitle(true)});
        return false;
    }
    const ReadOutcome outcome = readReporting(*this, stream);
    cancelled = outcome == ReadOutcome::cancelled;
    if (!cancelled && getGenInfo() == nullptr) {
        setGenInfo(std::make_unique<genPlanInfo>(this));
    }
    return outcome == ReadOutcome::complete || outcome == ReadOutcome::usable;
}

bool Document::open(const std::string& path, bool offerAutoSave)
{
    const ScopedWaitCursorDisable waitCursor;
    if (isLeftOverReplacement(path)) {
        warn(__LINE__, kFileNotOpened, {path});
        return false;
    }
    if (isFileInUse(path)) {
        warn(__LINE__, kFileHeldElsewhere, {path});
        return false;
    }
    if (isEmptyFile(path)) {
        warn(__LINE__, kFileEmpty, {path});
        return false;
    }
    if (!isPlanFile(path)) {
        // A file with the extension of this program's plans that has no floor
        // files of an older design beside it is simply not a plan: it is
        // named itself, not by the floor file it does not have.
        if (classifyFileExtension(path) == kFileKindPlan && !fileExists(legacyFloorFileName(path, 1, false))) {
            warn(__LINE__, kNotAPlanFile, {path});
            return false;
        }
        const bool opened = openLegacyPlan(path);
        if (genPlanInfo* info = getGenInfo()) {
            info->clearFasciaValid();
            info->setDisplayOption(kDocumentFilesOptionRepairRoomCeilings, true);
        }
        if (opened) {
            frameAsRead();
        }
        return opened;
    }
    setLayout(false);
    setFileName(path);

    std::string readPath = path;
    bool fromAutoSave = false;
    if (offerAutoSave) {
        const std::string autoSave = makeAutoSaveFileName(false);
        // A copy that holds just what the file holds has nothing to recover:
        // it goes, and nothing is asked.
        if (!autoSave.empty() && fileExists(autoSave) && sameContents(autoSave, path)) {
            std::error_code ignored;
            fs::remove(autoSave, ignored);
        }
        if (!autoSave.empty() && fileExists(autoSave) && isNewer(autoSave, path) &&
            host::messageBox(loadResourceString(kAutoSaveQuestionString), loadResourceString(kAutoSaveCaptionString),
                             host::kMbYesNo | host::kMbIconQuestion) == host::kIdYes) {
            readPath = autoSave;
            fromAutoSave = true;
        }
    }

    fileIOStream stream(readPath, kCurrentFileVersion, baseIOStream::kAccessRead, false);
    const std::unique_ptr<ProgressShow> progress =
        makeProgressShow(kReadingFileString, kReadProgressRange, kReadProgressDelayMs);
    if (progress) {
        progress->setMessage(fileString(path).getFileName());
    }
    stream.setProgress(progress.get());
    bool cancelled = false;
    const bool read = readFromStream(stream, cancelled);
    stream.setProgress(nullptr);
    if (cancelled) {
        return false;
    }
    if (fromAutoSave) {
        noteChange();
    }
    if (read && isAnyTemplatePath(path)) {
        prepareFromTemplate();
    }
    if (read) {
        frameAsRead();
    }
    return read;
}

void Document::frameAsRead()
{
    // The framing the plan's automatic framing settings ask for is generated
    // again for what was read. It is part of the plan as opened, not a change
    // of the user's: the plan stays unchanged (or as changed as an automatic
    // save left it), so closing it at once asks nothing.
    const int32_t unsaved = getUnsavedChanges();
    rebuildAutomaticFraming(*this);
    setUnsavedChanges(unsaved);
}

namespace {

// The name of one floor's record file of an older plan: the floor's
// character after ".pl" ("0" to "9", then "a" and "b"), ".la1" for a layout.
std::string legacyFloorFileName(const std::string& path, int32_t floor, bool isLayout)
{
    const std::string stem = fileString(path).getPathWithoutExtension();
    if (isLayout) {
        return stem + ".la1";
    }
    if (floor < 0 || floor > kLegacyFloorLast) {
        return {};
    }
    static constexpr char kFloorCharacters[] = "0123456789ab";
    return stem + ".pl" + kFloorCharacters[floor];
}

// Reads the floor record of the file into the document as the floor; the
// file's version when given. Null when the file does not open (told when
// asked) or holds no floor the document keeps (the reader has told why).
plan* readLegacyFloorFile(Document& document, const std::string& name, int32_t floor, int32_t* version,
                          bool tellNotOpened)
{
    pictIO file;
    if (file.open(name, 0) < 0) {
        if (tellNotOpened) {
            warn(__LINE__, kFileNotOpened, {name});
        }
        return nullptr;
    }
    plan* read = readPlanRecord(file, document, floor);
    if (version != nullptr) {
        *version = file.getVersion();
    }
    file.close();
    return read;
}

} // namespace

bool Document::openLegacyPlan(const std::string& path)
{
    const FileKind kind = classifyFileExtension(path);
    if (kind != kFileKindPlan && kind != kFileKindLegacyPlan) {
        warn(__LINE__, kNotAnOlderPlan);
        return false;
    }
    const std::string firstFloor = legacyFloorFileName(path, 1, false);
    if (!fileExists(firstFloor)) {
        warn(__LINE__, kFileNotOpened, {firstFloor});
        return false;
    }
    // Floor bodies convert their old settings into the document defaults;
    // the bodies of later releases carry none of their own.
    if (getGenInfo() == nullptr) {
        setGenInfo(std::make_unique<genPlanInfo>(this));
    }
    int32_t version = 0;
    if (readLegacyFloorFile(*this, firstFloor, 1, &version, true) == nullptr) {
        // The document keeps its defaults and no floor.
        return false;
    }
    // The other floors in the order their files were written; the attic is
    // the top floor, so nothing above it is looked for.
    for (int32_t floor = 0; floor <= kLegacyFloorLast; ++floor) {
        if (floor == 1) {
            continue;
        }
        openLegacyFile(firstFloor, floor);
        const plan* read = getFloorPlan(floor);
        if (read != nullptr && read->isAtticFloor()) {
            break;
        }
    }
    if (const genPlanInfo* info = getGenInfo()) {
        info->updateClr2Matl();
    }
    afterRead(version, false, nullptr);
    setFileName(firstFloor);
    return true;
}

void Document::openLegacyFile(const std::string& path, int32_t floor)
{
    const std::string name = legacyFloorFileName(path, floor, isLayout());
    if (name.empty() || !isFileReadable(name)) {
        return;
    }
    setNoLegacyFileOpened(false);
    if (!isLayout()) {
        readLegacyFloorFile(*this, name, floor, nullptr, false);
    }
}

int Document::writeToStream(baseIOStream& stream)
{
    if (!stream.isOk()) {
        warn(__LINE__, kNotOpenForSaving);
        return -1;
    }
    try {
        write(stream);
        if (auto* file = dynamic_cast<fileIOStream*>(&stream); file != nullptr && file->isReplacing()) {
            file->commitReplacement();
        }
    } catch (const baseIOStream::exception& failure) {
        if (failure.getCode() == baseIOStream::kWriteFailed) {
            warn(__LINE__, kWriteFailedMessage);
        } else {
            getMessagingSystem().report("Document", __LINE__, kError, kWriteError);
        }
        return -1;
    } catch (...) {
        getMessagingSystem().report("Document", __LINE__, kError, kWriteError);
        return -1;
    }
    setUnsavedChanges(0);
    return 0;
}

int Document::saveToFile(const std::string& path, bool commit)
{
    const ScopedWaitCursorDisable waitCursor;
    fileIOStream stream(path, kCurrentFileVersion, fileIOStream::kReplaceTarget, commit);
    // An undo snapshot lives only as long as the session that wrote it.
    stream.setFolderForced(!mWritingUndo);
    return writeToStream(stream);
}

int Document::save(bool quiet)
{
    if (isSaving()) {
        return -1;
    }
    const FlagScope saving(mSaving);

    const std::string path = getFileName();
    if (path.empty()) {
        return -1;
    }
    if (fileExists(path) && !isFileWritable(path)) {
        warn(__LINE__, kReadOnlyFile);
        return -1;
    }
    if (!quiet && !backupBeforeSave(path)) {
        warn(__LINE__, kBackupFailed, {path});
    }
    // The file holds the framing that is due: it is generated before the
    // write, so that the saved plan and the one on screen agree.
    rebuildAutomaticFraming(*this);
    // The previous file stays as it was unless the new one was written whole.
    const bool written = saveToFile(path, true) == 0;
    if (written && !getThumbnailSourcePath().empty()) {
        copyThumbnail(getThumbnailSourcePath(), path);
    }
    if (written && !quiet && recentFileHook()) {
        recentFileHook()(path);
    }
    getPrefMgr().saveAll();
    return written ? 0 : -1;
}

bool Document::backupBeforeSave(const std::string& path)
{
    migrateLegacyCompanions(path, isLayout());
    if (!fileExists(path) || getPrefMgr().getInt(kPrefBackupFrequency) < 0) {
        return true;
    }
    const std::string folder = makeBackupFolderName(path, true);
    if (folder.empty()) {
        return false;
    }
    const int32_t version = peekPlanFileVersion(path);
    std::string suffix;
    if (version == kCurrentFileVersion) {
        suffix.clear();
    } else if (version == kVersionBackupSuffixV10) {
        suffix = loadResourceString(kVersion1104Suffix);
    } else {
        suffix = "_" + std::to_string(version);
    }
    const fileString file(path);
    std::string backup = folder + file.getFileTitle() + suffix + file.getExtension();
    if (backup.size() > kMaxPathLength) {
        backup = folder + suffix + file.getExtension();
    }
    const std::string thumbnail = makeThumbnailFileName(path, isLayout(), {});
    if (fileExists(thumbnail)) {
        copyFileReplacing(thumbnail, makeThumbnailFileName(backup, isLayout(), {}));
    }
    return copyFileReplacing(path, backup);
}

std::string Document::makeAutoSaveFileName(bool create) const
{
    const std::string path = getFileName();
    if (path.empty() || !fileExists(path)) {
        return {};
    }
    const std::string folder = makeBackupFolderName(path, create);
    if (folder.empty()) {
        return {};
    }
    const fileString file(path);
    return folder + file.getFileTitle() + "_auto_save" + file.getExtension();
}

bool Document::writeAutoSaveCopy()
{
    const std::string path = makeAutoSaveFileName(true);
    if (path.empty()) {
        return false;
    }
    const int32_t unsaved = getUnsavedChanges();
    const bool modified = isModified();
    const bool written = saveToFile(path, false) == 0;
    setUnsavedChanges(unsaved);
    setModified(modified);
    return written;
}

void saveRecoveryCopies()
{
    const MessageModeGuard logOnly(kModeLogOnly);
    for (Document* document = gDocumentList; document != nullptr; document = document->getNextDocument()) {
        if (document->getUnsavedChanges() > 0 && !document->isSaving()) {
            document->writeAutoSaveCopy();
        }
    }
}

void Document::keepAutoSaveCopy()
{
    const std::string autoSave = makeAutoSaveFileName(false);
    if (autoSave.empty() || !fileExists(autoSave)) {
        return;
    }
    const fileString file(autoSave);
    copyFileReplacing(autoSave, file.getPathWithoutExtension() + "_bak" + file.getExtension());
}

std::unique_ptr<Document> Document::duplicate(bool markAsCopy)
{
    const MessageModeGuard logOnly(kModeLogOnly);
    const int32_t unsaved = getUnsavedChanges();
    const uint32_t flags = getDocFlags();
    setDocFlags(markAsCopy ? (flags | kDocumentFilesDocFlagInternalCopy) : (flags & ~kDocumentFilesDocFlagInternalCopy));
    memoryBufferIOStream stream(kCurrentFileVersion, baseIOStream::kAccessReadWrite, 0);
    writeToStream(stream);
    setDocFlags(flags);
    setUnsavedChanges(unsaved);
    stream.seek(0);
    auto copy = std::make_unique<Document>();
    bool cancelled = false;
    copy->readFromStream(stream, cancelled);
    return copy;
}

void Document::release(bool discard)
{
    if (!discard && getUnsavedChanges() > 0) {
        save(false);
    }
    // What deletions kept for Undo goes while the floors it was taken from
    // still stand. The floors are looked through without the views: a plan
    // is emptied as its last window closes.
    deleteObjectsKeptOut(VisitReach::ownLists);
    deleteCadPlans();
    for (int32_t floor = getFloorCount() - 1; floor >= 0; --floor) {
        removeFloorPlan(floor);
    }
    mFloors.clear();
    getMessagingSystem().flushDeferredMessages();
}

int Document::confirmClose()
{
    if (isSaving()) {
        return host::kIdCancel;
    }
    getMessagingSystem().flushDeferredMessages();
    if (getUnsavedChanges() < 1) {
        return host::kIdYes;
    }
    const std::string question =
        "\"" + getTitle(true) + "\"" + loadResourceString(kModifiedQuestionString);
    const int answer = host::messageBox(question, loadResourceString(kProgramNameString),
                                        host::kMbYesNoCancel | host::kMbIconQuestion);
    if (answer == host::kIdNo) {
        setUnsavedChanges(0);
        return host::kIdNo;
    }
    if (answer != host::kIdYes) {
        return host::kIdCancel;
    }
    return saveForClose(false) ? host::kIdYes : host::kIdCancel;
}

bool Document::saveForClose(bool alwaysAskName)
{
    // A document that was never saved has no name to save under yet: the
    // user is asked for one, as Save does.
    if (alwaysAskName || getFileName().empty() || isInArchivesFolder(getFileName())) {
        plan* firstFloor = getFloorPlan(1);
        if (getFloorCount() < 2 || firstFloor == nullptr) {
            return false;
        }
        // Refused or cancelled, the document has not been saved and must not
        // close as if it had.
        if (choosePlanSaveName(*firstFloor) != 0) {
            return false;
        }
    }
    return save(false) >= 0;
}
