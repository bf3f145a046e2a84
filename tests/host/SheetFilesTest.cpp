// The workbook and web page written from a grid's cells.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "foundation/ZipPackage.h"
#include "host/SheetCells.h"
#include "host/SheetFiles.h"

namespace {

host::SheetCellType money()
{
    host::SheetCellType type;
    type.kind = host::SheetCellType::decimal;
    type.style = 0x3000;
    type.digitsLeft = 10;
    type.digitsRight = 2;
    type.maximum = 9999999.99;
    return type;
}

// Description, Count, a hidden Supplier, Price and Total Cost: a header row,
// two rows with costs and their subtotal.
host::SheetCells pricedCells()
{
    host::SheetCells cells(5, 4);
    const char* titles[] = {"Description", "Count", "Supplier", "Price", "Total Cost"};
    const double widths[] = {16, 6, 0, 8, 10};
    for (int32_t c = 1; c <= 5; ++c) {
        cells.setHeader(c, titles[c - 1]);
        cells.setColumnWidth(c, widths[c - 1]);
    }
    cells.setText(1, 1, "Framing");
    cells.setText(1, 2, "stud <kiln> & \"dried\"");
    cells.setText(1, 3, "plate");
    for (int32_t r = 2; r <= 4; ++r) {
        cells.setCellType(4, r, money());
        cells.setCellType(5, r, money());
    }
    cells.setText(2, 2, "10");
    cells.setText(2, 3, "4");
    cells.setText(3, 2, "Acme");
    cells.setText(4, 2, "2.50");
    cells.setText(4, 3, "1.25");
    cells.setFormula(5, 2, "B2*D2");
    cells.setFormula(5, 3, "B3*D3");
    cells.setCellType(4, 4, host::SheetCellType{});
    cells.setText(4, 4, "Subtotal: ");
    cells.setFormula(5, 4, "SUM(E2:E3)");
    return cells;
}

SheetFileTable pricedTable()
{
    const host::SheetCells cells = pricedCells();
    return sheetFileTable(cells, [](int32_t, int32_t row) { return row == 1; });
}

std::string member(const std::string& package, const std::string& name)
{
    std::string bytes;
    EXPECT_TRUE(readZipMember(package, name, bytes, 1 << 20)) << name;
    return bytes;
}

} // namespace

TEST(SheetFiles, TheTableTakesEveryColumnAndTheComputedValues)
{
    const SheetFileTable table = pricedTable();
    ASSERT_EQ(table.columns.size(), 5u);
    EXPECT_TRUE(table.columns[2].hidden);
    EXPECT_FALSE(table.columns[3].hidden);
    ASSERT_EQ(table.rows.size(), 4u);
    EXPECT_EQ(table.boldRows, (std::vector<bool>{true, false, false, false}));
    const SheetFileCell& total = table.rows[3][4];
    EXPECT_EQ(total.formula, "SUM(E2:E3)");
    EXPECT_TRUE(total.isNumber);
    EXPECT_DOUBLE_EQ(total.value, 30.0);
    EXPECT_EQ(total.decimals, 2);
    EXPECT_FALSE(table.rows[1][0].isNumber);
    EXPECT_FALSE(table.rows[3][3].isNumber);
}

TEST(SheetFiles, TheWorkbookHoldsTheNamedSheetWithFormulasAndValues)
{
    const auto folder = testing_support::makeTempFolder("sheetfiles");
    const std::string path = (folder / "list.xlsx").string();
    ASSERT_TRUE(writeWorkbookFile(path, "Materials", pricedTable()));
    const std::string workbook = member(path, "xl/workbook.xml");
    EXPECT_NE(workbook.find("name=\"Materials\""), std::string::npos) << workbook;
    const std::string cells = member(path, "xl/worksheets/sheet1.xml");
    // The header row takes row 1: the grid's rows and references move down.
    EXPECT_NE(cells.find("<f>B3*D3</f><v>25</v>"), std::string::npos) << cells;
    EXPECT_NE(cells.find("<f>B4*D4</f><v>5</v>"), std::string::npos);
    EXPECT_NE(cells.find("<f>SUM(E3:E4)</f><v>30</v>"), std::string::npos);
    EXPECT_NE(cells.find("<v>2.5</v>"), std::string::npos);
    // The hidden column keeps its place, so references stay right.
    EXPECT_NE(cells.find("<col min=\"3\" max=\"3\""), std::string::npos);
    EXPECT_NE(cells.find("hidden=\"1\""), std::string::npos);
    const std::string strings = member(path, "xl/sharedStrings.xml");
    EXPECT_NE(strings.find("stud &lt;kiln&gt; &amp; \"dried\""), std::string::npos) << strings;
    EXPECT_NE(strings.find("Total Cost"), std::string::npos);
}

TEST(SheetFiles, FilesThatCannotBeWrittenLeaveWhatWasThere)
{
    const auto folder = testing_support::makeTempFolder("sheetfiles");
    EXPECT_FALSE(writeWorkbookFile((folder / "missing" / "list.xlsx").string(), "Materials", pricedTable()));
    EXPECT_FALSE(writeWebPageFile((folder / "missing" / "page.html").string(), "t", pricedTable()));
    const std::string path = (folder / "page.html").string();
    std::ofstream(path) << "old";
    const std::string blocked = (folder / "page.html" / "inner.html").string();
    EXPECT_FALSE(writeWebPageFile(blocked, "t", pricedTable()));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "old");
}

TEST(SheetFiles, TheWebPageEscapesTextsAndLeavesHiddenColumnsOut)
{
    const std::string page = webPageText("Plan <1> & list", pricedTable());
    EXPECT_NE(page.find("<title>Plan &lt;1&gt; &amp; list</title>"), std::string::npos);
    EXPECT_NE(page.find("<td>stud &lt;kiln&gt; &amp; &quot;dried&quot;</td>"), std::string::npos) << page;
    EXPECT_EQ(page.find("<kiln>"), std::string::npos);
    EXPECT_EQ(page.find("Supplier"), std::string::npos);
    EXPECT_EQ(page.find("Acme"), std::string::npos);
    EXPECT_NE(page.find("<th>Total Cost</th>"), std::string::npos);
    EXPECT_NE(page.find("<td>Subtotal:</td><td align=\"right\">30.00</td>"), std::string::npos);
    EXPECT_NE(page.find("<tr style=\"font-weight:bold\"><td>Framing</td>"), std::string::npos);
    EXPECT_NE(page.find("<th>Description</th><th>Count</th><th>Price</th><th>Total Cost</th></tr>"),
              std::string::npos);
}

TEST(SheetFiles, FormulaRowsMoveButNamesAndNumbersStay)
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
    for (const Case& c : cases) {
        EXPECT_EQ(shiftFormulaRows(c.formula, 1), c.shifted) << c.formula;
    }
}
