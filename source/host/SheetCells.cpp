// The grid's cell store and its formula values.
#include "host/SheetCells.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace host {

namespace {

// Lets getStoredText and header return a reference even when the cell or column does not exist.
const std::string kEmpty;

// A number in plain form: with the given decimals, or (decimals < 0) in up
// to 15 significant digits.
std::string formatNumber(double number, int32_t decimals)
{
    // A number whose digits do not fit these 64 characters, such as 1e70 in fixed form, makes
    // to_chars fail and is shown as #VALUE!.
    char buffer[64];
    std::to_chars_result done{};
    if (decimals >= 0) {
        done = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed, std::min(decimals, 20));
    } else {
        // Fifteen digits hide binary rounding noise: 0.1 + 0.2 comes out as 0.3.
        done = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, 15);
    }
    if (done.ec != std::errc()) {
        return "#VALUE!";
    }
    std::string text(buffer, done.ptr);
    // A negative zero shows as zero.
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) {
        // Reached only when the text has no digit but zero. For example -0.004 with two decimals
        // gives -0.00, which becomes 0.00, while -0.01 keeps its sign.
        text.erase(0, 1);
    }
    return text;
}

// The decimals a cell type shows numbers with; -1 for plain form.
int32_t shownDecimals(const SheetCellType& type)
{
    if (type.kind == SheetCellType::decimal) {
        return std::max(type.digitsRight, 0);
    }
    return type.kind == SheetCellType::integer ? 0 : -1;
}

// Cuts a UTF-8 text to at most the given number of characters.
std::string limitCharacters(const std::string& text, int32_t characters)
{
    // Zero or a negative limit means no limit.
    if (characters <= 0) {
        return text;
    }
    int32_t seen = 0;
    for (size_t n = 0; n < text.size(); ++n) {
        // UTF-8 continuation bytes have the form 10xxxxxx, so only the first byte of a character
        // is counted. With a limit of 2, "héllo" is cut before its first l, at byte 3, and é keeps
        // both of its bytes.
        if ((static_cast<unsigned char>(text[n]) & 0xC0) != 0x80) {
            if (seen == characters) {
                return text.substr(0, n);
            }
            ++seen;
        }
    }
    return text;
}

// Tabs and line breaks separate fields and rows in copied text, so those inside a cell turn into
// spaces to keep one cell one field.
std::string flattened(std::string text)
{
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return text;
}

} // namespace

SheetCells::SheetCells(int32_t columns, int32_t rows)
{
    // Entry 0 is the default type. It must exist at all times, because cellType falls back to it
    // for cells that have no storage and clearSettings points cells at it.
    mTypes.push_back(SheetCellType{});
    setColumns(columns);
    setRows(rows);
}

void SheetCells::setColumns(int32_t columns)
{
    mColumns = std::max(columns, 0);
    for (Row& row : mRows) {
        // A row's cells are either empty, meaning not yet allocated, or exactly mColumns long.
        // Unallocated rows are left alone here and get the right length when cellAt first needs
        // them.
        if (!row.cells.empty()) {
            for (size_t n = static_cast<size_t>(mColumns); n < row.cells.size(); ++n) {
                // Cells about to be cut off must release their formulas first. Otherwise the slots
                // would stay in use with no cell pointing at them, and recalculate would go on
                // working them out.
                dropFormula(row.cells[n]);
            }
            row.cells.resize(static_cast<size_t>(mColumns));
        }
    }
    // Both lists are indexed by the column number itself, hence the extra element. Width 0 can be
    // set and read, but header 0 is refused by setHeader. Added columns start 9.0 wide.
    mHeaders.resize(static_cast<size_t>(mColumns) + 1);
    mWidths.resize(static_cast<size_t>(mColumns) + 1, 9.0);
    contentChanged();
}

void SheetCells::setRows(int32_t rows)
{
    rows = std::max(rows, 0);
    for (size_t n = static_cast<size_t>(rows); n < mRows.size(); ++n) {
        for (Cell& cell : mRows[n].cells) {
            dropFormula(cell);
        }
    }
    mRows.resize(static_cast<size_t>(rows));
    contentChanged();
}

