#include "foundation/Timers.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <exception>
#include <locale>
#include <ratio>
#include <sstream>

#include <boost/format.hpp>

#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "shell/WindowShell.h"
#include "host/DebugOutput.h"

double gCounterFrequency = 0.0;
double gCounterOverhead = 0.0;

namespace {

// String-table ids of the timer texts.
constexpr int kStrTimerCreation = 8922;
constexpr int kStrTimerOutput = 8923;
constexpr int kStrTimerFromTo = 8924;
constexpr int kStrTimerTotal = 8926;
constexpr int kStrDrawTimeLabel = 7253;
constexpr int kStrDrawTimeUnit = 7254;

// The steady clock is monotonic and consistent across processors here, so a
// read needs no pinning of the thread to one processor.
using Counter = std::chrono::steady_clock;

int64_t counterNow()
{
    return static_cast<int64_t>(Counter::now().time_since_epoch().count());
}

bool measureCounterConstants()
{
    using Period = Counter::period;
    gCounterFrequency = double(Period::den) / double(Period::num);
    // One read beforehand, so that the first call's one-off costs do not
    // count as the cost of every read.
    (void)counterNow();
    const int64_t first = counterNow();
    const int64_t second = counterNow();
    gCounterOverhead = gCounterFrequency > 0.0 ? double(second - first) / gCounterFrequency : 0.0;
    return true;
}

// A report line's format, taken apart once. The texts come from the string
// table and stay the same for the whole run, while boost::format builds a
// stream for every value it formats, which made each debug report cost more
// than the steps it timed. Only the directives the report texts use are
// taken apart: a plain value (%N%), fixed decimals (%N$.Pf) and a fill up to
// an absolute column (%|NTc|); a text with any other directive, or values of
// another kind, goes through boost::format as before, and either way the
// line is the same.
class ReportLineFormat {
public:
    // One value of a line: a text or a number.
    struct Value {
        const std::string* text = nullptr;
        double number = 0.0;
    };

    explicit ReportLineFormat(std::string text) : mText(std::move(text)) { mTakenApart = takeApart(); }

    std::string format(const std::vector<Value>& values) const
    {
        std::string line;
        if (!mTakenApart || !fits(values)) {
            return formatWithBoost(values);
        }
        for (const Piece& piece : mPieces) {
            switch (piece.kind) {
            case Piece::kLiteral:
                line += piece.literal;
                break;
            case Piece::kPlain:
                line += *values[piece.value].text;
                break;
            case Piece::kFixed:
                appendFixed(line, values[piece.value].number, piece.number);
                break;
            case Piece::kColumn:
                if (line.size() < piece.number) {
                    line.append(piece.number - line.size(), piece.fill);
                }
                break;
            }
        }
        return line;
    }

private:
    struct Piece {
        enum Kind { kLiteral, kPlain, kFixed, kColumn } kind = kLiteral;
        std::string literal;
        size_t value = 0;  // index of the value (plain, fixed)
        size_t number = 0; // decimals (fixed), column (fill)
        char fill = ' ';
    };

    static bool readNumber(const std::string& text, size_t& at, size_t& number)
    {
        const size_t start = at;
        number = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 4) {
            number = number * 10 + size_t(text[at] - '0');
            ++at;
        }
        return at > start && (at >= text.size() || text[at] < '0' || text[at] > '9');
    }

    bool takeApart()
    {
        const std::string& text = mText;
        std::string literal;
        const auto endLiteral = [&] {
            if (!literal.empty()) {
                Piece piece;
                piece.literal = std::move(literal);
                mPieces.push_back(std::move(piece));
                literal.clear();
            }
        };
        size_t at = 0;
        while (at < text.size()) {
            const char c = text[at++];
            if (c != '%') {
                literal += c;
                continue;
            }
            if (at < text.size() && text[at] == '%') {
                literal += '%';
                ++at;
                continue;
            }
            Piece piece;
            if (at < text.size() && text[at] == '|') {
                // %|NT| or %|NTc|: fill with c (a blank) up to column N.
                ++at;
                if (!readNumber(text, at, piece.number) || at >= text.size() || text[at] != 'T') {
                    return false;
                }
                ++at;
                if (at < text.size() && text[at] != '|') {
                    piece.fill = text[at++];
                }
                if (at >= text.size() || text[at] != '|') {
                    return false;
                }
                ++at;
                piece.kind = Piece::kColumn;
            } else {
                size_t position = 0;
                if (!readNumber(text, at, position) || position == 0 || at >= text.size()) {
                    return false;
                }
                piece.value = position - 1;
                if (text[at] == '%') {
                    ++at;
                    piece.kind = Piece::kPlain;
                } else if (text[at] == '$' && at + 1 < text.size() && text[at + 1] == '.') {
                    at += 2;
                    if (!readNumber(text, at, piece.number) || piece.number > 17 || at >= text.size() ||
                        text[at] != 'f') {
                        return false;
                    }
                    ++at;
                    piece.kind = Piece::kFixed;
                } else {
                    return false;
                }
                mValueCount = std::max(mValueCount, position);
            }
            endLiteral();
            mPieces.push_back(std::move(piece));
        }
        endLiteral();
        return true;
    }

