/*
 * Builds the record a message travels in, renders it as text and compares it with others. The
 * filling constructor stamps the time and may write a process dump, so report() checks for
 * suppression before making one. operator< decides which messages count as one key, while
 * sameMessage is the stricter test that also compares kind and text.
 */
#include "error/MessageRecord.h"

#include <ctime>

#include "shell/ProgramVersion.h"
#include "shell/StringTable.h"
#include "error/MiniDump.h"
#include "error/VixException.h"
#include "foundation/StrUtils.h"
#include "foundation/VixUtil.h"

MessageRecord::MessageRecord() : kind(kError) {}

MessageRecord::MessageRecord(const std::string& sourceFile, int sourceLine, const MessageKind& messageKind,
                             int messageCode, const std::string& messageText, const ButtonSet& buttonSet,
                             const std::string& extraText)
    : file(sourceFile)
    , line(sourceLine)
    , kind(messageKind)
    , code(messageCode)
    , text(wordWrapped(messageText, 80, 1))
    , buttons(buttonSet)
    , extra(extraText)
    , time(static_cast<int64_t>(std::time(nullptr)))
{
    // A cancellation is no fault: there is nothing to dump.
    if (kind.iconKind == 0 && extra.empty() && code != kVixCancelled) {
        MiniDumpWriter writer;
        extra = writer.write(nullptr);
    }
}

std::string MessageRecord::format() const
{
    std::string out;
    out += file + "(" + std::to_string(line) + "): " + kind.name + " #" + std::to_string(code) + "\n";
    out += "\"" + text + "\"\n";
    out += formatDateTime(time) + "\n";
    out += loadResourceString(8995) + getProgramVersionText() + "." + getProgramBuildText() + "\n";
    return out;
}

bool MessageRecord::operator<(const MessageRecord& other) const
{
    if (code != other.code) {
        return code < other.code;
    }
    if (code == -1) {
        if (file != other.file) {
            return file < other.file;
        }
        return line < other.line;
    }
    return false;
}

bool MessageRecord::sameMessage(const MessageRecord& other) const
{
    return kind == other.kind && code == other.code && file == other.file && line == other.line &&
           text == other.text;
}

void MessageRecord::setMarker(const pvector& segment)
{
    marker = segment;
    hasMarker = true;
}
