// The search for pictures that a plan refers to but that are not where the
// plan says, on a fixture tree with a zip package.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "shell/MissingFileSearch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "error/MessageCatalog.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "host/SystemMessageBox.h"
#include "shell/AppPaths.h"

namespace fs = std::filesystem;
using testing_support::HookGuard;
using testing_support::writeFile;

namespace {

// Packs the bytes as the single member of a new zip. The folder of the path must already exist, as
// the output stream creates none.
void writeZip(const fs::path& path, const std::string& member, const std::string& bytes)
{
    wxFileOutputStream file(path.string());
    wxZipOutputStream zip(file);
    zip.PutNextEntry(wxString::FromUTF8(member));
    zip.Write(bytes.data(), bytes.size());
    // Close ends the entry and writes the central directory, by which readers find the members.
    zip.Close();
}

// Each test gets a fresh temp tree with one loose picture and one picture inside a zip. Questions
// never open a box: the answerer notes their text in mAsked and returns mAnswer.
class MissingFiles : public testing::Test {
protected:
    MissingFiles()
        : mRoot(testing_support::makeTempFolder("missing")),
          mAnswers(host::setMessageBoxAnswerer, [this](const host::MessageBoxRequest& request) {
              mAsked.push_back(request.text);
              // Read at the time of each question, so a test can change mAnswer between two
              // searches.
              return mAnswer;
          })
    {
        writeFile(mRoot / "pictures/wood/wood.jpg", "jpg");
        writeZip(mRoot / "pictures/pack.zip", "inner/stone.png", "png");
        search.clearFileCaches();
    }
    ~MissingFiles() override { search.clearFileCaches(); }

    // Ends in a slash because the tests append relative names to it directly.
    std::string pictures() const { return (mRoot / "pictures").string() + "/"; }

    fs::path mRoot;
    MissingFileSearch search;
    MessageModeGuard mMode{kModeMessageBox};
    std::vector<std::string> mAsked;
    int mAnswer = host::kIdNo;
    // Declared last: the answerer uses mAsked and mAnswer through this, so it is installed after
    // them and goes before them.
    HookGuard<host::MessageBoxAnswerer> mAnswers;
};

} // namespace

TEST_F(MissingFiles, AFileIsSearchedForAndAskedAboutOncePerPath)
{
    testing_support::ensureGui();
    // Found in a folder of the tree, any letter case; a stored Windows path.
    const std::string found = search.findMissingFile("C:\\Plans\\Pics\\WOOD.JPG", {pictures()}, true, true);
    EXPECT_EQ(found, pictures() + "wood/wood.jpg");
    // Only the change matters, not the number itself: a repeated search must give the same result
    // with the count as it was.
    const int built = search.getIndexesBuilt();
    EXPECT_EQ(search.findMissingFile("C:\\Plans\\Pics\\WOOD.JPG", {pictures()}, true, true), found);
    EXPECT_EQ(search.getIndexesBuilt(), built) << "the second reference listed folders again";

    // A member of a zip package in the tree.
    EXPECT_EQ(search.findMissingFile("/old/stone.png", {pictures()}, true, true), pictures() + "pack.zip#zip:inner/stone.png");

    // Found nowhere: one question; No skips it, and the second reference asks nothing.
    EXPECT_EQ(search.findMissingFile("/old/none.jpg", {pictures()}, true, true), "");
    EXPECT_EQ(search.findMissingFile("/old/none.jpg", {pictures()}, true, true), "");
    // Asserted, not just expected, since the next line reads the first element.
    ASSERT_EQ(mAsked.size(), 1u);
    EXPECT_NE(mAsked[0].find("none.jpg"), std::string::npos);
    EXPECT_TRUE(search.isSkippedFile("/old/none.jpg"));

    // Cancel skips all later missing files without asking.
    mAnswer = host::kIdCancel;
    // This file brings the questions from one to two; the Cancel it gets must keep the next file
    // from making them three.
    EXPECT_EQ(search.findMissingFile("/old/first.jpg", {}, true, true), "");
    EXPECT_EQ(search.findMissingFile("/old/second.jpg", {}, true, true), "");
    EXPECT_EQ(mAsked.size(), 2u);
    // Not allowed to ask: skipped silently.
    search.clearFileCaches();
    // The third argument withholds permission to ask. mAsked is not emptied by clearing the
    // caches, so the count must still be two.
    EXPECT_EQ(search.findMissingFile("/old/third.jpg", {}, false, true), "");
    EXPECT_EQ(mAsked.size(), 2u);
    EXPECT_TRUE(search.isSkippedFile("/old/third.jpg"));
}

