// The formula parser (recursive descent into a postfix program) and the
// evaluator of that program.
#include "host/SheetFormula.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace host {

const char* sheetErrorText(SheetError error)
{
    switch (error) {
    case SheetError::none:
        return "";
    case SheetError::syntax:
        return "#SYNTAX!";
    case SheetError::reference:
        return "#REF!";
    case SheetError::cycle:
        return "#CYCLE!";
    case SheetError::divide:
        return "#DIV/0!";
    case SheetError::value:
        return "#VALUE!";
    case SheetError::name:
        return "#NAME?";
    }
    // Reached for a value outside the enumerators. The switch has no default, so a compiler can
    // warn when a new error lacks its text.
    return "#ERROR!";
}

std::string sheetColumnName(int32_t column)
{
    // Letters are digits 1 to 26 with no zero, hence the column - 1 in both steps, and they come
    // out last first. 28 gives B, then 27 / 26 = 1 gives A: AB. Zero or less gives an empty name.
    std::string name;
    while (column > 0) {
        const int32_t digit = (column - 1) % 26;
        name.insert(name.begin(), static_cast<char>('A' + digit));
        column = (column - 1) / 26;
    }
    return name;
}

// The whole text apart from surrounding white space must be one finite number; on false, number
// keeps its old value.
bool parseSheetNumber(const std::string& text, double& number)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) {
        ++first;
    }
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) {
        --last;
    }
    if (first == last) {
        return false;
    }
    // std::from_chars takes a minus but no plus, so one plus is skipped here. The sign check after
    // it refuses +-5, which would otherwise pass as -5.
    if (text[first] == '+') {
        ++first;
        if (first == last || text[first] == '-' || text[first] == '+') {
            return false;
        }
    }
    const char* begin = text.data() + first;
    const char* end = text.data() + last;
    double value = 0.0;
    const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
    // Refuses trailing characters as in 12x, values out of range such as 1e999, and the words inf
    // and nan, which std::from_chars accepts.
    if (error != std::errc() || stop != end || !std::isfinite(value)) {
        return false;
    }
    number = value;
    return true;
}

// Parses one formula text into the formula's program. Nesting is bounded so
// that a long run of parentheses cannot exhaust the stack.
class SheetFormulaParser {
public:
    // Text and formula are held by reference and must outlive the parser, which keeps one position
    // and is meant for a single run.
    SheetFormulaParser(const std::string& text, SheetFormula& formula) : mText(text), mFormula(formula) {}

    void run()
    {
        skipBlanks();
        if (mPos < mText.size() && mText[mPos] == '=') {
            ++mPos;
        }
        // Blanks may follow the expression, but other leftover text, as in 1 2, is a syntax error;
        // so is an empty text, because primary finds no operand.
        if (!expression() || (skipBlanks(), mPos != mText.size())) {
            fail(SheetError::syntax);
        }
        // A failed parse may leave half a program behind. Clearing it means no incomplete steps or
        // references remain beside the error.
        if (mFormula.mParseError != SheetError::none) {
            mFormula.mSteps.clear();
            mFormula.mReferences.clear();
        }
    }

private:
    // Counts nested expressions, signs and SUM calls together. The outermost expression takes one
    // level, so 199 parentheses around a number are accepted and 200 are not.
    static constexpr int kMaxDepth = 200;
    // Bound for column and row numbers while they are read, far below the int32_t limit, so the
    // later casts lose nothing.
    static constexpr int32_t kMaxIndex = 1 << 24;

    void fail(SheetError error)
    {
        // The first error is kept: an unknown function records name, and the syntax error that run
        // adds as the failure travels up does not overwrite it.
        if (mFormula.mParseError == SheetError::none) {
            mFormula.mParseError = error;
        }
    }

    void skipBlanks()
    {
        while (mPos < mText.size() && std::isspace(static_cast<unsigned char>(mText[mPos]))) {
            ++mPos;
        }
    }

    bool take(char c)
    {
        skipBlanks();
        if (mPos < mText.size() && mText[mPos] == c) {
            ++mPos;
            return true;
        }
        return false;
    }

