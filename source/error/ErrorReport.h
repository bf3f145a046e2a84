#pragma once
// Error reports sent to the maker about a message shown in the message dialog.
class MessageRecord;
class wxWindow;

// The "Send Report" button of the message dialog: sends a report of the
// record (with the dump named by its extra text) and tells the user how it
// went, in a box over parent.
void sendErrorReportFromDialog(const MessageRecord& record, wxWindow* parent);
