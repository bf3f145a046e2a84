// The grid's formulas and its cell store, apart from any window: a table of
// formulas over a small sheet (precedence, references, ranges, errors),
// cycles found without hanging, values following changes, typed edits
// refused where the cell says so, and tab-separated text in and out.
#include <gtest/gtest.h>

#include <string>

#include "host/SheetCells.h"
#include "host/SheetFormula.h"

namespace {

using host::SheetCells;
using host::SheetCellType;
using host::SheetError;

// A 4 x 6 sheet: A1 2, A2 3, A3 4, B1 "10.5", B2 " 7 " (blanks around a
// number), B3 "nails" (a text), C1 empty.
SheetCells smallSheet()
{
    // Arguments go column first, then row: 4 columns by 6 rows, so setText(2, 1, ...) writes B1
    // and (4, 6) is D6. The table below counts on this size, since column E and row 7 have to lie
    // just outside.
    SheetCells cells(4, 6);
    cells.setText(1, 1, "2");
    cells.setText(1, 2, "3");
    cells.setText(1, 3, "4");
    cells.setText(2, 1, "10.5");
    cells.setText(2, 2, " 7 ");
    cells.setText(2, 3, "nails");
    return cells;
}

// One row of the table. The number is compared only when error is none, so the rows expecting an
// error carry a 0 that nothing reads.
struct FormulaCase {
    const char* formula;
    double number;
    SheetError error;
};

// Holds no state of its own: each case builds a new sheet, so no formula sees what another one
// left behind.
class FormulaTable : public testing::TestWithParam<FormulaCase> {};

TEST_P(FormulaTable, GivesTheValueOrTheError)
{
    const FormulaCase& c = GetParam();
    SheetCells cells = smallSheet();
    // The formula goes into D6, which no range in the table covers, so no case reads its own cell
    // and turns into a cycle by accident.
    cells.setFormula(4, 6, c.formula);
    const host::SheetValue value = cells.value(4, 6);
    EXPECT_EQ(value.error, c.error) << c.formula;
    if (c.error == SheetError::none) {
        // Compared within a few units of the last binary place, because a result such as
        // 2*(1+3/100) = 2.06 has no exact binary form.
        EXPECT_DOUBLE_EQ(value.number, c.number) << c.formula;
        EXPECT_FALSE(value.isText);
    } else {
        // An error has to reach the screen too: the cell shows the error's own text in place of a
        // number.
        EXPECT_EQ(cells.displayText(4, 6), host::sheetErrorText(c.error)) << c.formula;
    }
}

// Several cases are chosen so that a wrong order gives another number: 10-4-3 is 3 from the left
// but 9 from the right, and 12/4/3 is 1 against 9. SUM(A1:B3) adds 2+3+4+10.5+7 = 26.5 and passes
// over "nails", while B3 read directly is a value error. In the last case both halves fail, A1-2
// being 0 and A9 lying below row 6, and the left error is the one kept.
INSTANTIATE_TEST_SUITE_P(
    Formulas, FormulaTable,
    testing::Values(
        // Numbers and precedence.
        FormulaCase{"7", 7, SheetError::none}, FormulaCase{"=1+2*3", 7, SheetError::none},
        FormulaCase{"(1+2)*3", 9, SheetError::none}, FormulaCase{"10-4-3", 3, SheetError::none},
        FormulaCase{"2*3/4", 1.5, SheetError::none}, FormulaCase{"12/4/3", 1, SheetError::none},
        FormulaCase{"-2*-3", 6, SheetError::none}, FormulaCase{"2--3", 5, SheetError::none},
        FormulaCase{" 1 + ( 2 ) * .5 ", 2, SheetError::none}, FormulaCase{"1.5e2/3", 50, SheetError::none},
        // References: numbers around blanks read, empty cells are 0, lower
        // case letters name the same columns.
        FormulaCase{"A1+A2*A3", 14, SheetError::none}, FormulaCase{"(A1+B1)*A2", 37.5, SheetError::none},
        FormulaCase{"b2*2", 14, SheetError::none}, FormulaCase{"C1+1", 1, SheetError::none},
        FormulaCase{"A1*(1+(A2/100.0))", 2.06, SheetError::none},
        // SUM of ranges (either corner first) and of terms; texts skipped.
        FormulaCase{"SUM(A1:A3)", 9, SheetError::none}, FormulaCase{"SUM(A3:A1)", 9, SheetError::none},
        FormulaCase{"SUM(A1:B3)", 26.5, SheetError::none}, FormulaCase{"sum(A1,A2,5)", 10, SheetError::none},
        FormulaCase{"SUM(A1:A3)+SUM(B1:B2)", 26.5, SheetError::none}, FormulaCase{"SUM()", 0, SheetError::none},
        FormulaCase{"A1+SUM(A2:A3)*2", 16, SheetError::none},
        // Errors.
        FormulaCase{"1+", 0, SheetError::syntax}, FormulaCase{"(1+2", 0, SheetError::syntax},
        FormulaCase{"1+2)", 0, SheetError::syntax}, FormulaCase{"A1:A3", 0, SheetError::syntax},
        FormulaCase{"", 0, SheetError::syntax}, FormulaCase{"1 2", 0, SheetError::syntax},
        FormulaCase{"A", 0, SheetError::syntax}, FormulaCase{"SUM(A1:)", 0, SheetError::syntax},
        FormulaCase{"AVG(A1:A3)", 0, SheetError::name}, FormulaCase{"E1", 0, SheetError::reference},
        FormulaCase{"A7", 0, SheetError::reference}, FormulaCase{"A0+1", 0, SheetError::reference},
        FormulaCase{"SUM(A1:E2)", 0, SheetError::reference}, FormulaCase{"A1/0", 0, SheetError::divide},
        FormulaCase{"A1/C1", 0, SheetError::divide}, FormulaCase{"B3*2", 0, SheetError::value},
        FormulaCase{"B3", 0, SheetError::value}, FormulaCase{"1/(A1-2)+A9", 0, SheetError::divide}));

TEST(SheetFormulaParse, DeepNestingIsRefusedNotOverflowed)
{
    // A parser that calls itself for each bracket would use up the stack here, so depth needs a
    // limit that ends in a syntax error. Minus signs nest in the same way and need it as well.
    // Fifty levels must still parse, which keeps the limit from being set too low.
    const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
    EXPECT_EQ(host::SheetFormula::parse(deep).parseError(), SheetError::syntax);
    const std::string signs = std::string(100000, '-') + "1";
    EXPECT_EQ(host::SheetFormula::parse(signs).parseError(), SheetError::syntax);
    const std::string fine = std::string(50, '(') + "1" + std::string(50, ')');
    EXPECT_EQ(host::SheetFormula::parse(fine).parseError(), SheetError::none);
}

TEST(SheetFormulaParse, HugeReferencesAreRefused)
{
    // 99999999999 is more than a 32-bit number holds, and the long column name overflows likewise.
    // Both must fail while being read rather than wrap round to some cell that exists. A reference
    // of ordinary size such as A7 gets its error from the sheet instead, as parse is given no
    // sheet to measure against.
    EXPECT_EQ(host::SheetFormula::parse("A99999999999").parseError(), SheetError::syntax);
    EXPECT_EQ(host::SheetFormula::parse("ZZZZZZZZZZZZ1").parseError(), SheetError::syntax);
}

TEST(SheetFormulaParse, ColumnNamesAndNumbers)
{
    // Column names count in 26 letters without a zero: 27 is 1*26+1, so AA, and 53 is 2*26+1, so
    // BA. Z to AA is the step where a plain base-26 conversion goes wrong.
    EXPECT_EQ(host::sheetColumnName(1), "A");
    EXPECT_EQ(host::sheetColumnName(26), "Z");
    EXPECT_EQ(host::sheetColumnName(27), "AA");
    EXPECT_EQ(host::sheetColumnName(53), "BA");
    double number = 0;
    EXPECT_TRUE(host::parseSheetNumber("  -12.50 ", number));
    EXPECT_DOUBLE_EQ(number, -12.5);
    EXPECT_TRUE(host::parseSheetNumber("+3", number));
    EXPECT_DOUBLE_EQ(number, 3);
    // The whole text has to be one finite number with at most one sign. Blanks alone are not a 0,
    // a comma is no decimal point, and 1e999 is refused because it is too large for a double.
    for (const char* bad : {"", "  ", "12a", "1,5", "--1", "+-1", "nan", "inf", "1e999"}) {
        EXPECT_FALSE(host::parseSheetNumber(bad, number)) << bad;
    }
}

TEST(SheetCycles, EveryFormulaOnACycleShowsTheCycleAndTheRestStillWork)
{
    SheetCells cells(3, 5);
    cells.setFormula(1, 1, "B1+1");
    cells.setFormula(2, 1, "C1+1");
    cells.setFormula(3, 1, "A1+1"); // A1 -> B1 -> C1 -> A1
    cells.setFormula(1, 2, "A2");   // itself
    cells.setFormula(1, 3, "SUM(A1:A2)+1"); // reads a cycle
    cells.setFormula(1, 4, "SUM(A3:A5)");   // its range holds itself
    cells.setText(2, 5, "4");
    cells.setFormula(3, 5, "B5*2"); // not on any cycle
    // Each cell of the ring is asked in turn, so the answer may not depend on which of them the
    // evaluation started from.
    for (int32_t column = 1; column <= 3; ++column) {
        EXPECT_EQ(cells.value(column, 1).error, SheetError::cycle) << column;
        EXPECT_EQ(cells.displayText(column, 1), "#CYCLE!");
    }
    EXPECT_EQ(cells.value(1, 2).error, SheetError::cycle);
    // A3 is not on the cycle itself, but what it sums has no value, so the cycle error passes on
    // to it.
    EXPECT_EQ(cells.value(1, 3).error, SheetError::cycle);
    EXPECT_EQ(cells.value(1, 4).error, SheetError::cycle);
    EXPECT_DOUBLE_EQ(cells.value(3, 5).number, 8);

    // Breaking the cycle gives numbers again.
    cells.setText(3, 1, "5");
    // C1 is now 5, so B1 is 6 and A1 is 7. Neither formula was edited, so a change has to clear
    // the cycle error from the cells that depend on it, not just from the cell written.
    EXPECT_DOUBLE_EQ(cells.value(1, 1).number, 7);
    EXPECT_DOUBLE_EQ(cells.value(2, 1).number, 6);
}

TEST(SheetCycles, ALongChainIsWorkedOutWithoutRecursion)
{
    constexpr int32_t kRows = 200000;
    SheetCells cells(2, kRows);
    cells.setText(1, 1, "1");
    // Each cell adds 1 to the one above, so A200000 is 200000. Asking for the last cell leaves the
    // whole chain waiting on A1, and one nested call per link would overflow the stack.
    for (int32_t row = 2; row <= kRows; ++row) {
        cells.setFormula(1, row, "A" + std::to_string(row - 1) + "+1");
    }
    EXPECT_DOUBLE_EQ(cells.value(1, kRows).number, kRows);
    // Closing the chain into a ring makes every link a cycle.
    cells.setFormula(1, 1, "A" + std::to_string(kRows) + "+1");
    // A cell in the middle and the one that closed the ring stand for the rest. The values worked
    // out before the ring was closed must not be given again.
    EXPECT_EQ(cells.value(1, kRows / 2).error, SheetError::cycle);
    EXPECT_EQ(cells.value(1, 1).error, SheetError::cycle);
}

TEST(SheetValues, FormulasFollowChangesOfTheCellsTheyRead)
{
    // By number, columns 5, 6, 8 and 9 are E, F, H and I. Each row costs (2+1)*3.25 = 9.75, I7
    // adds the two rows to 19.5, and I8 reads I7, so a change has to travel through two further
    // formulas.
    SheetCells cells(14, 10);
    // A row's cost and a group's subtotal, as the materials list writes them.
    for (int32_t row = 5; row <= 6; ++row) {
        cells.setText(5, row, "2");
        cells.setText(6, row, "1");
        cells.setText(8, row, "3.25");
        cells.setFormula(9, row, "(E" + std::to_string(row) + "+F" + std::to_string(row) + ")*H" +
                                     std::to_string(row));
    }
    cells.setFormula(9, 7, "SUM(I5:I6)");
    cells.setFormula(9, 8, "I7");
    EXPECT_DOUBLE_EQ(cells.value(9, 8).number, 19.5);
    cells.setText(6, 6, "3");
    // F6 is now 3, so the row costs (2+3)*3.25 = 16.25 and the total becomes 9.75+16.25 = 26.
    EXPECT_DOUBLE_EQ(cells.value(9, 6).number, 16.25);
    EXPECT_DOUBLE_EQ(cells.value(9, 8).number, 26);
    // A text over a formula removes it; the cells reading it see the text.
    cells.setText(9, 5, "none");
    EXPECT_FALSE(cells.hasFormula(9, 5));
    // SUM skips the text now in I5, which leaves the 16.25 of I6 alone.
    EXPECT_DOUBLE_EQ(cells.value(9, 7).number, 16.25);
    // Rows cut away leave the reference outside the sheet.
    cells.setRows(6);
    cells.setRows(8);
    // Cutting to six rows drops the formulas of I7 and I8, and growing again brings back empty
    // rows. I5 became a text earlier, so I6 holds the one formula left.
    EXPECT_EQ(cells.formulaCount(), 1);
    cells.setFormula(9, 8, "I9");
    // Row 9 is past the eight rows there are now. Working everything out again must give the same
    // error, not a 0 as for an empty cell.
    EXPECT_EQ(cells.value(9, 8).error, SheetError::reference);
    cells.recalculate();
    EXPECT_EQ(cells.displayText(9, 8), "#REF!");
}

TEST(SheetValues, NumbersShowWithTheDecimalsOfTheirType)
{
    SheetCells cells(3, 3);
    SheetCellType money;
    money.kind = SheetCellType::decimal;
    money.digitsRight = 2;
    money.maximum = 9999999.99;
    cells.setCellType(1, 1, money);
    // The blanks in front do not stop the text from counting as a number, so it is shown without
    // them and with two decimals.
    cells.setText(1, 1, "      2.01");
    EXPECT_EQ(cells.displayText(1, 1), "2.01");
    cells.setText(1, 1, "12.5");
    EXPECT_EQ(cells.displayText(1, 1), "12.50");
    cells.setText(1, 1, "eleven");
    // setText takes a text that is no number even in a decimal cell, and shows it unchanged;
    // userEdit is where the type is enforced. A formula reading that cell then gets a value error.
    EXPECT_EQ(cells.displayText(1, 1), "eleven");
    cells.setCellType(2, 1, money);
    cells.setFormula(2, 1, "A1");
    EXPECT_EQ(cells.displayText(2, 1), "#VALUE!");
    cells.setText(1, 1, "1.005");
    cells.setFormula(2, 2, "A1*3");
    // Without a type the product shows up to 15 significant digits, which hides the binary
    // remainder. The two decimals set next round the binary value itself, so it goes down to 3.01.
    EXPECT_EQ(cells.displayText(2, 2), "3.015");
    cells.setCellType(2, 2, money);
    EXPECT_EQ(cells.displayText(2, 2), "3.01"); // 3.0149999... in binary
    cells.setFormula(3, 3, "0-0*1");
    EXPECT_EQ(cells.displayText(3, 3), "0");
    cells.setFormula(3, 3, "1/3");
    EXPECT_EQ(cells.displayText(3, 3), "0.333333333333333");
}

TEST(SheetEdits, TypedEditsAreRefusedWhereTheCellSaysSo)
{
    SheetCells cells(4, 4);
    SheetCellType integer;
    integer.kind = SheetCellType::integer;
    integer.maximum = 9999;
    SheetCellType label;
    label.kind = SheetCellType::staticText;
    SheetCellType shortText;
    shortText.maxLength = 3;
    cells.setCellType(1, 1, integer);
    cells.setCellType(2, 1, label);
    cells.setCellType(3, 1, shortText);
    cells.setText(1, 1, "5");

    // A fraction, a number above the maximum and a word are each refused whole: the stored 5
    // stays, and nothing is rounded or cut down to fit.
    EXPECT_FALSE(cells.userEdit(1, 1, "2.5"));
    EXPECT_FALSE(cells.userEdit(1, 1, "10000"));
    EXPECT_FALSE(cells.userEdit(1, 1, "five"));
    EXPECT_EQ(cells.getStoredText(1, 1), "5");
    EXPECT_TRUE(cells.userEdit(1, 1, " 42"));
    EXPECT_FALSE(cells.userEdit(2, 1, "x"));
    // A text that is too long is cut, not refused. The limit counts characters: the four typed
    // take six bytes, and the three kept take five, so no two-byte letter is split.
    EXPECT_TRUE(cells.userEdit(3, 1, "\xC3\xA9t\xC3\xA9s")); // "étés" kept to three characters
    EXPECT_EQ(cells.getStoredText(3, 1), "\xC3\xA9t\xC3\xA9");

    // A locked row refuses every cell but one unlocked in it; the whole-row
    // lock given again wins over the cell's own.
    cells.setLocked(-1, 2, true);
    cells.setLocked(3, 2, false);
    EXPECT_FALSE(cells.userEdit(1, 2, "a"));
    EXPECT_TRUE(cells.userEdit(3, 2, "b"));
    cells.setLocked(-1, 2, true);
    EXPECT_FALSE(cells.userEdit(3, 2, "c"));
    EXPECT_EQ(cells.getStoredText(3, 2), "b");
    // A cell outside the sheet is refused like a locked one, without making the sheet larger.
    EXPECT_FALSE(cells.userEdit(9, 9, "outside"));

    // A typed formula becomes a formula.
    EXPECT_TRUE(cells.userEdit(4, 4, "=A1*2"));
    // A1 holds the 42 typed above, since the refused edits left nothing behind.
    EXPECT_DOUBLE_EQ(cells.value(4, 4).number, 84);
}

TEST(SheetClipboardText, CopyAndPasteKeepLockedCells)
{
    SheetCells cells(3, 4);
    cells.setText(1, 1, "a\tb");
    cells.setText(2, 1, "2");
    cells.setFormula(3, 1, "B1*3");
    cells.setText(1, 2, "line\nbreak");
    // A tab or line break inside a cell becomes a blank, or it would split the cell in two when
    // pasted. The formula is copied as its result, 2*3 = 6, and empty cells keep their tabs so the
    // columns stay in line.
    EXPECT_EQ(cells.copyText({1, 1, 3, 2}), "a b\t2\t6\nline break\t\t\n");

    cells.setLocked(2, 4, true);
    cells.setText(2, 4, "kept");
    // Row 3 takes x, y and z, and "beyond" falls past the third column. Row 4 takes the 1 but not
    // the 2, as B4 is locked, and the 9 would need a fifth row. That makes four cells written.
    EXPECT_EQ(cells.pasteText(1, 3, "x\ty\tz\tbeyond\r\n1\t2\r\n9\n"), 4);
    EXPECT_EQ(cells.getStoredText(1, 3), "x");
    EXPECT_EQ(cells.getStoredText(3, 3), "z");
    EXPECT_EQ(cells.getStoredText(1, 4), "1");
    EXPECT_EQ(cells.getStoredText(2, 4), "kept");

    // Clearing also passes over the locked cell and leaves its text.
    cells.clearRange({1, 3, 3, 4});
    EXPECT_EQ(cells.getStoredText(1, 3), "");
    EXPECT_EQ(cells.getStoredText(2, 4), "kept");
}

TEST(SheetSettings, WholeRowSettingsGiveWayToCellsSetLater)
{
    SheetCells cells(4, 3);
    cells.setColours(1, 2, 2, 2, 0x112233, 0);
    // This range spans all four columns, so it sets whole rows and replaces the colour that two
    // cells of row 2 were given before.
    cells.setColours(1, 1, 4, 3, 0xAAAAAA, 0x010101); // whole rows
    EXPECT_EQ(cells.backColour(1, 2), 0xAAAAAA);
    cells.setColours(3, 2, 2, 2, 0x00FF00, 0); // corners in either order
    EXPECT_EQ(cells.backColour(2, 2), 0x00FF00);
    EXPECT_EQ(cells.backColour(3, 2), 0x00FF00);
    EXPECT_EQ(cells.backColour(4, 2), 0xAAAAAA);
    EXPECT_EQ(cells.foreColour(4, 2), 0x010101);

    // Column -1 means the whole row. The font is an index, and -1 comes back where none was set,
    // so 0 is a real choice and must not be taken for "none".
    cells.setFont(-1, 3, 1);
    cells.setFont(2, 3, 0);
    EXPECT_EQ(cells.font(1, 3), 1);
    EXPECT_EQ(cells.font(2, 3), 0);
    EXPECT_EQ(cells.font(1, 1), -1);

    // Stripes colour every row by parity, over what rows and cells had, and
    // rows added later too; colours given afterwards still win.
    cells.setRowStripes(0x000002, 0x000001, 0x000009);
    // The first colour goes to even rows and the second to odd ones; the third is the text colour
    // of both.
    EXPECT_EQ(cells.backColour(3, 2), 0x000002);
    EXPECT_EQ(cells.backColour(1, 1), 0x000001);
    EXPECT_EQ(cells.foreColour(4, 2), 0x000009);
    cells.setRows(5);
    EXPECT_EQ(cells.backColour(4, 5), 0x000001);
    cells.setColours(2, 5, 2, 5, 0x0000FF, 0);
    EXPECT_EQ(cells.backColour(2, 5), 0x0000FF);
    EXPECT_EQ(cells.backColour(1, 5), 0x000001);

    cells.setBorder(2, 2, 16, 0x0000FF);
    // Clearing has to reach every layer: the stripes, the rows, the single cells and the borders.
    // A layer left behind would show through again.
    cells.clearSettings();
    EXPECT_EQ(cells.backColour(1, 5), host::kNoColour);
    EXPECT_EQ(cells.borderStyle(2, 2), 0);
    EXPECT_EQ(cells.backColour(3, 2), host::kNoColour);
    EXPECT_EQ(cells.font(1, 3), -1);
}

} // namespace
