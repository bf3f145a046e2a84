#pragma once
// The message log "Message Log.txt" in the user data folder: a time-stamped
// record of every displayed message and of the program's start-up steps. It
// is trimmed at start-up so that it stays small.
#include <cstdint>
#include <sstream>
#include <string>

class MessageLog {
public:
    // Logs larger than this are trimmed when the log is opened ...
    static constexpr uint64_t kMaxLength = 32768;
    // ... to the lines within this many bytes of the end.
    static constexpr uint64_t kKeptLength = 30720;

    // Opens the log at a path (creating its folder) and trims it unless told not to.
    explicit MessageLog(const std::string& path, bool rotate = true);

    const std::string& getPath() const { return mPath; }

    // Writes one fragment: the local time, a tab and the value. The file is
    // opened, written and closed for every fragment. False when the fragment
    // could not be written whole and closed; it then goes to the standard
    // error stream instead, so that it is not lost without a trace.
    template <class Value>
    bool append(const Value& value)
    {
        std::ostringstream text;
        text << value;
        return appendText(text.str());
    }
    bool appendText(const std::string& text);

    // Moves a log over kMaxLength bytes aside and keeps its tail.
    static void rotate(const std::string& path);

private:
    std::string mPath;
};

// The process's log in the user data folder, created on first use (and again,
// without trimming, when asked for during exit).
MessageLog& getMessageLog();
