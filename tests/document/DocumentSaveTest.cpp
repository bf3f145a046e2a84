// Saving and opening documents: the new file that replaces the old one only
// when it is whole, backup copies and their names, the auto-save copy and
// its recovery, the messages of files that cannot be read or written, and
// the question before a changed document closes.
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SaveUndoTestSupport.h"
#include "cad/CadRect.h"
#include "cad/PolygonInfo.h"
#include "common/ByteBuilder.h"
#include "common/StateGuards.h"
#include "dialogs/FileChooser.h"
#include "document/DocumentFiles.h"
#include "document/PlanFileCommands.h"
#include "document/SHA1.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/FileUtils.h"
#include "foundation/Units.h"
#include "host/SystemMessageBox.h"
#include "platform/platForm.h"
#include "rooms/roomParam.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FileSettings;
using testing_support::filesIn;
using testing_support::HookGuard;
using testing_support::IntPreferenceGuard;
using testing_support::readFile;
using testing_support::ReportWatch;
using testing_support::reportsOf;
using testing_support::WriteFault;
using testing_support::writeFile;
using testing_support::drawLineAt;
using testing_support::lineXs;

constexpr int kFileHeldElsewhere = 272032141;
constexpr int kFileEmpty = 272015535;
constexpr int kFileNotOpened = 272015536;
constexpr int kNotAPlanFile = 272030116;
constexpr int kWriteFailedMessage = 272030009;
constexpr int kReadOnlyFile = 272015532;
constexpr int kReadEndedEarly = 272004602;
constexpr int kDamagedData = 272030113;

std::unique_ptr<Document> makePlan()
{
    return testing_support::makePlanDocument();
}

// The start of a plan file of a version, and some bytes after it.
std::string planFileOfVersion(int32_t version)
{
    testing_support::ByteBuilder bytes;
    bytes.i16(0x7E01).i32(version).i32(1).u8(0);
    return std::string(bytes.data.begin(), bytes.data.end());
}

// Answers every message box with the answer and records the requests.
class DocumentSaveBoxAnswers {
public:
    explicit DocumentSaveBoxAnswers(int answer)
        : mGuard(host::setMessageBoxAnswerer, [this, answer](const host::MessageBoxRequest& request) {
              mRequests.push_back(request);
              return answer;
          })
    {
    }
    const std::vector<host::MessageBoxRequest>& requests() const { return mRequests; }

private:
    std::vector<host::MessageBoxRequest> mRequests;
    HookGuard<host::MessageBoxAnswerer> mGuard;
};

std::string backupFolderOf(const FileSettings& settings, const std::string& path)
{
    const fileString file(path);
    return settings.settings().string() + "/Archives/" + file.getFileTitle() + "_" +
           sha1Hex(file.getPathWithoutExtension()) + "/";
}

TEST(SafeFileWrite, AWriteBrokenAtAnyByteLeavesThePreviousFileAndNoNewFile)
{
    FileSettings settings("safe-write");
    const std::string path = settings.file("data.bin");
    writeFile(path, "the previous contents");
    const std::string payload(100000, 'x');
    for (const uint64_t limit : {uint64_t(0), uint64_t(1), uint64_t(32767), uint64_t(32768), uint64_t(99999)}) {
        {
            WriteFault fault("data.bin", limit);
            fileIOStream stream(path, kVersionNewest, fileIOStream::kReplaceTarget, true);
            ASSERT_TRUE(stream.isOk());
            EXPECT_THROW(
                {
                    stream.writeBytes(payload.data(), payload.size());
                    stream.commitReplacement();
                },
                baseIOStream::exception)
                << limit;
        }
        EXPECT_EQ(readFile(path), "the previous contents") << limit;
        EXPECT_EQ(filesIn(fs::path(path).parent_path()), std::vector<std::string>{"data.bin"}) << limit;
    }
}

