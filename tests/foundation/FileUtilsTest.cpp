/*
 * Runs the file helpers against real files in temporary folders and checks both the returned value
 * and what is left on disk. Most tests build a small tree, call one helper, then look at the
 * result through std::filesystem or readFile, so a helper that reports success without doing its
 * work is caught. Refused calls are followed by checks that nothing was changed. The trash tests
 * share one folder under the user data root and therefore empty it first, while the others work in
 * folders of their own.
 */
#include "foundation/FileUtils.h"

#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/TestSupport.h"

namespace fs = std::filesystem;
using testing_support::makeTempFolder;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// Looks at the effective user id, so a run under sudo counts as root too.
bool runningAsRoot()
{
    return ::geteuid() == 0;
}

// A path of exactly the given length to a file that really exists: the
// folder is padded with nested folders of long names.
std::string existingPathOfLength(const fs::path& folder, std::size_t length)
{
    // Each round adds 100 characters, a separator and 99 letters, and stops while room remains for
    // a separator and a name of 1 to 100 characters. From a folder of 40 characters to a length of
    // 261 the path grows to 140 and 240, and the file name gets 261 - 240 - 1 = 20 letters. The
    // folder must be at least two characters shorter than the length, as the unsigned subtraction
    // would otherwise wrap or leave an empty name. Nesting is needed because common file systems
    // limit one name to 255 bytes.
    std::string path = folder.string();
    while (path.size() + 1 + 100 < length) {
        path += "/" + std::string(99, 'd');
        fs::create_directories(path);
    }
    path += "/" + std::string(length - path.size() - 1, 'f');
    writeFile(path, "payload");
    return path;
}

} // namespace

TEST(FileUtilsAccess, ExistenceAndAccessFollowTheFile)
{
    const fs::path folder = makeTempFolder("access");
    const std::string file = (folder / "plan.pln").string();
    writeFile(file, "x");

    // A null path is answered like a missing file, so callers may pass one on without a check of
    // their own.
    EXPECT_EQ(accessQuietly(nullptr, 0), -1);
    EXPECT_EQ(accessQuietly(file.c_str(), 0), 0);
    EXPECT_TRUE(fileExists(file));
    EXPECT_TRUE(fileExists(file.c_str()));
    EXPECT_TRUE(isFileReadable(file));
    EXPECT_TRUE(isFileWritable(file));

    const std::string missing = (folder / "missing.pln").string();
    EXPECT_EQ(accessQuietly(missing.c_str(), 0), -1);
    EXPECT_FALSE(fileExists(missing));
    EXPECT_FALSE(isFileReadable(missing));
    EXPECT_FALSE(isFileWritable(missing));
    EXPECT_FALSE(fileExists(""));
}

TEST(FileUtilsAccess, PermissionsDecideReadAndWrite)
{
    if (runningAsRoot()) {
        GTEST_SKIP() << "permission bits do not bind the super-user";
    }
    const fs::path folder = makeTempFolder("permissions");
    const std::string file = (folder / "locked.pln").string();
    writeFile(file, "x");
    // fs::permissions replaces the whole mode by default, so the write bit is gone afterwards, not
    // merely left alone.
    fs::permissions(file, fs::perms::owner_read);
    EXPECT_TRUE(isFileReadable(file));
    EXPECT_FALSE(isFileWritable(file));
    // Mode 6 is refused although reading alone is allowed: one missing right fails the whole
    // request.
    EXPECT_EQ(accessQuietly(file.c_str(), 6), -1);

    // The owner may change the mode of a file that can't be opened for writing, which is what
    // makes this possible.
    EXPECT_TRUE(makeWritable(file));
    EXPECT_TRUE(isFileWritable(file));

    // Write without read is the reverse case; it shows that neither answer is derived from the
    // other.
    fs::permissions(file, fs::perms::owner_write);
    EXPECT_FALSE(isFileReadable(file));
    EXPECT_TRUE(isFileWritable(file));
}

