// The layout of plain texts: lines, wrapping, tab columns and stops, the
// laid-out text's extent and fitting the box to it. Nothing of the layout is
// kept but the tab columns, the stops, the margins and the box.
#include <algorithm>
#include <cmath>

#include "error/MessagingSystem.h"
#include "text/FontMetrics.h"
#include "text/FontMetricsCache.h"
#include "text/textObj.h"

namespace {

// Lets a line that is exactly as wide as the box count as fitting in spite of rounding.
constexpr double kFitTolerance = 2.220446049e-13;
constexpr double kWidthSlack = 2.220446e-14;
// The characters after which a word ends (the soft hyphen too).
constexpr const char* kWordEnds = " ,<>/-=+&\t\r\n\xAD";

bool isLineSpace(char c)
{
    // Word ends that wrapText takes off a word and holds back; the others, such as a comma or a
    // slash, stay part of the word and count in its width.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

std::vector<std::string> textObj::splitCells(const std::string& line)
{
    std::vector<std::string> cells;
    size_t from = 0;
    while (true) {
        const size_t tab = line.find('\t', from);
        // A line with n tabs gives n + 1 cells, empty ones included: "a", tab, "b", tab gives "a",
        // "b" and an empty cell. An empty line gives one empty cell.
        cells.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos) {
            return cells;
        }
        from = tab + 1;
    }
}

std::vector<std::string> textObj::splitLines() const
{
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < mText.size()) {
        const size_t end = mText.find_first_of("\r\n", from);
        if (end == std::string::npos) {
            lines.push_back(mText.substr(from));
            break;
        }
        // The break character stays at the end of its line. A piece that is only a line feed is
        // dropped, so a carriage return followed by a line feed makes one break, not two. A break
        // at the very end of the text adds no empty line.
        std::string piece = mText.substr(from, end + 1 - from);
        if (piece != "\n") {
            lines.push_back(std::move(piece));
        }
        from = end + 1;
    }
    return lines;
}

double textObj::measureLine(const std::string& line) const
{
    std::string text = line;
    // The closing carriage return is a mark kept by the line splitting and must not add width.
    if (!text.empty() && text.back() == '\r') {
        text.pop_back();
    }
    return findTextMetrics(getTextFont()).textWidth(text, getTextSize());
}