// Allocates the whole row of cells on first access, so it is meant for writers; readers use
// findCell, which leaves the row as it is. The pointer holds only until the row's cells are
// resized.
SheetCells::Cell* SheetCells::cellAt(int32_t column, int32_t row)
{
    if (!contains(column, row)) {
        return nullptr;
    }
    Row& line = mRows[static_cast<size_t>(row - 1)];
    if (line.cells.empty()) {
        line.cells.resize(static_cast<size_t>(mColumns));
    }
    return &line.cells[static_cast<size_t>(column - 1)];
}

const SheetCells::Cell* SheetCells::findCell(int32_t column, int32_t row) const
{
    if (!contains(column, row)) {
        return nullptr;
    }
    const Row& line = mRows[static_cast<size_t>(row - 1)];
    return line.cells.empty() ? nullptr : &line.cells[static_cast<size_t>(column - 1)];
}

// Cells refer to formulas by index, so a slot is never erased from the middle of the list, which
// would shift the others. It is reset and its index kept for setFormula to reuse.
void SheetCells::dropFormula(Cell& cell)
{
    if (cell.formula >= 0) {
        Formula& formula = mFormulas[static_cast<size_t>(cell.formula)];
        formula = Formula{};
        mFreeFormulas.push_back(cell.formula);
        cell.formula = -1;
    }
}

void SheetCells::setText(int32_t column, int32_t row, const std::string& text)
{
    if (Cell* cell = cellAt(column, row)) {
        dropFormula(*cell);
        // Numbers are kept as typed too; they are parsed when a value or a display text is asked
        // for.
        cell->text = text;
        contentChanged();
    }
}

const std::string& SheetCells::getStoredText(int32_t column, int32_t row) const
{
    const Cell* cell = findCell(column, row);
    return cell == nullptr ? kEmpty : cell->text;
}

void SheetCells::setFormula(int32_t column, int32_t row, const std::string& text)
{
    Cell* cell = cellAt(column, row);
    if (cell == nullptr) {
        return;
    }
    // A cell holds either a text or a formula, so both are cleared first. Replacing a formula
    // frees its slot and takes the same one back just below, because the last freed index is used
    // first.
    dropFormula(*cell);
    cell->text.clear();
    int32_t index = 0;
    if (!mFreeFormulas.empty()) {
        index = mFreeFormulas.back();
        mFreeFormulas.pop_back();
    } else {
        index = static_cast<int32_t>(mFormulas.size());
        mFormulas.emplace_back();
    }
    // Taken only after emplace_back, which may move the list and leave earlier references
    // dangling.
    Formula& formula = mFormulas[static_cast<size_t>(index)];
    formula.program = SheetFormula::parse(text);
    formula.source = text;
    formula.column = column;
    formula.row = row;
    cell->formula = index;
    contentChanged();
}

std::string SheetCells::getFormula(int32_t column, int32_t row) const
{
    const Cell* cell = findCell(column, row);
    return cell == nullptr || cell->formula < 0 ? std::string() : mFormulas[static_cast<size_t>(cell->formula)].source;
}

bool SheetCells::hasFormula(int32_t column, int32_t row) const
{
    const Cell* cell = findCell(column, row);
    return cell != nullptr && cell->formula >= 0;
}

// An empty cell counts as 0 and text that does not parse as a number gives a text value, so a
// formula can tell the two apart.
SheetValue SheetCells::plainValue(const Cell& cell) const
{
    if (cell.text.empty()) {
        return SheetValue::of(0.0);
    }
    double number = 0.0;
    return parseSheetNumber(cell.text, number) ? SheetValue::of(number) : SheetValue::text();
}

// Formulas are worked out on demand: evaluate returns at once if the stored result is current, and
// otherwise brings it up to date first.
SheetValue SheetCells::value(int32_t column, int32_t row) const
{
    const Cell* cell = findCell(column, row);
    if (cell == nullptr) {
        return SheetValue::of(0.0);
    }
    if (cell->formula >= 0) {
        evaluate(cell->formula);
        return mFormulas[static_cast<size_t>(cell->formula)].value;
    }
    return plainValue(*cell);
}

