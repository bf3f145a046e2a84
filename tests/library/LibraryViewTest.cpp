// Library views: built in memory, written as XML that names the schema, read
// back validated; documents of another shape are refused.
#include <string>

#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryView.h"
#include "library/SQL.h"

namespace {

const char* const kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

std::string productXml()
{
    return "<Product><Name>Olvaro</Name><ProductVersion>9.0</ProductVersion><FileVersion>1537</FileVersion></Product>";
}

} // namespace

TEST(LibraryViewXml, NewViewWritesItsProductAndNamesTheSchema)
{
    const LibraryView view;
    const std::string xml = view.toXml();
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u) << xml;
    EXPECT_NE(xml.find("xsi:noNamespaceSchemaLocation=\"LibraryDatabaseTreeView.xsd\""), std::string::npos);
    EXPECT_NE(xml.find("<FileVersion>1537</FileVersion>"), std::string::npos);
    LibraryView back;
    back.fromXml(xml);
    EXPECT_EQ(back.getEntryCount(), 0);
    EXPECT_EQ(back.toXml(), xml);
}

TEST(LibraryViewXml, NestedFoldersAndWideIdsRoundTrip)
{
    LibraryView view;
    view.setDatabase("/tmp/lib's.brolt");
    view.addItem(4294967296LL, {"Outer", "Inner", "Deepest"});
    view.addItem(7, {"Outer"});
    view.addItem(-1, {});
    view.addItem(9, {"Outer", "Inner"});
    EXPECT_EQ(view.getEntryCount(), 7);
    LibraryView back;
    back.fromXml(view.toXml());
    EXPECT_EQ(back.getItemIds(), (std::vector<int64_t>{-1, 7, 9, 4294967296LL}));
    EXPECT_EQ(back.getDatabasePath(), "/tmp/lib's.brolt");
    const std::string xml = back.toXml();
    EXPECT_NE(xml.find("Id=\"" + LibraryView::makeDatabaseId("/tmp/lib's.brolt") + "\""), std::string::npos);
    EXPECT_EQ(LibraryView::makeDatabaseId("/tmp/lib's.brolt").size(), 38u);
    EXPECT_EQ(xml.find("DatabaseRef"), std::string::npos) << "an absent reference is not written";
    EXPECT_NE(xml.find("<Directory Name=\"Outer\">"), std::string::npos) << "a directory without Id has none";
    EXPECT_NE(xml.find("Id=\"4294967296\""), std::string::npos);
    EXPECT_EQ(back.toXml(), view.toXml());
}

TEST(LibraryViewXml, DocumentsOfAnotherShapeAreRefusedAndTheTreeKept)
{
    const std::string refused[] = {
        std::string(kHeader) + "<Other>" + productXml() + "</Other>",
        std::string(kHeader) + "<TreeView xmlns=\"urn:x\">" + productXml() + "</TreeView>",
        std::string(kHeader) + "<TreeView>" + productXml() + "<Database Id=\"a\"/></TreeView>",
        std::string(kHeader) + "<TreeView>" + productXml() + "<Directory/></TreeView>",
        std::string(kHeader) + "<TreeView><Item Id=\"1\"/></TreeView>",
        std::string(kHeader) + "<TreeView>" + productXml() + "<Item Id=\"x\"/></TreeView>",
        // No document may bring its own entities.
        std::string(kHeader) + "<!DOCTYPE TreeView [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><TreeView>" +
            productXml() + "<Directory Name=\"&e;\"/></TreeView>",
        std::string(kHeader) + "<!DOCTYPE TreeView [<!ENTITY e \"inner\">]><TreeView>" + productXml() +
            "<Directory Name=\"&e;\"/></TreeView>",
        std::string(kHeader) + "<TreeView>" + productXml(),
        "",
    };
    LibraryView view;
    view.addItem(5, {"Kept"});
    const std::string before = view.toXml();
    for (const std::string& xml : refused) {
        EXPECT_ANY_THROW(view.fromXml(xml)) << xml;
        EXPECT_EQ(view.toXml(), before);
    }
}