TEST(SafeFileWrite, ACommittedReplacementKeepsTheModeOfTheFileItReplaces)
{
    FileSettings settings("safe-mode");
    const std::string path = settings.file("data.bin");
    writeFile(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    {
        fileIOStream stream(path, kVersionNewest, fileIOStream::kReplaceTarget, true);
        stream.writeString("new");
        stream.commitReplacement();
    }
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_NE(readFile(path), "old");
    // A stream that ends without committing removes its new file only.
    {
        fileIOStream stream(path, kVersionNewest, fileIOStream::kReplaceTarget, true);
        stream.writeString("abandoned");
    }
    EXPECT_EQ(filesIn(fs::path(path).parent_path()), std::vector<std::string>{"data.bin"});
}

TEST(SafeFileWrite, ACopyReplacesTheTargetWholeOrNotAtAll)
{
    FileSettings settings("safe-copy");
    const std::string from = settings.file("from.bin");
    const std::string to = settings.file("to.bin");
    writeFile(from, std::string(200000, 'a'));
    writeFile(to, "old copy");
    EXPECT_TRUE(copyFileReplacingSafely(from, to));
    EXPECT_EQ(readFile(to), readFile(from));
    EXPECT_FALSE(copyFileReplacingSafely(settings.file("missing.bin"), to));
    EXPECT_EQ(readFile(to), readFile(from));
    EXPECT_EQ(filesIn(fs::path(to).parent_path()), (std::vector<std::string>{"from.bin", "to.bin"}));
}

TEST(DocumentSave, AFailedWriteIsReportedAndLeavesThePreviousFileByteForByte)
{
    FileSettings settings("save-fault");
    std::vector<std::string> recent;
    HookGuard<RecentFileHook> recentFiles(setRecentFileHook,
                                          [&recent](const std::string& path) { recent.push_back(path); });
    auto document = makePlan();
    document->setFileName(settings.file("first.plan"));
    const std::string path = document->getFileName();
    writeFile(path, planFileOfVersion(1537) + "previous plan");
    const std::string previous = readFile(path);
    for (const uint64_t limit : {uint64_t(0), uint64_t(5), uint64_t(40)}) {
        ReportWatch watch;
        document->noteChange();
        WriteFault fault("first.plan", limit);
        EXPECT_EQ(document->save(false), -1) << limit;
        EXPECT_EQ(reportsOf(watch, kWriteFailedMessage), 1) << limit;
        EXPECT_EQ(readFile(path), previous) << limit;
        EXPECT_EQ(filesIn(fs::path(path).parent_path()), std::vector<std::string>{"first.plan"}) << limit;
        EXPECT_GT(document->getUnsavedChanges(), 0) << limit;
    }
    EXPECT_TRUE(recent.empty());
}

TEST(DocumentSave, ASaveWritesTheFileAndEntersItInTheRecentFiles)
{
    FileSettings settings("save-ok");
    std::vector<std::string> recent;
    HookGuard<RecentFileHook> recentFiles(setRecentFileHook,
                                          [&recent](const std::string& path) { recent.push_back(path); });
    auto document = makePlan();
    document->setFileName(settings.file("first.plan"));
    document->noteChange();
    ReportWatch watch;
    EXPECT_EQ(document->save(false), 0);
    EXPECT_EQ(document->getUnsavedChanges(), 0);
    EXPECT_EQ(recent, std::vector<std::string>{document->getFileName()});
    // A quiet save makes no entry.
    EXPECT_EQ(document->save(true), 0);
    EXPECT_EQ(recent.size(), 1u);
}

TEST(DocumentSave, AReadOnlyFileOrNoNameSavesNothing)
{
    FileSettings settings("save-readonly");
    auto document = makePlan();
    {
        ReportWatch watch;
        EXPECT_EQ(document->save(false), -1);
        EXPECT_TRUE(watch.added().empty());
    }
    document->setFileName(settings.file("locked.plan"));
    writeFile(document->getFileName(), "locked");
    ASSERT_EQ(::chmod(document->getFileName().c_str(), 0444), 0);
    if (isFileWritable(document->getFileName())) {
        GTEST_SKIP() << "the file stays writable for this user";
    }
    ReportWatch watch;
    EXPECT_EQ(document->save(false), -1);
    EXPECT_EQ(reportsOf(watch, kReadOnlyFile), 1);
    EXPECT_EQ(readFile(document->getFileName()), "locked");
}

TEST(DocumentSave, ASaveRunningAlreadyAnswersAtOnce)
{
    FileSettings settings("save-reentry");
    auto document = makePlan();
    document->setFileName(settings.file("first.plan"));
    document->setSaving(true);
    EXPECT_EQ(document->save(false), -1);
    EXPECT_FALSE(fileExists(document->getFileName()));
    document->setSaving(false);
}

TEST(DocumentBackup, TheBackupCopyIsNamedByTheVersionOfTheFileItKeeps)
{
    FileSettings settings("backup-names");
    struct Case {
        int32_t version;
        const char* backupName;
    };
    const Case cases[] = {{1104, "house_v10.plan"}, {1537, "house.plan"}, {1433, "house_1433.plan"}};
    for (const Case& c : cases) {
        auto document = makePlan();
        document->setFileName(settings.file("house.plan"));
        const std::string path = document->getFileName();
        writeFile(path, planFileOfVersion(c.version));
        ASSERT_TRUE(document->backupBeforeSave(path)) << c.version;
        const std::string backup = backupFolderOf(settings, path) + c.backupName;
        EXPECT_EQ(readFile(backup), planFileOfVersion(c.version)) << c.version;
    }
}

TEST(DocumentBackup, OlderCompanionsAndArchiveFoldersMoveIntoTheBackupFolder)
{
    FileSettings settings("backup-legacy");
    auto document = makePlan();
    document->setFileName(settings.file("house.plan"));
    const std::string path = document->getFileName();
    // A file of an older release with its per-floor files and the archive
    // folder those releases kept.
    writeFile(path, planFileOfVersion(1370));
    writeFile(settings.file("house.pl1"), "floor 1");
    writeFile(settings.file("house.pl2"), "floor 2");
    writeFile(settings.file("other.pl1"), "another plan");
    fs::create_directories(settings.file("house_archive"));
    writeFile(settings.file("house_archive/old.plan"), "archived");
    ReportWatch watch;
    ASSERT_TRUE(document->backupBeforeSave(path));
    const std::string folder = backupFolderOf(settings, path);
    EXPECT_EQ(reportsOf(watch, 272032222), 1);
    EXPECT_EQ(readFile(folder + "old.plan"), "archived");
    EXPECT_EQ(readFile(folder + "house.pl1"), "floor 1");
    EXPECT_EQ(readFile(folder + "house.pl2"), "floor 2");
    EXPECT_FALSE(fs::exists(folder + "other.pl1"));
    EXPECT_EQ(readFile(folder + "house_1370.plan"), planFileOfVersion(1370));
    EXPECT_FALSE(fs::exists(settings.file("house_archive")));
}

TEST(DocumentBackup, ANegativeBackupFrequencyMakesNoCopyAndTheSaveGoesOn)
{
    FileSettings settings("backup-off");
    IntPreferenceGuard noBackups(kPrefBackupFrequency, -1);
    auto document = makePlan();
    document->setFileName(settings.file("house.plan"));
    writeFile(document->getFileName(), planFileOfVersion(1537));
    EXPECT_EQ(document->save(false), 0);
    EXPECT_FALSE(fs::exists(backupFolderOf(settings, document->getFileName()) + "house.plan"));
}

TEST(DocumentBackup, TheAutoSaveFileLivesInTheBackupFolderAndIsKeptOnClosing)
{
    FileSettings settings("autosave-names");
    auto document = makePlan();
    EXPECT_EQ(document->makeAutoSaveFileName(false), "");
    document->setFileName(settings.file("house.plan"));
    EXPECT_EQ(document->makeAutoSaveFileName(false), "") << "no name while the file does not exist";
    writeFile(document->getFileName(), planFileOfVersion(1537));
    const std::string autoSave = document->makeAutoSaveFileName(true);
    EXPECT_EQ(autoSave, backupFolderOf(settings, document->getFileName()) + "house_auto_save.plan");
    EXPECT_TRUE(fs::is_directory(fs::path(autoSave).parent_path()));
    writeFile(autoSave, "auto");
    document.reset();
    EXPECT_EQ(readFile(fs::path(autoSave).parent_path() / "house_auto_save_bak.plan"), "auto");
}

TEST(DocumentOpen, FilesThatCannotBeReadAreRefusedWithTheirMessage)
{
    FileSettings settings("open-refused");
    const std::string empty = settings.file("empty.plan");
    writeFile(empty, "");
    const std::string held = settings.file("held.plan");
    writeFile(held, planFileOfVersion(1537));
    FileLockHandle lock;
    ASSERT_TRUE(lock.lock(held));
    // A picture renamed to a plan is not taken for the first floor file of
    // an older design that is missing: it is named itself.
    const std::string picture = settings.file("picture.plan");
    writeFile(picture, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    // A floor file of an older design without its first floor.
    const std::string noFloors = settings.file("old.pl3");
    writeFile(noFloors, "not a plan file");
    struct Case {
        std::string path;
        int code;
        std::string named;
    };
    const Case cases[] = {{empty, kFileEmpty, empty},
                          {held, kFileHeldElsewhere, held},
                          {picture, kNotAPlanFile, picture},
                          {noFloors, kFileNotOpened, settings.file("old.pl1")}};
    for (const Case& c : cases) {
        const std::string before = readFile(c.path);
        Document document;
        ReportWatch watch;
        EXPECT_FALSE(document.open(c.path, true)) << c.path;
        EXPECT_EQ(reportsOf(watch, c.code), 1) << c.path;
        EXPECT_EQ(watch.added().size(), 1u) << c.path;
        EXPECT_EQ(watch.count(c.named), 1) << c.path << " is not named in the message";
        EXPECT_EQ(readFile(c.path), before) << c.path;
    }
}

// Saves a plan with lines at the xs as path.
void savePlan(const std::string& path, const std::vector<double>& xs)
{
    auto document = makePlan();
    for (const double x : xs) {
        drawLineAt(*document, x);
    }
    document->setFileName(path);
    ASSERT_EQ(document->save(false), 0);
}

TEST(DocumentOpen, SaveOpenAndSaveAgainGiveTheSameFile)
{
    FileSettings settings("open-roundtrip");
    const std::string first = settings.file("first.plan");
    savePlan(first, {1, 2});
    // The first reading brings the display options of new defaults up to
    // date; from then on a save, open and save repeats the file exactly.
    std::string bytes;
    {
        Document document;
        ASSERT_TRUE(document.open(first, true));
        document.setFileName(settings.file("second.plan"));
        ASSERT_EQ(document.save(false), 0);
        bytes = readFile(settings.file("second.plan"));
    }
    ASSERT_GT(bytes.size(), 31u);

    auto reopened = std::make_unique<Document>();
    ReportWatch watch;
    ASSERT_TRUE(reopened->open(settings.file("second.plan"), true));
    EXPECT_TRUE(watch.added().empty());
    EXPECT_EQ(lineXs(*reopened), (std::vector<double>{1, 2}));
    EXPECT_EQ(reopened->getFileName(), settings.file("second.plan"));
    EXPECT_EQ(reopened->getUnsavedChanges(), 0);
    EXPECT_EQ(readFile(settings.file("second.plan")), bytes) << "opening never touches the file";

    reopened->setFileName(settings.file("third.plan"));
    ASSERT_EQ(reopened->save(false), 0);
    EXPECT_EQ(readFile(settings.file("third.plan")), bytes);
    // Saving over a file keeps its previous version as the backup.
    const std::string previous = readFile(first);
    reopened->setFileName(first);
    ASSERT_EQ(reopened->save(false), 0);
    EXPECT_EQ(readFile(backupFolderOf(settings, first) + "first.plan"), previous);
    EXPECT_EQ(readFile(first), bytes);
}

TEST(DocumentOpen, RectanglesComeBackWithTheirBoxes)
{
    FileSettings settings("open-rectangles");
    const std::string path = settings.file("rectangles.plan");
    struct Case {
        Location2 start;
        Vector2 direction;
        double length;
        double width;
        double cornerRadius;
        uint8_t flags;
    };
    const Case cases[] = {
        {Location2(10, 20), Vector2(0.6, 0.8), 50.0, 25.0, 0.0, 0},
        {Location2(-4.5, 7.25), Vector2(1, 0), 12.0, 3.5, 1.5, BoxInterface::kBoxLoopPattern},
    };
    {
        auto document = makePlan();
        for (const Case& c : cases) {
            auto* rect = new CadRect();
            rect->setAxis(pvector(c.start, Vector2(c.direction.dx, c.direction.dy, c.length)));
            rect->setWidth(c.width);
            rect->setCornerRadius(c.cornerRadius);
            rect->setBoxFlags(c.flags);
            document->getFloorPlan(1)->addObject(rect);
        }
        document->setFileName(path);
        ASSERT_EQ(document->save(false), 0);
    }
    Document reopened;
    ReportWatch watch;
    ASSERT_TRUE(reopened.open(path, true));
    EXPECT_TRUE(watch.added().empty());
    std::vector<const CadRect*> rects;
    for (lobject* object : reopened.getFloorPlan(1)->getAnnotationList()) {
        if (const auto* rect = dynamic_cast<const CadRect*>(object)) {
            rects.push_back(rect);
        }
    }
    ASSERT_EQ(rects.size(), std::size(cases));
    for (size_t i = 0; i < rects.size(); ++i) {
        const Case& c = cases[i];
        const pvector& axis = rects[i]->getAxis();
        EXPECT_EQ(axis.getStart().x, c.start.x) << i;
        EXPECT_EQ(axis.getStart().y, c.start.y) << i;
        EXPECT_EQ(axis.getVector().dx, c.direction.dx) << i;
        EXPECT_EQ(axis.getVector().dy, c.direction.dy) << i;
        EXPECT_EQ(axis.getLength(), c.length) << i;
        EXPECT_EQ(rects[i]->getWidth(), c.width) << i;
        EXPECT_EQ(rects[i]->getCornerRadius(), c.cornerRadius) << i;
        EXPECT_EQ(rects[i]->getBoxFlags(), c.flags) << i;
    }
}

// A floor stored without room defaults (a damaged or foreign file) opens
// with those of a new floor: its heights can be asked, and a floor built
// from it copies them without a fault.
TEST(DocumentOpen, AFloorStoredWithoutRoomDefaultsOpensWithThoseOfANewFloor)
{
    FileSettings settings("open-no-room-defaults");
    const std::string path = settings.file("bare.plan");
    {
        auto document = makePlan();
        document->getFloorPlan(1)->setRoomParams(nullptr);
        document->setFileName(path);
        ASSERT_EQ(document->save(false), 0);
    }
    const roomParam fresh(true);
    Document reopened;
    ReportWatch watch;
    ASSERT_TRUE(reopened.open(path, true));
    plan* floor = reopened.getFloorPlan(1);
    ASSERT_NE(floor, nullptr);
    ASSERT_NE(floor->getRoomParam(), nullptr);
    EXPECT_EQ(floor->getRoomParam()->getCeilingHeight(), fresh.getCeilingHeight());
    EXPECT_EQ(floor->getRoomParam()->getStemWallHeight(), fresh.getStemWallHeight());
    EXPECT_NO_THROW(floor->getCeilingElevation());
    plan* above = reopened.createFloor(reopened.getFloorCount());
    ASSERT_NE(above, nullptr);
    ASSERT_NE(above->getRoomParam(), nullptr);
    EXPECT_EQ(above->getRoomParam()->getCeilingHeight(), fresh.getCeilingHeight());
    EXPECT_EQ(watch.count("Assertion failed"), 0);
}

TEST(DocumentOpen, ANewerAutoSaveCopyIsOfferedAndYesReadsIt)
{
    FileSettings settings("open-autosave");
    const std::string path = settings.file("house.plan");
    savePlan(path, {1});
    std::string autoSave;
    {
        auto edited = makePlan();
        drawLineAt(*edited, 1);
        drawLineAt(*edited, 2);
        edited->setFileName(path);
        autoSave = edited->makeAutoSaveFileName(true);
        ASSERT_EQ(edited->saveToFile(autoSave, false), 0);
    }
    fs::last_write_time(autoSave, fs::last_write_time(path) + std::chrono::seconds(5));
    struct Case {
        int answer;
        std::vector<double> lines;
        int unsaved;
    };
    for (const Case& c : {Case{host::kIdYes, {1, 2}, 1}, Case{host::kIdNo, {1}, 0}}) {
        DocumentSaveBoxAnswers answers(c.answer);
        Document document;
        ASSERT_TRUE(document.open(path, true));
        ASSERT_EQ(answers.requests().size(), 1u);
        EXPECT_EQ(answers.requests()[0].caption, "Auto Save Recovery");
        EXPECT_EQ(lineXs(document), c.lines);
        EXPECT_EQ(document.getFileName(), path);
        EXPECT_EQ(document.getUnsavedChanges(), c.unsaved);
    }
    // An older copy is not offered.
    fs::last_write_time(autoSave, fs::last_write_time(path) - std::chrono::seconds(5));
    DocumentSaveBoxAnswers answers(host::kIdYes);
    Document document;
    ASSERT_TRUE(document.open(path, true));
    EXPECT_TRUE(answers.requests().empty());
    EXPECT_EQ(lineXs(document), std::vector<double>{1});
}

TEST(DocumentOpen, ANewerAutoSaveCopyThatHoldsJustTheFileIsRemovedAndNotOffered)
{
    FileSettings settings("open-autosave-same");
    const std::string path = settings.file("house.plan");
    savePlan(path, {1});
    std::string autoSave;
    {
        Document saved;
        ASSERT_TRUE(saved.open(path, false));
        autoSave = saved.makeAutoSaveFileName(true);
        ASSERT_FALSE(autoSave.empty());
    }
    // The plan's own bytes, written after it (as a copy taken at close would be).
    writeFile(autoSave, readFile(path));
    fs::last_write_time(autoSave, fs::last_write_time(path) + std::chrono::seconds(5));
    DocumentSaveBoxAnswers answers(host::kIdYes);
    Document document;
    ASSERT_TRUE(document.open(path, true));
    EXPECT_TRUE(answers.requests().empty()) << "a copy equal to the file was offered";
    EXPECT_FALSE(fs::exists(autoSave));
    EXPECT_EQ(lineXs(document), std::vector<double>{1});
    EXPECT_EQ(document.getUnsavedChanges(), 0);
    // A copy that differs by a single byte is still offered.
    std::string other = readFile(path);
    other.back() = static_cast<char>(other.back() ^ 1);
    writeFile(autoSave, other);
    fs::last_write_time(autoSave, fs::last_write_time(path) + std::chrono::seconds(5));
    DocumentSaveBoxAnswers no(host::kIdNo);
    Document again;
    ASSERT_TRUE(again.open(path, true));
    EXPECT_EQ(no.requests().size(), 1u);
    EXPECT_TRUE(fs::exists(autoSave));
}

TEST(DocumentOpen, ATruncatedOrDamagedFileOpensWithWhatCouldBeRead)
{
    FileSettings settings("open-damaged");
    const std::string path = settings.file("house.plan");
    savePlan(path, {1, 2, 3});
    const std::string whole = readFile(path);
    const size_t marker = whole.rfind(std::string("\xCD\xAB", 2));
    ASSERT_NE(marker, std::string::npos);
    std::string damaged = whole;
    damaged[marker] = '\x11';
    struct Case {
        std::string bytes;
        int code;
    };
    // Cut inside the values after the floors: the floors are all there.
    const Case cases[] = {{whole.substr(0, whole.size() - 8), kReadEndedEarly}, {damaged, kDamagedData}};
    for (const Case& c : cases) {
        writeFile(path, c.bytes);
        Document document;
        ReportWatch watch;
        EXPECT_TRUE(document.open(path, false)) << c.code;
        EXPECT_GE(reportsOf(watch, c.code), 1) << c.code;
        EXPECT_NE(document.getGenInfo(), nullptr) << c.code;
        EXPECT_EQ(readFile(path), c.bytes) << c.code;
    }
}

TEST(DocumentOpen, ADamagedPlanIsReportedOnceWithTheReadingsOwnMessage)
{
    FileSettings settings("open-damaged-once");
    const std::string path = settings.file("house.plan");
    savePlan(path, {1, 2, 3, 4, 5, 6});
    const std::string whole = readFile(path);
    // Each line is a framed object; damaging the marker of one makes its
    // frame fail its check, cutting the file in half leaves an object short.
    std::string damaged = whole;
    size_t marked = 0;
    for (size_t at = whole.find(std::string("\xCD\xAB", 2)); at != std::string::npos;
         at = whole.find(std::string("\xCD\xAB", 2), at + 2)) {
        damaged[at] = '\x11';
        ++marked;
    }
    ASSERT_GT(marked, 1u);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {{"cut in half", whole.substr(0, whole.size() / 2)}, {"markers damaged", damaged}};
    for (const Case& c : cases) {
        writeFile(path, c.bytes);
        Document document;
        ReportWatch watch;
        document.open(path, false);
        const std::vector<MessageRecord> shown = watch.added();
        ASSERT_EQ(shown.size(), 1u) << c.name << ": one fault, one message";
        EXPECT_TRUE(shown[0].code == kDamagedData || shown[0].code == kReadEndedEarly) << c.name << shown[0].code;
        EXPECT_EQ(shown[0].text.find("Assertion failed"), std::string::npos) << c.name;
        EXPECT_EQ(readFile(path), c.bytes) << c.name;
    }
}

TEST(DocumentOpen, ADuplicateIsAWholeCopyThatKeepsTheOriginalUnchanged)
{
    auto document = makePlan();
    drawLineAt(*document, 4);
    document->noteChange();
    const std::unique_ptr<Document> copy = document->duplicate(true);
    EXPECT_EQ(lineXs(*copy), std::vector<double>{4});
    EXPECT_EQ(copy->getDocFlags() & 1u, 1u);
    EXPECT_EQ(document->getDocFlags() & 1u, 0u);
    EXPECT_EQ(document->getUnsavedChanges(), 1);
}

TEST(DocumentClose, AnUnchangedDocumentClosesWithoutAQuestion)
{
    DocumentSaveBoxAnswers answers(host::kIdCancel);
    auto document = makePlan();
    EXPECT_EQ(document->confirmClose(), host::kIdYes);
    EXPECT_TRUE(answers.requests().empty());
}

TEST(DocumentClose, TheQuestionNamesTheDocumentAndItsAnswerDecides)
{
    FileSettings settings("close-question");
    {
        DocumentSaveBoxAnswers answers(host::kIdNo);
        auto document = makePlan();
        document->setFileName(settings.file("first.plan"));
        document->noteChange();
        EXPECT_EQ(document->confirmClose(), host::kIdNo);
        ASSERT_EQ(answers.requests().size(), 1u);
        EXPECT_EQ(answers.requests()[0].text, "\"first.plan\" has been modified. Do you wish to save it?");
        EXPECT_EQ(document->getUnsavedChanges(), 0);
    }
    {
        DocumentSaveBoxAnswers answers(host::kIdCancel);
        auto document = makePlan();
        document->noteChange();
        EXPECT_EQ(document->confirmClose(), host::kIdCancel);
        EXPECT_EQ(document->getUnsavedChanges(), 1);
    }
}

TEST(DocumentClose, YesWithAFailedSaveKeepsTheDocumentOpen)
{
    FileSettings settings("close-fault");
    DocumentSaveBoxAnswers answers(host::kIdYes);
    auto document = makePlan();
    document->setFileName(settings.file("first.plan"));
    document->noteChange();
    ReportWatch watch;
    WriteFault fault("first.plan", 0);
    EXPECT_EQ(document->confirmClose(), host::kIdCancel);
    EXPECT_EQ(reportsOf(watch, kWriteFailedMessage), 1);
    EXPECT_FALSE(fileExists(document->getFileName()));
}

TEST(DocumentClose, YesOnAPlanNeverSavedAsksForItsNameAndSavesThere)
{
    FileSettings settings("close-untitled");
    DocumentSaveBoxAnswers answers(host::kIdYes);
    auto document = makePlan();
    drawLineAt(*document, 7);
    document->noteChange();
    const std::string target = settings.file("named.plan");
    std::string answer;
    std::vector<int> asked;
    HookGuard<FileChooserHook> chooser(setFileChooserHook, [&](const FileChoice& choice, std::string& path) {
        asked.push_back(choice.mode);
        path = answer;
        return !answer.empty();
    });

    // The name is asked for; without one the document stays, unsaved.
    EXPECT_EQ(document->confirmClose(), host::kIdCancel);
    ASSERT_EQ(asked, std::vector<int>{kChooseFileSave});
    EXPECT_FALSE(fileExists(target));
    EXPECT_EQ(document->getUnsavedChanges(), 1);
    EXPECT_TRUE(document->getFileName().empty());

    answer = target;
    EXPECT_EQ(document->confirmClose(), host::kIdYes);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(answers.requests().size(), 2u);
    EXPECT_EQ(document->getFileName(), target);
    EXPECT_EQ(document->getUnsavedChanges(), 0);
    auto reread = std::make_unique<Document>();
    ASSERT_TRUE(reread->open(target, false));
    EXPECT_EQ(lineXs(*reread), std::vector<double>{7});
}

TEST(DocumentClose, AnAutoSaveFileOpenedDirectlyNeedsANewNameBeforeItSaves)
{
    FileSettings settings("close-archive");
    auto document = makePlan();
    const std::string inArchives = settings.settings().string() + "/Archives/house_x/house_auto_save.plan";
    fs::create_directories(fs::path(inArchives).parent_path());
    document->setFileName(inArchives);
    document->noteChange();
    // Without a main frame or a chooser there is no name: nothing is saved.
    EXPECT_FALSE(document->saveForClose(false));
    EXPECT_FALSE(fileExists(inArchives));
}

} // namespace

namespace {

TEST(DocumentRecovery, TheRecoveryCopiesKeepEveryChangedPlanAndLeaveItUnsaved)
{
    FileSettings settings("recovery-copies");
    const std::string changedPath = settings.file("changed.plan");
    const std::string untouchedPath = settings.file("untouched.plan");
    savePlan(changedPath, {1});
    savePlan(untouchedPath, {5});
    auto changed = std::make_unique<Document>();
    ASSERT_TRUE(changed->open(changedPath, false));
    auto untouched = std::make_unique<Document>();
    ASSERT_TRUE(untouched->open(untouchedPath, false));
    drawLineAt(*changed, 2);
    changed->countChange();
    const int32_t unsaved = changed->getUnsavedChanges();
    const std::string before = readFile(changedPath);

    saveRecoveryCopies();

    const std::string copy = changed->makeAutoSaveFileName(false);
    ASSERT_TRUE(fs::exists(copy)) << "the changed plan has no recovery copy";
    EXPECT_FALSE(fs::exists(untouched->makeAutoSaveFileName(false))) << "an unchanged plan got a copy";
    EXPECT_EQ(readFile(changedPath), before) << "the plan's own file was written";
    EXPECT_EQ(changed->getUnsavedChanges(), unsaved);
    // The copy is the plan with its change, offered at the next open.
    fs::last_write_time(copy, fs::last_write_time(changedPath) + std::chrono::seconds(5));
    DocumentSaveBoxAnswers answers(host::kIdYes);
    Document reopened;
    ASSERT_TRUE(reopened.open(changedPath, true));
    EXPECT_EQ(answers.requests().size(), 1u);
    EXPECT_EQ(lineXs(reopened), (std::vector<double>{1, 2}));
}

} // namespace


// A deck made as the Polygon Shaped Deck command makes one comes back from
// its file as deep as it was framed, in either unit system: the rebuild that
// follows the opening keeps the joists' depth.
TEST(DocumentOpen, ADeckPlatformKeepsItsThicknessThroughSavingAndReopening)
{
    for (const bool metric : {false, true}) {
        SCOPED_TRACE(metric ? "metric" : "imperial");
        FileSettings settings("open-deck");
        UnitSystemGuard units(metric);
        const double pickDistance = gPickDistance;
        std::shared_ptr<Document> document;
        newBlankDocument(document, false);
        PolygonInfo deck(PolygonInfo::kDeck);
        deck.setSideCount(4);
        deck.setMode(PolygonInfo::kSideLength);
        deck.setSideLength(metric ? 304.8 : 120.0);
        deck.setCentre(Location2(400, 250));
        ASSERT_EQ(deck.buildWalls(*document->getFloorPlan(1), nullptr), 4);
        const auto deckPlatform = [](Document& d) -> const platForm* {
            const platForm* found = nullptr;
            SparsePtrArray<platForm*>& platforms = d.getFloorPlan(1)->getPlatforms();
            for (int32_t i = 0; i < platforms.size(); ++i) {
                const platForm* each = platforms.getAt(i);
                found = each != nullptr && each->hasPlatFlag(platForm::kDeck) ? each : found;
            }
            return found;
        };
        const platForm* framed = deckPlatform(*document);
        ASSERT_NE(framed, nullptr);
        // 7.5 in joists: 120 sixteenths, or 18.7 cm.
        EXPECT_EQ(framed->getThicknessSteps(), metric ? 187 : 120);
        const int16_t thickness = framed->getThicknessSteps();
        const double elevation = framed->getElevation();
        document->setFileName(settings.file("deck.plan"));
        ASSERT_EQ(document->save(false), 0);

        Document reopened;
        ASSERT_TRUE(reopened.open(settings.file("deck.plan"), true));
        const platForm* back = deckPlatform(reopened);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getThicknessSteps(), thickness);
        EXPECT_EQ(back->getElevation(), elevation);
        gPickDistance = pickDistance;
    }
}
