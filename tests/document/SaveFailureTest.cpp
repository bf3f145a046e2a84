// Saves that cannot be completed: a disk that takes only part of the plan, a
// step of storing the new file that fails, a program killed in the middle of
// a save, and the new files such saves leave behind.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "SaveUndoTestSupport.h"
#include "document/DocumentFiles.h"
#include "document/SHA1.h"
#include "foundation/FileUtils.h"
#include "host/SettingsStore.h"
#include "shell/fileString.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FileSettings;
using testing_support::filesIn;
using testing_support::HookGuard;
using testing_support::readFile;
using testing_support::ReportWatch;
using testing_support::reportsOf;
using testing_support::writeFile;

// A save that fails is expected to report the first code once and a refused open the second. A
// backup that fails reports the last two, once each, while the save around it still answers 0.
constexpr int kSaveFailureWriteFailedMessage = 272030009;
constexpr int kSaveFailureFileNotOpened = 272015536;
constexpr int kBackupFailed = 272030119;
constexpr int kCopyFailed = 272030128;

// The write cache of a file stream, and the C stream's buffer below it.
constexpr size_t kWriteCacheSize = size_t(1) << 20;

// Builds the same path that a save uses for its backups, so any change to the naming of backup
// folders has to be made here too. The hash covers the path without its extension, so plans with
// the same title in different folders get different backup folders. For house.plan the folder is
// named house_ followed by the hash.
std::string backupFolderOfInSaveFailure(const FileSettings& settings, const std::string& path)
{
    const fileString file(path);
    return settings.settings().string() + "/Archives/" + file.getFileTitle() + "_" +
           sha1Hex(file.getPathWithoutExtension()) + "/";
}

// A plan whose first floor holds the lines; x0 tells plans apart, the count
// sets the size of the file.
std::unique_ptr<Document> planWithLines(double x0, int count)
{
    auto document = testing_support::makePlanDocument();
    for (int i = 0; i < count; ++i) {
        // Line i stands at x0 + i, so callers pick starts that lie further apart than their line
        // counts: 14000 lines from 0 end at 13999, well below a plan that starts at 100000.
        testing_support::drawLineAt(*document, x0 + i);
    }
    return document;
}

// The names in the folder that are new files of replacements of the target.
std::vector<std::string> replacementsIn(const fs::path& folder, const std::string& targetName)
{
    std::vector<std::string> found;
    for (const std::string& name : filesIn(folder)) {
        // The name house.plan.Ab12Cd answers house.plan here and is counted; house.plan itself is
        // not. A folder that does not exist gives an empty list from filesIn and so an empty
        // result as well.
        if (replacementTargetOf(name) == targetName) {
            found.push_back(name);
        }
    }
    return found;
}