TEST(LibraryViewXml, ApostropheIsStoredDoubledAndReadsBack)
{
    const auto path = testing_support::makeTempFolder("library_view") / "lib.brolt";
    LibraryDatabase database(path.string());
    LibraryView view;
    view.addItem(3, {"Bob's folder"});
    const std::string xml = view.toXml();
    SQL::Command(database.getConnection(), "UPDATE LibraryViews SET LibraryView = ? WHERE LibraryViewId = 1;",
                 {SQL::Value(SQL::query_string_quote(xml))});
    SQL::Query stored(database.getConnection(), "SELECT LibraryView FROM LibraryViews WHERE LibraryViewId = 1;");
    EXPECT_NE(stored.get_string(0).find("Bob''s folder"), std::string::npos);
    // The stored text ends with the root element's closing tag.
    EXPECT_EQ(database.loadLibraryViewText(1), xml.substr(0, xml.rfind('>') + 1));
    LibraryView back;
    back.fromXml(database.loadLibraryViewText(1));
    EXPECT_EQ(back.getItemIds(), std::vector<int64_t>{3});
}

TEST(LibraryViewXml, DatabaseIdsAreNameBasedUuidsOfThePathText)
{
    EXPECT_EQ(LibraryView::makeDatabaseId(""), "{da39a3ee-5e6b-5b0d-b255-bfef95601890}");
    EXPECT_EQ(LibraryView::makeDatabaseId("C:\\Libraries\\Core.brolt"), "{c15a5b5c-eeea-5dae-9e97-d68c5aafe969}");
    EXPECT_NE(LibraryView::makeDatabaseId("/home/a/Lib.brolt"), LibraryView::makeDatabaseId("/home/a/lib.brolt"));
    EXPECT_EQ(LibraryView::makeDatabaseId("/home/a/Lib.brolt"), LibraryView::makeDatabaseId("/home/a/Lib.brolt"));
    for (const char* path : {"", "a", "/x/y.brolt", "C:\\Libraries\\Core.brolt", "\xC3\xA9t\xC3\xA9", "0123456789"}) {
        const std::string id = LibraryView::makeDatabaseId(path);
        ASSERT_EQ(id.size(), 38u) << path;
        EXPECT_EQ(id.front(), '{');
        EXPECT_EQ(id.back(), '}');
        for (const size_t dash : {9u, 14u, 19u, 24u}) {
            EXPECT_EQ(id[dash], '-') << id;
        }
        EXPECT_EQ(id[15], '5') << id;
        EXPECT_NE(std::string("89ab").find(id[20]), std::string::npos) << id;
        EXPECT_EQ(id.find_first_not_of("{}-0123456789abcdef"), std::string::npos) << id;
    }
}

TEST(LibraryViewXml, MixedFoldersAndItemsReadAndAreWrittenFoldersFirst)
{
    const std::string xml = std::string(kHeader) + "<TreeView>" + productXml() +
                            "<Database Id=\"{x}\" Source=\"/l.brolt\"/>"
                            "<Item Id=\"1\"/><Directory Name=\"A\" Id=\"keep-me\"><Item Id=\"2\" DatabaseRef=\"{x}\"/>"
                            "<Directory Name=\"A1\"/><Item Id=\"3\"/></Directory><Item Id=\"4\"/>"
                            "<Directory Name=\"B\"/></TreeView>";
    LibraryView view;
    view.fromXml(xml);
    EXPECT_EQ(view.getItemCount(), 4);
    const std::string written = view.toXml();
    const size_t a = written.find("<Directory Id=\"keep-me\" Name=\"A\">");
    ASSERT_NE(a, std::string::npos) << written;
    const size_t b = written.find("<Directory Name=\"B\"/>");
    const size_t item1 = written.find("<Item Id=\"1\"/>");
    ASSERT_NE(b, std::string::npos) << written;
    ASSERT_NE(item1, std::string::npos) << written;
    EXPECT_LT(a, b);
    EXPECT_LT(b, item1) << "the root's folders come before its items";
    EXPECT_LT(item1, written.find("<Item Id=\"4\"/>"));
    EXPECT_LT(written.find("<Directory Name=\"A1\"/>"), written.find("DatabaseRef=\"{x}\" Id=\"2\""));
    // The product stays the one the view was made with, not this program's.
    EXPECT_NE(written.find("<ProductVersion>9.0</ProductVersion>"), std::string::npos);
    LibraryView again;
    again.fromXml(written);
    EXPECT_EQ(again.toXml(), written);
    EXPECT_EQ(again.getItemIds(), (std::vector<int64_t>{1, 4, 2, 3}));
}