    void emit(SheetFormula::Step::Kind kind)
    {
        SheetFormula::Step step{kind};
        mFormula.mSteps.push_back(step);
    }

    // Sums and differences, the loosest level: term binds tighter, unary tighter still, and
    // primary reads the operands. Operands are emitted before their operator, so 2+3*4 becomes 2 3
    // 4 multiply add. The loop makes it left-associative: 7-2-1 is (7-2)-1 = 4.
    bool expression()
    {
        if (++mDepth > kMaxDepth) {
            return false;
        }
        bool good = term();
        while (good) {
            if (take('+')) {
                good = term();
                // Emitted even when the operand failed, which does no harm because run clears the
                // steps of a failed parse.
                emit(SheetFormula::Step::add);
            } else if (take('-')) {
                good = term();
                emit(SheetFormula::Step::subtract);
            } else {
                break;
            }
        }
        --mDepth;
        return good;
    }

    bool term()
    {
        bool good = unary();
        while (good) {
            if (take('*')) {
                good = unary();
                emit(SheetFormula::Step::multiply);
            } else if (take('/')) {
                good = unary();
                emit(SheetFormula::Step::divide);
            } else {
                break;
            }
        }
        return good;
    }

    // A sign binds to the operand right after it, so -2*3 is (-2)*3 and 2*-3 is allowed. Each sign
    // recurses and therefore counts toward the depth limit; a plus emits no step.
    bool unary()
    {
        if (take('-')) {
            if (++mDepth > kMaxDepth) {
                return false;
            }
            const bool good = unary();
            --mDepth;
            emit(SheetFormula::Step::negate);
            return good;
        }
        if (take('+')) {
            if (++mDepth > kMaxDepth) {
                return false;
            }
            const bool good = unary();
            --mDepth;
            return good;
        }
        return primary();
    }

    // A cell reference at the position: letters then digits. False (the
    // position unchanged) when there is none.
    bool reference(int32_t& column, int32_t& row)
    {
        skipBlanks();
        size_t pos = mPos;
        int64_t col = 0;
        while (pos < mText.size() && std::isalpha(static_cast<unsigned char>(mText[pos]))) {
            // Base 26 with A as 1, the inverse of sheetColumnName: AB is 1*26+2 = 28. Lower-case
            // letters count the same.
            col = col * 26 + (std::toupper(static_cast<unsigned char>(mText[pos])) - 'A' + 1);
            if (col > kMaxIndex) {
                return false;
            }
            ++pos;
        }
        // Letters without digits are no reference, which leaves SUM( to be read as a function
        // name. Row 0, as in A0, does parse and becomes a reference error on evaluation.
        if (pos == mPos || pos >= mText.size() || !std::isdigit(static_cast<unsigned char>(mText[pos]))) {
            return false;
        }
        int64_t number = 0;
        while (pos < mText.size() && std::isdigit(static_cast<unsigned char>(mText[pos]))) {
            number = number * 10 + (mText[pos] - '0');
            if (number > kMaxIndex) {
                return false;
            }
            ++pos;
        }
        mPos = pos;
        column = static_cast<int32_t>(col);
        row = static_cast<int32_t>(number);
        return true;
    }

    int32_t addReference(const SheetRange& range)
    {
        mFormula.mReferences.push_back(range);
        return static_cast<int32_t>(mFormula.mReferences.size() - 1);
    }

    bool number()
    {
        skipBlanks();
        const char* begin = mText.data() + mPos;
        const char* end = mText.data() + mText.size();
        double value = 0.0;
        // Reads as far as the number goes, exponent included, so 1e3*2 stops at the asterisk with
        // 1000. A lone point or an out-of-range value fails.
        const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
        if (error != std::errc() || stop == begin) {
            return false;
        }
        mPos += static_cast<size_t>(stop - begin);
        SheetFormula::Step step{SheetFormula::Step::number};
        step.constant = value;
        mFormula.mSteps.push_back(step);
        return true;
    }