std::vector<std::string> textObj::wrapText() const
{
    // Each word keeps the character that ends it: "one two" gives "one " and "two".
    std::vector<std::string> words;
    size_t from = 0;
    while (from < mText.size()) {
        const size_t end = mText.find_first_of(kWordEnds, from);
        if (end == std::string::npos) {
            words.push_back(mText.substr(from));
            break;
        }
        words.push_back(mText.substr(from, end + 1 - from));
        from = end + 1;
    }
    const double avail = availableWidth();
    auto fits = [this, avail](const std::string& s) { return measureLine(s) - avail < kFitTolerance; };
    std::vector<std::string> lines;
    std::string line;
    std::string separator;
    bool broken = false;
    for (size_t i = 0; i < words.size();) {
        const std::string& word = words[i];
        // A lone line feed is the second half of a break already taken. A lone space right after a
        // wrap is swallowed, so the new line does not begin with it.
        if (word == "\n" || (broken && word == " ")) {
            ++i;
            continue;
        }
        const char last = word.back();
        const bool spaced = isLineSpace(last);
        // The space is held back as the separator and only joins the line together with the next
        // word. A space at the end of a line therefore never forces a wrap.
        const std::string body = spaced ? word.substr(0, word.size() - 1) : word;
        // A soft hyphen shows only where a line breaks at it: when the next word still follows on
        // the same line, the hyphen is removed and the two parts are joined.
        std::string candidate = !line.empty() && line.back() == kSoftHyphen
                                    ? line.substr(0, line.size() - 1) + body
                                    : line + separator + body;
        if (fits(candidate)) {
            line = candidate;
            separator = spaced ? std::string(1, last) : std::string();
            broken = false;
        } else if (!line.empty()) {
            // The index is not advanced. The line is empty on the next pass, so the same word
            // either fits or is cut, and the loop cannot stall here.
            lines.push_back(line);
            line.clear();
            separator.clear();
            broken = true;
            continue; // the same word again, on a line of its own
        } else {
            // One word wider than the box: cut into the longest pieces that
            // fit, at least one character each. Each piece is found from
            // where the last one ended, by doubling a length until it no
            // longer fits and halving between the last two: the measurements
            // and the characters measured grow with the piece, not with
            // what is left of the word.
            broken = last == '\r';
            size_t from = 0;
            while (from < candidate.size()) {
                const size_t left = candidate.size() - from;
                auto pieceFits = [&](size_t n) { return measureLine(candidate.substr(from, n)) <= avail; };
                // low fits (or is the one character a piece takes at
                // least); nothing longer than high fits.
                size_t low = 1;
                size_t high = left;
                // For a word of 40 characters of which 13 fit, lengths 2, 4 and 8 fit and 16 does
                // not, leaving low 8 and high 15. The halving then tries 12, 14 and 13 and settles
                // on 13.
                while (low < left) {
                    const size_t next = std::min(left, low * 2);
                    if (!pieceFits(next)) {
                        high = next - 1;
                        break;
                    }
                    low = next;
                }
                while (low < high) {
                    // Rounded up, because with high one above low a middle rounded down would
                    // equal low and the loop would not end.
                    const size_t mid = (low + high + 1) / 2;
                    if (pieceFits(mid)) {
                        low = mid;
                    } else {
                        high = mid - 1;
                    }
                }
                line = candidate.substr(from, low);
                from += low;
                // Full pieces become lines at once; the last piece stays open, so following words
                // can still join it.
                if (from < candidate.size()) {
                    lines.push_back(line);
                    line.clear();
                } else {
                    separator = spaced ? std::string(1, last) : std::string();
                }
            }
        }
        // A carriage return closes the line even when it is empty, so two in a row keep the blank
        // line between them.
        if (last == '\r') {
            line += '\r';
            separator.clear();
            lines.push_back(line);
            line.clear();
            broken = false;
        }
        ++i;
    }
    if (!line.empty()) {
        // The last open line is closed as if the text ended with a return. In the result a line
        // with the mark ends a paragraph, and one without it was wrapped.
        lines.push_back(line + '\r');
    }
    return lines;
}

double textObj::getWidestLine() const
{
    double widest = 0.0;
    // Measures the lines as typed, without wrapping, and the result includes the side margins.
    for (const std::string& line : splitLines()) {
        widest = std::max(widest, measureLine(line));
    }
    return widest + kWidthSlack + mLeftMargin + mRightMargin;
}

void textObj::getTextExtent(double& x1, double& y1, double& x2, double& y2) const
{
    // The four results are left untouched for an empty text, so callers must set them beforehand;
    // those here start them at zero.
    if (mText.empty()) {
        return;
    }
    const double avail = availableWidth();
    std::vector<std::string> lines;
    double content = avail;
    // Without tabs, a single-line text, one at least as large as the available width or one that
    // fits its width is not wrapped, and the widest line sets the width. Otherwise the available
    // width is kept: tabbed text is only split at its breaks, other text is wrapped.
    if (mTabColumns == 0 && ((mTextFlags & kSingleLine) != 0 || getTextSize() >= avail || getFitWidth())) {
        lines = splitLines();
        double widest = 0.0;
        for (const std::string& line : lines) {
            widest = std::max(widest, measureLine(line));
        }
        content = widest + kWidthSlack;
    } else {
        lines = mTabColumns != 0 ? splitLines() : wrapText();
    }
    // At least one line counts, also for a text that is only a line feed and splits into none.
    const double n = double(std::max<size_t>(lines.size(), 1));
    const double w = content + mLeftMargin + mRightMargin;
    const Location2 s = getAxis().getStart();
    // The extent is that of an unturned box hanging from the axis start, half its width to each
    // side. For a turned text only the differences, width and height, are of use.
    x1 = s.x - w / 2.0;
    y1 = s.y;
    x2 = x1 + w;
    y2 = y1 - n * kLinePitchRatio * getTextSize() - mBottomMargin - mTopMargin;
    // Rounding can make the difference come out smaller than the width; x2 is then pushed out by
    // ten times the shortfall.
    if (x2 - x1 < w) {
        x2 += 10.0 * (w - (x2 - x1));
    }
}