TEST(LibraryViewXml, MissingDatabaseIsAFailedExpression)
{
    const LibraryView view;
    try {
        (void)view.getDatabasePath();
        FAIL() << "no database";
    } catch (const std::runtime_error& failure) {
        EXPECT_EQ(std::string(failure.what()).find("Expression '!getDatabases().empty()' failed in 'LibraryView', line: "),
                  0u)
            << failure.what();
    }
}

TEST(LibraryViewXml, StoredTextLoadsWithoutSurroundingJunkAndWithApostrophesUndoubled)
{
    const auto path = testing_support::makeTempFolder("library_view_junk") / "lib.brolt";
    LibraryDatabase database(path.string());
    LibraryView view;
    view.addItemAtPath(8, {"Bob's", "O'Neil"});
    std::string stored = view.toXml();
    std::string doubled;
    for (const char ch : stored) {
        doubled += ch;
        if (ch == '\'') {
            doubled += '\'';
        }
    }
    SQL::Command(database.getConnection(), "UPDATE LibraryViews SET LibraryView = ? WHERE LibraryViewId = 1;",
                 {SQL::Value("E'junk before " + doubled + "\n' junk after")});
    database.dropViewCache();
    const std::unique_ptr<LibraryView> back = database.loadLibraryView(1);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getItemIds(), std::vector<int64_t>{8});
    const LibraryViewLevel top = getViewLevels(*back);
    ASSERT_EQ(top.folders.size(), 1u);
    EXPECT_EQ(top.folders[0].name, "Bob's");
    EXPECT_EQ(top.folders[0].folders.at(0).name, "O'Neil");
    EXPECT_EQ(back->getDatabasePath(), path.string()) << "the holding database is set on load";
}

namespace {

// Two items at the top, a folder with one item and a sub-folder of two.
LibraryView makeCountedView()
{
    LibraryView view;
    view.addItemAtPath(1, {});
    view.addItemAtPath(2, {});
    view.addItemAtPath(3, {"F"});
    view.addItemAtPath(4, {"F", "G"});
    view.addItemAtPath(5, {"F", "G"});
    return view;
}

std::vector<std::string> folderNames(const LibraryViewLevel& level)
{
    std::vector<std::string> names;
    for (const LibraryViewLevel& folder : level.folders) {
        names.push_back(folder.name);
    }
    return names;
}

} // namespace

TEST(LibraryViewTree, ItemsAreCountedAtEveryDepthAndFoldersNot)
{
    EXPECT_EQ(makeCountedView().getItemCount(), 5);
    EXPECT_EQ(makeCountedView().getEntryCount(), 7);
    LibraryView folders;
    folders.ensurePath({"A", "B"});
    folders.ensurePath({"C"});
    EXPECT_EQ(folders.getItemCount(), 0);
    EXPECT_EQ(folders.getEntryCount(), 3);
    EXPECT_EQ(folders.ensurePath({}), nullptr);
}

TEST(LibraryViewTree, ItemsPlacedAtAPathOnceEachFolderCaseKept)
{
    LibraryView view;
    view.addItemAtPath(10, {"A", "B"});
    view.addItemAtPath(10, {"A", "B"});
    EXPECT_EQ(view.getItemCount(), 1) << "an element stands once in a folder";
    view.addItemAtPath(11, {"A", "B"});
    view.addItemAtPath(10, {"A"});
    view.addItemAtPath(12, {"a"});
    LibraryViewLevel top = getViewLevels(view);
    EXPECT_EQ(folderNames(top), (std::vector<std::string>{"A", "a"}));
    EXPECT_EQ(top.folders[0].items, std::vector<int64_t>{10});
    EXPECT_EQ(folderNames(top.folders[0]), std::vector<std::string>{"B"});
    EXPECT_EQ(top.folders[0].folders[0].items, (std::vector<int64_t>{10, 11}));
    EXPECT_EQ(top.folders[1].items, std::vector<int64_t>{12});
}