TEST(FileUtilsAccess, MakeWritableNeedsAnExistingFile)
{
    const fs::path folder = makeTempFolder("writable");
    const std::string file = (folder / "open.pln").string();
    writeFile(file, "x");
    // A file that is writable already counts as success, so callers needn't ask first.
    EXPECT_TRUE(makeWritable(file));
    EXPECT_FALSE(makeWritable((folder / "missing.pln").string()));
}

TEST(FileUtilsDelete, DeleteFileRemovesFilesOnly)
{
    const fs::path folder = makeTempFolder("delete");
    const std::string file = (folder / "old.bak").string();
    writeFile(file, "x");
    fs::create_directories(folder / "sub");

    EXPECT_TRUE(deleteFile(file));
    EXPECT_FALSE(fs::exists(file));
    // A file that is already gone is a failure, not a silent success.
    EXPECT_FALSE(deleteFile(file));
    // The folder is empty, so std::filesystem::remove would have taken it; the helper has to check
    // the type itself.
    EXPECT_FALSE(deleteFile((folder / "sub").string()));
    EXPECT_TRUE(fs::is_directory(folder / "sub"));
}

TEST(FileUtilsDelete, DeleteFilesMatchingTakesMatchingFilesInAnyCase)
{
    const fs::path folder = makeTempFolder("matching");
    for (const char* name : {"a.tmp", "B.TMP", "c.txt", "plan[1].bak", "plan1.bak"}) {
        writeFile(folder / name, "x");
    }
    // The folder's name fits the pattern used next, so only its type can save it.
    fs::create_directories(folder / "d.tmp");

    deleteFilesMatching((folder / "*.tmp").string());
    EXPECT_FALSE(fs::exists(folder / "a.tmp"));
    EXPECT_FALSE(fs::exists(folder / "B.TMP"));
    EXPECT_TRUE(fs::exists(folder / "c.txt"));
    EXPECT_TRUE(fs::is_directory(folder / "d.tmp")) << "folders are never removed";

    // Brackets are characters of the name, not a character class.
    deleteFilesMatching((folder / "plan[1].*").string());
    // Read as a character class, the pattern would do the exact opposite: remove plan1.bak and
    // leave plan[1].bak.
    EXPECT_FALSE(fs::exists(folder / "plan[1].bak"));
    EXPECT_TRUE(fs::exists(folder / "plan1.bak"));

    deleteFilesMatching((folder / "*.*").string());
    // Only c.txt and plan1.bak were left for the last pattern. The listing leaves folders out, so
    // an empty list means no file survived even though d.tmp is still there.
    std::vector<std::string> left;
    listFolder(folder.string(), left, false);
    EXPECT_TRUE(left.empty());
    EXPECT_TRUE(fs::is_directory(folder / "d.tmp"));

    deleteFilesMatching((folder / "nothing-here" / "*").string()); // a missing folder is no error
}

TEST(FileUtilsLock, InUseOnlyWhileALockIsHeld)
{
    const fs::path folder = makeTempFolder("lock");
    const std::string file = (folder / "house.pln").string();
    writeFile(file, "plan");

    EXPECT_FALSE(isFileInUse(file));
    // A missing file is simply not in use; the answer doesn't tell whether the file exists.
    EXPECT_FALSE(isFileInUse((folder / "missing.pln").string()));

    FileLockHandle handle;
    EXPECT_FALSE(handle.isHeld());
    ASSERT_TRUE(handle.lock(file));
    EXPECT_TRUE(handle.isHeld());
    EXPECT_TRUE(isFileInUse(file));
    // Closing any descriptor of a file drops the classic fcntl locks its process holds on it, so a
    // probe that opens and closes the file could end such a lock. Asking twice would reveal that.
    EXPECT_TRUE(isFileInUse(file)) << "the probe must not disturb the lock";

    FileLockHandle second;
    // Both handles live in the same process. A classic fcntl lock alone would not pass here, since
    // it never conflicts within one process.
    EXPECT_FALSE(second.lock(file)) << "a second document may not lock the same file";
    EXPECT_FALSE(second.isHeld());

    handle.release();
    EXPECT_FALSE(handle.isHeld());
    EXPECT_FALSE(isFileInUse(file));
    handle.release(); // releasing an empty handle does nothing

    // A handle can be used again after release, and a failed attempt leaves it empty.
    EXPECT_FALSE(handle.lock((folder / "missing.pln").string()));
    EXPECT_FALSE(handle.isHeld());
}