double textObj::getBoxHeight() const
{
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    getTextExtent(x1, y1, x2, y2);
    return std::fabs(y1 - y2);
}

void textObj::countTabColumns()
{
    int count = 0;
    int most = 0;
    for (char c : mText) {
        if (c == '\t') {
            // One column per tab, so "a", tab, "b", tab, "c" has two; the cell after the last tab
            // belongs to no column.
            most = std::max(most, ++count);
        } else if (c == '\n') {
            count = 0;
        }
    }
    // Capped to what the byte holds. The tab flag is set or cleared here together with the count,
    // so that they agree.
    mTabColumns = uint8_t(std::min(most, 255));
    mTextFlags = uint8_t(mTabColumns != 0 ? (mTextFlags | kHasTabs) : (mTextFlags & ~kHasTabs));
}

// Reading can change the text: a stop beyond the stored ones is worked out, stored along with
// those before it, and returned. The index must not be negative.
int16_t textObj::getTabStop(int32_t index)
{
    const int32_t n = int32_t(mTabStops.size());
    if (index < n) {
        return mTabStops[size_t(index)];
    }
    int32_t value = 10;
    if (n == 1) {
        value = mTabStops[0] + (index - n + 1);
    } else if (n >= 2) {
        // Carries on with the last gap: with 10, 20, 35 stored, index 4 gives 35 + 2 * 15 = 65,
        // and setTabStop fills in 50 for index 3. A single stored stop has no gap to repeat and
        // continues in steps of one.
        value = mTabStops[size_t(n - 1)] + (index - n + 1) * (mTabStops[size_t(n - 1)] - mTabStops[size_t(n - 2)]);
    }
    setTabStop(index, int16_t(value));
    return mTabStops[size_t(index)];
}

void textObj::setTabStop(int32_t index, int16_t value)
{
    if (index < 0) {
        return;
    }
    const int32_t n = int32_t(mTabStops.size());
    if (index < n) {
        mTabStops[size_t(index)] = value;
        return;
    }
    const int32_t last = n > 0 ? mTabStops.back() : 0;
    // Missing stops are spaced evenly up to the new one, the division dropping any remainder:
    // after 10 alone, setting index 3 to 30 adds 16, 22 and 30.
    const int32_t inc = (value - last) / (index - n + 1);
    for (int32_t k = n; k < index; ++k) {
        const int32_t stop = last + (k - n + 1) * inc;
        // Filled-in stops have to be positive; a target far enough below the last stop would bring
        // them to zero or less.
        if (stop <= 0) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "startStop + i*inc > 0");
        }
        mTabStops.push_back(int16_t(stop));
    }
    mTabStops.push_back(value);
}

void textObj::widenTabColumn(int32_t index, double width)
{
    if (width <= 0.0) {
        return;
    }
    // These reads also store missing stops, so the loop below finds the column's own stop in the
    // list.
    const int32_t previous = index > 0 ? getTabStop(index - 1) : 0;
    const int32_t current = getTabStop(index);
    // Characters needed less the characters the column has. A width of 25 with characters of 2.0
    // needs 13; between stops 10 and 20 there are 10, so the step is 3 and the stop becomes 23.
    const double e = std::ceil(width / getAverageCharWidth()) + previous - current;
    const auto step = int16_t(std::lround(e));
    if (step == 0) {
        return;
    }
    // Later stops shift by the same step, so their columns keep their widths.
    for (size_t k = size_t(index); k < mTabStops.size(); ++k) {
        mTabStops[k] = int16_t(mTabStops[k] + step);
    }
}