void SheetCells::evaluate(int32_t start) const
{
    // A result is current only while its stamp equals mContent; raising that counter makes the
    // stored results stale without visiting them.
    if (mFormulas[static_cast<size_t>(start)].valid == mContent) {
        return;
    }
    // Each frame walks the cells its formula reads, from where it stopped,
    // and descends into the first formula not yet worked out.
    struct Frame {
        int32_t formula;
        size_t reference;
        int32_t column;
        int32_t row;
    };
    // An explicit stack takes the place of recursion, so a long chain of formulas, each reading
    // the one before, cannot exhaust the call stack.
    std::vector<Frame> stack;
    stack.push_back(Frame{start, 0, 0, 0});
    mFormulas[static_cast<size_t>(start)].inProgress = true;
    const int32_t rowCount = rows();
    while (!stack.empty()) {
        int32_t next = -1;
        {
            // This reference points into the stack, so its scope closes before the push_back
            // below, which may move the frames.
            Frame& frame = stack.back();
            const std::vector<SheetRange>& references = mFormulas[static_cast<size_t>(frame.formula)].program.references();
            while (next < 0 && frame.reference < references.size()) {
                const SheetRange& range = references[frame.reference];
                // A range that reaches outside the sheet is not walked, which also keeps the row
                // and cell indexing below within bounds.
                if (range.firstColumn < 1 || range.firstRow < 1 || range.lastColumn > mColumns ||
                    range.lastRow > rowCount) {
                    ++frame.reference;
                    frame.row = 0;
                    continue;
                }
                // Row 0 marks a range not yet started. Any other row is the place where the frame
                // stopped before it descended.
                if (frame.row == 0) {
                    frame.column = range.firstColumn;
                    frame.row = range.firstRow;
                }
                while (next < 0 && frame.row <= range.lastRow) {
                    const Row& line = mRows[static_cast<size_t>(frame.row - 1)];
                    // An unallocated row can hold no formula, so it is passed over in one step,
                    // not cell by cell.
                    if (line.cells.empty()) {
                        ++frame.row;
                        frame.column = range.firstColumn;
                        continue;
                    }
                    const Cell& cell = line.cells[static_cast<size_t>(frame.column - 1)];
                    if (cell.formula >= 0 && mFormulas[static_cast<size_t>(cell.formula)].valid != mContent) {
                        next = cell.formula;
                    }
                    // The position moves on before the descent, so a resumed frame goes on with
                    // the cell after the one it waited for. If that was the range's last cell, the
                    // inner loop is skipped and the next reference follows.
                    if (++frame.column > range.lastColumn) {
                        frame.column = range.firstColumn;
                        ++frame.row;
                    }
                }
                if (next < 0) {
                    ++frame.reference;
                    frame.row = 0;
                }
            }
        }
        if (next >= 0) {
            const Formula& dependency = mFormulas[static_cast<size_t>(next)];
            // A formula in progress is already on the stack, so reading it again closes a loop.
            // Say A1 reads B1, B1 reads C1 and C1 reads B1: the stack is A1, B1, C1 and first
            // becomes 1. B1 and C1 get the cycle error and leave the stack, then A1 resumes and is
            // evaluated with B1's error as input.
            if (dependency.inProgress) {
                // Every formula from the one read again up to here lies on a
                // cycle; those below read the cycle's error when they resume.
                size_t first = stack.size() - 1;
                // Needs no lower bound, because inProgress is set only when a frame is pushed and
                // cleared when that frame leaves the stack.
                while (stack[first].formula != next) {
                    --first;
                }
                for (size_t n = first; n < stack.size(); ++n) {
                    const Formula& member = mFormulas[static_cast<size_t>(stack[n].formula)];
                    member.value = SheetValue::failed(SheetError::cycle);
                    member.valid = mContent;
                    member.inProgress = false;
                }
                stack.resize(first);
                continue;
            }
            dependency.inProgress = true;
            stack.push_back(Frame{next, 0, 0, 0});
            continue;
        }
        // Reached when the frame has no stale formula left to descend into. The lookup can
        // therefore read the stored results directly instead of calling value, which would
        // recurse.
        const Formula& done = mFormulas[static_cast<size_t>(stack.back().formula)];
        done.value = done.program.evaluate(
            [this](int32_t column, int32_t row) {
                const Cell* cell = findCell(column, row);
                if (cell == nullptr) {
                    return SheetValue::of(0.0);
                }
                return cell->formula >= 0 ? mFormulas[static_cast<size_t>(cell->formula)].value : plainValue(*cell);
            },
            mColumns, rowCount);
        done.valid = mContent;
        done.inProgress = false;
        stack.pop_back();
    }
}