TEST(FileUtilsLock, HandleEndsItsLockAndMovesIt)
{
    const fs::path folder = makeTempFolder("lockscope");
    const std::string file = (folder / "house.pln").string();
    writeFile(file, "plan");
    {
        FileLockHandle handle;
        ASSERT_TRUE(handle.lock(file));
        // The lock changes owner without being let go in between. The source handle must stay
        // usable for isHeld, and its destructor must not release what it gave away.
        FileLockHandle moved(std::move(handle));
        EXPECT_FALSE(handle.isHeld());
        EXPECT_TRUE(moved.isHeld());
        EXPECT_TRUE(isFileInUse(file));
    }
    // Nobody called release: leaving the block destroyed the handle that held the lock, and that
    // alone freed the file.
    EXPECT_FALSE(isFileInUse(file));
}

TEST(FileUtilsFolders, CreatesMissingLevelsBelowAnExistingOne)
{
    const fs::path folder = makeTempFolder("create");
    const fs::path deepest = folder / "second" / "third";
    EXPECT_TRUE(createDirectories(deepest.string()));
    EXPECT_TRUE(fs::is_directory(folder / "second"));
    EXPECT_TRUE(fs::is_directory(deepest));

    // The result says whether the folder is there, not whether it was made.
    // std::filesystem::create_directories differs: it returns false when nothing had to be
    // created.
    EXPECT_TRUE(createDirectories(deepest.string())) << "an existing folder is success";
    EXPECT_TRUE(createDirectories((folder / "other" / "level").string() + "/"));
    EXPECT_TRUE(fs::is_directory(folder / "other" / "level"));
    EXPECT_FALSE(createDirectories(""));

    writeFile(folder / "file", "x");
    // A regular file in the middle of the path can't hold a folder, so the call fails.
    EXPECT_FALSE(createDirectories((folder / "file" / "below").string()));
}

TEST(FileUtilsCopy, CopyFileToKeepsAnExistingTargetUnlessOverwriting)
{
    const fs::path folder = makeTempFolder("copy");
    const std::string source = (folder / "source.txt").string();
    const std::string target = (folder / "target.txt").string();
    writeFile(source, "new text");

    EXPECT_TRUE(copyFileTo(source, target, false));
    EXPECT_EQ(readFile(target), "new text");

    writeFile(target, "kept");
    // True here doesn't mean that anything was copied: without overwriting, an existing target is
    // success and keeps its content. A caller who needs the new bytes must pass true.
    EXPECT_TRUE(copyFileTo(source, target, false));
    EXPECT_EQ(readFile(target), "kept");

    EXPECT_TRUE(copyFileTo(source, target, true));
    EXPECT_EQ(readFile(target), "new text");

    EXPECT_FALSE(copyFileTo((folder / "missing.txt").string(), (folder / "copy.txt").string(), true));
    // A failed copy must not leave an empty target behind.
    EXPECT_FALSE(fs::exists(folder / "copy.txt"));
}

TEST(FileUtilsLength, LengthOfFiles)
{
    const fs::path folder = makeTempFolder("length");
    writeFile(folder / "five.txt", "12345");
    writeFile(folder / "empty.txt", "");
    EXPECT_EQ(fileLength((folder / "five.txt").string()), 5u);
    EXPECT_EQ(fileLength((folder / "empty.txt").string()), 0u);
    // Zero stands for an empty file as well as a missing one, so a caller who must tell them apart
    // needs fileExists.
    EXPECT_EQ(fileLength((folder / "missing.txt").string()), 0u);
    EXPECT_EQ(fileLength(folder.string()), 0u) << "a folder is not a file";
}