    // The arguments of SUM: ranges or expressions, separated by commas.
    bool sumArguments()
    {
        int32_t terms = 0;
        if (!take(')')) {
            do {
                // An argument may start with a reference without being a range, as in SUM(A1+B1).
                // The position is kept so that, when no colon follows, the argument can be read
                // again as an expression.
                const size_t start = mPos;
                int32_t column = 0;
                int32_t row = 0;
                bool isRange = false;
                if (reference(column, row)) {
                    int32_t lastColumn = 0;
                    int32_t lastRow = 0;
                    if (take(':')) {
                        if (!reference(lastColumn, lastRow)) {
                            return false;
                        }
                        isRange = true;
                        // Corners may be given in either order: B3:A1 is stored as A1:B3, which
                        // the loops and bounds check of evaluate rely on.
                        SheetRange range{std::min(column, lastColumn), std::min(row, lastRow),
                                         std::max(column, lastColumn), std::max(row, lastRow)};
                        SheetFormula::Step step{SheetFormula::Step::range};
                        step.reference = addReference(range);
                        mFormula.mSteps.push_back(step);
                    } else {
                        mPos = start;
                    }
                }
                if (!isRange && !expression()) {
                    return false;
                }
                ++terms;
            } while (take(','));
            if (!take(')')) {
                return false;
            }
        }
        // The step carries the number of arguments, so evaluate knows how many stack values to
        // take. SUM() has zero terms and yields 0.
        SheetFormula::Step step{SheetFormula::Step::sum};
        step.terms = terms;
        mFormula.mSteps.push_back(step);
        return true;
    }

    bool primary()
    {
        skipBlanks();
        if (mPos >= mText.size()) {
            return false;
        }
        const char c = mText[mPos];
        if (c == '(') {
            ++mPos;
            return expression() && take(')');
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            return number();
        }
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            return false;
        }
        int32_t column = 0;
        int32_t row = 0;
        // References are tried before function names, so SUM1 is a cell, while a name directly
        // followed by a parenthesis falls through to the part below.
        if (reference(column, row)) {
            SheetFormula::Step step{SheetFormula::Step::cell};
            step.reference = addReference(SheetRange{column, row, column, row});
            mFormula.mSteps.push_back(step);
            return true;
        }
        std::string name;
        while (mPos < mText.size() && std::isalnum(static_cast<unsigned char>(mText[mPos]))) {
            name.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(mText[mPos]))));
            ++mPos;
        }
        if (!take('(')) {
            return false;
        }
        if (name != "SUM") {
            fail(SheetError::name);
            return false;
        }
        // Argument lists take a level of their own, besides the one that each expression inside
        // them takes.
        if (++mDepth > kMaxDepth) {
            return false;
        }
        const bool good = sumArguments();
        --mDepth;
        return good;
    }

    const std::string& mText;
    SheetFormula& mFormula;
    size_t mPos = 0;
    int mDepth = 0;
};

SheetFormula SheetFormula::parse(const std::string& text)
{
    SheetFormula formula;
    SheetFormulaParser(text, formula).run();
    return formula;
}

namespace {

// Four comparisons are enough because the parser stores ranges with first no greater than last.
bool inside(const SheetRange& range, int32_t columns, int32_t rows)
{
    return range.firstColumn >= 1 && range.firstRow >= 1 && range.lastColumn <= columns && range.lastRow <= rows;
}

// The result of an operation on two values: the first error wins, a text
// operand is a value error.
SheetValue combine(const SheetValue& left, const SheetValue& right, SheetFormula::Step::Kind kind)
{
    if (left.error != SheetError::none) {
        return left;
    }
    if (right.error != SheetError::none) {
        return right;
    }
    if (left.isText || right.isText) {
        return SheetValue::failed(SheetError::value);
    }
    double result = 0.0;
    switch (kind) {
    case SheetFormula::Step::add:
        result = left.number + right.number;
        break;
    case SheetFormula::Step::subtract:
        result = left.number - right.number;
        break;
    case SheetFormula::Step::multiply:
        result = left.number * right.number;
        break;
    default:
        // Tested before dividing, so that 1/0 and 0/0 both report a division error and not the
        // value error of a non-finite result.
        if (right.number == 0.0) {
            return SheetValue::failed(SheetError::divide);
        }
        result = left.number / right.number;
        break;
    }
    // Overflow, as in 1e308*10, becomes a value error, so infinity is not passed on to later
    // steps.
    if (!std::isfinite(result)) {
        return SheetValue::failed(SheetError::value);
    }
    return SheetValue::of(result);
}

} // namespace

