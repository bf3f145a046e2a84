// A materials list shown in its sheet: groups, costs, subtotals, filters and
// amounts as the fill lays them out, and typed cells read back into rows.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "materials/MatSheetTableSheet.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "materials/matSheetAccess.h"

using testing_support::TableSheet;

namespace {

constexpr int32_t kMatSheetFillFoundation = 3;
constexpr int32_t kMatSheetFillFraming = 6;
constexpr int32_t kSiding = 7;
// Column ids.
constexpr int32_t kSize = 4;
constexpr int32_t kDescription = 5;
constexpr int32_t kCount = 6;
constexpr int32_t kExtra = 7;
constexpr int32_t kUnit = 8;
constexpr int32_t kQuantity = 9;
constexpr int32_t kPrice = 10;
constexpr int32_t kMarkup = 11;
constexpr int32_t kLabor = 12;
constexpr int32_t kTotal = 13;
constexpr int32_t kSupplier = 14;
constexpr int32_t kComment = 17;
constexpr int32_t kEquipment = 19;
constexpr int32_t kUse = 20;

matRecord rowOfInMatSheetFill(const std::string& description, int32_t count, const std::string& supplier = "")
{
    matRecord row;
    row.setItemNumber(1);
    row.setDescription(description);
    row.setSizeText("2x4");
    row.setCount(count);
    row.setPrice(250);
    row.setSupplier(supplier);
    return row;
}

// A failed ASSERT leaves just this helper; the calling test goes on. The default floor of -1 lets
// rows of every floor through.
void fill(matList& list, TableSheet& sheet, int16_t floor = -1, const std::string& supplier = "")
{
    ASSERT_TRUE(list.fillSheet(sheet, floor, supplier, matSheetOptions{}));
}

} // namespace

TEST(MatSheetFill, DefaultReportColumnsGroupsSubtotalsAndTheTotal)
{
    matList list(matColumnSet::reportDefaults(), nullptr, false);
    list.rows(kMatSheetFillFoundation).push_back(rowOfInMatSheetFill("footing", 4));
    list.rows(kMatSheetFillFraming).push_back(rowOfInMatSheetFill("stud", 10));
    list.rows(kMatSheetFillFraming).push_back(rowOfInMatSheetFill("plate", 6));
    // Every row of this group is left out by the supplier filter below.
    list.rows(kSiding).push_back(rowOfInMatSheetFill("lap siding", 3, "Other"));
    // The three spellings differ in case and blanks, yet all of them have to pass the filter "Acme
    // Yard" given below.
    list.rows(kMatSheetFillFraming)[0].setSupplier("acme  yard");
    list.rows(kMatSheetFillFraming)[1].setSupplier("ACME yard");
    list.rows(kMatSheetFillFoundation)[0].setSupplier("Acme Yard");
    TableSheet sheet;
    fill(list, sheet, -1, "Acme Yard");

    // A one-row group: header, its row, a subtotal row without label.
    EXPECT_EQ(sheet.getText(1, 1), "Foundation");
    EXPECT_TRUE(sheet.isBold(1));
    EXPECT_TRUE(sheet.isRowLocked(1));
    EXPECT_EQ(sheet.getText(1, 2), categoryCode(kMatSheetFillFoundation) + "1");
    EXPECT_EQ(sheet.cell(kTotal, 2).formula, "(E2+F2)*H2");
    // A single row needs no sum: its subtotal row stays without label and formula, but it is still
    // there and locked.
    EXPECT_EQ(sheet.getText(kPrice, 3), "");
    EXPECT_EQ(sheet.cell(kTotal, 3).formula, "");
    EXPECT_TRUE(sheet.isRowLocked(3));

    // A two-row group in rows 5 and 6.
    EXPECT_EQ(sheet.getText(1, 4), "Framing");
    EXPECT_EQ(sheet.getText(1, 5), categoryCode(kMatSheetFillFraming) + "1");
    EXPECT_EQ(sheet.getText(1, 6), categoryCode(kMatSheetFillFraming) + "2");
    EXPECT_EQ(sheet.cell(kTotal, 5).formula, "(E5+F5)*H5");
    EXPECT_EQ(sheet.cell(kTotal, 6).formula, "(E6+F6)*H6");
    EXPECT_EQ(sheet.cell(kTotal, 5).type, matCellType::money());
    // The label stands in the visible column left of Total Cost: Price.
    EXPECT_EQ(sheet.getText(kPrice, 7), "Subtotal: ");
    EXPECT_EQ(sheet.cell(kTotal, 7).formula, "SUM(I5:I6)");
    EXPECT_TRUE(sheet.isRowLocked(7));

    // The filtered group shows no header; the total takes its place.
    EXPECT_EQ(sheet.getText(1, 8), "");
    // Foundation takes rows 1 to 3, Framing 4 to 7 and the total row 8. Siding takes none,
    // although its header would have been next.
    EXPECT_EQ(sheet.getRowCount(), 8);
    EXPECT_EQ(sheet.getText(kPrice, 8), "Total: ");
    // The total adds one cell for each group shown: the cost cell I2 itself for the group of one
    // row, since that has no subtotal formula, and the subtotal I7 for the group of two.
    EXPECT_EQ(sheet.cell(kTotal, 8).formula, "I2+I7");
    EXPECT_TRUE(sheet.isBold(8));
    // A row left out by the filter has sheet row -1, which tells it from rows that are shown, such
    // as the one in row 6.
    EXPECT_EQ(list.rows(kSiding)[0].getSheetRow(), -1);
    EXPECT_EQ(list.rows(kMatSheetFillFraming)[1].getSheetRow(), 6);
    // The whole fill turns redrawing off once, has it on again at the end and recalculates once,
    // instead of doing so for each cell or group.
    EXPECT_EQ(sheet.recalculations(), 1);
    EXPECT_TRUE(sheet.redrawOn());
    EXPECT_EQ(sheet.redrawOffs(), 1);

    // Row cells: computed rows lock their count, floor and cost.
    EXPECT_EQ(sheet.getText(kDescription, 5), "stud");
    EXPECT_EQ(sheet.getText(kCount, 5), "        10");
    EXPECT_EQ(sheet.getText(kPrice, 5), "2.50");
    EXPECT_TRUE(sheet.isLocked(kCount, 5));
    EXPECT_TRUE(sheet.isLocked(kTotal, 5));
    EXPECT_FALSE(sheet.isLocked(kPrice, 5));
    EXPECT_FALSE(sheet.isLocked(1, 5));
}

