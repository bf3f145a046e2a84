// The hot-key file: its reader with sound and damaged files, the keystroke
// notation, the version rule, the contexts of a command, the commands the
// file cannot bind, and the loading of the file into the accelerator tables.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>
#include <xsd/cxx/tree/exceptions.hxx>

#include "app/AcceleratorTables.h"
#include "shell/AppPaths.h"
#include "app/UserHotkeys.h"
#include "app/UserHotkeysIO.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "foundation/CommandData.h"
#include "foundation/HotKeyCommandTable.h"

namespace fs = std::filesystem;
using testing_support::ReportWatch;

namespace {

using ParsingFailure = xsd::cxx::tree::parsing<char>;

fs::path fixture(const std::string& name)
{
    return fs::path(OLVARO_TEST_SOURCE_DIR) / "app" / "data" / "hotkeys" / name;
}

// What a read threw: "parsing", "refused: <message>", "number" or "" for none.
std::string failureOf(const std::string& path)
{
    try {
        readUserHotkeys(path);
    } catch (const ParsingFailure&) {
        return "parsing";
    } catch (const UserHotkeysIOException& refusal) {
        return std::string("refused: ") + refusal.what();
    } catch (const boost::bad_lexical_cast&) {
        return "number";
    }
    return "";
}

std::string productFile(const std::string& productVersion, const std::string& fileVersion)
{
    return "<?xml version=\"1.0\"?>\n<UserHotkeys><product><name>Olvaro</name><productVersion>" + productVersion +
           "</productVersion><fileVersion>" + fileVersion +
           "</fileVersion></product><command><id>655</id><keyCodes>2+90</keyCodes></command></UserHotkeys>\n";
}

// Points the program folder at another folder while it lives.
class ProgramFolderGuard {
public:
    // mWas is initialised before the body runs, so it holds the folder that was set before the
    // change.
    explicit ProgramFolderGuard(const fs::path& folder) : mWas(getProgramFolder()) { setProgramFolder(folder.string()); }
    ~ProgramFolderGuard() { setProgramFolder(mWas); }
    ProgramFolderGuard(const ProgramFolderGuard&) = delete;
    ProgramFolderGuard& operator=(const ProgramFolderGuard&) = delete;

private:
    std::string mWas;
};

// Keeps the process's hot-key command table.
class HotKeyCommandsGuard {
public:
    HotKeyCommandsGuard() { getHotKeyCommandTable().getCommandIds(mSaved); }
    // Loading puts commands into this process-wide table. Clearing it before the saved ones are
    // added back removes what the test added, which adding alone would leave.
    ~HotKeyCommandsGuard()
    {
        getHotKeyCommandTable().clear();
        for (const int32_t command : mSaved) {
            getHotKeyCommandTable().addCommand(command);
        }
    }
    HotKeyCommandsGuard(const HotKeyCommandsGuard&) = delete;
    HotKeyCommandsGuard& operator=(const HotKeyCommandsGuard&) = delete;

private:
    std::vector<int32_t> mSaved;
};

// A program folder of its own whose hot-key folder holds the program's
// schema and, when given, a hot-key file with that text.
class HotkeyFolder {
public:
    // The members are initialised in the order of their declaration: the paths of the schema and
    // the catalogue are taken from the old program folder, and then mProgram moves it to mRoot.
    // Taken later, they would point into the empty new folder and the copying would fail.
    explicit HotkeyFolder(const std::optional<std::string>& fileText)
        : mRoot(testing_support::makeTempFolder("hotkeys")), mSchema(getHotkeysFolder() + "UserHotkeys.xsd"),
          mCatalogue(getProgramFolder() + "ERROR.INT"), mProgram(mRoot)
    {
        fs::create_directories(mRoot / "Hotkeys");
        fs::copy_file(mSchema, mRoot / "Hotkeys" / "UserHotkeys.xsd");
        fs::copy_file(mCatalogue, mRoot / "ERROR.INT");
        // Without a text the folder is complete but for the hot-key file, which is the case of a
        // missing file.
        if (fileText) {
            testing_support::writeFile(mRoot / "Hotkeys" / "UserHotkeys.xml", *fileText);
        }
    }
    fs::path file() const { return mRoot / "Hotkeys" / "UserHotkeys.xml"; }

private:
    fs::path mRoot;
    std::string mSchema;
    std::string mCatalogue;
    ProgramFolderGuard mProgram;
};

// Pairs in a vector rather than a map, because the tests need repeated ids and a fixed order. The
// product version 9.0 lies outside the range whose file version is checked.
std::string commandsFile(const std::vector<std::pair<std::string, std::string>>& commands)
{
    std::string text = "<?xml version=\"1.0\"?>\n<UserHotkeys><product><name>Olvaro</name>"
                       "<productVersion>9.0</productVersion><fileVersion>1374</fileVersion></product>\n";
    for (const auto& [id, keys] : commands) {
        text += "<command><id>" + id + "</id><keyCodes>" + keys + "</keyCodes></command>\n";
    }
    return text + "</UserHotkeys>\n";
}

// Keeps the order of the table, so a comparison with a list also checks which binding comes first.
// An empty result means that the command has no key in that context.
std::vector<AcceleratorEntry> entriesOf(const AcceleratorTables& tables, const std::string& name, int32_t command)
{
    std::vector<AcceleratorEntry> found;
    const AcceleratorTable table = tables.getTable(name);
    for (const AcceleratorEntry& entry : table.getEntries()) {
        if (entry.command == command) {
            found.push_back(entry);
        }
    }
    return found;
}

// The order counts: the tests compare this list as a whole with what getContexts() and
// contextsOfCommand() return.
const std::vector<std::string> kAllContexts = {"Plan",           "Layout",     "Elevation", "3D Views",
                                               "Materials List", "CAD Detail", "Raytrace",  "Startup"};

} // namespace