void textObj::fitTabColumns()
{
    // Stops are left as set when the width is fixed, not zero, and every column has its stop.
    // Fitting runs for tabbed text that fits its width, has no width yet or lacks stops.
    if (mTabColumns == 0 || (!getFitWidth() && getWidth() != 0.0 && int32_t(mTabStops.size()) >= mTabColumns)) {
        return;
    }
    const double c = getAverageCharWidth();
    // A stop beyond the stored ones, counted on from the last without
    // storing it.
    auto stopAt = [this](int32_t k) -> double {
        const int32_t n = int32_t(mTabStops.size());
        if (k < n) {
            return mTabStops[size_t(k)];
        }
        const int32_t last = n > 0 ? mTabStops.back() : 0;
        return last + (k - n) * 10.0;
    };
    double widestLast = 0.0;
    for (const std::string& line : splitLines()) {
        const std::vector<std::string> cells = splitCells(line);
        for (size_t i = 0; i < cells.size(); ++i) {
            const auto column = int32_t(i);
            const double cw = measureLine(cells[i]) + mLeftMargin + mRightMargin;
            const double start = column > 0 ? stopAt(column - 1) : 0.0;
            const double end = stopAt(column);
            // A cell followed by a tab must fit between its stops, and so must the only cell of a
            // line, which is held against the first column.
            if (i + 1 < cells.size() || cells.size() == 1) {
                if (cw > c * (end - start)) {
                    widenTabColumn(column, cw);
                }
                continue;
            }
            // The last cell of a tabbed line has no stop after it and widens the box instead. With
            // characters of 2.0, a stop at 20 and a cell 15 wide, the box must reach 55. It is
            // only widened here, never narrowed.
            widestLast = std::max(widestLast, cw);
            const double reach = c * getTabStop(column - 1) + widestLast;
            if (reach > getWidth()) {
                setWidth(reach);
            }
        }
    }
}

void textObj::resizeSide(int side, double size)
{
    const auto extentOf = [this](double& width, double& height) {
        double x1 = 0.0;
        double y1 = 0.0;
        double x2 = 0.0;
        double y2 = 0.0;
        getTextExtent(x1, y1, x2, y2);
        width = x2 - x1;
        height = y1 - y2;
    };
    double width = 0.0;
    double height = 0.0;
    extentOf(width, height);
    // Whether the box ended exactly at its text must be known before the resize; it decides below
    // whether the height goes on following the text.
    const bool snug = getLength() == std::fabs(height);
    const Location2 start = getAxis().getStart();
    const double lengthBefore = getLength();
    const bool across = side == 0 || side == 1;
    if (side == 2 || side == 3) {
        // Setting the height by hand ends height fitting, and the box cannot become shorter than
        // its text.
        mFitFlags = uint8_t(mFitFlags & ~kFitHeight);
        size = std::max(size, std::fabs(height));
    } else if (across) {
        // Width fitting and the single-line flag have to go, or the text would not wrap at the new
        // width. Two average characters and the margins are the least width.
        mFitFlags = uint8_t(mFitFlags & ~kFitWidth);
        mTextFlags = uint8_t(mTextFlags & ~kSingleLine);
        size = std::max(size, 2.0 * getAverageCharWidth() + mLeftMargin + mRightMargin);
    }
    BoxInterface::resizeSide(side, size);
    // Measured again, since a new width can change the number of lines.
    extentOf(width, height);
    if (width > getWidth() || getFitWidth()) {
        setWidth(width);
        // If the text forced another width than the one asked for, the axis goes back to its old
        // start, so the box does not drift away from the pointer's side.
        if (across && std::fabs(width - size) > 2.220446049e-11) {
            setAxis(pvector(start, getAxis().getVector()));
        }
    }
    const double needed = std::fabs(height);
    // A box that ended at its text follows it, unless its height was just enlarged. Narrowed until
    // two lines become three, such a box grows to three lines, while a taller one with room to
    // spare keeps its height.
    if ((snug && (across || size <= lengthBefore)) || getLength() < needed || (mFitFlags & kFitHeight) != 0) {
        Vector2 d = getAxisDirection(STARTV);
        if (height < 0.0) {
            d = Vector2(-d.dx, -d.dy, 0.0);
        }
        setAxis(pvector(getAxis().getStart(), Vector2(d.dx, d.dy, needed)));
    }
}