TEST(FileUtilsShell, OverlongPathsAreRefusedBeforeAnythingHappens)
{
    const fs::path folder = makeTempFolder("overlong");
    // The limit lies between 260 and 261 characters. This test uses both sides of it, for the
    // source and for the target, and every refusal returns 1 with the disk unchanged.
    const std::string source = existingPathOfLength(folder, 261);
    ASSERT_EQ(source.size(), 261u);
    const std::string target = (folder / "moved.txt").string();

    EXPECT_EQ(shellFileOperation(source, target, kShellMove, nullptr), 1);
    EXPECT_EQ(readFile(source), "payload");
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(shellFileOperation(source, "", kShellTrashQuietly, nullptr), 1);
    EXPECT_TRUE(fs::exists(source));

    const std::string longest = existingPathOfLength(makeTempFolder("longest"), 260);
    EXPECT_EQ(shellFileOperation(longest, target, kShellCopy, nullptr), 0);
    EXPECT_EQ(readFile(target), "payload");

    // Pads the target's own name with x until the whole path has 261 characters. The source is the
    // accepted one of 260, so only the target can cause the refusal.
    const std::string longTarget = target + std::string(261 - target.size(), 'x');
    EXPECT_EQ(shellFileOperation(longest, longTarget, kShellCopy, nullptr), 1);
    EXPECT_FALSE(fs::exists(longTarget));
}

TEST(FileUtilsShell, MissingSourceAndUnknownKindFail)
{
    const fs::path folder = makeTempFolder("shellfail");
    const std::string source = (folder / "a.txt").string();
    EXPECT_EQ(shellFileOperation(source, (folder / "b.txt").string(), kShellCopy, nullptr), 1);

    writeFile(source, "a");
    // Only a result other than 0 is required for an unknown kind, not a particular code. The
    // source exists by now, so the kind alone is at fault.
    EXPECT_NE(shellFileOperation(source, (folder / "b.txt").string(), 7, nullptr), 0);
    EXPECT_EQ(readFile(source), "a");
    EXPECT_FALSE(fs::exists(folder / "b.txt"));
}

TEST(FileUtilsShell, CopyCreatesFoldersReplacesFilesAndCopiesIntoFolders)
{
    const fs::path folder = makeTempFolder("shellcopy");
    writeFile(folder / "a.txt", "new");

    // A target that does not exist is the new name; its folders are created.
    EXPECT_EQ(shellFileOperation((folder / "a.txt").string(), (folder / "x" / "y" / "b.txt").string(), kShellCopy,
                                 nullptr),
              0);
    EXPECT_EQ(readFile(folder / "x" / "y" / "b.txt"), "new");

    // An existing file is replaced without a question.
    writeFile(folder / "old.txt", "old");
    EXPECT_EQ(shellFileOperation((folder / "a.txt").string(), (folder / "old.txt").string(), kShellCopy, nullptr), 0);
    EXPECT_EQ(readFile(folder / "old.txt"), "new");

    // An existing folder receives the source under its own name.
    EXPECT_EQ(shellFileOperation((folder / "a.txt").string(), (folder / "x").string(), kShellCopy, nullptr), 0);
    EXPECT_EQ(readFile(folder / "x" / "a.txt"), "new");
    EXPECT_TRUE(fs::exists(folder / "a.txt"));

    // Folders are copied with their contents.
    EXPECT_EQ(shellFileOperation((folder / "x").string(), (folder / "copy").string(), kShellCopy, nullptr), 0);
    // The folder x holds y/b.txt and a.txt from the steps above, so this copy must reach a nested
    // level as well as the top one.
    EXPECT_EQ(readFile(folder / "copy" / "y" / "b.txt"), "new");
    EXPECT_EQ(readFile(folder / "copy" / "a.txt"), "new");
}

