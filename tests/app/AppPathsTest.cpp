// Program folders: folder preferences, the start-up check and its repairs,
// file lookup through fall-back folders, and path strings.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "PrefTestSupport.h"
#include "shell/AppPaths.h"
#include "shell/PrefMgr.h"
#include "shell/fileString.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "error/MessagingSystem.h"

namespace fs = std::filesystem;
using testing_support::MessageBoxRecorder;
using testing_support::SettingsGuard;

namespace {

// Preferences with their defaults and a user settings folder of the test's own.
class ProgramFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::ensureGui();
        getPrefMgr().loadAll();
        mSettings = testing_support::makeTempFolder("user-settings");
        getPrefMgr().setText(kPrefUserSettingsFolder, mSettings.string());
    }

    SettingsGuard mGuard;
    fs::path mSettings;
};

int countBoxes(const MessageBoxRecorder& boxes, const std::string& start)
{
    int n = 0;
    for (const host::MessageBoxRequest& box : boxes.boxes()) {
        n += box.text.rfind(start, 0) == 0 ? 1 : 0;
    }
    return n;
}

} // namespace

TEST_F(ProgramFolders, FolderPreferencesResolveBelowTheProgramFolder)
{
    PrefMgr& prefs = getPrefMgr();
    prefs.setText(kPrefTexturePath, "Textures");
    EXPECT_EQ(getTextureFolder(), getProgramFolder() + "Textures/");
    prefs.setText(kPrefTexturePath, "/opt/olvaro/tex");
    EXPECT_EQ(getTextureFolder(), "/opt/olvaro/tex/");
    prefs.setText(kPrefTexturePath, "");
    EXPECT_EQ(getTextureFolder(), "");
    EXPECT_EQ(getPrefFolder(-1), "");
    EXPECT_EQ(getUserTexturesFolder(), mSettings.string() + "/Textures/");
    // Run from a build, the templates are the ones the build wrote, outside
    // the source tree; an installed program has them below its data folder.
    const std::string built = getTemplatesFolder();
    EXPECT_TRUE(fs::exists(built + "Profile.plan")) << built;
    EXPECT_TRUE(fs::exists(built + "ProfileM.plan")) << built;
    EXPECT_NE(built.rfind(getProgramFolder(), 0), 0u) << built;
    const std::string programFolder = getProgramFolder();
    const fs::path installed = testing_support::makeTempFolder("installed-data");
    setProgramFolder(installed.string());
    EXPECT_EQ(getTemplatesFolder(), installed.string() + "/Templates/");
    setProgramFolder(programFolder);
}

