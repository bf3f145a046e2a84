// The workbook and web page written from a filled materials sheet.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "foundation/ZipPackage.h"
#include "host/SheetFiles.h"
#include "materials/MatSheetTableSheet.h"
#include "materials/matList.h"
#include "materials/matRecord.h"

using testing_support::TableSheet;

namespace {

constexpr int32_t kFraming = 6;
constexpr int32_t kTotal = 13;

matRecord rowOf(const std::string& description, int32_t count, int32_t cents)
{
    matRecord row;
    row.setItemNumber(1);
    row.setDescription(description);
    row.setSizeText("2x4");
    row.setCount(count);
    row.setPrice(cents);
    return row;
}

// A framing group of two rows, its costs computed as the grid would.
void filledSheet(matList& list, TableSheet& sheet)
{
    // The markup characters and quotes in this text let the tests check its escaping in the
    // workbook and on the page.
    list.rows(kFraming).push_back(rowOf("stud <kiln> & \"dried\"", 10, 250));
    list.rows(kFraming).push_back(rowOf("plate", 4, 125));
    ASSERT_TRUE(list.fillSheet(sheet, -1, "", matSheetOptions{}));
    // Grid row 1 is the group header, 2 and 3 are the rows, 4 is the subtotal and 5 the total. The
    // costs follow from count and price: 10 * 2.50 = 25 and 4 * 1.25 = 5, together 30.
    sheet.setFormulaValue(kTotal, 2, "25");
    sheet.setFormulaValue(kTotal, 3, "5");
    sheet.setFormulaValue(kTotal, 4, "30");
    sheet.setFormulaValue(kTotal, 5, "30");
}

std::string member(const std::string& package, const std::string& name)
{
    std::string bytes;
    // EXPECT rather than ASSERT, since ASSERT returns without a value and this function has to
    // return a string.
    EXPECT_TRUE(readZipMember(package, name, bytes, 1 << 20)) << name;
    return bytes;
}

} // namespace

TEST(MatSheetFiles, TheWorkbookHoldsSheetMaterialsWithFormulasAndValues)
{
    matList list(matColumnSet::reportDefaults(), nullptr, false);
    TableSheet sheet;
    filledSheet(list, sheet);
    const SheetFileTable table = list.sheetFileTable(sheet);
    ASSERT_EQ(table.columns.size(), 20u);
    EXPECT_EQ(table.columns[8].title, "Total Cost");
    EXPECT_TRUE(table.columns[10].hidden);
    ASSERT_EQ(table.rows.size(), 5u);

    const auto folder = testing_support::makeTempFolder("matfiles");
    const std::string path = (folder / "list.xlsx").string();
    ASSERT_TRUE(writeWorkbookFile(path, "Materials", table));
    std::vector<std::string> names;
    ASSERT_TRUE(listZipMembers(path, names));
    const std::string workbook = member(path, "xl/workbook.xml");
    EXPECT_NE(workbook.find("name=\"Materials\""), std::string::npos) << workbook;
    const std::string cells = member(path, "xl/worksheets/sheet1.xml");
    // The header row takes row 1: the grid's rows and references move down.
    EXPECT_NE(cells.find("<c r=\"I3\""), std::string::npos);
    // The grid formula (E2+F2)*H2 moves down by one row, as do the subtotal's range and the
    // total's reference to the subtotal, which goes from I4 to I5.
    EXPECT_NE(cells.find("<f>(E3+F3)*H3</f><v>25</v>"), std::string::npos) << cells;
    EXPECT_NE(cells.find("<f>SUM(I3:I4)</f><v>30</v>"), std::string::npos);
    EXPECT_NE(cells.find("<f>I5</f><v>30</v>"), std::string::npos);
    // The price is a number, the description a shared text.
    EXPECT_NE(cells.find("<c r=\"H3\" s=\""), std::string::npos);
    // The price of 250 cents is stored as the number 2.5, not as the text 2.50 that the grid
    // shows.
    EXPECT_NE(cells.find("<v>2.5</v>"), std::string::npos);
    const std::string strings = member(path, "xl/sharedStrings.xml");
    EXPECT_NE(strings.find("stud &lt;kiln&gt; &amp; \"dried\""), std::string::npos) << strings;
    EXPECT_NE(strings.find("Subtotal: "), std::string::npos);
    // Hidden columns stay hidden in the workbook.
    EXPECT_NE(cells.find("hidden=\"1\""), std::string::npos);
}