TEST(MatSheetFill, ColumnsAreMappedAndHiddenOnesHaveNoWidth)
{
    matList list(matColumnSet::reportDefaults(), nullptr, false);
    list.rows(kMatSheetFillFraming).push_back(rowOfInMatSheetFill("stud", 10));
    TableSheet sheet;
    fill(list, sheet);
    // The map is indexed by column id and gives the position in the sheet. Ids run from 1 to 20,
    // hence 21 entries with one for index 0.
    const std::vector<int32_t>& map = sheet.columnMap();
    ASSERT_EQ(map.size(), 21u);
    EXPECT_EQ(map[1], 1);
    EXPECT_EQ(map[kTotal], 9);
    EXPECT_EQ(map[kComment], 10);
    // Ids without a description follow the largest position, in id order.
    EXPECT_EQ(map[2], 11);
    EXPECT_EQ(map[kQuantity], 12);
    EXPECT_EQ(map[kUse], 20);
    EXPECT_EQ(sheet.width(kSize), 12);
    // A hidden column keeps its header and its place in the map; the width of 0 is what hides it.
    EXPECT_EQ(sheet.width(kSupplier), 0);
    EXPECT_EQ(sheet.header(kTotal), "Total Cost");
    EXPECT_EQ(sheet.header(kSupplier), "Supplier");
}

TEST(MatSheetFill, CostFormulasFollowTheVisibleCostColumns)
{
    struct Case {
        bool extra;
        bool markup;
        bool labor;
        bool equipment;
        const char* formula;
    };
    // A cost column that is not visible takes its term out of the formula. Without Extra the sum
    // E2+F2 shrinks to E2. Markup multiplies the cost as a percentage, while labor and equipment
    // each add an amount per piece, extras included.
    const Case cases[] = {
        {true, false, false, false, "(E2+F2)*H2"},
        {false, false, false, false, "E2*H2"},
        {false, true, false, false, "E2*H2*(1+(M2/100.0))"},
        {true, false, true, true, "(E2+F2)*H2+((E2+F2)*N2)+((E2+F2)*S2)"},
    };
    for (const Case& c : cases) {
        matColumnSet columns = matColumnSet::reportDefaults();
        columns.columns()[kExtra].visible = c.extra;
        // Describes a cost column at a chosen position, so that its letter in the formula is
        // known: 13 is M, 14 is N and 19 is S.
        const auto show = [&](int32_t id, int32_t position, bool visible) {
            matColumnInfo info;
            info.position = position;
            info.width = 8;
            info.visible = visible;
            info.cellKind = matColumnSet::kCellMoney;
            columns.columns()[id] = info;
        };
        show(kMarkup, 13, c.markup);
        show(kLabor, 14, c.labor);
        show(kEquipment, 19, c.equipment);
        matList list(columns, nullptr, false);
        list.rows(kMatSheetFillFraming).push_back(rowOfInMatSheetFill("stud", 10));
        TableSheet sheet;
        fill(list, sheet);
        EXPECT_EQ(sheet.cell(kTotal, 2).formula, c.formula) << c.formula;
    }
}