bool textObj::getSnapGeometry(int32_t kind, const Location2& point, double tolerance,
                              SnapExtensionList& extensions, Location2& result) const
{
    constexpr int32_t kTextEdgeSnap = 17;
    if (kind == kTextEdgeSnap && getLength() > 0.0) {
        // The text reads along the baseline: its right edge lies the widest
        // line from the box's left side.
        const Vector2 b = baseline();
        const Vector2 d = getAxisDirection(STARTV);
        const Location2 s = getAxis().getStart();
        // Measured from the axis, which runs through the middle of the box: in a box 10 wide with
        // a widest line of 8, the edge lies 8 - 5 = 3 along the baseline.
        const double offset = getWidestLine() - getWidth() / 2.0;
        const Location2 top(s.x + b.dx * offset, s.y + b.dy * offset);
        // The point is split into its distance along the edge and its distance from it. The result
        // is the foot on the edge, which may lie up to the tolerance beyond either end.
        const double along = (point.x - top.x) * d.dx + (point.y - top.y) * d.dy;
        const double off = std::fabs((point.x - top.x) * b.dx + (point.y - top.y) * b.dy);
        if (off <= tolerance && along >= -tolerance && along <= getLength() + tolerance) {
            result = Location2(top.x + d.dx * along, top.y + d.dy * along);
            return true;
        }
    }
    // Other kinds of snap, and points too far from the text edge, are answered by the box.
    return BoxInterface::getSnapGeometry(kind, point, tolerance, extensions, result);
}

void textObj::offsetOutline(double distance)
{
    if (distance <= 0.0) {
        const double narrowest = 2.0 * getAverageCharWidth() + mLeftMargin + mRightMargin;
        // The distance counts on both sides, hence twice. Shrinking is refused before anything
        // changes if the box would reach its least width or its text's height.
        if (getWidth() + 2.0 * distance <= narrowest || getLength() + 2.0 * distance <= getBoxHeight()) {
            return;
        }
    }
    // Fitting is switched off first, so that the box may keep a size other than its text's.
    mFitFlags = uint8_t(mFitFlags & ~(kFitWidth | kFitHeight));
    BoxInterface::offsetOutline(distance);
    // A narrower box can wrap into more lines than the check above measured. If the text no longer
    // fits in height, the offset is taken back.
    if (getLength() < getBoxHeight()) {
        BoxInterface::offsetOutline(-distance);
    }
}

void textObj::fitToText()
{
    // Margins set by hand are replaced. This comes first because the column fitting and the extent
    // below both measure with them.
    mLeftMargin = mRightMargin = getAverageCharWidth() / 2.0;
    mTopMargin = mBottomMargin = 0.0;
    // Taken before the column fitting, which may widen the box, so the shift below counts that
    // growth too.
    const double w0 = getWidth();
    // The order matters: the columns are fitted by the new count, and the extent depends on the
    // width they leave.
    countTabColumns();
    fitTabColumns();
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    getTextExtent(x1, y1, x2, y2);
    const double w = x2 - x1;
    const double h = std::fabs(y1 - y2);
    if (getWidth() == w && getLength() == h) {
        return;
    }
    // The box grows whenever the text needs it, but becomes narrower only when it fits its width.
    if (getWidth() < w || getFitWidth()) {
        setWidth(w);
        // The width spreads evenly about the axis, so half the growth is made up by moving the
        // axis. From 10 to 16, a left-justified text moves 3 along the baseline and keeps its left
        // edge, a right-justified one moves 3 back, and a centred one stays.
        const double e = (w - w0) / 2.0;
        const Vector2 b = baseline();
        double along = 0.0;
        if (mJustification == kJustifyLeft || mJustification == kJustifyBoth) {
            along = e;
        } else if (mJustification == kJustifyRight) {
            along = -e;
        }
        if (along != 0.0) {
            const pvector& axis = getAxis();
            const Location2 s = axis.getStart();
            setAxis(pvector(Location2(s.x + b.dx * along, s.y + b.dy * along), axis.getVector()));
        }
    }
    // A box taller than its text is shortened only with tabs or height fitting. The start stays,
    // so the height changes at the far end of the axis.
    if (mTabColumns != 0 || h > getLength() || (mFitFlags & kFitHeight) != 0) {
        const Vector2 d = getAxisDirection(STARTV);
        setAxis(pvector(getAxis().getStart(), Vector2(d.dx, d.dy, h)));
    }
}
