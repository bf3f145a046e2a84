// Exporting libraries as copies and zipped libraries, and importing them
// again: merged into the import library, installed as core and manufacturer
// libraries, the content packages of zipped libraries, and damaged or
// hostile files refused without changing any library or package.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <wx/radiobut.h>
#include <wx/stattext.h>

#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/progressDlg.h"
#include "error/MessagingTestSupport.h"
#include "foundation/FileUtils.h"
#include "foundation/ZipPackage.h"
#include "library/ui/ImportLibraryOptionsDlg.h"
#include "library/LibMgr.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryExport.h"
#include "library/LibraryGenerator.h"
#include "library/LibraryImport.h"
#include "library/LibraryTreeHome.h"
#include "library/LibraryView.h"
#include "library/libraryManager.h"
#include "materials/matDesc.h"
#include "shell/AppPaths.h"
#include "shell/StringTable.h"

namespace fs = std::filesystem;

namespace {

using library_test::fillLibraryFile;
using Entries = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Reads the whole file in binary mode, so two results compare byte for byte. A file that cannot be
// opened gives an empty string, not a failure.
std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Makes the parent folders first, since an output stream does not create them. An existing file is
// truncated, and the stream closes on return, so the bytes can be read back straight away.
void writeBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The names are returned unsorted, so a test comparing them with a list checks the order of the
// members as well. A failed listing is recorded as a test failure, but the test runs on with
// whatever names were gathered.
std::vector<std::string> zipEntries(const fs::path& zip)
{
    std::vector<std::string> names;
    EXPECT_TRUE(listZipMembers(zip.string(), names)) << zip;
    return names;
}

// A library file's category and element names, read from a copy so that
// the file itself is not opened.
struct LibraryContent {
    int category = -1;
    std::vector<std::string> names;
    bool locked = false;
};
// A missing file is no failure here: it gives category -1, no names and not locked, so a test that
// expects names fails on its comparison.
LibraryContent readLibrary(const fs::path& path)
{
    LibraryContent content;
    if (!fs::exists(path)) {
        return content;
    }
    const fs::path copy = path.string() + ".probe";
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
    {
        // The inner block ends the database's life before the probe copy is removed, so no open
        // database is left on a deleted file.
        LibraryDatabase database(copy.string());
        content.category = database.getCategoryId();
        content.locked = database.isLocked();
        for (const auto& [id, name] : database.getElementNames()) {
            content.names.push_back(name);
        }
    }
    fs::remove(copy);
    return content;
}

// A progress window that remembers what it showed at each update.
class RecordingProgress : public progressDlg2 {
public:
    RecordingProgress() : progressDlg2(nullptr, 2395, 0) {}
    struct Shown {
        std::string message;
        std::string status;
        int32_t first;
        int32_t second;
    };
    std::vector<Shown> shown;
    // Takes a snapshot of the window's state in place of the base class's work. It sees just what
    // was set before the call, and two updates with the same text give two records.
    void pumpMessage() override { shown.push_back({getMessage(), getStatusText(), getProgress(), getSecondProgress()}); }
};

class LibraryTransferHome : public library_test::LibraryTreeHome {
protected:
    // The base class is built before the members, so the home folder already exists when
    // ownTemporaryFolder makes a folder below it and the guard takes its path.
    LibraryTransferHome() : mTemporary("TMPDIR", ownTemporaryFolder())
    {
        // Libraries are made below the home before the manager opens them.
        fs::create_directories(getDatabaseLibrariesFolder());
    }
    // Only the path of the texture is set here. The picture itself, and a thumbnail if one is
    // wanted, must be written by the test.
    std::shared_ptr<libObjectElement> texturedMaterial(const std::string& name, const fs::path& texture)
    {
        auto material = std::make_shared<matDesc>();
        material->setName(name);
        material->setTexture(texture.string(), false);
        auto element = std::make_shared<libObjectElement>(material, true);
        element->setName(name);
        element->setKind(8);
        return element;
    }
    // Writes the library file directly, without the manager. It returns nothing because a fatal
    // assertion can only be used in a void function.
    void storeElements(const fs::path& path, int category,
                       const std::vector<std::shared_ptr<libObjectElement>>& elements)
    {
        LibraryDatabase database(path.string());
        database.setCategoryId(category);
        auto view = database.loadLibraryView(1);
        ASSERT_NE(view, nullptr);
        for (const auto& element : elements) {
            // The element is stored first because the view files it under the id that storing
            // returns.
            view->addItem(database.storeLibraryObject(*element), {"Floors"});
        }
        // Stored once, after the loop: the additions were made to the view in memory, and it is
        // handed over here and must not be used afterwards.
        database.storeLibraryView(1, std::move(view));
    }
    fs::path importPath() const { return LibraryDatabaseManager::getImportLibraryPath(); }
    fs::path exportPath() const { return LibraryDatabaseManager::getExportLibraryPath(); }
    // Makes the folder on each call but not the file, so a test can use the path as a destination
    // that does not exist yet. An empty name gives the folder itself.
    fs::path out(const std::string& name) const
    {
        fs::create_directories(mRoot / "out");
        return mRoot / "out" / name;
    }
    // A user library of two items, one in a folder: three entries.
    fs::path userLibrary(const std::string& name)
    {
        const fs::path path = out(name);
        fillLibraryFile(path, UserCategory, Entries{{"Oak Floor", {"Floors"}}, {"Pine", {}}});
        return path;
    }
    // Imports a single path and returns the path of the library that took it in. An empty result
    // list, as after a refusal or a cancelled window, becomes no value, so tests can compare with
    // std::nullopt.
    std::optional<std::string> importOne(const fs::path& path, LibraryImporter& importer)
    {
        const std::vector<std::string> results = importer.importFiles({path.string()});
        if (results.empty()) {
            return std::nullopt;
        }
        return results.front();
    }
    // Looks only at records added since the mark was made, so the mark must be constructed before
    // the step under test. Other messages among them do not matter.
    bool reported(const HistoryMark& mark, int code) const
    {
        for (const MessageRecord& record : mark.added()) {
            if (record.code == code) {
                return true;
            }
        }
        return false;
    }
    // Stands in for the user at message boxes: a test may set the answer beforehand and reads
    // afterwards which boxes came up. As a member it is in place for the whole test.
    ScriptedAnswers mAnswers;

private:
    // An import unpacks into the system's temporary folder; each test gets one of its
    // own, so a check for left-over files sees no files of tests running beside it.
    std::string ownTemporaryFolder() const
    {
        // The folder is made before the variable points to it, so an import finds it ready.
        fs::create_directories(mRoot / "tmp");
        return (mRoot / "tmp").string();
    }
    // A member, so that it lasts as long as the fixture and covers every import a test makes.
    testing_support::EnvironmentGuard mTemporary;
};

using LibraryExport = LibraryTransferHome;
using LibraryImport = LibraryTransferHome;

// The source here is the import library, so the copy has to change its category on the way:
// ImportCategory in the source, UserCategory in the copy.
TEST_F(LibraryExport, APlainCopyIsStampedAsAUserLibraryWhileTheSourceKeepsItsCategory)
{
    fillLibraryFile(importPath(), ImportCategory, Entries{{"Oak Floor", {"Floors"}}});
    LibraryExporter exporter;
    exporter.destination = out("Copy.brolt").string();
    ASSERT_TRUE(exporter.exportToDestination(importPath().string()));
    const LibraryContent copy = readLibrary(out("Copy.brolt"));
    EXPECT_EQ(copy.category, UserCategory);
    EXPECT_EQ(copy.names, std::vector<std::string>{"Oak Floor"});
    // Asked through the manager and not through a probe copy, so the check covers the database the
    // running program uses.
    EXPECT_EQ(LibraryDatabaseManager::getInstance().getDatabase(importPath().string())->getCategoryId(),
              ImportCategory);
    ASSERT_EQ(mAnswers.boxes.size(), 1u);
    EXPECT_EQ(mAnswers.boxes[0].text, loadResourceString(6826));
    EXPECT_EQ(LibraryExporter::getLastDestination(), out("Copy.brolt").string());
}

// The materials are stored in the order b, a, a, yet the zip lists a.jpg, b.jpg, b.thm. The files
// are thus sorted, a file used twice is packed once, and the thumbnails come after all the
// pictures. The database leads and is named after the zip, not after the export library.
TEST_F(LibraryExport, TheExportLibraryZipsItsDatabaseThenItsFilesThenTheirThumbnails)
{
    writeBytes(mRoot / "tex" / "b.jpg", "bbbb");
    writeBytes(mRoot / "tex" / "b.thm", "thumb of b");
    // This picture gets no thumbnail, so the zip must do without an a.thm and the export must
    // still succeed.
    writeBytes(mRoot / "tex" / "a.jpg", "aaaa");
    storeElements(exportPath(), ExportCategory,
                  {texturedMaterial("Birch", mRoot / "tex" / "b.jpg"), texturedMaterial("Ash", mRoot / "tex" / "a.jpg"),
                   texturedMaterial("Ash again", mRoot / "tex" / "a.jpg")});
    // Answers the question that the export of the export library asks. The Yes comes back as
    // clearExport, checked at the end of the test.
    mAnswers.boxAnswer = host::kIdYes;
    LibraryExporter exporter;
    exporter.destination = out("Gift.broltz").string();
    ASSERT_TRUE(exporter.exportToDestination(exportPath().string()));
    EXPECT_EQ(zipEntries(out("Gift.broltz")), (std::vector<std::string>{"Gift.brolt", "a.jpg", "b.jpg", "b.thm"}));
    std::string bytes;
    ASSERT_TRUE(readZipMember(out("Gift.broltz").string(), "b.thm", bytes, 100));
    EXPECT_EQ(bytes, "thumb of b");
    ASSERT_TRUE(readZipMember(out("Gift.broltz").string(), "Gift.brolt", bytes, 1 << 24));
    // A library can only be opened as a file, so the member's bytes are written out before they
    // are examined.
    writeBytes(out("unpacked.brolt"), bytes);
    EXPECT_EQ(readLibrary(out("unpacked.brolt")).category, UserCategory);
    // Three elements remain although they share two pictures: only files are merged, not elements.
    EXPECT_EQ(readLibrary(out("unpacked.brolt")).names.size(), 3u);
    ASSERT_EQ(mAnswers.boxes.size(), 1u) << "the question alone, no success box";
    EXPECT_EQ(mAnswers.boxes[0].text, loadResourceString(6824));
    EXPECT_EQ(mAnswers.boxes[0].caption, loadResourceString(6825));
    EXPECT_TRUE(exporter.clearExport);
}

// The counterpart of the export library's case: no element refers to a file, so the database is
// the only member, and with the import library as source clearExport stays false.
TEST_F(LibraryExport, ALibraryWithoutFilesZipsToItsDatabaseAlone)
{
    fillLibraryFile(importPath(), ImportCategory, Entries{{"Oak Floor", {"Floors"}}});
    LibraryExporter exporter;
    exporter.destination = out("Plain.broltz").string();
    ASSERT_TRUE(exporter.exportToDestination(importPath().string()));
    EXPECT_EQ(zipEntries(out("Plain.broltz")), std::vector<std::string>{"Plain.brolt"});
    EXPECT_FALSE(exporter.clearExport);
}

TEST_F(LibraryExport, AnOpenDatabaseAsDestinationIsRefusedAndKept)
{
    fillLibraryFile(importPath(), ImportCategory, Entries{{"Oak Floor", {"Floors"}}});
    fillLibraryFile(exportPath(), ExportCategory, Entries{{"Maple", {}}});
    // Called for its effect alone: it opens the export library in the manager, so that the second
    // destination is a database in use that is not the source of the export.
    LibraryDatabaseManager::getInstance().getDatabase(exportPath().string());
    // The first destination is the source itself, the second another open library. Both must be
    // refused with the same message and keep their bytes.
    for (const fs::path& destination : {importPath(), exportPath()}) {
        SCOPED_TRACE(destination.string());
        const std::string before = readBytes(destination);
        HistoryMark mark;
        LibraryExporter exporter;
        exporter.destination = destination.string();
        EXPECT_FALSE(exporter.exportToDestination(importPath().string()));
        EXPECT_TRUE(reported(mark, kLibraryDestinationInUseMessage));
        EXPECT_EQ(readBytes(destination), before);
    }
    EXPECT_EQ(readLibrary(importPath()).names, std::vector<std::string>{"Oak Floor"});
}

// With two files the second gauge shows 1/2 and 2/2, so 50 and 100. The first gauge shows 75 and
// 100, which is 50 plus half of the second: 50 + 25 and 50 + 50.
TEST_F(LibraryExport, TheGaugesRunThroughEachFileAndItsThumbnail)
{
    fillLibraryFile(importPath(), ImportCategory, Entries{{"Oak Floor", {}}});
    writeBytes(mRoot / "tex" / "oak.jpg", "oak");
    writeBytes(mRoot / "tex" / "oak.thm", "thumb");
    RecordingProgress progress;
    writeZippedLibrary(out("Gauges.broltz").string(), importPath().string(),
                       {(mRoot / "tex" / "oak.jpg").string(), (mRoot / "tex" / "oak.thm").string()}, &progress);
    // Two updates for two files: packing the database adds none. The size is asserted because the
    // lines below index the list.
    ASSERT_EQ(progress.shown.size(), 2u);
    EXPECT_EQ(progress.shown[0].status, "oak.jpg");
    EXPECT_EQ(std::make_pair(progress.shown[0].first, progress.shown[0].second), std::make_pair(75, 50));
    EXPECT_EQ(progress.shown[1].status, "oak.thm");
    EXPECT_EQ(std::make_pair(progress.shown[1].first, progress.shown[1].second), std::make_pair(100, 100));
}

// Two kinds of destination and three steps make six runs. In each the new file must not replace
// the old one before it is complete, so a failure at sync, close or rename leaves the earlier
// export readable.
TEST_F(LibraryExport, AStoreStepThatFailsKeepsThePreviousFileAndTellsTheFailure)
{
    fillLibraryFile(importPath(), ImportCategory, Entries{{"Oak Floor", {}}});
    for (const char* name : {"Old.brolt", "Old.broltz"}) {
        for (const FileStep step : {FileStep::sync, FileStep::close, FileStep::rename}) {
            SCOPED_TRACE(std::string(name) + " step " + std::to_string(static_cast<int>(step)));
            // Written anew for each run, so damage done in one run cannot be taken for the result
            // of the next.
            writeBytes(out(name), "the previous export");
            // Fails the chosen step for whatever path it is applied to. The guard is made inside
            // the loop, so each run has just its own fault.
            testing_support::HookGuard<FileStepFault> fault(
                setFileStepFault, [step](FileStep at, const std::string&) { return at == step; });
            HistoryMark mark;
            LibraryExporter exporter;
            exporter.destination = out(name).string();
            EXPECT_FALSE(exporter.exportToDestination(importPath().string()));
            EXPECT_TRUE(reported(mark, kLibraryExportFailedMessage));
            EXPECT_EQ(readBytes(out(name)), "the previous export");
            // An export stamps a user category on the copy; a failure on the way must not leave
            // that stamp on the source.
            EXPECT_EQ(LibraryDatabaseManager::getInstance().getDatabase(importPath().string())->getCategoryId(),
                      ImportCategory);
        }
    }
    std::vector<std::string> left;
    // Lists the output folder itself once all six runs are over, so a temporary file left by any
    // of them would show up as an extra name.
    listFolder(out("").string(), left, false);
    EXPECT_EQ(left, (std::vector<std::string>{"Old.brolt", "Old.broltz"})) << "no half-written file stays";
}

// Nothing is matched by name. Two elements imported twice give four, the folder stands there twice
// instead of being merged, and the item outside a folder appears twice at the top level.
TEST_F(LibraryImport, AUserLibraryImportedTwiceAddsItsItemsTwice)
{
    const fs::path library = userLibrary("Friend.brolt");
    LibraryImporter first;
    ASSERT_EQ(importOne(library, first), importPath().string());
    // Folders count as well: two items and one folder make three.
    EXPECT_EQ(first.importedCount, 3);
    LibraryImporter second;
    ASSERT_EQ(importOne(library, second), importPath().string());
    LibraryDatabase* imported = LibraryDatabaseManager::getInstance().getDatabase(importPath().string());
    EXPECT_EQ(imported->getElementCount(), 4);
    const LibraryViewLevel top = getViewLevels(*imported->loadLibraryView(1));
    ASSERT_EQ(top.folders.size(), 2u);
    EXPECT_EQ(top.folders[0].name, "Floors");
    EXPECT_EQ(top.items.size(), 2u);
    // Elements get ids of their own in the import library, so the ids in the merged view must have
    // been translated. An id carried over untranslated could name nothing, or the wrong element.
    for (const int64_t id : imported->loadLibraryView(1)->getItemIds()) {
        EXPECT_FALSE(imported->getElementName(id).empty()) << "every filed id names a copied element";
    }
    EXPECT_EQ(readLibrary(library).names.size(), 2u) << "the source is not changed";
}

// The installed library holds one element and the offered one two, so appending gives 1 + 2 = 3
// and replacing gives 2. The offered file is made without the lock flag, yet the result has to be
// locked in both cases.
TEST_F(LibraryImport, AManufacturerLibraryOfAnExistingNameIsAppendedOrReplacedAndLocked)
{
    struct Case {
        int choice;
        size_t items;
    };
    for (const Case& c : {Case{import_library_options::kAppend, 3}, Case{import_library_options::kReplace, 2}}) {
        SCOPED_TRACE(c.choice);
        const fs::path installed = fs::path(getManufacturerLibrariesFolder()) / "Maker.brolt";
        // The second pass must start from the one old door again and not from the result of the
        // first pass.
        fs::remove(installed);
        fillLibraryFile(installed, ManufacturerCategory, Entries{{"Old Door", {}}}, true);
        const fs::path offered = out("Maker.brolt");
        fs::remove(offered);
        fillLibraryFile(offered, ManufacturerCategory, Entries{{"New Door", {"Doors"}}, {"New Window", {}}});
        std::vector<std::string> asked;
        // Answers in place of the options window and notes the name it was asked about. What it
        // captures by reference outlives the guard, which ends with each pass.
        testing_support::HookGuard<ImportOptionsAsker> answer(setImportOptionsAsker,
                                                              [&](const std::string& name) -> std::optional<int> {
                                                                  asked.push_back(name);
                                                                  return c.choice;
                                                              });
        LibraryImporter importer;
        ASSERT_EQ(importOne(offered, importer), installed.string());
        // Asked exactly once, and with the bare file name, not the path.
        EXPECT_EQ(asked, std::vector<std::string>{"Maker.brolt"});
        const LibraryContent content = readLibrary(installed);
        EXPECT_EQ(content.names.size(), c.items);
        EXPECT_EQ(content.category, ManufacturerCategory);
        EXPECT_TRUE(content.locked);
        // The next pass deletes this file and builds another at the same path. The manager must
        // let go of it first, or it would go on using a database whose file is gone.
        LibraryDatabaseManager::getInstance().closeDatabase(installed.string());
    }
}

// What the user saw of the options window and how the user answered it.
struct ImportOptionsSight {
    // Stays false if the window never opened, which tells that case apart from a window with
    // neither button checked.
    bool shown = false;
    bool appendChecked = false;
    bool replaceChecked = false;
    std::string caption;
    std::string question;
};

// Lets a text wrapped to the window's width compare equal to the unwrapped one. Only spaces and
// line feeds are dropped; any other difference still counts.
std::string withoutBlanks(const std::string& text)
{
    std::string kept;
    for (const char c : text) {
        if (c != ' ' && c != '\n') {
            kept += c;
        }
    }
    return kept;
}

TEST_F(LibraryImport, TheOptionsWindowOffersTheLastConfirmedChoiceAndCancelStopsTheImport)
{
    // The remembered choice outlives a single import, so it is saved here and put back on the last
    // line, where later tests would otherwise inherit Replace.
    const int kept = import_library_options::rememberedChoice();
    import_library_options::rememberChoice(import_library_options::kReplace);
    // A percent sign in the name is shown as it stands.
    const std::string name = "100% Maker.brolt";
    const fs::path installed = fs::path(getManufacturerLibrariesFolder()) / name;
    fillLibraryFile(installed, ManufacturerCategory, Entries{{"Old Door", {}}}, true);
    const fs::path offered = out(name);
    fillLibraryFile(offered, ManufacturerCategory, Entries{{"New Door", {"Doors"}}, {"New Window", {}}});
    // Each import answers the window as the user does: a choice, then OK or
    // Cancel.
    const auto importAnswering = [&](int32_t pick, int32_t button, ImportOptionsSight& sight) {
        // Must be set up before the import starts, because the import waits in the window until
        // the callback has clicked a button.
        testing_support::WhenShown<ImportLibraryOptionsDlg> answer([&](ImportLibraryOptionsDlg& dialog) {
            sight.shown = true;
            const auto* append = dynamic_cast<wxRadioButton*>(dialog.FindWindow(ImportLibraryOptionsDlg::kAppendButton));
            const auto* replace =
                dynamic_cast<wxRadioButton*>(dialog.FindWindow(ImportLibraryOptionsDlg::kReplaceButton));
            const auto* question = dynamic_cast<wxStaticText*>(dialog.FindWindow(ImportLibraryOptionsDlg::kQuestionText));
            // A control that is missing or of another type gives a null pointer and counts as not
            // checked, so the test fails on its expectation and does not crash.
            sight.appendChecked = append != nullptr && append->GetValue();
            sight.replaceChecked = replace != nullptr && replace->GetValue();
            sight.caption = dialog.GetTitle().utf8_string();
            sight.question = question != nullptr ? question->GetLabelText().utf8_string() : std::string();
            if (auto* picked = dynamic_cast<wxRadioButton*>(dialog.FindWindow(pick))) {
                picked->SetValue(true);
                // Setting a radio button's value from code sends no event in wxWidgets. The event
                // is therefore built by hand, so that the dialog hears of the pick as it would
                // from a click.
                wxCommandEvent event(wxEVT_RADIOBUTTON, pick);
                event.SetEventObject(picked);
                event.SetInt(1);
                picked->GetEventHandler()->ProcessEvent(event);
            }
            // Pressed last, after the state was read and the choice made, since it closes the
            // window. The calls below pass 1 for OK and 2 for Cancel.
            testing_support::clickControl(dialog, button);
        });
        LibraryImporter importer;
        const std::optional<std::string> result = importOne(offered, importer);
        // Releases the installed library, so that the file can be read from disk afterwards and
        // the next import can replace it.
        LibraryDatabaseManager::getInstance().closeDatabase(installed.string());
        return result;
    };

    ImportOptionsSight first;
    // The window opens on Replace but the user picks Append, so both the result and the next
    // window show whether the pick was heard.
    EXPECT_EQ(importAnswering(ImportLibraryOptionsDlg::kAppendButton, 1, first), installed.string());
    ASSERT_TRUE(first.shown) << "an existing library of the name is asked about";
    EXPECT_TRUE(first.replaceChecked) << "the first window of a run offers Replace";
    EXPECT_FALSE(first.appendChecked);
    EXPECT_EQ(first.caption, " Library Import Options");
    EXPECT_EQ(withoutBlanks(first.question),
              withoutBlanks("A version of the library '100% Maker.brolt' already exists.  Choose between the "
                            "following import options:"));
    EXPECT_EQ(readLibrary(installed).names.size(), 3u) << "appended to the old door";

    ImportOptionsSight second;
    const std::string before = readBytes(installed);
    // Picks Replace and then cancels. The pick must leave no trace: neither the file nor the
    // remembered Append may change.
    EXPECT_EQ(importAnswering(ImportLibraryOptionsDlg::kReplaceButton, 2, second), std::nullopt) << "Cancel stops";
    ASSERT_TRUE(second.shown);
    EXPECT_TRUE(second.appendChecked) << "after an Append, Append is offered";
    EXPECT_FALSE(second.replaceChecked);
    EXPECT_EQ(readBytes(installed), before) << "a cancelled import leaves the library";
    EXPECT_EQ(import_library_options::rememberedChoice(), import_library_options::kAppend)
        << "a cancelled window changes no choice";

    ImportOptionsSight third;
    // The library holds three elements by now; after the replacement just the two offered ones
    // remain, and this confirmed pick is remembered.
    EXPECT_EQ(importAnswering(ImportLibraryOptionsDlg::kReplaceButton, 1, third), installed.string());
    ASSERT_TRUE(third.shown);
    EXPECT_TRUE(third.appendChecked);
    EXPECT_EQ(readLibrary(installed).names.size(), 2u) << "replaced by the offered library";
    EXPECT_EQ(import_library_options::rememberedChoice(), import_library_options::kReplace);
    import_library_options::rememberChoice(kept);
}

TEST_F(LibraryImport, CancelledOptionsLeaveTheInstalledLibrary)
{
    const fs::path installed = fs::path(getManufacturerLibrariesFolder()) / "Maker.brolt";
    fillLibraryFile(installed, ManufacturerCategory, Entries{{"Old Door", {}}}, true);
    fillLibraryFile(out("Maker.brolt"), ManufacturerCategory, Entries{{"New Door", {}}});
    const std::string before = readBytes(installed);
    // No value from the asker means that the user cancelled, which must end the import before the
    // installed file is touched.
    testing_support::HookGuard<ImportOptionsAsker> answer(
        setImportOptionsAsker, [](const std::string&) -> std::optional<int> { return std::nullopt; });
    LibraryImporter importer;
    EXPECT_EQ(importOne(out("Maker.brolt"), importer), std::nullopt);
    EXPECT_EQ(readBytes(installed), before);
}

// Source and target are the same file here, so a copy would overwrite the file with itself. The
// import still succeeds and names the library, but counts nothing.
TEST_F(LibraryImport, ACoreLibraryFromTheCoreFolderItselfCopiesNothing)
{
    const fs::path core = fs::path(getCoreLibrariesFolder()) / "Core.brolt";
    fillLibraryFile(core, CoreCategory, Entries{{"Sofa", {}}});
    const std::string before = readBytes(core);
    LibraryImporter importer;
    EXPECT_EQ(importOne(core, importer), core.string());
    EXPECT_EQ(importer.importedCount, 0);
    EXPECT_EQ(readBytes(core), before);
}

TEST_F(LibraryImport, AZippedLibraryWhoseFilesAreAllAbsentImportsItsDatabaseAndLeavesNoPackage)
{
    const fs::path library = userLibrary("Friend.brolt");
    // Neither file exists. Writing the zip passes over them, so it carries the database alone.
    writeZippedLibrary(out("Gift.broltz").string(), library.string(),
                       {(mRoot / "gone.jpg").string(), (mRoot / "gone.thm").string()}, nullptr);
    LibraryImporter importer;
    ASSERT_EQ(importOne(out("Gift.broltz"), importer), importPath().string());
    EXPECT_EQ(importer.importedCount, 3);
    // A package would be named after the zip, so Gift.broltz would give Gift.zip. With no files to
    // put in, not even an empty one may appear.
    EXPECT_FALSE(fs::exists(getUserTexturesFolder() + "Gift.zip"));
    std::vector<std::string> temporary;
    // Searches the temporary folder that belongs to this test, so whatever it finds was left by
    // this import.
    findFiles(getSystemTempFolder(), "temp*.brolt", temporary, false);
    EXPECT_TRUE(temporary.empty()) << "the unpacked database is removed";
}

// Follows the package through both places: it must be gone from the user's textures folder and
// present, with its content intact, in the folder of referenced files. The package of a user
// library stays in the first one.
TEST_F(LibraryImport, AZippedManufacturerLibraryMovesItsPackageToTheReferencedFiles)
{
    const fs::path library = out("Maker.brolt");
    fillLibraryFile(library, ManufacturerCategory, Entries{{"Door", {}}});
    writeBytes(mRoot / "tex" / "door.jpg", "door picture");
    writeZippedLibrary(out("Maker.broltz").string(), library.string(), {(mRoot / "tex" / "door.jpg").string()},
                       nullptr);
    LibraryImporter importer;
    const fs::path installed = fs::path(getManufacturerLibrariesFolder()) / "Maker.brolt";
    ASSERT_EQ(importOne(out("Maker.broltz"), importer), installed.string());
    EXPECT_EQ(readLibrary(installed).names, std::vector<std::string>{"Door"});
    EXPECT_FALSE(fs::exists(getUserTexturesFolder() + "Maker.zip"));
    const fs::path shared = fs::path(getReferencedFilesFolder()) / "Maker.zip";
    ASSERT_TRUE(fs::exists(shared));
    std::string bytes;
    EXPECT_TRUE(readZipMember(shared.string(), "door.jpg", bytes, 100));
    EXPECT_EQ(bytes, "door picture");
}

// The package takes the name of the zip, Gift, and not that of the library packed into it. It
// holds the picture only; the database was merged and is not kept there.
TEST_F(LibraryImport, AUserZipLeavesItsFilesInTheUserPackage)
{
    writeBytes(mRoot / "tex" / "oak.jpg", "oak picture");
    writeZippedLibrary(out("Gift.broltz").string(), userLibrary("Friend.brolt").string(),
                       {(mRoot / "tex" / "oak.jpg").string()}, nullptr);
    LibraryImporter importer;
    ASSERT_EQ(importOne(out("Gift.broltz"), importer), importPath().string());
    EXPECT_EQ(zipEntries(getUserTexturesFolder() + "Gift.zip"), std::vector<std::string>{"oak.jpg"});
}

TEST_F(LibraryImport, ThreeFilesMoveTheOverallGaugeInThirds)
{
    for (const char* name : {"A.brolt", "B.brolt", "C.brolt"}) {
        userLibrary(name);
    }
    // Shared with the importer, so the test still holds the window and can read its records once
    // the import is over.
    auto progress = std::make_shared<RecordingProgress>();
    LibraryImporter importer;
    importer.progress = progress;
    const std::vector<std::string> results =
        importer.importFiles({out("A.brolt").string(), out("B.brolt").string(), out("C.brolt").string()});
    EXPECT_EQ(results.size(), 3u);
    std::vector<std::pair<std::string, int32_t>> gauges;
    for (const RecordingProgress::Shown& shown : progress->shown) {
        // One library may update the window several times. Only the first update of each run of
        // equal messages is kept, leaving one gauge value per library.
        if (gauges.empty() || gauges.back().first != shown.message) {
            gauges.emplace_back(shown.message, shown.first);
        }
    }
    // The share of files, cut to whole numbers: 100/3 gives 33, 200/3 gives 66 and 300/3 gives
    // 100.
    const std::vector<std::pair<std::string, int32_t>> expected{
        {"Library: A.brolt", 33}, {"Library: B.brolt", 66}, {"Library: C.brolt", 100}};
    EXPECT_EQ(gauges, expected);
    // Three libraries with two items and one folder each: 3 x 3 = 9.
    EXPECT_EQ(importer.importedCount, 9);
}

// Calls importFile directly. The empty path must be turned away before a progress window is made,
// which the null pointer shows.
TEST_F(LibraryImport, AnEmptyPathImportsNothing)
{
    LibraryImporter importer;
    EXPECT_EQ(importer.importFile(""), std::nullopt);
    EXPECT_EQ(importer.progress, nullptr) << "no progress window opened";
}

// --- Damaged and hostile files ----------------------------------------------------------------

// Patches the uncompressed size the central directory states for the first
// entry.
void stateFirstEntrySize(const fs::path& zip, uint32_t size)
{
    std::string bytes = readBytes(zip);
    const std::string signature("PK\x01\x02", 4);
    // The first match is taken as the first entry's central header. The sizes in the local header,
    // ahead of the data, are left as they are.
    const size_t at = bytes.find(signature);
    ASSERT_NE(at, std::string::npos);
    for (int i = 0; i < 4; ++i) {
        // In a zip's central header the uncompressed size takes four bytes from offset 24, lowest
        // byte first. A size of 1000 is 0x3E8 and is written as E8 03 00 00.
        bytes[at + 24 + size_t(i)] = static_cast<char>((size >> (8 * i)) & 0xFF);
    }
    writeBytes(zip, bytes);
}

// An import library and a package of the very name the zip would use exist beforehand, so each
// case shows that neither is altered, not merely that nothing new appears.
TEST_F(LibraryImport, HostileOrDamagedZippedLibrariesChangeNoLibraryAndNoPackage)
{
    fillLibraryFile(importPath(), ImportCategory, Entries{{"Kept", {}}});
    const fs::path library = userLibrary("Friend.brolt");
    const std::string database = readBytes(library);
    const fs::path package = fs::path(getUserTexturesFolder()) / "Gift.zip";
    {
        // The block finishes the package and ends the writer before the bytes are taken for
        // comparison.
        ZipPackageWriter earlier;
        fs::create_directories(package.parent_path());
        ASSERT_TRUE(earlier.create(package.string()));
        ASSERT_TRUE(earlier.addBytes("earlier.jpg", "earlier"));
        ASSERT_TRUE(earlier.commit());
    }
    const std::string packageBefore = readBytes(package);
    const std::string escaped = (mRoot / "escaped.jpg").string();
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    // The zip writer keeps names tidy; names it would not write are put in
    // afterwards over placeholders of the same length.
    auto withEntries = [&](std::vector<std::pair<std::string, std::string>> entries,
                           std::pair<std::string, std::string> rename = {}) {
        // The entries and the renaming are captured by copy, because the returned function runs
        // later, in the loop over the cases, when the arguments are gone.
        return [entries, rename](const fs::path& zip) {
            {
                ZipPackageWriter writer;
                ASSERT_TRUE(writer.create(zip.string()));
                for (const auto& [name, bytes] : entries) {
                    ASSERT_TRUE(writer.addBytes(name, bytes));
                }
                ASSERT_TRUE(writer.commit());
            }
            if (!rename.first.empty()) {
                // A zip records the length of each name and the offsets of its parts, so a name of
                // another length would damage the archive and the case would no longer test the
                // name.
                ASSERT_EQ(rename.first.size(), rename.second.size());
                std::string bytes = readBytes(zip);
                int replaced = 0;
                // Goes on one byte after each match, since the name stands in the archive twice.
                // Any other count would mean that other data was hit or that one name was missed.
                for (size_t at = bytes.find(rename.first); at != std::string::npos;
                     at = bytes.find(rename.first, at + 1)) {
                    bytes.replace(at, rename.first.size(), rename.second);
                    ++replaced;
                }
                ASSERT_EQ(replaced, 2) << "the local and the central name";
                writeBytes(zip, bytes);
            }
        };
    };
    // For the absolute name, the leading slash of the target path is swapped for a z while writing
    // and put back afterwards, which keeps the length. Except for the last case, each zip starts
    // out well formed, so the refusal comes from the one thing changed.
    const Case cases[] = {
        {"a name climbing out",
         withEntries({{"Gift.brolt", database}, {"zz/escaped.jpg", "x"}}, {"zz/escaped.jpg", "../escaped.jpg"})},
        {"an absolute name",
         withEntries({{"Gift.brolt", database}, {"z" + escaped.substr(1), "x"}}, {"z" + escaped.substr(1), escaped})},
        {"a name with a folder", withEntries({{"Gift.brolt", database}, {"sub/inner.jpg", "x"}})},
        {"a database that is none", withEntries({{"Gift.brolt", std::string(4096, 'Z')}, {"ok.jpg", "x"}})},
        {"a database inflating past its stated size",
         [&](const fs::path& zip) {
             // Builds a sound zip at once and then lowers the stated size. The database is added
             // first, so it is the entry that gets patched.
             withEntries({{"Gift.brolt", database}, {"ok.jpg", "x"}})(zip);
             stateFirstEntrySize(zip, 1000);
         }},
        {"an archive cut short",
         [&](const fs::path& zip) {
             withEntries({{"Gift.brolt", database}, {"ok.jpg", std::string(3000, 'q')}})(zip);
             const std::string bytes = readBytes(zip);
             // The end record of a zip without a comment takes 22 bytes, so cutting 40 removes it
             // together with part of the directory in front of it.
             writeBytes(zip, bytes.substr(0, bytes.size() - 40));
         }},
        {"no zip at all", [&](const fs::path& zip) { writeBytes(zip, "PK not really a zip"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path zip = out("Gift.broltz");
        // Clears the previous case's zip, so each case is judged on a file of its own.
        fs::remove(zip);
        c.make(zip);
        HistoryMark mark;
        LibraryImporter importer;
        EXPECT_EQ(importOne(zip, importer), std::nullopt);
        EXPECT_TRUE(reported(mark, kLibraryErrorMessage));
        EXPECT_EQ(readLibrary(importPath()).names, std::vector<std::string>{"Kept"});
        EXPECT_EQ(readBytes(package), packageBefore);
        // One check for each way out: the climbing name resolved from the textures folder, and the
        // absolute path itself.
        EXPECT_FALSE(fs::exists(getUserTexturesFolder() + "../escaped.jpg"));
        EXPECT_FALSE(fs::exists(escaped));
    }
}

TEST_F(LibraryImport, DamagedLibraryFilesAreRefused)
{
    fillLibraryFile(importPath(), ImportCategory, Entries{{"Kept", {}}});
    const std::string database = readBytes(userLibrary("Friend.brolt"));
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        int code;
    };
    const Case cases[] = {
        {"a newer layout",
         [](const fs::path& path) {
             fillLibraryFile(path, UserCategory, Entries{{"Future", {}}});
             SQL::ConnectionPtr connection = SQL::Connection::createConnection(path.string());
             // The file is a good library apart from its version, one above the newest known. That
             // is why it has a message of its own and is not reported as damaged.
             connection->set_user_version(kLibrarySchemaCurrent + 1);
         },
         kLibraryNewerFileMessage},
        {"a database without the library tables",
         [](const fs::path& path) {
             // A sound SQLite file that simply lacks the expected tables, so a check of the file
             // format alone would let it through.
             SQL::ConnectionPtr connection = SQL::Connection::createConnection(path.string());
             SQL::Query(connection, "CREATE TABLE Other (x INTEGER)");
         },
         kLibraryErrorMessage},
        {"a file cut short", [&](const fs::path& path) { writeBytes(path, database.substr(0, database.size() / 3)); },
         kLibraryErrorMessage},
        {"no database at all", [](const fs::path& path) { writeBytes(path, std::string(8192, 'x')); },
         kLibraryErrorMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = out("Damaged.brolt");
        // Needed for the cases that open a connection: on the leftover library of the first case,
        // the second would merely add a table to it and still have the library tables.
        fs::remove(path);
        c.make(path);
        HistoryMark mark;
        LibraryImporter importer;
        EXPECT_EQ(importOne(path, importer), std::nullopt);
        EXPECT_TRUE(reported(mark, c.code));
        EXPECT_EQ(readLibrary(importPath()).names, std::vector<std::string>{"Kept"});
    }
}

TEST_F(LibraryImport, AReplaceThatFailsKeepsTheInstalledLibrary)
{
    const fs::path installed = fs::path(getManufacturerLibrariesFolder()) / "Maker.brolt";
    fillLibraryFile(installed, ManufacturerCategory, Entries{{"Old Door", {}}}, true);
    const std::string before = readBytes(installed);
    // Covers both imports below, so each gets past the question and fails only in the replacement.
    testing_support::HookGuard<ImportOptionsAsker> answer(
        setImportOptionsAsker, [](const std::string&) -> std::optional<int> { return import_library_options::kReplace; });
    {
        // The new library cannot take the old one's place.
        fillLibraryFile(out("Maker.brolt"), ManufacturerCategory, Entries{{"New Door", {}}});
        // Fails only renames whose path contains Maker, leaving others alone. The guard ends with
        // the block, so the second import fails for its own reason and not for this one.
        testing_support::HookGuard<FileStepFault> fault(
            setFileStepFault, [](FileStep at, const std::string& path) { return at == FileStep::rename && path.find("Maker") != std::string::npos; });
        LibraryImporter importer;
        EXPECT_EQ(importOne(out("Maker.brolt"), importer), std::nullopt);
        EXPECT_EQ(readBytes(installed), before);
    }
    {
        // The merge itself fails: the offered library's view is no view.
        SQL::ConnectionPtr connection = SQL::Connection::createConnection(out("Maker.brolt").string());
        // Spoils the view of the offered library while its file stays a readable database, so the
        // failure comes late, when the view is needed. The connection closes with the block,
        // before the import opens the file.
        SQL::Query(connection, "UPDATE LibraryViews SET LibraryView = 'no view' WHERE LibraryViewId = 1");
    }
    LibraryImporter importer;
    EXPECT_EQ(importOne(out("Maker.brolt"), importer), std::nullopt);
    EXPECT_EQ(readBytes(installed), before);
    // The bytes are compared above; this shows as well that the library still opens and holds its
    // old element.
    EXPECT_EQ(readLibrary(installed).names, std::vector<std::string>{"Old Door"});
    std::vector<std::string> left;
    // Looks at the folder after both failures, so a temporary file from either attempt would
    // appear beside the installed library.
    listFolder(getManufacturerLibrariesFolder(), left, false);
    EXPECT_EQ(left, std::vector<std::string>{"Maker.brolt"}) << "no half-built library stays beside it";
}

} // namespace