TEST(MatSheetFill, FiltersOfFloorSupplierUseAndCount)
{
    struct Case {
        const char* filter;
        const char* supplier;
        bool passes;
    };
    const Case cases[] = {
        {"", "Acme", true},       {"  ", "Acme", true},   {"acme", "ACME", true},
        {"Acme  Co", "acme co", true}, {"Acme", "Other", false}, {"Acme", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(supplierFilterPasses(c.filter, c.supplier), c.passes) << c.filter << "/" << c.supplier;
    }

    matList list(matColumnSet::reportDefaults(), nullptr, false);
    std::vector<matRecord>& rows = list.rows(kMatSheetFillFraming);
    rows.push_back(rowOfInMatSheetFill("first floor", 2));
    rows.back().setFloor(1);
    rows.push_back(rowOfInMatSheetFill("second floor", 2));
    rows.back().setFloor(2);
    // The first two rows differ in description and floor. Each later one is on floor 1 and is left
    // out for a reason of its own: a count of 0, the use flag or the hidden flag.
    rows.push_back(rowOfInMatSheetFill("not counted", 0));
    rows.back().setFloor(1);
    rows.push_back(rowOfInMatSheetFill("unused", 2));
    rows.back().setFloor(1);
    rows.back().setUse(false);
    rows.push_back(rowOfInMatSheetFill("hidden", 2));
    rows.back().setFloor(1);
    rows.back().setHidden(true);
    TableSheet sheet;
    fill(list, sheet, 1);
    EXPECT_EQ(sheet.rowsWithText(kDescription), (std::vector<int32_t>{2}));
    EXPECT_EQ(sheet.getText(kDescription, 2), "first floor");
    // Numbering counts the rows left out too.
    EXPECT_EQ(rows[1].getSheetRow(), -1);
    TableSheet all;
    fill(list, all);
    EXPECT_EQ(all.getText(1, 3), categoryCode(kMatSheetFillFraming) + "2");
    // With all floors shown the second row appears, while the other three stay out, as their
    // reasons do not depend on the floor.
    EXPECT_EQ(all.rowsWithText(kDescription), (std::vector<int32_t>{2, 3}));
}

TEST(MatSheetFill, AmountsRoundUpToTheUnitsDecimals)
{
    struct Case {
        double value;
        int32_t decimals;
        const char* text;
    };
    const Case cases[] = {
        {2.001, 2, "      2.01"}, {2.000004, 2, "      2.00"}, {2.0, 2, "      2.00"}, {0.57, 2, "      0.57"},
        {2.01, 2, "      2.01"}, {2.5, 0, "         3"},        {7.0, 0, "         7"}, {1.2346, 3, "     1.235"}, {2.0015, 1, "       2.1"}, {2.0004, 1, "       2.0"},
    };
    // A remainder rounds up unless it is tiny against the last decimal shown: at one decimal
    // 2.0015 is 20.015 tenths and gives 2.1, while 2.0004 is 20.004 tenths and gives 2.0. The
    // texts are padded on the left to ten characters.
    for (const Case& c : cases) {
        EXPECT_EQ(sheetAmountText(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
    }
}

TEST(MatSheetFill, SubRowsFollowTheirRowNumberedByLevel)
{
    matList list(matColumnSet::reportDefaults(), nullptr, false);
    matRecord parent = rowOfInMatSheetFill("wall", 1);
    matRecord child = rowOfInMatSheetFill("stud", 8);
    matRecord grandChild = rowOfInMatSheetFill("nail", 40);
    child.addSubRow(grandChild);
    parent.addSubRow(child);
    // The unused sub-row is skipped and takes no number, so the plate after it is .2 and not .3.
    matRecord unused = rowOfInMatSheetFill("unused", 1);
    unused.setUse(false);
    parent.addSubRow(unused);
    parent.addSubRow(rowOfInMatSheetFill("plate", 2));
    list.rows(kMatSheetFillFraming).push_back(parent);
    TableSheet sheet;
    fill(list, sheet);
    const std::string id = categoryCode(kMatSheetFillFraming) + "1";
    EXPECT_EQ(sheet.getText(1, 2), id);
    // Each level adds two blanks of indent and one more part to the number, so the nail, a sub-row
    // of sub-row 1, ends in .1.1.
    EXPECT_EQ(sheet.getText(1, 3), "  " + id + ".1");
    EXPECT_EQ(sheet.getText(kDescription, 3), "  stud");
    EXPECT_EQ(sheet.getText(1, 4), "    " + id + ".1.1");
    EXPECT_EQ(sheet.getText(1, 5), "  " + id + ".2");
    EXPECT_EQ(sheet.getText(kDescription, 5), "  plate");
    // The group counts its sub-rows: four rows and a subtotal.
    EXPECT_EQ(sheet.cell(kTotal, 6).formula, "SUM(I2:I5)");
    EXPECT_EQ(sheet.getText(kPrice, 6), "Subtotal: ");
    EXPECT_EQ(list.rows(kMatSheetFillFraming)[0].getSubRows()[1].getSheetRow(), -1);
}

TEST(MatSheetReadBack, TypedCellsBecomeTheRowsFields)
{
    matList list(matColumnSet::reportDefaults(), nullptr, false);
    matRecord computed = rowOfInMatSheetFill("stud", 10);
    computed.setQuantity(3);
    computed.setUse(true);
    list.rows(kMatSheetFillFraming).push_back(computed);
    // Sheet row 2 is a computed row and row 3 a manual one; they differ in whether a typed count
    // is taken over.
    matRecord manual = rowOfInMatSheetFill("typed", 1);
    manual.setManual(true);
    list.rows(kMatSheetFillFraming).push_back(manual);
    TableSheet sheet;
    fill(list, sheet);

    struct Case {
        const char* price;
        int32_t cents;
    };
    // Prices are typed in whole units with decimals and kept in cents. 0.29 * 100 comes out just
    // below 29 in binary floating point, so the result has to be rounded; cutting it off would
    // give 28. A text that is no number gives 0.
    const Case prices[] = {{"12", 1200}, {"12.5", 1250}, {"12.50", 1250}, {" 0.29", 29}, {"", 0}, {"abc", 0}};
    for (const Case& c : prices) {
        sheet.setText(kPrice, 2, c.price);
        list.readFromSheet(sheet);
        EXPECT_EQ(list.rows(kMatSheetFillFraming)[0].getPrice(), c.cents) << c.price;
    }

    // A size typed as the computed one, with or without blanks, is no override.
    for (const char* typed : {"2x4", "   2x4"}) {
        sheet.setText(kSize, 2, typed);
        list.readFromSheet(sheet);
        EXPECT_EQ(list.rows(kMatSheetFillFraming)[0].getSizeOverride(), "") << typed;
    }
    // A size with a marker shows joined; shown back unchanged, no override.
    list.rows(kMatSheetFillFraming)[0].setSizeText("2x4 x^8'");
    TableSheet marked;
    // This fill sets the sheet rows again, to the same 2 and 3 as before, so the older sheet can
    // still be read afterwards.
    fill(list, marked);
    // The marker and the x before it are left out of the shown text. The cell has to be compared
    // with this joined form when it is read back; against the raw size text it would look like a
    // typed override.
    EXPECT_EQ(marked.getText(kSize, 2), "2x4 8'");
    list.readFromSheet(marked);
    EXPECT_EQ(list.rows(kMatSheetFillFraming)[0].getSizeOverride(), "");
    list.rows(kMatSheetFillFraming)[0].setSizeText("2x4");

    sheet.setText(kSize, 2, "  2x6");
    sheet.setText(kDescription, 2, "stud, kiln dried");
    list.readFromSheet(sheet);
    EXPECT_EQ(list.rows(kMatSheetFillFraming)[0].getSizeOverride(), "2x6");
    EXPECT_EQ(list.rows(kMatSheetFillFraming)[0].getDescriptionOverride(), "stud, kiln dried");
    EXPECT_EQ(list.rows(kMatSheetFillFraming)[0].sizeJoined(), "2x6");

    // A typed quantity below one is raised to 1, so a row read from the sheet does not end up with
    // 0 or less.
    for (const char* quantity : {"0", "-4"}) {
        sheet.setText(kQuantity, 2, quantity);
        list.readFromSheet(sheet);
        EXPECT_EQ(list.rows(kMatSheetFillFraming)[0].getQuantity(), 1) << quantity;
    }
    sheet.setText(kQuantity, 2, " 7");
    // The count of a computed row is the plan's, not the sheet's.
    sheet.setText(kCount, 2, "99");
    sheet.setText(kCount, 3, "  5");
    sheet.setText(kComment, 2, "north wall");
    sheet.setText(kUse, 2, "f");
    list.readFromSheet(sheet);
    const matRecord& row = list.rows(kMatSheetFillFraming)[0];
    EXPECT_EQ(row.getQuantity(), 7);
    EXPECT_EQ(row.getCount(), 10);
    EXPECT_EQ(row.getComment(), "north wall");
    // An ordinary list does not read the Use column.
    EXPECT_TRUE(row.isUsed());
    EXPECT_EQ(list.rows(kMatSheetFillFraming)[1].getCount(), 5);
}

TEST(MatSheetReadBack, MasterListsReadUseAndSubRowsAreReadToo)
{
    matList master(matColumnSet::masterDefaults(), nullptr, true);
    matRecord parent = rowOfInMatSheetFill("wall", 1);
    parent.addSubRow(rowOfInMatSheetFill("stud", 8));
    master.rows(kMatSheetFillFraming).push_back(parent);
    TableSheet sheet;
    fill(master, sheet);
    const matRecord& shown = master.rows(kMatSheetFillFraming)[0];
    ASSERT_EQ(shown.getSheetRow(), 2);
    ASSERT_EQ(shown.getSubRows()[0].getSheetRow(), 3);
    // Use is shown as t or f. A master list takes a typed f over into the row, unlike the ordinary
    // list above, which ignores the cell.
    EXPECT_EQ(sheet.getText(kUse, 2), "t");
    sheet.setText(kUse, 2, "f");
    // Sheet row 3 belongs to the sub-row, so the read has to descend into sub-rows and go by the
    // sheet row of each.
    sheet.setText(kPrice, 3, "3.75");
    master.readFromSheet(sheet);
    EXPECT_FALSE(master.rows(kMatSheetFillFraming)[0].isUsed());
    EXPECT_EQ(master.rows(kMatSheetFillFraming)[0].getSubRows()[0].getPrice(), 375);
}

// The Unit column shows the data file's text of a row's unit type, or the
// unit the user chose; read back unchanged it leaves the row's unit alone,
// another text becomes the row's own unit.
TEST(MatSheetReadBack, TheUnitCellShowsTheRowsUnitAndKeepsItWhenUnchanged)
{
    matList list(matColumnSet::reportDefaults(), nullptr, false);
    matRecord concrete = rowOfInMatSheetFill("concrete", 237);
    concrete.setUnitType(8);
    list.rows(kMatSheetFillFraming).push_back(concrete);
    list.rows(kMatSheetFillFraming).push_back(rowOfInMatSheetFill("blocks", 4));
    TableSheet sheet;
    fill(list, sheet);
    EXPECT_EQ(sheet.getText(kUnit, 2), "CY");
    EXPECT_EQ(sheet.getText(kUnit, 3), "EA");
    // Reading an unchanged sheet must not turn the shown text into a custom unit, or the row would
    // no longer follow its unit type.
    list.readFromSheet(sheet);
    // This refers to the row inside the list, so the checks after the second read see the result
    // of that read.
    const matRecord& blocks = list.rows(kMatSheetFillFraming)[1];
    EXPECT_FALSE(blocks.hasCustomUnit());
    EXPECT_EQ(blocks.shownUnitText(), "EA");

    sheet.setText(kUnit, 3, "pallets");
    list.readFromSheet(sheet);
    EXPECT_TRUE(blocks.hasCustomUnit());
    EXPECT_EQ(blocks.shownUnitText(), "pallets");
    TableSheet again;
    // A second fill into a new sheet shows that the text was kept in the row and not just in the
    // cell.
    fill(list, again);
    EXPECT_EQ(again.getText(kUnit, 3), "pallets");
}