void SheetCells::recalculate()
{
    // Makes each stored result stale, so the loop works all formulas out anew. One that was
    // already evaluated as another's input returns at once when its own turn comes.
    ++mContent;
    for (size_t n = 0; n < mFormulas.size(); ++n) {
        // Freed slots are passed over by their row; a slot in use has the row of its cell, counted
        // from 1.
        if (mFormulas[n].row > 0) {
            evaluate(static_cast<int32_t>(n));
        }
    }
}

int32_t SheetCells::formulaCount() const
{
    // Freed slots stay in the list: with 5 slots of which 2 are free, the count is 3.
    return static_cast<int32_t>(mFormulas.size() - mFreeFormulas.size());
}

std::string SheetCells::displayText(int32_t column, int32_t row) const
{
    const Cell* cell = findCell(column, row);
    if (cell == nullptr) {
        return std::string();
    }
    const SheetCellType& type = mTypes[cell->type];
    if (cell->formula >= 0) {
        const SheetValue result = value(column, row);
        if (result.error != SheetError::none) {
            return sheetErrorText(result.error);
        }
        return formatNumber(result.number, shownDecimals(type));
    }
    double number = 0.0;
    // Only the shown text is rounded. A cell with two decimals that stores 3.14159 shows 3.14,
    // while formulas still read the full number. Text that is no number is shown as it stands.
    if (type.isNumeric() && parseSheetNumber(cell->text, number)) {
        return formatNumber(number, shownDecimals(type));
    }
    return cell->text;
}

// Applies the rules for input from the user: locks, static cells, number checks and text length.
// setText and setFormula check none of these, so input that must obey them has to come through
// here. False means the cell was left unchanged.
bool SheetCells::userEdit(int32_t column, int32_t row, const std::string& text)
{
    if (!contains(column, row) || isLocked(column, row)) {
        return false;
    }
    const SheetCellType& type = cellType(column, row);
    if (type.kind == SheetCellType::staticText) {
        return false;
    }
    // Tested before the number checks, so a formula is accepted in a numeric cell and its result
    // is not held to the cell's limits.
    if (!text.empty() && text.front() == '=') {
        setFormula(column, row, text);
        return true;
    }
    // Empty text skips the checks, which lets the user clear a numeric cell.
    if (type.isNumeric() && !text.empty()) {
        double number = 0.0;
        if (!parseSheetNumber(text, number)) {
            return false;
        }
        if (type.kind == SheetCellType::integer && number != std::floor(number)) {
            return false;
        }
        // The limits count only when maximum is above minimum; equal values mean no limit. With 1
        // and 10, both ends are accepted and 0 or 11 is refused.
        if (type.maximum > type.minimum && (number < type.minimum || number > type.maximum)) {
            return false;
        }
    }
    setText(column, row, type.kind == SheetCellType::text ? limitCharacters(text, type.maxLength) : text);
    return true;
}

void SheetCells::clearContent()
{
    for (Row& row : mRows) {
        for (Cell& cell : row.cells) {
            cell.text.clear();
        }
    }
    // The formula list is emptied in one go instead of through dropFormula. Each cell's index must
    // then be reset to -1, or it would point into the emptied list. Types, locks, fonts and
    // colours stay.
    mFormulas.clear();
    mFreeFormulas.clear();
    for (Row& row : mRows) {
        for (Cell& cell : row.cells) {
            cell.formula = -1;
        }
    }
    contentChanged();
}

// Resets the look and the locks but keeps texts, formulas, headers and widths. In a cell, lock -1,
// font -2 and kNoColour all mean that the row's setting applies.
void SheetCells::clearSettings()
{
    for (Row& row : mRows) {
        row.cellColours = false;
        row.locked = false;
        row.font = -1;
        row.back = kNoColour;
        row.fore = kNoColour;
        for (Cell& cell : row.cells) {
            cell.type = 0;
            cell.lock = -1;
            cell.font = -2;
            cell.back = kNoColour;
            cell.fore = kNoColour;
            cell.border = 0;
            cell.borderColour = kNoColour;
        }
    }
    // Only the default type remains, which is valid because the loop above has set each cell's
    // type to 0.
    mTypes.resize(1);
    mStripeBack[0] = kNoColour;
    mStripeBack[1] = kNoColour;
    mStripeFore = kNoColour;
    touched();
}