    // Each value the pieces use is there and of the kind its piece formats,
    // and no value is left over (boost::format refuses both).
    bool fits(const std::vector<Value>& values) const
    {
        if (values.size() != mValueCount) {
            return false;
        }
        for (const Piece& piece : mPieces) {
            if ((piece.kind == Piece::kPlain && values[piece.value].text == nullptr) ||
                (piece.kind == Piece::kFixed && values[piece.value].text != nullptr)) {
                return false;
            }
        }
        return true;
    }

    static void appendFixed(std::string& line, double number, size_t decimals)
    {
        // The C library's fixed form is the one the stream (classic locale)
        // writes for boost::format.
        char buffer[64];
        const int length = std::snprintf(buffer, sizeof buffer, "%.*f", int(decimals), number);
        if (length >= 0 && size_t(length) < sizeof buffer) {
            line.append(buffer, size_t(length));
            return;
        }
        std::string wide(size_t(std::max(length, 0)) + 1, '\0');
        const int written = std::snprintf(wide.data(), wide.size(), "%.*f", int(decimals), number);
        wide.resize(size_t(std::max(written, 0)));
        line += wide;
    }

    std::string formatWithBoost(const std::vector<Value>& values) const
    {
        boost::format format(mText);
        for (const Value& value : values) {
            if (value.text != nullptr) {
                format % *value.text;
            } else {
                format % value.number;
            }
        }
        return boost::str(format);
    }

    std::string mText;
    std::vector<Piece> mPieces;
    size_t mValueCount = 0;
    bool mTakenApart = false;
};

const ReportLineFormat& stepLineFormat()
{
    static const ReportLineFormat format(loadResourceString(kStrTimerFromTo));
    return format;
}

const ReportLineFormat& totalLineFormat()
{
    static const ReportLineFormat format(loadResourceString(kStrTimerTotal));
    return format;
}

} // namespace

void initCounterConstants()
{
    // A function-local static runs the measurement exactly once, thread-safe.
    static const bool measured = measureCounterConstants();
    (void)measured;
}

HighResolutionTimer::HighResolutionTimer()
{
    reset();
}

HighResolutionTimer::~HighResolutionTimer() = default;

void HighResolutionTimer::reset()
{
    mStart = readCounter();
}

int64_t HighResolutionTimer::readCounter()
{
    initCounterConstants();
    return counterNow();
}

SimpleTimer::SimpleTimer(const std::string& name) : mName(name) {}

SimpleTimer::~SimpleTimer() = default;

double SimpleTimer::getElapsedSeconds() const
{
    const int64_t now = readCounter();
    if (gCounterFrequency == 0.0) {
        return 0.0;
    }
    return double(now - mStart) / gCounterFrequency - gCounterOverhead;
}

LoggingTimer::LoggingTimer(const std::string& name) : SimpleTimer(name)
{
    mark(loadResourceString(kStrTimerCreation));
}

LoggingTimer::~LoggingTimer() = default;

void LoggingTimer::mark(const std::string& label)
{
    mCheckpoints.push_back({label, getElapsedSeconds()});
}

DebugTimer::DebugTimer(const std::string& name) : LoggingTimer(name) {}

DebugTimer::~DebugTimer() = default;

void DebugTimer::output(const std::string& text)
{
    host::outputDebugString(text);
}

SelfLoggingDebugTimer::SelfLoggingDebugTimer(const std::string& name) : DebugTimer(name) {}

SelfLoggingDebugTimer::~SelfLoggingDebugTimer()
{
    // A debug report must never end the program from a destructor.
    try {
        writeReport();
    } catch (const std::exception&) {
    }
}

void SelfLoggingDebugTimer::writeReport()
{
    mark(loadResourceString(kStrTimerOutput));
    // Each line is a piece of the debugger output of its own, as the
    // program's log keeps them; the report reaches the standard error stream
    // in one write.
    std::vector<std::string> lines;
    lines.reserve(mCheckpoints.size() + 2);
    if (!mName.empty()) {
        lines.push_back(mName + "\n");
        lines.push_back(std::string(mName.size(), '=') + "\n");
    }
    const ReportLineFormat& stepLine = stepLineFormat();
    for (size_t i = 1; i < mCheckpoints.size(); ++i) {
        const Checkpoint& previous = mCheckpoints[i - 1];
        const Checkpoint& current = mCheckpoints[i];
        lines.push_back(
            stepLine.format({{&previous.label}, {&current.label}, {nullptr, current.seconds - previous.seconds}}));
    }
    const double total = mCheckpoints.back().seconds - mCheckpoints.front().seconds;
    lines.push_back(totalLineFormat().format({{nullptr, total}}));
    host::outputDebugStrings(lines);
}

showDrawTime::showDrawTime(int labelId) : SimpleTimer(std::string()), mLabelId(labelId) {}

showDrawTime::~showDrawTime()
{
    try {
        if (!getPrefMgr().getFlag(kPrefShowDrawTime)) {
            return;
        }
        double seconds = std::round(getElapsedSeconds() * 100.0) / 100.0;
        if (seconds == 0.0) {
            // Less than the read overhead rounds to -0, which would show as "-0".
            seconds = 0.0;
        }
        const int labelId = mLabelId < 0 ? kStrDrawTimeLabel : mLabelId;
        std::ostringstream text;
        text.imbue(std::locale::classic());
        text << loadResourceString(labelId) << seconds << loadResourceString(kStrDrawTimeUnit);
        showMainStatusText(text.str());
    } catch (const std::exception&) {
        // The readout is a convenience; a failure to show it must not end the program.
    }
}
