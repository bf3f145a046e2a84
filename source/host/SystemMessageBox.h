#pragma once
// The system message box: a modal box with an icon, a text, a caption and one
// of the standard button sets, answering which button was pressed. Flags and
// answers keep the values the rest of the program was written against.
#include <functional>
#include <string>
#include <vector>

namespace host {

// Button sets (low four bits of the style).
constexpr unsigned kMbOk = 0x0;
constexpr unsigned kMbOkCancel = 0x1;
constexpr unsigned kMbAbortRetryIgnore = 0x2;
constexpr unsigned kMbYesNoCancel = 0x3;
constexpr unsigned kMbYesNo = 0x4;
constexpr unsigned kMbRetryCancel = 0x5;
constexpr unsigned kMbButtonMask = 0xF;
// Icons.
constexpr unsigned kMbIconError = 0x10;
constexpr unsigned kMbIconQuestion = 0x20;
constexpr unsigned kMbIconWarning = 0x30;
constexpr unsigned kMbIconInformation = 0x40;
constexpr unsigned kMbIconMask = 0xF0;
// Modality.
constexpr unsigned kMbTaskModal = 0x2000;

// Answers.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdAbort = 3;
constexpr int kIdRetry = 4;
constexpr int kIdIgnore = 5;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

struct MessageBoxRequest {
    std::string text;
    std::string caption;
    unsigned style = 0;
    // The buttons' own texts, in the set's order, in place of the standard
    // ones; an empty or missing text keeps the standard one.
    std::vector<std::string> labels;
};

// Shows the box and answers the pressed button. With an answerer installed the
// answerer decides instead (tests, scripted runs). Without a running GUI the
// text goes to standard error and the default (first) button is answered.
int messageBox(const std::string& text, const std::string& caption, unsigned style);
// The same box with the buttons' own texts (MessageBoxRequest::labels).
int messageBox(const std::string& text, const std::string& caption, unsigned style,
               const std::vector<std::string>& labels);

using MessageBoxAnswerer = std::function<int(const MessageBoxRequest&)>;
// Installs an answerer and returns the previous one; an empty one removes it.
MessageBoxAnswerer setMessageBoxAnswerer(MessageBoxAnswerer answerer);

// The answer of the default button of a style's button set.
int defaultAnswer(unsigned style);

} // namespace host