// A column or row of -1 stands for all of them, and other numbers outside the sheet match nothing.
// Each cell reached gets storage, so a call for a whole column allocates every row.
template <class Action>
void SheetCells::forCells(int32_t column, int32_t row, Action action)
{
    const int32_t firstRow = row == -1 ? 1 : row;
    const int32_t lastRow = row == -1 ? rows() : row;
    const int32_t firstColumn = column == -1 ? 1 : column;
    const int32_t lastColumn = column == -1 ? mColumns : column;
    for (int32_t r = std::max(firstRow, 1); r <= std::min(lastRow, rows()); ++r) {
        for (int32_t c = std::max(firstColumn, 1); c <= std::min(lastColumn, mColumns); ++c) {
            action(*cellAt(c, r));
        }
    }
    touched();
}

// Changes settings held by the row, so unlike forCells it allocates no cells; actions handle the
// cells that already exist.
template <class Action>
void SheetCells::forRows(int32_t row, Action action)
{
    const int32_t first = row == -1 ? 1 : std::max(row, 1);
    const int32_t last = row == -1 ? rows() : std::min(row, rows());
    for (int32_t r = first; r <= last; ++r) {
        action(mRows[static_cast<size_t>(r - 1)]);
    }
    touched();
}

// Equal types share one entry, so a cell stores a 16-bit index instead of a full type. The search
// is linear, which is why setCellType does it once and not for each cell.
uint16_t SheetCells::typeIndex(const SheetCellType& type)
{
    const auto found = std::find(mTypes.begin(), mTypes.end(), type);
    if (found != mTypes.end()) {
        return static_cast<uint16_t>(found - mTypes.begin());
    }
    if (mTypes.size() >= 0xFFFF) {
        // So many distinct types only a runaway caller makes: the last slot
        // takes every further one.
        mTypes.back() = type;
        return static_cast<uint16_t>(mTypes.size() - 1);
    }
    mTypes.push_back(type);
    return static_cast<uint16_t>(mTypes.size() - 1);
}

void SheetCells::setCellType(int32_t column, int32_t row, const SheetCellType& type)
{
    const uint16_t index = typeIndex(type);
    forCells(column, row, [index](Cell& cell) { cell.type = index; });
}

const SheetCellType& SheetCells::cellType(int32_t column, int32_t row) const
{
    const Cell* cell = findCell(column, row);
    return mTypes[cell == nullptr ? 0 : cell->type];
}

void SheetCells::setLocked(int32_t column, int32_t row, bool locked)
{
    // The row's lock replaces earlier cell locks, hence the reset to -1. A later call for one cell
    // overrides the row again: lock row 3, then unlock column 2 in it, and only that cell can be
    // edited.
    if (column == -1) {
        forRows(row, [locked](Row& line) {
            line.locked = locked;
            for (Cell& cell : line.cells) {
                cell.lock = -1;
            }
        });
        return;
    }
    forCells(column, row, [locked](Cell& cell) { cell.lock = locked ? 1 : 0; });
}

bool SheetCells::isLocked(int32_t column, int32_t row) const
{
    if (!contains(column, row)) {
        // Positions outside the sheet count as locked, so callers that test only this refuse them
        // as well.
        return true;
    }
    const Cell* cell = findCell(column, row);
    if (cell != nullptr && cell->lock >= 0) {
        return cell->lock == 1;
    }
    return mRows[static_cast<size_t>(row - 1)].locked;
}

void SheetCells::setFont(int32_t column, int32_t row, int16_t font)
{
    // Works like setLocked: a whole row stores the font once and its cells go back to -2, which
    // follows the row. Since -1 is a font setting of its own, font compares with -2 and does not
    // test for negative numbers.
    if (column == -1) {
        forRows(row, [font](Row& line) {
            line.font = font;
            for (Cell& cell : line.cells) {
                cell.font = -2;
            }
        });
        return;
    }
    forCells(column, row, [font](Cell& cell) { cell.font = font; });
}