// The user's folders never follow the current folder: an empty settings
// folder is the default one below the documents folder, a relative one lies
// below the program folder.
TEST_F(ProgramFolders, UserFoldersAreNeverRelative)
{
    using Getter = std::string (*)();
    const std::pair<Getter, const char*> folders[] = {
        {getUserTexturesFolder, "Textures/"},       {getUserBackdropsFolder, "Backdrops/"},
        {getUserImagesFolder, "Images/"},           {getUserTemplatesFolder, "Templates/"},
        {getUserToolbarsFolder, "Toolbars/"},       {getUserHotkeysFolder, "Hotkeys/"},
        {getUserLibrariesFolder, "Libraries/"},     {getDatabaseLibrariesFolder, "Database Libraries/"},
        {getArchivesFolder, "Archives/"},
    };
    const fs::path program = testing_support::makeTempFolder("program-folder");
    testing_support::ProgramFolderGuard programFolder(program.string());
    const std::string defaultFolder = getDocumentsDataFolder();
    const struct {
        const char* setting;
        std::string settingsFolder;
    } cases[] = {
        {"", defaultFolder},
        {"Settings", program.string() + "/Settings/"},
        {mSettings.c_str(), mSettings.string() + "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        getPrefMgr().setText(kPrefUserSettingsFolder, c.setting);
        EXPECT_EQ(getUserSettingsDataFolder(), c.settingsFolder);
        for (const auto& [getter, name] : folders) {
            const std::string folder = getter();
            EXPECT_TRUE(fs::path(folder).is_absolute()) << folder;
            EXPECT_EQ(folder, c.settingsFolder + name);
        }
    }
    // The default folder is made when it is asked for, as any settings folder.
    EXPECT_EQ(defaultFolder.front(), '/');
    EXPECT_TRUE(fs::is_directory(defaultFolder));
    EXPECT_TRUE(fs::is_directory(program / "Settings"));
}

TEST_F(ProgramFolders, FreshStartFindsEveryFolderAndWarnsOfNothing)
{
    MessageBoxRecorder boxes;
    testing_support::ReportWatch watch;
    checkPaths();
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_TRUE(watch.added().empty());
    for (const char* name : {"Backdrops", "Textures", "Images", "Templates", "Toolbars"}) {
        EXPECT_TRUE(fs::is_directory(mSettings / name)) << name;
    }
}

// A user's Templates folder is a copy of the installed one: it gains the files
// it lacks, follows a newer installed file where the user kept the copy as it
// came, and keeps every file the user changed or added.
TEST_F(ProgramFolders, TheUsersTemplatesFollowTheInstalledOnesTheUserDidNotChange)
{
    using testing_support::readFile;
    using testing_support::writeFile;
    const fs::path installed = testing_support::makeTempFolder("installed-templates");
    const fs::path user = testing_support::makeTempFolder("user-templates");
    writeFile(installed / "Profile.plan", "plan 1");
    writeFile(installed / "ProfileM.plan", "metric 1");
    writeFile(installed / "Deck.plan", "deck 1");
    writeFile(user / "Own.plan", "own");
    // A template of the same name the user had before any copy was recorded.
    writeFile(user / "Deck.plan", "deck of the user");
    refreshCopiedFiles(user.string(), installed.string());
    EXPECT_EQ(readFile(user / "Profile.plan"), "plan 1");
    EXPECT_EQ(readFile(user / "ProfileM.plan"), "metric 1");
    EXPECT_EQ(readFile(user / "Deck.plan"), "deck of the user");

    // The next build ships other templates; the user changed one copy.
    writeFile(installed / "Profile.plan", "plan 2");
    writeFile(installed / "ProfileM.plan", "metric 2");
    writeFile(installed / "Deck.plan", "deck 2");
    writeFile(user / "ProfileM.plan", "metric of the user");
    refreshCopiedFiles(user.string(), installed.string());
    EXPECT_EQ(readFile(user / "Profile.plan"), "plan 2");
    EXPECT_EQ(readFile(user / "ProfileM.plan"), "metric of the user");
    EXPECT_EQ(readFile(user / "Deck.plan"), "deck of the user");
    EXPECT_EQ(readFile(user / "Own.plan"), "own");

    // A damaged record of the copy follows nothing it cannot vouch for.
    const std::string record = readFile(user / ".installed-copies");
    EXPECT_NE(record.find("Profile.plan\t"), std::string::npos);
    writeFile(user / ".installed-copies",
              std::string(5000, 'x') + "\nProfile.plan\tnot-a-fingerprint\n\tabcdefabcdefabcd\n../x\t0123456789abcdef\n");
    writeFile(installed / "Profile.plan", "plan 3");
    refreshCopiedFiles(user.string(), installed.string());
    EXPECT_EQ(readFile(user / "Profile.plan"), "plan 2");
    EXPECT_FALSE(fs::exists(user / "x"));
    // Without an installed folder nothing changes.
    refreshCopiedFiles(user.string(), (installed / "missing").string());
    EXPECT_EQ(readFile(user / "Profile.plan"), "plan 2");
}

// Users who started an earlier build have a Templates folder copied when it
// held no template: the start-up check gives them the templates of this one.
TEST_F(ProgramFolders, AnEarlierEmptyCopyOfTheTemplatesGainsTheShippedTemplates)
{
    fs::create_directories(mSettings / "Templates");
    MessageBoxRecorder boxes;
    checkPaths();
    EXPECT_TRUE(boxes.boxes().empty());
    for (const char* name : {"Profile.plan", "ProfileM.plan"}) {
        EXPECT_EQ(testing_support::readFile(mSettings / "Templates" / name),
                  testing_support::readFile(fs::path(getTemplatesFolder()) / name))
            << name;
    }
}

// A fresh start gives the user the core library the program was installed
// with (run from a build: the one the build wrote), where the library browser
// reads the core libraries.
TEST_F(ProgramFolders, AFreshStartHasTheInstalledCoreLibrary)
{
    const fs::path installed = fs::path(getInstalledCoreLibrariesFolder()) / "Olvaro Core Library.brolt";
    ASSERT_TRUE(fs::exists(installed)) << installed;
    EXPECT_NE(installed.string().rfind(getProgramFolder(), 0), 0u) << "never written into the source tree";
    const fs::path copy = fs::path(getCoreLibrariesFolder()) / "Olvaro Core Library.brolt";
    fs::remove(copy);
    MessageBoxRecorder boxes;
    checkPaths();
    EXPECT_TRUE(boxes.boxes().empty());
    ASSERT_TRUE(fs::exists(copy)) << copy;
    EXPECT_EQ(testing_support::readFile(copy), testing_support::readFile(installed));
    // An installed program has it below its data folder.
    const std::string programFolder = getProgramFolder();
    const fs::path elsewhere = testing_support::makeTempFolder("installed-data");
    setProgramFolder(elsewhere.string());
    EXPECT_EQ(getInstalledCoreLibrariesFolder(), elsewhere.string() + "/Core Libraries/");
    setProgramFolder(programFolder);
}

TEST_F(ProgramFolders, InvalidTempAndUndoFoldersBecomeTheTempFolderWithOneWarning)
{
    PrefMgr& prefs = getPrefMgr();
    prefs.setText(kPrefTempPath, "/nonexistent/olvaro-temp");
    prefs.setText(kPrefUndoPath, "/nonexistent/olvaro-undo");
    MessageBoxRecorder boxes;
    checkPaths();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(countBoxes(boxes, "The temporary folder is not valid."), 1);
    EXPECT_EQ(boxes.boxes().front().caption, "Olvaro");
    EXPECT_EQ(prefs.getText(kPrefTempPath), getSystemTempFolder());
    EXPECT_EQ(prefs.getText(kPrefUndoPath), getSystemTempFolder());
    EXPECT_TRUE(fs::is_directory(getTempFolder()));
}

TEST_F(ProgramFolders, SuppressedWarningStillRepairsTheTempFolder)
{
    getPrefMgr().setText(kPrefTempPath, "/nonexistent/olvaro-temp");
    error::implementation::SpecificMessageSuppressor suppressed(2968);
    MessageBoxRecorder boxes;
    checkPaths();
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(getPrefMgr().getText(kPrefTempPath), getSystemTempFolder());
}

TEST_F(ProgramFolders, InvalidLibraryAndPictureFoldersAreResetToTheirDefaults)
{
    struct Case {
        int number;
        const char* warning;
        const char* defaultText;
    };
    const Case cases[] = {
        {kPrefCoreLibraryPath, "The core library folder is not valid.", "Core Libraries"},
        {kPrefBackdropPath, "The backdrops folder is not valid.", "Backdrops"},
        {kPrefTexturePath, "The textures folder is not valid.", "Textures"},
        {kPrefImagePath, "The images folder is not valid.", "Images"},
    };
    for (const Case& c : cases) {
        getPrefMgr().setText(c.number, "/nonexistent/olvaro-folder");
        MessageBoxRecorder boxes;
        checkPaths();
        EXPECT_EQ(boxes.boxes().size(), 1u) << c.number;
        EXPECT_EQ(countBoxes(boxes, c.warning), 1) << c.number;
        EXPECT_EQ(getPrefMgr().getText(c.number), c.defaultText);
        EXPECT_TRUE(fs::is_directory(getPrefFolder(c.number))) << c.number;
    }
}

TEST_F(ProgramFolders, WarnsOfFilesInTheTempFolderOnlyAtTheStart)
{
    getPrefMgr().setText(kPrefTempPath, "/tmp/OlvaroTemp/");
    struct Case {
        const char* path;
        int warnings;
    };
    const Case cases[] = {{"/tmp/OlvaroTemp/a.plan", 1}, {"/TMP/olvarotemp/b.plan", 1}, {"/home/x/tmp/OlvaroTemp/c.plan", 0}};
    for (const Case& c : cases) {
        testing_support::ReportWatch watch;
        EXPECT_FALSE(warnIfInTempFolder(c.path));
        EXPECT_EQ(static_cast<int>(watch.added().size()), c.warnings) << c.path;
    }
}

TEST(FallBackFileString, FindsTheFirstFolderHoldingTheFile)
{
    const fs::path first = testing_support::makeTempFolder("first");
    const fs::path second = testing_support::makeTempFolder("second");
    testing_support::writeFile(second / "units.dat", "x");
    const std::string firstFolder = first.string() + "/";
    const std::string secondFolder = second.string() + "/";

    EXPECT_EQ(FallBackFileString({firstFolder, secondFolder}, fileString("units.dat")).findFile(),
              secondFolder + "units.dat");
    EXPECT_EQ(FallBackFileString({firstFolder, secondFolder}, fileString("other.dat")).findFile(),
              secondFolder + "other.dat");
    EXPECT_EQ(FallBackFileString({firstFolder, secondFolder}, fileString("units.dat")).getPrimaryPath(),
              firstFolder + "units.dat");
    // A folder written without its trailing separator loses its last part.
    EXPECT_EQ(FallBackFileString({second.string()}, fileString("/any/where/units.dat")).getPrimaryPath(),
              second.parent_path().string() + "/units.dat");
}

TEST(FileString, LongPathsAreReportedFrom261Characters)
{
    for (const auto& [length, reports] : {std::pair{260, 0}, std::pair{261, 1}, std::pair{10, 0}}) {
        testing_support::ReportWatch watch;
        fileString("/" + std::string(static_cast<size_t>(length - 1), 'a')).checkPathLength();
        EXPECT_EQ(watch.count("longer than 260 characters"), reports) << length;
    }
}

TEST(FileString, PartsAndSeparators)
{
    const fileString path("/plans/House.Plan");
    EXPECT_EQ(path.getFolder(), "/plans/");
    EXPECT_EQ(path.getFileTitle(), "House");
    EXPECT_EQ(path.getExtension(), ".Plan");
    EXPECT_EQ(path.getFileName(), "House.Plan");
    fileString empty;
    empty.addTrailingSeparator();
    EXPECT_EQ(empty.str(), "/");
    fileString trailing("/a/b//");
    trailing.removeTrailingSeparators();
    EXPECT_EQ(trailing.str(), "/a/b");
    EXPECT_EQ(fileString("/x/lib.zip#ZIP:tex/a.jpg").getArchivePath(), "/x/lib.zip");
    EXPECT_EQ(fileString("/x/lib.zip#ZIP:tex/a.jpg").getArchiveEntry(), "tex/a.jpg");
}

TEST(FileString, ThumbnailNamesOfPlanAndLayoutFiles)
{
    const std::pair<const char*, const char*> cases[] = {
        {"House.PL1", "House_P.jpg"},         {"House.pl1", "House.pl1.jpg"}, {"/p/House.plan", "/p/House_P.jpg"},
        {"/p/Sheet.layout", "/p/Sheet_L.jpg"}, {"Sheet.la1", "Sheet.la1.jpg"}, {"notes.txt", "notes.txt"},
    };
    for (const auto& [path, expected] : cases) {
        std::string output;
        getThumbnailPath(path, output);
        EXPECT_EQ(output, expected) << path;
    }
}

TEST(FileList, SharesEntriesAndReusesFreeOnes)
{
    fileList list;
    fileObjectRef a, b, c;
    a.setFile(&list, "/t/brick.jpg", 1);
    b.setFile(&list, "/t/brick.jpg", 1);
    c.setFile(&list, "/t/brick.jpg", 6);
    EXPECT_EQ(a.getIndex(), b.getIndex());
    EXPECT_NE(a.getIndex(), c.getIndex());
    EXPECT_EQ(list.at(a.getIndex()).mUseCount, 2);
    {
        fileObjectRef copy = c;
        EXPECT_EQ(list.at(c.getIndex()).mUseCount, 2);
    }
    const int32_t freed = a.getIndex();
    a.release();
    b.release();
    fileObjectRef d;
    d.setFile(&list, "/t/stone.jpg", 1);
    EXPECT_EQ(d.getIndex(), freed);
    EXPECT_EQ(d.getPath(), "/t/stone.jpg");
    EXPECT_EQ(list.size(), 2);
}

namespace {

// A table that lives as long as the program, made before anything asks for
// the program's file list (as the object library is): its references go
// back to the list when the program ends, after the list's own end would
// have come.
struct LongLivedFileTable {
    fileObjectRef first;
    fileObjectRef second;
};
LongLivedFileTable gLongLivedFileTable;

} // namespace

TEST(FileList, ReferencesHeldUntilTheProgramEndsAreGivenBackToALiveList)
{
    // The child frees with its small-block caches off and poisons what it
    // frees: a reference given back to a list already destroyed reads the
    // poison as an entry and crashes.
    ASSERT_EQ(setenv("GLIBC_TUNABLES", "glibc.malloc.tcache_count=0:glibc.malloc.perturb=165", 1), 0);
    EXPECT_EXIT(
        {
            gLongLivedFileTable.first.setFile("/t/exit-brick.jpg", 1);
            gLongLivedFileTable.second.setFile("/t/exit-stone.jpg", 1);
            if (gLongLivedFileTable.second.getIndex() < 1) {
                std::_Exit(3);
            }
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    unsetenv("GLIBC_TUNABLES");
}