TEST(FileUtilsShell, MoveTakesFilesAndFoldersAway)
{
    const fs::path folder = makeTempFolder("shellmove");
    writeFile(folder / "a.txt", "a");
    writeFile(folder / "tree" / "inner.txt", "inner");
    fs::create_directories(folder / "into");

    EXPECT_EQ(shellFileOperation((folder / "a.txt").string(), (folder / "b.txt").string(), kShellMove, nullptr), 0);
    EXPECT_FALSE(fs::exists(folder / "a.txt"));
    EXPECT_EQ(readFile(folder / "b.txt"), "a");

    // The folder into exists, so tree lands below it under its own name instead of replacing it.
    EXPECT_EQ(shellFileOperation((folder / "tree").string(), (folder / "into").string(), kShellMove, nullptr), 0);
    EXPECT_FALSE(fs::exists(folder / "tree"));
    EXPECT_EQ(readFile(folder / "into" / "tree" / "inner.txt"), "inner");

    // A folder that already exists at the destination takes the moved entries.
    writeFile(folder / "tree" / "second.txt", "second");
    // The destination into/tree already holds inner.txt, and a plain rename can't replace a folder
    // with content. The entries have to be merged one by one and the emptied source removed.
    EXPECT_EQ(shellFileOperation((folder / "tree").string(), (folder / "into").string(), kShellMove, nullptr), 0);
    EXPECT_FALSE(fs::exists(folder / "tree"));
    EXPECT_EQ(readFile(folder / "into" / "tree" / "inner.txt"), "inner");
    EXPECT_EQ(readFile(folder / "into" / "tree" / "second.txt"), "second");
}

TEST(FileUtilsShell, AFolderNeverGoesIntoItself)
{
    const fs::path folder = makeTempFolder("shellself");
    writeFile(folder / "tree" / "inner.txt", "inner");
    const std::string tree = (folder / "tree").string();
    for (const int kind : {kShellCopy, kShellMove}) {
        // A recursive copy into its own subfolder would meet its own output and could go on
        // without end, so the call must be refused before the subfolder is created.
        EXPECT_NE(shellFileOperation(tree, (folder / "tree" / "sub").string(), kind, nullptr), 0) << kind;
        EXPECT_EQ(readFile(folder / "tree" / "inner.txt"), "inner");
        EXPECT_FALSE(fs::exists(folder / "tree" / "sub"));
    }
}

TEST(FileUtilsShell, TrashKeepsTheEntryAndWhereItCameFrom)
{
    const fs::path folder = makeTempFolder("shelltrash");
    const fs::path trash = testing_support::userDataRoot() / "Trash";
    // The blank and the percent sign must be escaped in the recorded path, as %20 and %25, while
    // the stored file keeps them as they are.
    const std::string name = "old plan%.pln";
    // The folder is resolved with canonical because the temporary folder may be reached through a
    // symbolic link, and the record holds the resolved path.
    const std::string expectedPath = "Path=" + fs::canonical(folder).string() + "/old%20plan%25.pln";

    for (const int kind : {kShellTrash, kShellTrashQuietly}) {
        SCOPED_TRACE(kind);
        const fs::path source = folder / name;
        writeFile(source, "first");
        // Without emptying the trash, the second kind would find the name taken by the first round
        // and get a numbered one.
        fs::remove_all(trash);

        ASSERT_EQ(shellFileOperation(source.string(), "", kind, nullptr), 0);
        EXPECT_FALSE(fs::exists(source));
        EXPECT_EQ(readFile(trash / "files" / name), "first");
        const std::string info = readFile(trash / "info" / (name + ".trashinfo"));
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(info.rfind("[Trash Info]\n", 0), 0u) << info;
        EXPECT_NE(info.find(expectedPath + "\n"), std::string::npos) << info;
        // The time of deletion varies from run to run, so only its shape is checked: date, T and
        // time, without a zone.
        EXPECT_TRUE(std::regex_search(info, std::regex("\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n")))
            << info;

        // A second entry of the same name gets a name of its own.
        writeFile(source, "second");
        ASSERT_EQ(shellFileOperation(source.string(), "", kind, nullptr), 0);
        EXPECT_EQ(readFile(trash / "files" / name), "first");
        // The number goes before the extension, so old plan%.pln becomes old plan%.2.pln and keeps
        // its file type. The info file follows the new name, but its Path line still gives the
        // original one, which is what restoring needs.
        EXPECT_EQ(readFile(trash / "files" / "old plan%.2.pln"), "second");
        EXPECT_NE(readFile(trash / "info" / "old plan%.2.pln.trashinfo").find(expectedPath + "\n"),
                  std::string::npos);
    }
}

