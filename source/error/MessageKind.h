#pragma once
// How a message looks and whether its answer may be remembered; the button
// sets and answer codes of questions; the message modes.
#include <string>

struct MessageKind {
    std::string name;  // caption, dialog title and the kind word of the formatted text
    int iconKind;      // 0 error, 1 warning, 2 information, 3 question, 4 error without details
    int rememberScope; // 0 never, 1 for the session, 2 permanently

    bool operator==(const MessageKind& other) const
    {
        return name == other.name && iconKind == other.iconKind && rememberScope == other.rememberScope;
    }
};

extern const MessageKind kError;
extern const MessageKind kWarning;
extern const MessageKind kInformation;
extern const MessageKind kQuestion;
extern const MessageKind kQuestionRememberSession;
extern const MessageKind kQuestionRememberAlways;
extern const MessageKind kErrorNoDetails;

// Answer codes.
constexpr int kAnswerNone = 0;
constexpr int kAnswerCancel = 1;
constexpr int kAnswerOK = 2;
constexpr int kAnswerYes = 3;
constexpr int kAnswerNo = 4;
constexpr int kAnswerAbort = 5;
constexpr int kAnswerIgnore = 6;
constexpr int kAnswerRetry = 7;
constexpr int kAnswerDebug = 8;

// Up to three answer buttons; 0 means no button. The first is the default.
struct ButtonSet {
    int first;
    int second;
    int third;

    constexpr bool operator==(const ButtonSet&) const = default;
};

constexpr ButtonSet kButtonsOK{2, 0, 0};
constexpr ButtonSet kButtonsOKCancel{1, 2, 0};
constexpr ButtonSet kButtonsYesNo{4, 3, 0};
constexpr ButtonSet kButtonsYesNoCancel{1, 4, 3};
constexpr ButtonSet kButtonsRetryCancel{1, 7, 0};
constexpr ButtonSet kButtonsAbortRetryIgnore{6, 7, 5};
constexpr ButtonSet kButtonsAssertion{6, 8, 5};

// Message modes; the top of the mode stack is the current mode, kModeMessageBox
// when the stack is empty. Values above kModeHold behave like kModeSilent.
constexpr int kModeThrow = 0;
constexpr int kModeLogOnly = 1;
constexpr int kModeDialog = 2;
constexpr int kModeMessageBox = 3;
constexpr int kModeSilent = 4;
constexpr int kModeHold = 5;

// The label of an answer code from the string table; "" outside 1 to 8.
std::string getAnswerLabel(int answer);
// The answer code whose label equals the text; 0 for none.
int getAnswerFromLabel(const std::string& label);