TEST(UserHotkeysReader, ReadsTheCommandsInDocumentOrder)
{
    const std::vector<UserHotkeyCommand> commands = readUserHotkeys(fixture("commands.xml").string());
    // Tokens lose their outer blanks; nothing is merged or sorted.
    const std::vector<UserHotkeyCommand> expected = {{655, "2+90"}, {105, "2+83;4+65"}, {655, "0+342"}};
    // The reader hands over 2+83;4+65 whole and 655 twice; choosing the first keystroke is the
    // work of parseKeystroke.
    EXPECT_EQ(commands, expected);
    EXPECT_TRUE(readUserHotkeys(fixture("no-commands.xml").string()).empty());
}

TEST(UserHotkeysReader, DamagedAndForeignDocumentsAreRefusedAsParsingFailures)
{
    for (const char* name : {"missing.xml", "truncated.xml", "two-products.xml", "command-first.xml", "wrong-root.xml",
                             "namespaced.xml", "missing-keycodes.xml", "id-not-a-number.xml", "id-too-large.xml",
                             "attribute.xml", "secret.txt"}) {
        EXPECT_EQ(failureOf(fixture(name).string()), "parsing") << name;
    }
}

TEST(UserHotkeysReader, ADocumentNamesNoOutsideResources)
{
    // An external entity is never resolved: the document type alone refuses it.
    try {
        readUserHotkeys(fixture("external-entity.xml").string());
        ADD_FAILURE() << "a document with a document type was read";
    } catch (const ParsingFailure& failure) {
        std::ostringstream text;
        // Streaming the failure writes out its diagnostics. Words of the outside resource among
        // them would show that it was read before the refusal.
        text << failure;
        EXPECT_EQ(text.str().find("never be read"), std::string::npos) << text.str();
    }
    // The document's own schema is not taken in place of the program's: it
    // would accept a file without a product.
    EXPECT_EQ(failureOf(fixture("own-schema-hint.xml").string()), "parsing");
}

