#include "foundation/ActivitySession.h"

#include <ctime>
#include <limits>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"

namespace {

constexpr long long kErrorSessionTooOld = 314009374;

int64_t timeNow()
{
    return static_cast<int64_t>(std::time(nullptr));
}

// The fewest bytes one stored session takes at a version: two times and two
// empty strings (a length and a NUL each), and the active flag where stored.
size_t smallestStoredSession(int32_t version)
{
    const size_t emptyString = 4 + 1;
    size_t bytes = 8 + 8 + 2 * emptyString;
    if (version >= kVersionSessionActiveFlag) {
        bytes += 1;
    }
    return bytes;
}

} // namespace

ActivitySession::ActivitySession()
    : mStart(timeNow()), mEnd(mStart), mName("In Progress"), mActive(true)
{
}

void ActivitySession::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    if (version < kVersionActivitySessionsRead) {
        reportInternalError("activitySession", 157, kErrorSessionTooOld);
        return;
    }
    mStart = stream.readInt64();
    mEnd = stream.readInt64();
    mName = stream.readString();
    mComment = stream.readString();
    if (version >= kVersionSessionActiveFlag) {
        mActive = stream.readBool();
    }
}

void ActivitySession::write(baseIOStream& stream) const
{
    stream.writeInt64(mStart);
    stream.writeInt64(mEnd);
    stream.writeString(mName);
    stream.writeString(mComment);
    stream.writeBool(mActive);
}

void ActivitySessionList::resize(size_t count)
{
    mSessions.resize(count);
}

int ActivitySessionList::closeActive(bool setEnd)
{
    for (ActivitySession& session : mSessions) {
        if (!session.mActive) {
            continue;
        }
        if (setEnd) {
            session.mEnd = timeNow();
        }
        if (session.mEnd < session.mStart) {
            session.mStart = session.mEnd;
        }
        session.mActive = false;
        session.mName.clear();
    }
    return static_cast<int>(mSessions.size());
}

void ActivitySessionList::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    if (version < kVersionActivitySessionsRead) {
        mSessions.clear();
        return;
    }
    int32_t count = stream.readInt32();
    if (version >= kVersionSessionCountTwice) {
        // The first count of this layout is superseded by the second.
        count = stream.readInt32();
    }
    // A damaged count must not size the list beyond what the data can hold.
    stream.checkCount(count, smallestStoredSession(version));
    // Read into a fresh list so that a damaged session leaves this one as it was.
    std::vector<ActivitySession> sessions(static_cast<size_t>(count));
    for (ActivitySession& session : sessions) {
        session.read(stream);
    }
    mSessions = std::move(sessions);
}

void ActivitySessionList::write(baseIOStream& stream) const
{
    if (mSessions.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        throw baseIOStream::exception(baseIOStream::kWriteFailed, "Too many activity sessions to store.");
    }
    const auto count = static_cast<int32_t>(mSessions.size());
    stream.writeInt32(count);
    stream.writeInt32(count);
    for (const ActivitySession& session : mSessions) {
        session.write(stream);
    }
}
