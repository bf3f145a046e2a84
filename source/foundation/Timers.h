#pragma once
// Elapsed-time measurement on the high-resolution counter: time limits inside
// long operations, the drawing-time readout of the status bar, and debug
// timing reports written to the debugger output.
#include <cstdint>
#include <string>
#include <vector>

// Counts per second of the high-resolution counter; 0 when there is none.
extern double gCounterFrequency;
// Seconds that one counter read costs; subtracted from every elapsed time.
extern double gCounterOverhead;

// Sets the two counter constants. Only the first call measures; every timer
// calls it before it reads the counter, so the constants are set before any
// timer is used and never change afterwards.
void initCounterConstants();

class HighResolutionTimer {
public:
    HighResolutionTimer();
    virtual ~HighResolutionTimer();

    // Starts the measurement again from now.
    void reset();

protected:
    // The counter now, in counts of gCounterFrequency.
    static int64_t readCounter();

    int64_t mStart = 0;
};

class SimpleTimer : public HighResolutionTimer {
public:
    // Starts at construction.
    explicit SimpleTimer(const std::string& name);
    ~SimpleTimer() override;

    // Seconds since the start, less the cost of a counter read (so a value
    // read at once may be slightly negative); 0 without a counter.
    double getElapsedSeconds() const;

    const std::string& getName() const { return mName; }

protected:
    std::string mName;
};

// A timer that keeps labelled checkpoints and hands its report text to output.
class LoggingTimer : public SimpleTimer {
public:
    struct Checkpoint {
        std::string label;
        double seconds = 0.0; // since the start
    };

    // Starts and records the "Timer Creation" checkpoint.
    explicit LoggingTimer(const std::string& name);
    ~LoggingTimer() override;

    virtual void output(const std::string& text) = 0;

    // Records a checkpoint at the current elapsed time.
    void mark(const std::string& label);

    const std::vector<Checkpoint>& getCheckpoints() const { return mCheckpoints; }

protected:
    std::vector<Checkpoint> mCheckpoints;
};

// Sends its text to the debugger output.
class DebugTimer : public LoggingTimer {
public:
    explicit DebugTimer(const std::string& name);
    ~DebugTimer() override;

    void output(const std::string& text) override;
};

// Writes its timing report when destroyed: the name underlined, the time from
// each checkpoint to the next, and the total. The report goes straight to the
// debugger output, not through output() (a debug sink gets it line by line,
// the standard error stream in one write), so no class may take it elsewhere.
class SelfLoggingDebugTimer final : public DebugTimer {
public:
    explicit SelfLoggingDebugTimer(const std::string& name);
    ~SelfLoggingDebugTimer() override;

private:
    void writeReport();
};

// Measures a drawing and, when "Show Draw Time" is on, shows the time in the
// main frame's status bar when destroyed.
class showDrawTime : public SimpleTimer {
public:
    // The string-table id of the label; a negative id uses "Time: ".
    explicit showDrawTime(int labelId);
    ~showDrawTime() override;

private:
    int mLabelId;
};
