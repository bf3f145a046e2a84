#pragma once
// Cell formulas of the spreadsheet grid: numbers, cell references in column
// letter and row number form (A1, F12, AB3), + - * /, parentheses, unary
// signs and SUM over a rectangular range (SUM(M3:M9)) or a list of terms.
// A formula is parsed once into a postfix program and evaluated against a
// lookup of cell values; errors travel as values, never as exceptions.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace host {

// What went wrong while a value was made; none for a good number.
enum class SheetError : uint8_t {
    none,
    syntax,    // the formula text does not parse
    reference, // a reference outside the sheet
    cycle,     // the formula depends on itself
    divide,    // division by zero
    value,     // arithmetic on a text that is not a number
    name,      // an unknown function
};

// The text a cell shows for an error.
const char* sheetErrorText(SheetError error);

// A cell's value as formulas see it: a number, a text that is not a number
// (SUM skips it, arithmetic refuses it), or an error.
struct SheetValue {
    double number = 0.0;
    SheetError error = SheetError::none;
    bool isText = false;

    static SheetValue of(double number) { return SheetValue{number, SheetError::none, false}; }
    static SheetValue failed(SheetError error) { return SheetValue{0.0, error, false}; }
    static SheetValue text() { return SheetValue{0.0, SheetError::none, true}; }
    bool ok() const { return error == SheetError::none && !isText; }
};

// A rectangle of cells, 1-based and inclusive (one cell when both corners
// are equal).
struct SheetRange {
    int32_t firstColumn = 0;
    int32_t firstRow = 0;
    int32_t lastColumn = 0;
    int32_t lastRow = 0;
};

class SheetFormula {
public:
    // Parses the text (a leading '=' is allowed); a text that does not parse
    // gives a formula whose value is the syntax error.
    static SheetFormula parse(const std::string& text);

    SheetError parseError() const { return mParseError; }
    // Every cell or range the formula reads, in the order it reads them.
    const std::vector<SheetRange>& references() const { return mReferences; }

    // The value, the cells read through the lookup. References outside
    // columns 1..columns or rows 1..rows give the reference error.
    using Lookup = std::function<SheetValue(int32_t column, int32_t row)>;
    SheetValue evaluate(const Lookup& lookup, int32_t columns, int32_t rows) const;

    // One step of the postfix program.
    struct Step {
        // range pushes the sum of the range's numbers; sum adds its terms.
        enum Kind : uint8_t { number, cell, range, sum, add, subtract, multiply, divide, negate } kind;
        double constant = 0.0;
        int32_t reference = -1; // index into the references of cell and range terms
        int32_t terms = 0;      // operands of a sum
    };

private:
    std::vector<Step> mSteps;
    std::vector<SheetRange> mReferences;
    SheetError mParseError = SheetError::none;

    friend class SheetFormulaParser;
};

// Column letters: 1 is "A", 26 "Z", 27 "AA".
std::string sheetColumnName(int32_t column);

// A number from a cell text: blanks around it allowed, a sign, digits with
// an optional point and exponent; false for anything else (and for an
// empty text).
bool parseSheetNumber(const std::string& text, double& number);

} // namespace host