TEST(FileUtilsShell, TrashTakesFolders)
{
    const fs::path folder = makeTempFolder("shelltrashfolder");
    const fs::path trash = testing_support::userDataRoot() / "Trash";
    fs::remove_all(trash);
    writeFile(folder / "Plans" / "a.pln", "a");

    // With the trailing separator the last component of the path is empty, so it must be stripped
    // before the entry's name is taken.
    EXPECT_EQ(shellFileOperation((folder / "Plans").string() + "/", "", kShellTrashQuietly, nullptr), 0);
    EXPECT_FALSE(fs::exists(folder / "Plans"));
    EXPECT_EQ(readFile(trash / "files" / "Plans" / "a.pln"), "a");
    EXPECT_TRUE(fs::exists(trash / "info" / "Plans.trashinfo"));
}

TEST(FileUtilsShell, CopyAndMoveHelpersIgnoreTrailingSeparators)
{
    const fs::path folder = makeTempFolder("shellhelpers");
    writeFile(folder / "tree" / "inner.txt", "inner");

    EXPECT_TRUE(shellCopyFile((folder / "tree").string() + "/", (folder / "copy").string() + "//"));
    EXPECT_EQ(readFile(folder / "copy" / "inner.txt"), "inner");

    // The folders new and place don't exist yet; a move creates them just as a copy does.
    EXPECT_TRUE(shellMoveFile((folder / "tree").string() + "/", (folder / "new" / "place" / "tree").string() + "/"));
    EXPECT_FALSE(fs::exists(folder / "tree"));
    EXPECT_EQ(readFile(folder / "new" / "place" / "tree" / "inner.txt"), "inner");

    // The tree was moved away above, so both helpers now have a missing source and turn the
    // failure into false.
    EXPECT_FALSE(shellMoveFile((folder / "tree").string(), (folder / "again").string()));
    EXPECT_FALSE(shellCopyFile((folder / "tree").string(), (folder / "again").string()));
}

// Gives each test a fresh tree with one matching folder name, Sub.txt, and one that doesn't match,
// plain. Upper and lower case are mixed so that both matching and sorting show whether they ignore
// case.
class FileUtilsFind : public testing::Test {
protected:
    void SetUp() override
    {
        mRoot = makeTempFolder("find").string();
        writeFile(mRoot + "/a.TXT", "");
        writeFile(mRoot + "/b.dat", "");
        writeFile(mRoot + "/plain/d.txt", "");
        writeFile(mRoot + "/Sub.txt/c.txt", "");
        writeFile(mRoot + "/Sub.txt/e.dat", "");
    }

    // Starts from an empty list because findFiles appends. The order is kept, so the tests compare
    // it as well as the names.
    std::vector<std::string> found(const std::string& pattern, bool recursive) const
    {
        std::vector<std::string> list;
        findFiles(mRoot, pattern, list, recursive);
        return list;
    }

    // Has no trailing separator; expected paths are built by adding one.
    std::string mRoot;
};

