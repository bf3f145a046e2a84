#pragma once
// One message on its way through the messaging system.
#include <cstdint>
#include <string>

#include "error/MessageKind.h"
#include "foundation/pvector.h"

class MessageRecord {
public:
    MessageRecord();
    // Takes the time and, for an error without extra text, writes a dump of the
    // process whose path becomes the extra text.
    MessageRecord(const std::string& file, int line, const MessageKind& kind, int code,
                  const std::string& text, const ButtonSet& buttons, const std::string& extra);

    // The four-line text written to the log, the debugger and the details pane.
    std::string format() const;

    // Key order of the remembered answers: by code, assertions (-1) by place.
    bool operator<(const MessageRecord& other) const;
    // Equality for duplicate detection.
    bool sameMessage(const MessageRecord& other) const;

    void setMarker(const pvector& segment);

    std::string file;
    int line = 0;
    MessageKind kind;
    int code = 0;
    std::string text;
    ButtonSet buttons = kButtonsOK;
    bool shown = false;
    bool hasMarker = false;
    // The segment the plan views mark while the message shows.
    pvector marker;
    std::string extra;
    int64_t time = 0;
    // The record's place in the order of all records the history took in,
    // counted from 1; the history's cap drops old records but never renumbers.
    uint64_t sequence = 0;
};