// Runs the postfix steps on a stack: operands are pushed, and operators replace their operands
// with one result. For 2 3 4 multiply add the stack goes from 2 3 4 to 2 12 to 14. Errors travel
// as values through the remaining steps. The lookup is asked only for positions within columns and
// rows.
SheetValue SheetFormula::evaluate(const Lookup& lookup, int32_t columns, int32_t rows) const
{
    if (mParseError != SheetError::none) {
        return SheetValue::failed(mParseError);
    }
    std::vector<SheetValue> stack;
    stack.reserve(8);
    for (const Step& step : mSteps) {
        switch (step.kind) {
        case Step::number:
            stack.push_back(SheetValue::of(step.constant));
            break;
        case Step::cell: {
            const SheetRange& at = mReferences[static_cast<size_t>(step.reference)];
            stack.push_back(inside(at, columns, rows) ? lookup(at.firstColumn, at.firstRow)
                                                      : SheetValue::failed(SheetError::reference));
            break;
        }
        case Step::range: {
            const SheetRange& range = mReferences[static_cast<size_t>(step.reference)];
            if (!inside(range, columns, rows)) {
                stack.push_back(SheetValue::failed(SheetError::reference));
                break;
            }
            SheetValue total = SheetValue::of(0.0);
            // The break below leaves just the inner loop, so the row condition also tests for an
            // error. The first error, row by row, becomes the value of the range.
            for (int32_t row = range.firstRow; row <= range.lastRow && total.error == SheetError::none; ++row) {
                for (int32_t column = range.firstColumn; column <= range.lastColumn; ++column) {
                    const SheetValue cell = lookup(column, row);
                    if (cell.error != SheetError::none) {
                        total = cell;
                        break;
                    }
                    // Text cells in a range are skipped, so a title above a column of numbers does
                    // not spoil its total.
                    if (!cell.isText) {
                        total.number += cell.number;
                    }
                }
            }
            stack.push_back(total);
            break;
        }
        case Step::sum: {
            SheetValue total = SheetValue::of(0.0);
            // The arguments are the topmost step.terms values; in 1+SUM(2,3) the 1 below them
            // stays on the stack for the later add.
            const size_t first = stack.size() - static_cast<size_t>(step.terms);
            for (size_t n = first; n < stack.size(); ++n) {
                // Plain text arguments are skipped as in ranges, but errors go through combine,
                // which keeps the first one. With a text in A1, SUM(A1) is 0 while A1+1 is a value
                // error.
                if (!stack[n].isText || stack[n].error != SheetError::none) {
                    total = combine(total, stack[n], Step::add);
                }
            }
            stack.resize(first);
            stack.push_back(total);
            break;
        }
        case Step::negate:
            // Negation is worked out as 0 minus the operand, so combine treats errors and text as
            // for the other operators.
            stack.back() = combine(SheetValue::of(0.0), stack.back(), Step::subtract);
            break;
        default: {
            // The right operand was pushed last, so it comes off first; swapping the two would
            // turn 7-2 into 2-7. It is copied because pop_back destroys the element.
            const SheetValue right = stack.back();
            stack.pop_back();
            stack.back() = combine(stack.back(), right, step.kind);
            break;
        }
        }
    }
    // A complete program leaves exactly one value; one without steps leaves none and is reported
    // as a syntax error.
    if (stack.size() != 1) {
        return SheetValue::failed(SheetError::syntax);
    }
    SheetValue result = stack.back();
    // A formula's result is a number or an error, so a bare reference to a text cell, such as =A1,
    // gives a value error.
    if (result.isText) {
        return SheetValue::failed(SheetError::value);
    }
    return result;
}

} // namespace host
