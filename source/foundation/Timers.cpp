#include "foundation/Timers.h"

#include <chrono>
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

// A report line's format, parsed once: the texts come from the string table
// and stay the same for the whole run, and parsing them again for every line
// made each debug report cost more than the steps it timed. Each line
// formats a copy.
const boost::format& stepLineFormat()
{
    static const boost::format format(loadResourceString(kStrTimerFromTo));
    return format;
}

const boost::format& totalLineFormat()
{
    static const boost::format format(loadResourceString(kStrTimerTotal));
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
    for (size_t i = 1; i < mCheckpoints.size(); ++i) {
        const Checkpoint& previous = mCheckpoints[i - 1];
        const Checkpoint& current = mCheckpoints[i];
        boost::format line(stepLineFormat());
        lines.push_back(boost::str(line % previous.label % current.label % (current.seconds - previous.seconds)));
    }
    const double total = mCheckpoints.back().seconds - mCheckpoints.front().seconds;
    boost::format totalLine(totalLineFormat());
    lines.push_back(boost::str(totalLine % total));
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