// Runs the work in a child process and answers its exit code (-signal when a
// signal ended it). The child keeps no settings store: it must not write the
// parent's.
int runInChild(const std::string& noStore, const std::function<int()>& work)
{
    // The child gets a copy of the parent's memory: it can save documents the parent built, and
    // what it does to them, or to its own limits, does not reach the parent. It leaves through
    // _exit, which skips exit handlers and destructors, so the child does not remove the parent's
    // test folders.
    const pid_t child = ::fork();
    if (child == 0) {
        host::setSettingsStorePath(noStore);
        ::_exit(work());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Exit codes run from 0 to 255 and signals come out negative, so the two cannot be confused: a
    // child ended by SIGKILL answers -9.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// A settings store that cannot be made: a folder under a plain file.
std::string unusableStorePath(const FileSettings& settings)
{
    const std::string blocker = settings.file("not-a-folder");
    writeFile(blocker, "x");
    // Nothing can be created below a plain file, not even by root, whereas a folder without write
    // permission would not stop root.
    return blocker + "/settings.db";
}

// The bytes of a plan as a save writes it.
std::string savedBytes(Document& document, const std::string& path)
{
    document.setFileName(path);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot stand in
    // a function that returns a string. The document keeps the path as its file name, so later
    // saves in a test need not set it again.
    EXPECT_EQ(document.save(true), 0);
    return readFile(path);
}

// One size of plan. Both bounds are exclusive and checked against the real file, so a change of
// the file format or of the buffer sizes that moves a case out of its range fails the test instead
// of quietly testing another path.
struct SizeLimitCase {
    const char* name;
    int lines;
    uint64_t largerThan;
    uint64_t smallerThan;
};

class SaveUnderSizeLimit : public testing::TestWithParam<SizeLimitCase> {};

TEST_P(SaveUnderSizeLimit, EverySaveFailsWithItsMessageAndLeavesThePlanAndItsBackup)
{
    FileSettings settings(std::string("size-limit-") + GetParam().name);
    const std::string path = settings.file("house.plan");
    const std::string backup = backupFolderOfInSaveFailure(settings, path) + "house.plan";
    // The backup holds the first plan, the file the second; the third, of
    // the same size, is what the limited saves try to write.
    auto first = planWithLines(0.0, GetParam().lines);
    auto second = planWithLines(100000.0, GetParam().lines);
    auto third = planWithLines(200000.0, GetParam().lines);
    savedBytes(*first, path);
    second->setFileName(path);
    ASSERT_EQ(second->save(false), 0);
    const std::string oldPlan = readFile(path);
    const std::string oldBackup = readFile(backup);
    ASSERT_FALSE(oldBackup.empty());
    ASSERT_NE(oldPlan, oldBackup);
    third->setFileName(path);
    // Noted in the parent, so each child starts from the same changed document. The children's
    // failed saves leave the parent's copy alone, and the unlimited save at the end writes that
    // same third plan.
    third->noteChange();
    const uint64_t size = oldPlan.size();
    ASSERT_GT(size, GetParam().largerThan);
    ASSERT_LT(size, GetParam().smallerThan);

    // The limits cut the file in its first bytes, in the middle, one byte before its end, and just
    // below and above each buffer size. Those the whole file would fit under are dropped, since
    // the save would succeed there: the smallest case keeps 3, size / 2 and size - 1.
    std::vector<uint64_t> limits = {3, size / 2, size - 1, fileIOStream::kBufferSize - 1,
                                    fileIOStream::kBufferSize + 1, kWriteCacheSize - 1, kWriteCacheSize + 1};
    std::erase_if(limits, [size](uint64_t limit) { return limit >= size; });
    const std::string noStore = unusableStorePath(settings);
    for (const uint64_t limit : limits) {
        const int code = runInChild(noStore, [&third, limit] {
            ::signal(SIGXFSZ, SIG_IGN);
            // With SIGXFSZ ignored, a write beyond the limit comes back short or fails with EFBIG
            // instead of killing the child, which is how the save gets to see an error. The hard
            // limit is lowered too, and an ordinary process cannot raise it again, so this has to
            // happen in a child.
            const rlimit bound{limit, limit};
            if (::setrlimit(RLIMIT_FSIZE, &bound) != 0) {
                return 10;
            }
            ReportWatch watch;
            const bool failed = third->save(false) == -1;
            const bool told = reportsOf(watch, kSaveFailureWriteFailedMessage) == 1;
            // Two independent bits, so the parent can tell a save that failed silently (1) from
            // one that reported but answered success (2). Only 3 passes; the 10 above for a limit
            // that could not be set fails the check as well.
            return (failed ? 1 : 0) | (told ? 2 : 0);
        });
        EXPECT_EQ(code, 3) << "limit " << limit << " of " << size << ": 1 the save failed, 2 it said so";
        EXPECT_TRUE(readFile(path) == oldPlan) << "limit " << limit;
        // The limit applies to each file the child writes. The copy of the old plan for the backup
        // is just as large as the new plan, so it cannot be completed either and the earlier
        // backup has to survive.
        EXPECT_TRUE(readFile(backup) == oldBackup) << "limit " << limit;
        EXPECT_TRUE(replacementsIn(fs::path(path).parent_path(), "house.plan").empty()) << "limit " << limit;
        EXPECT_TRUE(replacementsIn(fs::path(backup).parent_path(), "house.plan").empty()) << "limit " << limit;
    }
    // Without a limit the same save goes through.
    EXPECT_EQ(third->save(false), 0);
    EXPECT_NE(readFile(path), oldPlan);
    // The backup moves on by one save: it now holds the plan this save replaced, and the first
    // plan is gone.
    EXPECT_EQ(readFile(backup), oldPlan);
}

INSTANTIATE_TEST_SUITE_P(PlanSizes, SaveUnderSizeLimit,
                         testing::Values(SizeLimitCase{"smaller-than-the-stream-buffer", 60, 0, fileIOStream::kBufferSize},
                                         SizeLimitCase{"smaller-than-the-cache", 2000, fileIOStream::kBufferSize,
                                                       kWriteCacheSize},
                                         SizeLimitCase{"larger-than-the-cache", 14000, kWriteCacheSize, UINT64_MAX}),
                         [](const testing::TestParamInfo<SizeLimitCase>& info) {
                             std::string name = info.param.name;
                             // Test names may hold only letters, digits and underscores, so
                             // smaller-than-the-cache becomes smallerthanthecache.
                             std::erase(name, '-');
                             return name;
                         });

// Breaks one step of storing the files whose path holds the text.
class StepFault {
public:
    StepFault(FileStep step, std::string pathPart)
        : mGuard(setFileStepFault, [step, part = std::move(pathPart)](FileStep at, const std::string& path) {
              // Answering true makes the step fail. Matching a part of the path also catches the
              // new file, whose name is the target's plus a suffix: data.bin is found in
              // data.bin.Ab12Cd.
              return at == step && path.find(part) != std::string::npos;
          })
    {
    }

private:
    HookGuard<FileStepFault> mGuard;
};

const char* stepName(FileStep step)
{
    switch (step) {
    case FileStep::flush: return "flush";
    case FileStep::sync: return "sync";
    case FileStep::close: return "close";
    case FileStep::rename: return "rename";
    }
    // Reached only for a value outside the enumeration. Without a default case the compiler can
    // warn when a new step has no name here.
    return "?";
}

TEST(SaveSteps, AFailedStepOfThePlansNewFileFailsTheSaveAndKeepsThePlan)
{
    FileSettings settings("save-steps");
    const std::string path = settings.file("house.plan");
    const std::string backup = backupFolderOfInSaveFailure(settings, path) + "house.plan";
    auto older = planWithLines(0.0, 50);
    auto document = planWithLines(500.0, 50);
    savedBytes(*older, path);
    const std::string oldPlan = readFile(path);
    document->setFileName(path);
    for (const FileStep step : {FileStep::flush, FileStep::sync, FileStep::close, FileStep::rename}) {
        document->noteChange();
        ReportWatch watch;
        {
            // The text includes the folder so that the fault leaves the backup alone, which is
            // also called house.plan but lies under Archives. The inner block ends the fault
            // before the results are read.
            const StepFault fault(step, "/files/house.plan");
            EXPECT_EQ(document->save(false), -1) << stepName(step);
        }
        EXPECT_EQ(reportsOf(watch, kSaveFailureWriteFailedMessage), 1) << stepName(step);
        EXPECT_TRUE(readFile(path) == oldPlan) << stepName(step);
        // The backup is made before the plan is replaced, so a save that fails afterwards has
        // already copied the plan on disk into it.
        EXPECT_TRUE(readFile(backup) == oldPlan) << stepName(step) << ": the backup is a whole copy";
        // The changes are still only in memory, so a failed save must not reset the count.
        EXPECT_GT(document->getUnsavedChanges(), 0) << stepName(step);
        EXPECT_TRUE(replacementsIn(fs::path(path).parent_path(), "house.plan").empty()) << stepName(step);
    }
    EXPECT_EQ(document->save(false), 0);
    EXPECT_NE(readFile(path), oldPlan);
}

TEST(SaveSteps, AFailedStepOfTheBackupKeepsTheOldBackupAndTheSaveGoesOn)
{
    FileSettings settings("backup-steps");
    const std::string path = settings.file("house.plan");
    const std::string backup = backupFolderOfInSaveFailure(settings, path) + "house.plan";
    auto first = planWithLines(0.0, 50);
    auto second = planWithLines(500.0, 50);
    savedBytes(*first, path);
    second->setFileName(path);
    ASSERT_EQ(second->save(false), 0);
    const std::string oldBackup = readFile(backup);
    for (const FileStep step : {FileStep::sync, FileStep::close, FileStep::rename}) {
        // The enumerator's value gives each pass its own x positions, so each plan differs from
        // the one on disk and the check below can tell that the new one arrived.
        auto next = planWithLines(1000.0 * (int(step) + 2), 50);
        next->setFileName(path);
        // Read anew in each pass because each save here does replace the plan. The old backup is
        // read once, before the loop, since no pass may change it.
        const std::string oldPlan = readFile(path);
        ReportWatch watch;
        {
            const StepFault fault(step, "/Archives/");
            EXPECT_EQ(next->save(false), 0) << stepName(step);
        }
        EXPECT_EQ(reportsOf(watch, kCopyFailed), 1) << stepName(step);
        EXPECT_EQ(reportsOf(watch, kBackupFailed), 1) << stepName(step);
        EXPECT_TRUE(readFile(backup) == oldBackup) << stepName(step);
        EXPECT_NE(readFile(path), oldPlan) << stepName(step);
        EXPECT_TRUE(replacementsIn(fs::path(backup).parent_path(), "house.plan").empty()) << stepName(step);
    }
}

TEST(SaveSteps, AFileStreamThatCannotStoreItsDataSaysSo)
{
    FileSettings settings("stream-steps");
    const std::string path = settings.file("data.bin");
    for (const FileStep step : {FileStep::flush, FileStep::sync, FileStep::close}) {
        const StepFault fault(step, "data.bin");
        {
            fileIOStream stream(path, kVersionNewest, baseIOStream::kAccessWrite, true);
            ASSERT_TRUE(stream.isOk());
            stream.writeInt32(7);
            // Closing runs the flush, the sync and the close, so a fault in any of them has to
            // come out as an exception here. The stream is then destroyed while the fault still
            // holds, and its destructor must not let another exception escape, which would end the
            // program.
            EXPECT_THROW(stream.close(), baseIOStream::exception) << stepName(step);
        }
        // A flush on its own stores the data but does not close the file, so the close fault would
        // not be met and no exception would come.
        if (step != FileStep::close) {
            fileIOStream stream(path, kVersionNewest, baseIOStream::kAccessWrite, true);
            stream.writeInt32(7);
            EXPECT_THROW(stream.flush(), baseIOStream::exception) << stepName(step);
        }
    }
    // Replacing: the target stays as it was and no new file is left.
    writeFile(path, "previous");
    // A stream opened with kReplaceTarget writes a new file and renames it over the target on
    // commit, so the rename is one more step that can fail.
    for (const FileStep step : {FileStep::flush, FileStep::sync, FileStep::close, FileStep::rename}) {
        const StepFault fault(step, "data.bin");
        {
            fileIOStream stream(path, kVersionNewest, fileIOStream::kReplaceTarget, true);
            stream.writeString("next");
            EXPECT_THROW(stream.commitReplacement(), baseIOStream::exception) << stepName(step);
        }
        EXPECT_EQ(readFile(path), "previous") << stepName(step);
        // Comparing the whole listing catches a leftover under any name, not just one that has the
        // usual shape.
        EXPECT_EQ(filesIn(fs::path(path).parent_path()), std::vector<std::string>{"data.bin"}) << stepName(step);
    }
}

TEST(SaveLeftovers, ASaveRemovesTheNewFilesThatNoRunningSaveHolds)
{
    FileSettings settings("leftovers");
    const std::string path = settings.file("house.plan");
    const fs::path folder = fs::path(path).parent_path();
    auto document = planWithLines(0.0, 20);
    savedBytes(*document, path);
    // The second save keeps a backup of the first.
    document->noteChange();
    ASSERT_EQ(document->save(false), 0);
    const fs::path backupFolder = backupFolderOfInSaveFailure(settings, path);
    ASSERT_TRUE(fs::is_directory(backupFolder));

    const std::vector<std::string> stale = {"house.plan.Ab12Cd", "house.plan.zzzzzz"};
    // Each name misses the shape in one way: five characters after the last dot instead of six,
    // something more after the six, another target, a character that is neither letter nor digit,
    // and the plan itself with no suffix.
    const std::vector<std::string> others = {"house.plan.Ab12C", "house.plan.Ab12Cd.x", "other.plan.Ab12Cd",
                                             "house.plan.Ab-2Cd", "house.plan"};
    for (const fs::path& place : {folder, backupFolder}) {
        for (const std::string& name : stale) {
            writeFile(place / name, "left by a save that was killed");
        }
        for (const std::string& name : others) {
            // The plan in one folder and its backup in the other are both called house.plan and
            // already exist; they must not be overwritten.
            if (!fs::exists(place / name)) {
                writeFile(place / name, "someone else's");
            }
        }
        // The names of the link and the folder do have the shape of a new file, so it is their
        // type alone that must keep them from being removed.
        fs::create_symlink(place / "house.plan", place / "house.plan.Lnk123");
        fs::create_directory(place / "house.plan.Dir123");
    }
    // A new file that a save in another program is writing right now: it
    // holds the lock on it.
    const fs::path live = folder / "house.plan.Live01";
    writeFile(live, "being written");
    // A flock belongs to the open file, not to the process. The save below opens the file for
    // itself and so meets this lock as it would one held by another program, although both run in
    // this process. The lock lasts until the descriptor is closed after the save.
    const int holder = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    // One of another user stays as well.
    const bool asRoot = ::geteuid() == 0;
    const fs::path foreign = folder / "house.plan.Other1";
    if (asRoot) {
        writeFile(foreign, "another user's");
        ASSERT_EQ(::chown(foreign.c_str(), 12345, 12345), 0);
    }

    document->noteChange();
    ASSERT_EQ(document->save(false), 0);
    ::close(holder);

    for (const fs::path& place : {folder, backupFolder}) {
        for (const std::string& name : stale) {
            EXPECT_FALSE(fs::exists(place / name)) << place / name;
        }
        for (const std::string& name : others) {
            EXPECT_TRUE(fs::exists(place / name)) << place / name;
        }
        EXPECT_TRUE(fs::is_symlink(place / "house.plan.Lnk123")) << place;
        EXPECT_TRUE(fs::is_directory(place / "house.plan.Dir123")) << place;
    }
    EXPECT_TRUE(fs::exists(live)) << "a new file that a running save holds";
    if (asRoot) {
        EXPECT_TRUE(fs::exists(foreign)) << "another user's file";
    }
    // Once no save holds it, the next save removes it.
    document->noteChange();
    ASSERT_EQ(document->save(false), 0);
    EXPECT_FALSE(fs::exists(live));
}

TEST(SaveLeftovers, TheNewFileOfASaveRunningInAnotherProgramIsLeftAlone)
{
    FileSettings settings("leftover-live");
    const std::string path = settings.file("house.plan");
    const fs::path folder = fs::path(path).parent_path();
    auto document = planWithLines(0.0, 20);
    savedBytes(*document, path);
    // Two pipes fix the order of the programs: the child sends a byte once its new file is written
    // and then waits; the parent saves in between and sends a byte back, after which the child
    // syncs, closes and installs its file.
    int toChild[2];
    int toParent[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(toParent), 0);
    const std::string noStore = unusableStorePath(settings);
    const pid_t child = ::fork();
    if (child == 0) {
        // The other program: its save has made its new file and is writing.
        FileReplacement replacement;
        const int descriptor = replacement.create(path, 0644);
        const bool written = descriptor >= 0 && writeAll(descriptor, std::string("the other program's plan"));
        char go = 0;
        bool stored = ::write(toParent[1], "m", 1) == 1 && ::read(toChild[0], &go, 1) == 1;
        stored = written && stored && syncDescriptor(descriptor, path);
        // The call stands before the && so that the descriptor is closed even when an earlier step
        // failed. The new file is installed last, and only if all its data was stored, so the
        // plan's name cannot come to stand for a partial file.
        stored = closeDescriptor(descriptor, path) && stored;
        ::_exit(stored && replacement.install() ? 0 : 1);
    }
    char made = 0;
    // Blocks until the child has made its file; without this the count below could run too early
    // and find none.
    ASSERT_EQ(::read(toParent[0], &made, 1), 1);
    ASSERT_EQ(replacementsIn(folder, "house.plan").size(), 1u);
    // This program saves meanwhile: the other one's file is not left over.
    document->noteChange();
    EXPECT_EQ(document->save(false), 0);
    EXPECT_EQ(replacementsIn(folder, "house.plan").size(), 1u);
    ASSERT_EQ(::write(toChild[1], "g", 1), 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    for (const int end : {toChild[0], toChild[1], toParent[0], toParent[1]}) {
        ::close(end);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other save completes";
    // The child's rename comes after this program's save, so its text is what remains under the
    // plan's name.
    EXPECT_EQ(readFile(path), "the other program's plan");
    EXPECT_TRUE(replacementsIn(folder, "house.plan").empty());
}

TEST(SaveLeftovers, ANewFileLeftByASaveIsNeverOpenedAsAPlan)
{
    FileSettings settings("leftover-open");
    const std::string path = settings.file("house.plan");
    auto document = planWithLines(0.0, 20);
    const std::string bytes = savedBytes(*document, path);
    for (const std::string name : {"house.plan.Ab12Cd", "house.layout.Ab12Cd"}) {
        const std::string leftover = settings.file(name);
        // The content is a complete plan, so the refusal can only come from the name.
        writeFile(leftover, bytes);
        Document opened;
        ReportWatch watch;
        EXPECT_FALSE(opened.open(leftover, false)) << name;
        EXPECT_EQ(reportsOf(watch, kSaveFailureFileNotOpened), 1) << name;
        EXPECT_EQ(opened.getFloorPlan(1), nullptr) << name;
    }
    // A name of that shape whose first part is no plan is an ordinary file.
    const std::string ordinary = settings.file("house.backup");
    writeFile(ordinary, bytes);
    Document opened;
    EXPECT_TRUE(opened.open(ordinary, false));
}

// Makes the settings store the one at the path for its lifetime.
class StorePathGuard {
public:
    // The previous path is read in the initializer, before the body replaces it.
    explicit StorePathGuard(const std::string& path) : mPrevious(host::getSettingsStorePath())
    {
        host::setSettingsStorePath(path);
    }
    ~StorePathGuard() { host::setSettingsStorePath(mPrevious); }
    StorePathGuard(const StorePathGuard&) = delete;
    StorePathGuard& operator=(const StorePathGuard&) = delete;

private:
    std::string mPrevious;
};

// A folder of its own on the memory file system, removed at the end; empty
// where there is none.
class MemoryFolder {
public:
    MemoryFolder()
    {
        // mkdtemp writes the chosen name over the six X in place, so it needs a buffer it may
        // change. If it fails, or there is no memory file system, the path stays empty and the
        // caller has to choose another folder.
        std::string name = "/dev/shm/olvaro-test-XXXXXX";
        if (fs::is_directory("/dev/shm") && ::mkdtemp(name.data()) != nullptr) {
            mPath = name;
        }
    }
    ~MemoryFolder()
    {
        // With an error code remove_all reports a failure without throwing, which a destructor
        // must not do.
        std::error_code ec;
        if (!mPath.empty()) {
            fs::remove_all(mPath, ec);
        }
    }
    MemoryFolder(const MemoryFolder&) = delete;
    MemoryFolder& operator=(const MemoryFolder&) = delete;
    const fs::path& path() const { return mPath; }

private:
    fs::path mPath;
};

TEST(SaveKilled, AKilledSaveLeavesTheWholeOldOrNewPlanAndTheNextSaveClearsWhatItLeft)
{
    FileSettings settings("killed-saves");
    // In memory when the machine offers it: the kills then land among the
    // writes instead of in waits for the disk, and a hundred of them take a
    // few seconds.
    MemoryFolder memory;
    const fs::path root = memory.path().empty() ? fs::path(settings.file("")) : memory.path();
    fs::create_directories(root / "files");
    fs::create_directories(root / "settings");
    // Has to follow the construction of FileSettings, which sets the same preference to its own
    // folder. From here on the backups go below root, so backupFolderOfInSaveFailure would name
    // the wrong place and the path is put together by hand below.
    getPrefMgr().setText(kPrefUserSettingsFolder, (root / "settings").string() + "/");
    const std::string path = (root / "files" / "house.plan").string();
    const fs::path folder = fs::path(path).parent_path();
    const fs::path backupFolder = (root / "settings").string() + "/Archives/house_" +
                                  sha1Hex(fileString(path).getPathWithoutExtension()) + "/";
    const std::string backup = backupFolder.string() + "house.plan";
    // Saves store the preferences last; here nothing keeps them, so that
    // the saves are the plan's files only.
    const StorePathGuard store(unusableStorePath(settings));
    std::unique_ptr<Document> plans[] = {planWithLines(0.0, 2000), planWithLines(50000.0, 2000)};
    // What each plan's save writes, and how long a whole save takes.
    std::string expected[2];
    for (int i = 0; i < 2; ++i) {
        expected[i] = savedBytes(*plans[i], path);
    }
    ASSERT_NE(expected[0], expected[1]);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(plans[0]->save(false), 0);
    const auto saveTime = std::chrono::steady_clock::now() - started;
    // The checks after each kill compare whole files byte for byte, which only works if saving a
    // plan twice gives the same bytes.
    ASSERT_EQ(readFile(path), expected[0]) << "a plan's save writes the same bytes each time";

    const std::string noStore = host::getSettingsStorePath();
    std::mt19937 random(20261219);
    // The delays reach from zero to half as long again as a whole save, so kills fall before,
    // during and after it: a save of 10 ms gives 0 to 15200 microseconds. The fixed seed repeats
    // the sequence of delays, but where each one lands still depends on the machine.
    std::uniform_int_distribution<long long> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(saveTime).count() * 3 / 2 + 200);
    int leftBehind = 0;
    int replaced = 0;
    constexpr int kKills = 100;
    std::string current = expected[0];
    for (int kill = 0; kill < kKills; ++kill) {
        // Starts with plan 1, because plan 0 is on disk, and then alternates. The plan being saved
        // thus differs from the current one each time, and the file shows which of the two
        // survived.
        const int target = (kill + 1) % 2;
        const long long delay = moment(random);
        const pid_t child = ::fork();
        if (child == 0) {
            host::setSettingsStorePath(noStore);
            plans[target]->noteChange();
            ::_exit(plans[target]->save(false) == 0 ? 0 : 1);
        }
        // The child may have finished before the signal is sent. Until waitpid collects it, its
        // process number stays taken, so the signal cannot hit another process.
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        const std::string after = readFile(path);
        EXPECT_TRUE(after == current || after == expected[target]) << "kill " << kill << " after " << delay << " us";
        const std::string kept = readFile(backup);
        // Either plan may be in the backup: the clearing save backs up whatever the killed save
        // left in place, old or new, and the kill can fall before or after the next backup is
        // made.
        EXPECT_TRUE(kept == expected[0] || kept == expected[1]) << "kill " << kill << ": the backup is whole";
        replaced += after == expected[target] && after != current ? 1 : 0;
        // Counted before the next save, which removes these files.
        leftBehind += static_cast<int>(replacementsIn(folder, "house.plan").size() +
                                       replacementsIn(backupFolder, "house.plan").size());

        // The next save clears what the killed one left.
        plans[target]->noteChange();
        // The killed child changed only its own copy, so the parent's plan still writes the
        // expected bytes. A failure ends the test, since the following kills rely on this plan
        // being the current one.
        ASSERT_EQ(plans[target]->save(false), 0) << kill;
        current = expected[target];
        EXPECT_EQ(readFile(path), current);
        EXPECT_TRUE(replacementsIn(folder, "house.plan").empty()) << "kill " << kill;
        EXPECT_TRUE(replacementsIn(backupFolder, "house.plan").empty()) << "kill " << kill;
    }
    // The counts are recorded but not checked, because they depend on where the kills happened to
    // land.
    RecordProperty("kills", kKills);
    RecordProperty("killsAfterTheRename", replaced);
    RecordProperty("filesLeftBehind", leftBehind);
    std::cout << kKills << " kills: " << replaced << " after the new plan was in place, " << leftBehind
              << " new files left behind and cleared by the next save\n";
}

} // namespace
