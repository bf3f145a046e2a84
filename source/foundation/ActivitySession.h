#pragma once
// The activity session log: the working sessions (start, end, name, comment)
// that a plan file keeps in its plan information, so that the time spent on a
// design can be reviewed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class baseIOStream;

class ActivitySession {
public:
    // A new session: "In Progress", no comment, starting and ending now, active.
    ActivitySession();

    // Reads the stored form at the stream's version. Streams older than the
    // first version that stores sessions are reported and read nothing.
    void read(baseIOStream& stream);
    // Always writes the newest form.
    void write(baseIOStream& stream) const;

    int64_t mStart;   // seconds since 1970
    int64_t mEnd;     // seconds since 1970
    std::string mName;
    std::string mComment;
    bool mActive;
};

class ActivitySessionList {
public:
    // New entries are new sessions.
    void resize(size_t count);

    // Closes every active session: with setEnd its end becomes now; a start
    // after the end is moved back to the end; the session becomes inactive and
    // its name empty. Answers the number of sessions in the list.
    int closeActive(bool setEnd);

    // Replaces the list with the stored one. A damaged list throws a stream
    // error and leaves the list as it was.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    std::vector<ActivitySession>& sessions() { return mSessions; }
    const std::vector<ActivitySession>& sessions() const { return mSessions; }
    size_t size() const { return mSessions.size(); }

private:
    std::vector<ActivitySession> mSessions;
};