TEST(UserHotkeysReader, FilesOfLaterVersionsNeedTheNewerLayout)
{
    const fs::path folder = testing_support::makeTempFolder("hotkey-versions");
    // For major version 11 from minor version 4 on, the file version must be at least 1374: 11.4
    // with 1373 is refused, with 1374 accepted. Other versions are not held to it, so 12.0 passes
    // with 0. 11.x fails as a number although 2000 would be enough.
    const struct {
        const char* product;
        const char* file;
        const char* failure;
    } cases[] = {
        {"11.4", "1373", "refused: XML version not supported"},
        {"11.7", "0", "refused: XML version not supported"},
        {"11.4.2", "1000", "refused: XML version not supported"},
        {"11.4", "1374", ""},
        {"11.3", "0", ""},
        {"12.0", "0", ""},
        {"11", "0", ""},
        {"10.9", "0", ""},
        {"11.x", "2000", "number"},
        {"eleven.4", "2000", "number"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const fs::path path = folder / ("version" + std::to_string(n++) + ".xml");
        testing_support::writeFile(path, productFile(c.product, c.file));
        EXPECT_EQ(failureOf(path.string()), c.failure) << c.product << " / " << c.file;
    }
}

TEST(UserHotkeysReader, KeystrokeTexts)
{
    // The text puts the modifiers first and Keystroke the key: 2+83 gives key 83 with modifiers 2.
    // What follows the first semicolon is not read, so 2+83; passes, while ;2+83 has an empty
    // first part without a plus sign and is refused.
    const struct {
        const char* text;
        std::optional<Keystroke> keystroke; // none: it fails with the failure below
        const char* failure;
    } cases[] = {
        {"2+83", Keystroke{83, 2}, ""},
        {"2+83;4+65", Keystroke{83, 2}, ""},
        {"0+342", Keystroke{342, 0}, ""},
        {"5+316", Keystroke{316, 5}, ""},
        {"2+83;", Keystroke{83, 2}, ""},
        {"", std::nullopt, "refused: bad # of plus signs"},
        {"83", std::nullopt, "refused: bad # of plus signs"},
        {"2+83+1", std::nullopt, "refused: bad # of plus signs"},
        {";2+83", std::nullopt, "refused: bad # of plus signs"},
        {"2+", std::nullopt, "number"},
        {"+83", std::nullopt, "number"},
        {"2+S", std::nullopt, "number"},
        {"2 +83", std::nullopt, "number"},
        {"2+0x53", std::nullopt, "number"},
        {"2+99999999999", std::nullopt, "number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string failure;
        std::optional<Keystroke> got;
        try {
            got = parseKeystroke(c.text);
        } catch (const UserHotkeysIOException& refusal) {
            failure = std::string("refused: ") + refusal.what();
        } catch (const boost::bad_lexical_cast&) {
            failure = "number";
        }
        EXPECT_EQ(got, c.keystroke);
        EXPECT_EQ(failure, c.failure);
    }
}

TEST(UserHotkeysReader, VersionCheckIsForMajorElevenFromMinorFour)
{
    // The minor version is a whole number, not a decimal fraction: 11.40 is 40 and thus above 4. A
    // third part is ignored, even when it is no number as in 11.4.x.
    for (const char* version : {"11.4", "11.5", "11.40", "11.4.2", "11.4.x"}) {
        EXPECT_TRUE(needsFileVersionCheck(version)) << version;
    }
    // Without a dot there is no minor version to compare: 11 gives false and no error.
    for (const char* version : {"11.3", "11.0", "12.0", "12.4", "10.9", "11", "", "9.0"}) {
        EXPECT_FALSE(needsFileVersionCheck(version)) << version;
    }
    // Both parts are converted strictly: a part left out, as in 11. and .4, or a leading blank
    // throws instead of counting as 0.
    for (const char* version : {"11.x", "x.4", "11.", ".4", " 11.4"}) {
        EXPECT_THROW(needsFileVersionCheck(version), boost::bad_lexical_cast) << version;
    }
}

TEST(HotkeyContexts, AContextPerMaskBitAndTheEditBitForSixContexts)
{
    // Fills the command table from which the context masks come; the loading tests call it first
    // for the same reason.
    CommandData::initialize();
    // 0x404B has five bits set and gives five contexts. 0x0008 stands for the 3D Views; 0x5043
    // lacks that bit, yet 3D Views is among its contexts, because the edit bit brings in six
    // contexts at once.
    const struct {
        int32_t command;
        std::vector<std::string> contexts;
    } cases[] = {
        // 0x404B
        {655, {"Plan", "Layout", "Elevation", "3D Views", "CAD Detail"}},
        // 0x4A5B: every context
        {101, kAllContexts},
        // 0x0010
        {564, {"Materials List"}},
        // 0x0008
        {490, {"3D Views"}},
        // 0x5043 carries the edit bit
        {654, {"Plan", "Layout", "Elevation", "3D Views", "CAD Detail", "Raytrace"}},
        // unknown to the command table
        {31999, {"Plan", "Layout", "Elevation", "3D Views", "CAD Detail", "Raytrace"}},
        // 0x0000: no context
        {533, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UserHotkeysIO::contextsOfCommand(c.command), c.contexts) << c.command;
        // Both lookups must agree, also for a command that the table does not know, which gets the
        // contexts of the edit bit.
        EXPECT_EQ(getAcceleratorTableNames(c.command), c.contexts) << c.command;
    }
    EXPECT_EQ(UserHotkeysIO().getContexts(), kAllContexts);
}

TEST(HotkeyContexts, TheFileCannotBindTheFixedAndPlacingCommands)
{
    for (const int32_t command : {100, 470, 522, 525, 526, 533, 535, 650, 654, 803, 4004, 4006, 20143, 20144, 20145,
                                  20146, 20231}) {
        EXPECT_FALSE(UserHotkeysIO::isUserAssignableCommand(command)) << command;
    }
    // Several of these are neighbours of barred numbers: 20142 and 20147 enclose the run from
    // 20143 to 20146, 20230 and 20232 enclose 20231, and 4005 lies between two barred ones. A
    // range drawn too wide would fail here.
    for (const int32_t command : {101, 102, 105, 655, 667, 4005, 20142, 20147, 20230, 20232, 523}) {
        EXPECT_TRUE(UserHotkeysIO::isUserAssignableCommand(command)) << command;
    }
}

TEST(HotkeyLoading, BindingsGoToTheCommandsContextsAndFixedOnesFollow)
{
    CommandData::initialize();
    // load() changes the process-wide command table, so the guard must be made before it runs.
    HotKeyCommandsGuard hotKeyCommands;
    // 105 has a bad line first and a good one later: a skipped line must not keep a later line of
    // the same command out.
    const HotkeyFolder folder(commandsFile({{"655", "2+90"},
                                            {"564", "2+77"},  // only in the materials list
                                            {"654", "2+68"},  // fixed: ignored
                                            {"20145", "0+65"}, // fixed: ignored
                                            {"31999", "2+81"}, // unknown: ignored
                                            {"105", "2+S"},   // bad text: skipped
                                            {"102", "2+"},    // bad text: skipped
                                            {"105", "2+83;2+84"},
                                            {"101", "2+78"}}));
    AcceleratorTables tables;
    // Command 116 is in none of the file's lines, so a trace of it after loading would be an old
    // binding. SpreadSheet is not one of the contexts; its table is emptied but not removed.
    tables.addEntry("Plan", 116, 'Q', kAccelCtrl);
    tables.addEntry("SpreadSheet", 116, 'Q', kAccelCtrl);
    ReportWatch watch;
    UserHotkeysIO().load(tables);
    // The ignored and skipped lines cause no report; the file as a whole counts as read.
    EXPECT_TRUE(watch.added().empty());

    // The earlier tables are replaced, not added to.
    EXPECT_TRUE(entriesOf(tables, "Plan", 116).empty());
    EXPECT_TRUE(tables.hasTable("SpreadSheet"));
    EXPECT_TRUE(tables.getTable("SpreadSheet").getEntries().empty());

    for (const char* name : {"Plan", "Layout", "Elevation", "3D Views", "CAD Detail"}) {
        // An entry lists modifiers, key and command, the reverse of addEntry's command, key and
        // modifiers. 2+90 arrives as Ctrl with 90, the code of Z.
        EXPECT_EQ(entriesOf(tables, name, 655), (std::vector<AcceleratorEntry>{{kAccelCtrl, 'Z', 655}})) << name;
    }
    for (const char* name : {"Materials List", "Raytrace", "Startup"}) {
        EXPECT_TRUE(entriesOf(tables, name, 655).empty()) << name;
    }
    for (const std::string& name : kAllContexts) {
        EXPECT_EQ(entriesOf(tables, name, 564).size(), name == "Materials List" ? 1u : 0u) << name;
        EXPECT_EQ(entriesOf(tables, name, 101), (std::vector<AcceleratorEntry>{{kAccelCtrl, 'N', 101}})) << name;
        EXPECT_TRUE(entriesOf(tables, name, 31999).empty()) << name;
        EXPECT_TRUE(entriesOf(tables, name, 102).empty()) << name;
    }
    // Only the sound line of 105 counts, and only its first keystroke.
    EXPECT_EQ(entriesOf(tables, "Plan", 105), (std::vector<AcceleratorEntry>{{kAccelCtrl, 'S', 105}}));

    // The fixed bindings follow the file's, in their order; the file's keys
    // of fixed commands are not among them. The 3D views have them all.
    const std::vector<AcceleratorEntry> views = tables.getTable("3D Views").getEntries();
    // 3 from the file, 14 fixed and 9 of the edit behaviour, 26 together. 655, 105 and 101 reach
    // the 3D views; 564 does not. The size is asserted because the ranges below index into the
    // list.
    ASSERT_EQ(views.size(), 3u + 14u + 9u);
    EXPECT_EQ((std::vector<AcceleratorEntry>(views.begin(), views.begin() + 3)),
              (std::vector<AcceleratorEntry>{{kAccelCtrl, 'Z', 655}, {kAccelCtrl, 'S', 105}, {kAccelCtrl, 'N', 101}}));
    // Four keys, 316 to 319, appear twice, plain and with modifier 4, for the same commands. 8 and
    // 127 both lead to 654.
    const std::vector<AcceleratorEntry> fixed = {
        {0, 9, 650},     {0, 316, 20145}, {0, 319, 20144}, {0, 318, 20146},      {0, 317, 20143},
        {4, 316, 20145}, {4, 319, 20144}, {4, 318, 20146}, {4, 317, 20143},      {0, 8, 654},
        {0, 127, 654},   {kAccelCtrl, 9, 4004},            {kAccelCtrl | kAccelShift, 9, 4006}, {0, 342, 803},
    };
    EXPECT_EQ((std::vector<AcceleratorEntry>(views.begin() + 3, views.begin() + 17)), fixed);
    // The edit behaviour's keys close the table.
    EXPECT_TRUE(std::all_of(views.begin() + 17, views.end(),
                            [](const AcceleratorEntry& entry) { return entry.command == kEditBehaviorCommand; }));
    // The arrow-key commands belong to the 3D views alone.
    EXPECT_TRUE(entriesOf(tables, "Plan", 20145).empty());
    EXPECT_EQ(entriesOf(tables, "Plan", 654), (std::vector<AcceleratorEntry>{{0, 8, 654}, {0, 127, 654}}));

    EXPECT_EQ(tables.getHotKeyText(655), "Ctrl+Z");
    // The text comes from key 127, although the entry for key 8 stands before it in the table.
    EXPECT_EQ(tables.getHotKeyText(654), "Delete");
    EXPECT_EQ(tables.getHotKeyText(116), "");
    std::vector<int32_t> labelled;
    getHotKeyCommandTable().getCommandIds(labelled);
    // A command is listed whether its key came from the file, the fixed bindings or the edit
    // behaviour; 116 lost its binding and must be missing.
    for (const int32_t command : {101, 105, 564, 650, 654, 655, 803, 4004, 4006, kEditBehaviorCommand}) {
        EXPECT_NE(std::find(labelled.begin(), labelled.end(), command), labelled.end()) << command;
    }
    EXPECT_EQ(std::find(labelled.begin(), labelled.end(), 116), labelled.end());
}

TEST(HotkeyLoading, AFileWithoutCommandsStillReplacesEveryTable)
{
    CommandData::initialize();
    HotKeyCommandsGuard hotKeyCommands;
    // A readable file with no commands is a success, unlike an unreadable one: the old bindings go
    // and nothing from the file replaces them.
    const HotkeyFolder folder(commandsFile({}));
    AcceleratorTables tables;
    tables.addEntry("Startup", 655, 'Z', kAccelCtrl);
    UserHotkeysIO().load(tables);
    EXPECT_TRUE(entriesOf(tables, "Startup", 655).empty());
    EXPECT_EQ(tables.getHotKeyText(655), "");
    // Only fixed bindings: of them the start-up frame has F1 alone.
    EXPECT_EQ(tables.getTable("Startup").getEntries(), (std::vector<AcceleratorEntry>{{0, 342, 803}}));
    EXPECT_EQ(entriesOf(tables, "Plan", 654).size(), 2u);
    for (const std::string& name : kAllContexts) {
        EXPECT_TRUE(tables.hasTable(name)) << name;
    }
}

TEST(HotkeyLoading, AFileThatCannotBeUsedLeavesTheTablesAsTheyWereButTheFixedKeysStillHold)
{
    CommandData::initialize();
    HotKeyCommandsGuard hotKeyCommands;
    // std::nullopt leaves the file out. The 11.5 file fails because 1200 is below 1374, and
    // 11.beta fails while its minor version is converted.
    const struct {
        const char* what;
        std::optional<std::string> text;
    } cases[] = {
        {"missing", std::nullopt},
        {"malformed", std::string("<UserHotkeys><product>")},
        {"too old a layout", productFile("11.5", "1200")},
        {"product version no number", productFile("11.beta", "1200")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HotkeyFolder folder(c.text);
        AcceleratorTables tables;
        tables.addEntry("Plan", 116, 'Q', kAccelCtrl);
        ReportWatch watch;
        UserHotkeysIO().load(tables);
        // All four causes end in the same single report. ASSERT, because back() below needs at
        // least one entry.
        ASSERT_EQ(watch.countCode(272032244), 1);
        EXPECT_NE(watch.added().back().text.find(folder.file().string()), std::string::npos)
            << watch.added().back().text;
        // The earlier binding stays, first; the file's bindings never came.
        const std::vector<AcceleratorEntry> plan = tables.getTable("Plan").getEntries();
        ASSERT_FALSE(plan.empty());
        // The failed load adds the fixed keys behind what was there; clearing the tables first
        // would have lost this entry.
        EXPECT_EQ(plan.front(), (AcceleratorEntry{kAccelCtrl, 'Q', 116}));
        EXPECT_EQ(entriesOf(tables, "Plan", 116).size(), 1u);
        // Delete, Backspace, Tab and F1 work all the same; the arrows in the 3D views.
        EXPECT_EQ(entriesOf(tables, "Plan", 654), (std::vector<AcceleratorEntry>{{0, 8, 654}, {0, 127, 654}}));
        EXPECT_EQ(entriesOf(tables, "Plan", 650), (std::vector<AcceleratorEntry>{{0, 9, 650}}));
        EXPECT_EQ(entriesOf(tables, "Plan", 803), (std::vector<AcceleratorEntry>{{0, 342, 803}}));
        EXPECT_EQ(entriesOf(tables, "3D Views", 20145).size(), 2u);
        EXPECT_EQ(tables.getHotKeyText(654), "Delete");
        // Only one set of fixed keys, however often loading fails.
        UserHotkeysIO().load(tables);
        // The fixed keys were there from the first load; added blindly again, 654 would have 4
        // entries instead of 2.
        EXPECT_EQ(entriesOf(tables, "Plan", 654).size(), 2u);
    }
}

TEST(HotkeyLoading, TheDeliveredFileGivesTheProgramItsStandardKeys)
{
    CommandData::initialize();
    HotKeyCommandsGuard hotKeyCommands;
    AcceleratorTables tables;
    ReportWatch watch;
    // No HotkeyFolder here: the file is read from the program folder that the test run itself
    // uses.
    UserHotkeysIO().load(tables);
    EXPECT_TRUE(watch.added().empty());
    const struct {
        const char* context;
        int32_t command;
        int key;
        const char* text;
    } cases[] = {
        {"Plan", 655, 'Z', "Ctrl+Z"}, {"Plan", 667, 'Y', "Ctrl+Y"},    {"Plan", 105, 'S', "Ctrl+S"},
        {"Startup", 101, 'N', "Ctrl+N"}, {"Startup", 102, 'O', "Ctrl+O"}, {"Plan", 101, 'N', "Ctrl+N"},
    };
    for (const auto& c : cases) {
        // Comparing the whole list also rules out a second key for the command in that context.
        EXPECT_EQ(entriesOf(tables, c.context, c.command), (std::vector<AcceleratorEntry>{{kAccelCtrl, c.key, c.command}}))
            << c.context << " " << c.command;
        EXPECT_EQ(tables.getHotKeyText(c.command), c.text);
    }
    // Undo and Save have nothing to act on before a plan is open.
    EXPECT_TRUE(entriesOf(tables, "Startup", 655).empty());
    EXPECT_TRUE(entriesOf(tables, "Startup", 105).empty());
}