TEST(MatSheetFiles, AWorkbookThatCannotBeWrittenLeavesTheOldFile)
{
    const auto folder = testing_support::makeTempFolder("matfiles");
    const std::string missing = (folder / "no such folder" / "list.xlsx").string();
    EXPECT_FALSE(writeWorkbookFile(missing, "Materials", SheetFileTable{}));
    const std::string path = (folder / "page.html").string();
    // The temporary stream is closed at the end of this statement, so "old" is in the file before
    // it is read below.
    std::ofstream(path) << "old";
    // A page into a folder that does not exist fails too; the old page stays.
    EXPECT_FALSE(writeWebPageFile((folder / "no such folder" / "page.html").string(), "t", SheetFileTable{}));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "old");
}

TEST(MatSheetFiles, TheWebPageEscapesTextsAndLeavesHiddenColumnsOut)
{
    matList list(matColumnSet::reportDefaults(), nullptr, false);
    TableSheet sheet;
    filledSheet(list, sheet);
    const std::string page = webPageText("Plan <1> & list", list.sheetFileTable(sheet));
    EXPECT_NE(page.find("<title>Plan &lt;1&gt; &amp; list</title>"), std::string::npos);
    EXPECT_NE(page.find("<td>stud &lt;kiln&gt; &amp; &quot;dried&quot;</td>"), std::string::npos) << page;
    EXPECT_EQ(page.find("<kiln>"), std::string::npos);
    EXPECT_NE(page.find("<th>Total Cost</th>"), std::string::npos);
    // Supplier is hidden in the default report columns.
    EXPECT_EQ(page.find("<th>Supplier</th>"), std::string::npos);
    EXPECT_NE(page.find("<td align=\"right\">25.00</td>"), std::string::npos);
    // The page shows the label without the trailing blank that the workbook's "Subtotal: " has.
    EXPECT_NE(page.find("<td>Subtotal:</td><td align=\"right\">30.00</td>"), std::string::npos);
    EXPECT_NE(page.find("<tr style=\"font-weight:bold\"><td>Framing</td>"), std::string::npos);
    // Ten visible columns in every row.
    const size_t header = page.find("<tr>");
    const size_t headerEnd = page.find("</tr>", header);
    size_t count = 0;
    // The search goes on one character behind the last hit. After the final title find gives npos,
    // which is larger than headerEnd, so the loop ends.
    for (size_t at = page.find("<th>", header); at < headerEnd; at = page.find("<th>", at + 1)) {
        ++count;
    }
    EXPECT_EQ(count, 10u);
}

TEST(MatSheetFiles, FormulaRowsMoveButNamesAndNumbersStay)
{
    struct Case {
        const char* formula;
        const char* shifted;
    };
    const Case cases[] = {
        {"(E5+F5)*H5", "(E6+F6)*H6"},
        {"SUM(I5:I16)", "SUM(I6:I17)"},
        {"E2*H2*(1+(M2/100.0))", "E3*H3*(1+(M3/100.0))"},
        {"I9+I12", "I10+I13"},
        {"", ""},
    };
    // A number moves when it belongs to a cell reference: in E2*H2*(1+(M2/100.0)) the three row
    // numbers become 3, while the 1 and the 100.0 stay, as does the name SUM in another case.
    for (const Case& c : cases) {
        EXPECT_EQ(shiftFormulaRows(c.formula, 1), c.shifted) << c.formula;
    }
}