TEST_F(FileUtilsFind, PatternsMatchInAnyLetterCase)
{
    for (const char* pattern : {"*.txt", "*.TXT", "*.tXt"}) {
        SCOPED_TRACE(pattern);
        // A matching folder is searched before it is listed itself; folders
        // whose names do not match are not searched.
        EXPECT_EQ(found(pattern, true), (std::vector<std::string>{mRoot + "/a.TXT", mRoot + "/Sub.txt/c.txt",
                                                                  mRoot + "/Sub.txt"}));
        EXPECT_EQ(found(pattern, false), (std::vector<std::string>{mRoot + "/a.TXT", mRoot + "/Sub.txt"}));
    }
    // The question mark stands for one character. Sub.txt/e.dat would fit too but lies a level
    // deeper, and this search isn't recursive.
    EXPECT_EQ(found("?.dat", false), (std::vector<std::string>{mRoot + "/b.dat"}));
    EXPECT_TRUE(found("*.pln", true).empty());
}

TEST_F(FileUtilsFind, EveryNameListsTheWholeTree)
{
    // Entries come sorted without regard to case, so plain stands before Sub.txt although a
    // capital S has the smaller character code. Each folder starts with its two dot entries, and
    // the folder itself follows its contents. A caller that acts on every result has to expect the
    // dot entries.
    const std::vector<std::string> expected = {
        mRoot + "/.",           mRoot + "/..",           mRoot + "/a.TXT",
        mRoot + "/b.dat",       mRoot + "/plain/.",      mRoot + "/plain/..",
        mRoot + "/plain/d.txt", mRoot + "/plain",        mRoot + "/Sub.txt/.",
        mRoot + "/Sub.txt/..",  mRoot + "/Sub.txt/c.txt", mRoot + "/Sub.txt/e.dat",
        mRoot + "/Sub.txt"};
    EXPECT_EQ(found("*", true), expected);
    // The pattern with a dot also finds plain, which has none: it means every name, not every name
    // with an extension.
    EXPECT_EQ(found("*.*", true), expected);
}

TEST_F(FileUtilsFind, AppendsAndStopsAtLinks)
{
    // The link leads back to the root above it, so following it would never end. It must be listed
    // like a file and not entered.
    fs::create_directory_symlink(mRoot, mRoot + "/plain/up");
    std::vector<std::string> list = {"kept"};
    // The trailing separator of the folder must not be doubled in the results, and the entry
    // already in the list must stay.
    findFiles(mRoot + "/plain/", "*", list, true);
    EXPECT_EQ(list, (std::vector<std::string>{"kept", mRoot + "/plain/.", mRoot + "/plain/..",
                                              mRoot + "/plain/d.txt", mRoot + "/plain/up"}));

    list.clear();
    findFiles(mRoot + "/missing", "*", list, true);
    EXPECT_TRUE(list.empty());
}

TEST_F(FileUtilsFind, ListFolderWithAndWithoutFolders)
{
    std::vector<std::string> list = {"stale"};
    // Unlike findFiles, this replaces the list's content and gives bare names without the folder.
    listFolder(mRoot, list, false);
    EXPECT_EQ(list, (std::vector<std::string>{"a.TXT", "b.dat"}));

    listFolder(mRoot + "/", list, true);
    // Folders are marked by a trailing separator, the only way to tell them from files in this
    // list.
    EXPECT_EQ(list, (std::vector<std::string>{"./", "../", "a.TXT", "b.dat", "plain/", "Sub.txt/"}));

    listFolder(mRoot + "/missing", list, true);
    // The list held six names before the call, so it is cleared even when the folder can't be
    // read.
    EXPECT_TRUE(list.empty());
}

namespace {

// Counts direct entries only. The iterator leaves out the two dot entries but not hidden files, so
// a leftover temporary file with a leading dot would be counted.
size_t entriesIn(const fs::path& folder)
{
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) {
        ++entries;
    }
    return entries;
}

} // namespace