int16_t SheetCells::font(int32_t column, int32_t row) const
{
    if (!contains(column, row)) {
        return -1;
    }
    const Cell* cell = findCell(column, row);
    if (cell != nullptr && cell->font != -2) {
        return cell->font;
    }
    return mRows[static_cast<size_t>(row - 1)].font;
}

void SheetCells::setColours(int32_t firstColumn, int32_t firstRow, int32_t lastColumn, int32_t lastRow, int32_t back,
                            int32_t fore)
{
    // One -1 is enough to select the full height, and likewise the full width below, whatever the
    // other corner says.
    if (firstRow == -1 || lastRow == -1) {
        firstRow = 1;
        lastRow = rows();
    }
    if (firstColumn == -1 || lastColumn == -1) {
        firstColumn = 1;
        lastColumn = mColumns;
    }
    // Corners may come in either order (columns mapped one by one).
    if (firstColumn > lastColumn) {
        std::swap(firstColumn, lastColumn);
    }
    if (firstRow > lastRow) {
        std::swap(firstRow, lastRow);
    }
    firstRow = std::max(firstRow, 1);
    lastRow = std::min(lastRow, rows());
    // A rectangle across all columns is stored on the rows, which allocates no cells. Colours that
    // cells had before must then be cleared, since colourAt asks the cell first.
    const bool wholeRows = firstColumn <= 1 && lastColumn >= mColumns;
    for (int32_t r = firstRow; r <= lastRow; ++r) {
        Row& line = mRows[static_cast<size_t>(r - 1)];
        if (wholeRows) {
            line.back = back;
            line.fore = fore;
            mAnyRowColours = true;
            if (line.cellColours) {
                for (Cell& cell : line.cells) {
                    cell.back = kNoColour;
                    cell.fore = kNoColour;
                }
                line.cellColours = false;
            }
            continue;
        }
        // This flag and mAnyCellColours record that cells may hold colours of their own. Code that
        // colours cells without setting them would leave those colours in place when whole rows
        // are coloured or stripes are set.
        line.cellColours = true;
        mAnyCellColours = true;
        for (int32_t c = std::max(firstColumn, 1); c <= std::min(lastColumn, mColumns); ++c) {
            Cell& cell = *cellAt(c, r);
            cell.back = back;
            cell.fore = fore;
        }
    }
    touched();
}

// The first colour found wins: the cell's, then the row's, then the stripe's. The member pointers
// let one search serve both back and fore colours.
int32_t SheetCells::colourAt(int32_t column, int32_t row, int32_t Cell::*cellColour, int32_t Row::*rowColour) const
{
    if (!contains(column, row)) {
        return kNoColour;
    }
    const Cell* cell = findCell(column, row);
    if (cell != nullptr && cell->*cellColour != kNoColour) {
        return cell->*cellColour;
    }
    const int32_t own = mRows[static_cast<size_t>(row - 1)].*rowColour;
    if (own != kNoColour) {
        return own;
    }
    // Even rows take entry 0 and odd rows entry 1, so the first row has the odd stripe.
    return rowColour == &Row::back ? mStripeBack[row % 2] : mStripeFore;
}

void SheetCells::setRowStripes(int32_t evenBack, int32_t oddBack, int32_t fore)
{
    mStripeBack[0] = evenBack;
    mStripeBack[1] = oddBack;
    mStripeFore = fore;
    // Stripes come last in colourAt, so row and cell colours are removed to let them show. The two
    // flags spare the walk over the rows when nothing has been coloured since the last time.
    if (mAnyRowColours || mAnyCellColours) {
        for (Row& line : mRows) {
            line.back = kNoColour;
            line.fore = kNoColour;
            if (line.cellColours) {
                for (Cell& cell : line.cells) {
                    cell.back = kNoColour;
                    cell.fore = kNoColour;
                }
                line.cellColours = false;
            }
        }
        mAnyRowColours = false;
        mAnyCellColours = false;
    }
    touched();
}

int32_t SheetCells::backColour(int32_t column, int32_t row) const
{
    return colourAt(column, row, &Cell::back, &Row::back);
}

int32_t SheetCells::foreColour(int32_t column, int32_t row) const
{
    return colourAt(column, row, &Cell::fore, &Row::fore);
}

