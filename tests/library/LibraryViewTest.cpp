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
    EXPECT_EQ(LibraryView::makeDatabaseId("/tmp/lib's.brolt").size(), 40u);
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