TEST(FileUtilsReplace, ReplacesOrCreatesTheWholeFileAndLeavesNothingElse)
{
    const fs::path folder = makeTempFolder("replace-atomically");
    const std::string path = (folder / "answers.int").string();
    struct Case {
        std::string bytes;
    };
    // The odd length, 3145735 bytes, is no multiple of any block size, so the last piece is a
    // partial one.
    const std::string big(3 * 1024 * 1024 + 7, 'x');
    // The order matters: the first case creates the file, the later ones replace it. The empty
    // text and the three bytes after the big block would show any old content left at the end. The
    // explicit length 3 keeps the zero byte, at which the string would otherwise stop.
    for (const Case& c : {Case{"first\n"}, Case{""}, Case{big}, Case{std::string("a\0b", 3)}}) {
        ASSERT_TRUE(replaceFileAtomically(path, c.bytes));
        EXPECT_EQ(readFile(path), c.bytes);
        EXPECT_EQ(entriesIn(folder), 1u) << "no temporary file is left beside the target";
    }
}

TEST(FileUtilsReplace, KeepsThePermissionsOfTheFileItReplaces)
{
    const fs::path folder = makeTempFolder("replace-permissions");
    const std::string path = (folder / "plan.txt").string();
    writeFile(path, "old");
    // Set by hand so that the umask has no say. A temporary file made by mkstemp would have 0600,
    // so 0640 survives only if the old mode is carried over to the replacement.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(replaceFileAtomically(path, "new"));
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 0777, 0640u);

    const std::string fresh = (folder / "fresh.txt").string();
    ASSERT_TRUE(replaceFileAtomically(fresh, "n"));
    ASSERT_EQ(::stat(fresh.c_str(), &after), 0);
    // The mask picks the group and other bits; the owner's bits are left open.
    EXPECT_EQ(after.st_mode & 0077, 0u) << "a new file is its owner's only";
}

TEST(FileUtilsReplace, AFailureLeavesTheOldFileAsItWas)
{
    const fs::path folder = makeTempFolder("replace-failing");
    // The target's name is a folder: the rename cannot replace it.
    fs::create_directories(folder / "taken" / "kept");
    EXPECT_FALSE(replaceFileAtomically((folder / "taken").string(), "bytes"));
    EXPECT_TRUE(fs::is_directory(folder / "taken" / "kept"));
    // The one entry is the folder taken itself; a temporary file left after the failed rename
    // would make it two.
    EXPECT_EQ(entriesIn(folder), 1u) << "the temporary file is removed";
    // A folder that does not exist takes no temporary file either.
    EXPECT_FALSE(replaceFileAtomically((folder / "missing" / "file").string(), "bytes"));
    EXPECT_FALSE(replaceFileAtomically("", "bytes"));
}

TEST(FileUtilsWriteAll, WritesEveryByteThroughShortWrites)
{
    // A pipe takes at most its buffer at a time: a large block needs many
    // writes, read on the other side while they happen.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string block(1 << 20, 'q');
    std::string received;
    // The reader has to run before the write starts. With nobody emptying the pipe, writeAll would
    // block once the buffer is full and the test would hang.
    std::thread reader([&] {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(ends[0], buffer, sizeof buffer);
            // Zero means that the write end is closed and everything was read; a negative value is
            // an error. Both end the loop.
            if (n <= 0) {
                break;
            }
            received.append(buffer, size_t(n));
        }
    });
    EXPECT_TRUE(writeAll(ends[1], block));
    ::close(ends[1]);
    // This returns only because the write end was closed first: until then the reader waits for
    // more data, and joining earlier would deadlock. After the join, received can be read without
    // a lock.
    reader.join();
    ::close(ends[0]);
    EXPECT_EQ(received.size(), block.size());
    EXPECT_EQ(received, block);
    EXPECT_FALSE(writeAll(-1, "x", 1)) << "a refused write is a failure";
    // A write call on descriptor -1 would fail even for zero bytes, so the empty case must succeed
    // without depending on one.
    EXPECT_TRUE(writeAll(-1, "", 0)) << "nothing to write is no failure";
}