void SheetCells::setBorder(int32_t column, int32_t row, int32_t style, int32_t colour)
{
    // Borders have no row-level setting, so even a whole-row call stores them in each cell.
    forCells(column, row, [style, colour](Cell& cell) {
        cell.border = style;
        cell.borderColour = colour;
    });
}

int32_t SheetCells::borderStyle(int32_t column, int32_t row) const
{
    const Cell* cell = findCell(column, row);
    return cell == nullptr ? 0 : cell->border;
}

int32_t SheetCells::borderColour(int32_t column, int32_t row) const
{
    const Cell* cell = findCell(column, row);
    return cell == nullptr ? kNoColour : cell->borderColour;
}

void SheetCells::setHeader(int32_t column, const std::string& text)
{
    if (column >= 1 && column <= mColumns) {
        mHeaders[static_cast<size_t>(column)] = text;
        touched();
    }
}

const std::string& SheetCells::header(int32_t column) const
{
    return column >= 1 && column <= mColumns ? mHeaders[static_cast<size_t>(column)] : kEmpty;
}

void SheetCells::setColumnWidth(int32_t column, double width)
{
    if (column >= 0 && column <= mColumns) {
        mWidths[static_cast<size_t>(column)] = std::max(width, 0.0);
        touched();
    }
}

double SheetCells::columnWidth(int32_t column) const
{
    return column >= 0 && column <= mColumns ? mWidths[static_cast<size_t>(column)] : 0.0;
}

void SheetCells::setActive(int32_t column, int32_t row)
{
    // The inner max keeps the upper bound at 1 or more, because std::clamp is undefined when it
    // lies below the lower one. A sheet without cells gets position 1, 1.
    mActiveColumn = std::clamp(column, 1, std::max(mColumns, 1));
    mActiveRow = std::clamp(row, 1, std::max(rows(), 1));
}

// Copies what the cells show, so a formula is copied as its result. Each row ends in a line break,
// the last one too, and pasteText reads that as an end and not as a further row.
std::string SheetCells::copyText(const SheetRange& range) const
{
    std::string text;
    for (int32_t row = range.firstRow; row <= range.lastRow; ++row) {
        for (int32_t column = range.firstColumn; column <= range.lastColumn; ++column) {
            if (column > range.firstColumn) {
                text.push_back('\t');
            }
            text += flattened(displayText(column, row));
        }
        text.push_back('\n');
    }
    return text;
}

// Fills cells from the given corner and drops whatever passes the last column or row. Refused
// cells are skipped without stopping the paste, and the result counts only the accepted ones.
int32_t SheetCells::pasteText(int32_t column, int32_t row, const std::string& text)
{
    int32_t written = 0;
    int32_t r = row;
    size_t lineStart = 0;
    while (lineStart < text.size() && r <= rows()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) {
            lineEnd = text.size();
        }
        std::string line = text.substr(lineStart, lineEnd - lineStart);
        // Drops the carriage return of a CR LF line end, which would otherwise become part of the
        // last field.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        int32_t c = column;
        size_t fieldStart = 0;
        while (c <= mColumns) {
            // Without a further tab, find returns npos and min turns it into the line's end. A
            // line of "a", tab, "b", tab gives three fields, the last one empty, and an empty
            // field clears its cell.
            const size_t fieldEnd = std::min(line.find('\t', fieldStart), line.size());
            if (userEdit(c, r, line.substr(fieldStart, fieldEnd - fieldStart))) {
                ++written;
            }
            ++c;
            if (fieldEnd >= line.size()) {
                break;
            }
            fieldStart = fieldEnd + 1;
        }
        ++r;
        lineStart = lineEnd + 1;
    }
    return written;
}

void SheetCells::clearRange(const SheetRange& range)
{
    for (int32_t row = std::max(range.firstRow, 1); row <= std::min(range.lastRow, rows()); ++row) {
        for (int32_t column = std::max(range.firstColumn, 1); column <= std::min(range.lastColumn, mColumns);
             ++column) {
            // Locked and static cells are kept. Blank cells are passed over because setText would
            // allocate their row and report a change for nothing. A formula cell stores no text,
            // so it needs the test of its own.
            if (!isLocked(column, row) && cellType(column, row).kind != SheetCellType::staticText &&
                (!getStoredText(column, row).empty() || hasFormula(column, row))) {
                setText(column, row, std::string());
            }
        }
    }
}

} // namespace host