TEST_F(MissingFiles, AFileAtItsStoredPathIsTakenThere)
{
    const std::string path = pictures() + "wood/wood.jpg";
    EXPECT_TRUE(isLocalFilePath(path));
    // With no folders to search and no permission to ask, only the stored path itself can give
    // this result, and no folder index may be built for it.
    EXPECT_EQ(search.findMissingFile(path, {}, false, true), path);
    EXPECT_EQ(search.getIndexesBuilt(), 0);
}

TEST_F(MissingFiles, OldInstallationFoldersMapToTheProgramFolder)
{
    const fs::path program = mRoot / "program";
    writeFile(program / "Old-Textures/wood.jpg", "jpg");
    writeFile(program / "Old-Backdrops/sky/blue.png", "png");
    // The program folder outlives the test, so it is put back at the end. The loop only uses
    // EXPECT, so a failed row does not skip that step.
    const std::string was = getProgramFolder();
    getMessageCatalog();
    setProgramFolder(program.string() + "/");
    struct Case {
        std::string stored;
        std::string expected; // below the program folder, empty: unchanged
    };
    // The last two rows must stay as they are: Images\missing.jpg has no file in the tree, and
    // Other\wood.jpg shows that a known file name is not enough when its folder is not a mapped
    // one.
    const Case cases[] = {
        {"TEXTURES\\wood.jpg", "Old-Textures/wood.jpg"},
        {"C:\\Program Files\\Old\\Textures\\wood.jpg", "Old-Textures/wood.jpg"},
        {"D:\\backdrops\\sky\\blue.png", "Old-Backdrops/sky/blue.png"},
        {"C:\\Old\\Images\\missing.jpg", ""},
        {"C:\\Old\\Other\\wood.jpg", ""},
    };
    for (const Case& c : cases) {
        // The remapping rewrites its argument in place and returns whether it did, so each row
        // works on a copy.
        std::string path = c.stored;
        EXPECT_EQ(search.remapOldFolderPath(path), !c.expected.empty()) << c.stored;
        EXPECT_EQ(path, c.expected.empty() ? c.stored : program.string() + "/" + c.expected) << c.stored;
    }
    setProgramFolder(was);
}

TEST_F(MissingFiles, TheReportListsTwentyAndCountsTheRest)
{
    MessageModeGuard logOnly(kModeLogOnly);
    // Records from before this point are left out, so the test does not depend on what ran
    // earlier.
    const size_t mark = getMessagingSystem().recordCount();
    search.reportSkippedFiles();
    EXPECT_EQ(getMessagingSystem().recordCount(), mark) << "an empty list is reported";
    // Makes file00 to file24. The report lists file00 to file19, and 25 - 20 leaves the 5 it only
    // counts; the padding keeps every number at two digits.
    for (int i = 0; i < 25; ++i) {
        search.addSkippedFile("/old/file" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".jpg");
    }
    search.reportSkippedFiles();
    const std::vector<MessageRecord> history = getMessagingSystem().historySince(mark);
    ASSERT_EQ(history.size(), 1u);
    const std::string& text = history.back().text;
    EXPECT_EQ(history.back().code, 272032321);
    EXPECT_NE(text.find("/old/file19.jpg\n"), std::string::npos);
    EXPECT_EQ(text.find("/old/file20.jpg"), std::string::npos);
    EXPECT_NE(text.find("Plus another 5 files."), std::string::npos);
    // Reporting also empties the list, so the same files are not reported twice.
    EXPECT_TRUE(search.getSkippedFiles().empty());
}
