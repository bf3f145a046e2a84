#include "model/PendingObject.h"
#include "model/PendingRecordSkipped.h"

#include <string>

#include "error/MessageKind.h"
#include "error/MessagingSystem.h"

namespace {

// "The file contains damaged or unexpected data. Some objects could not be
// read or have been repaired." The details name the kind that was left out.
constexpr int kPendingObjectObjectsNotRead = 272011607;

std::string leftOutText(const char* className, int16_t type)
{
    return std::string("Objects of the kind ") + className + " (type number " + std::to_string(type) +
           ") cannot be read by this version of the program yet. They have been left out.";
}

} // namespace

PendingRecordSkipped::PendingRecordSkipped(const char* className)
    : baseIOStream::exception(baseIOStream::kBadData,
                              std::string("The data of an object of the kind ") + className +
                                  " was stepped over.")
{
}

namespace pending {

void noteLeftOut(baseIOStream& stream, const char* className, int16_t type)
{
    if (stream.noteFirstTime(std::string("pending object ") + className)) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kPendingObjectObjectsNotRead, nullptr,
                                    leftOutText(className, type));
    }
}

void readRecord(baseIOStream& stream, const char* className, int16_t type)
{
    if (stream.bytesLeftInRecord() == 0) {
        return;
    }
    noteLeftOut(stream, className, type);
    throw PendingRecordSkipped(className);
}

} // namespace pending