TEST(LibraryViewTree, FolderNamesBecomeUtf8AndUtf8StaysWhole)
{
    struct Case {
        std::string given;
        std::string stored;
    } const cases[] = {
        {"Caf\xE9", "Caf\xC3\xA9"},
        {"Caf\xC3\xA9", "Caf\xC3\xA9"},
        {"Price \xE2\x82\xAC", "Price \xE2\x82\xAC"},      // a three-byte letter
        {"\xF0\x9F\x8C\xB3 Trees", "\xF0\x9F\x8C\xB3 Trees"}, // a four-byte one
        {"\x80 and \xE2\x82\xAC", "\xE2\x82\xAC and \xE2\x82\xAC"},
        {"\xE2\x82", "\xC3\xA2\xE2\x80\x9A"}, // a cut sequence: its bytes as Windows-1252
        {"Plain", "Plain"},
    };
    for (const Case& c : cases) {
        LibraryView view;
        view.addItemAtPath(1, {c.given});
        view.addItemAtPath(2, {c.stored});
        const LibraryViewLevel top = getViewLevels(view);
        ASSERT_EQ(top.folders.size(), 1u) << c.given << ": converting again changes nothing";
        EXPECT_EQ(top.folders[0].name, c.stored) << c.given;
        LibraryView back;
        back.fromXml(view.toXml());
        EXPECT_EQ(getViewLevels(back).folders.at(0).name, c.stored);
    }
}

TEST(LibraryViewTree, MergingPutsCopiesBesideSameNamedFolders)
{
    LibraryView target;
    target.addItemAtPath(1, {"Doors"});
    LibraryView other;
    other.addItemAtPath(2, {"Doors"});
    other.addItemAtPath(1, {});
    target.mergeAt(other, {});
    LibraryViewLevel top = getViewLevels(target);
    EXPECT_EQ(folderNames(top), (std::vector<std::string>{"Doors", "Doors"}));
    EXPECT_EQ(top.items, std::vector<int64_t>{1});
    EXPECT_EQ(target.getItemCount(), 3);

    target.mergeAt(other, {"New", "Deep"});
    top = getViewLevels(target);
    EXPECT_EQ(folderNames(top), (std::vector<std::string>{"Doors", "Doors", "New"}));
    const LibraryViewLevel& deep = top.folders[2].folders.at(0);
    EXPECT_EQ(deep.name, "Deep");
    EXPECT_EQ(folderNames(deep), std::vector<std::string>{"Doors"});
    EXPECT_EQ(deep.items, std::vector<int64_t>{1});

    // The database layer's change goes through the same merge, its folder
    // path written with slashes.
    LibraryView changed;
    changed.applyChange(other, "New/Deep");
    EXPECT_EQ(changed.getItemCount(), 2);
    EXPECT_EQ(getViewLevels(changed).folders.at(0).folders.at(0).name, "Deep");

    LibraryView self = other;
    self.mergeAt(self, {});
    EXPECT_EQ(self.getItemCount(), 4) << "a view merged into itself doubles";
}

TEST(LibraryViewTree, RemovingAnItemTakesEmptiedFoldersWithIt)
{
    LibraryView view = makeCountedView();
    view.ensurePath({"Empty", "Emptier"});
    view.removeItem(99);
    EXPECT_EQ(folderNames(getViewLevels(view)), std::vector<std::string>{"F"}) << "empty folders go for an absent id";
    view.removeItem(4);
    EXPECT_EQ(view.getItemIds(), (std::vector<int64_t>{1, 2, 3, 5}));
    view.removeItem(5);
    EXPECT_TRUE(getViewLevels(view).folders.at(0).folders.empty()) << "G held only 4 and 5";
    view.removeItem(3);
    EXPECT_TRUE(getViewLevels(view).folders.empty());
    EXPECT_EQ(view.getItemIds(), (std::vector<int64_t>{1, 2}));

    LibraryView twice;
    twice.addItemAtPath(7, {"X"});
    twice.addItemAtPath(7, {"Y"});
    twice.addItemAtPath(8, {"Y"});
    twice.removeItem(7);
    EXPECT_EQ(folderNames(getViewLevels(twice)), std::vector<std::string>{"Y"});
}
