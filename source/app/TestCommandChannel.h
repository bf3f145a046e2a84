#pragma once
// A channel through which a test that drives the real program asks it to run
// commands as its menus send them, lists the menus' commands and their
// states, and checks that the program still answers. It is open only when
// the program is started with OLVARO_TEST_CHANNEL naming a private folder of
// the user's own (mode 0700); otherwise nothing listens.
#include <optional>
#include <string>

class frameWindow;

// Opens the channel when the environment asks for it; a folder that is
// missing, a link, not the user's or open to others is refused with a line
// on the program's output and no channel. True when the channel listens.
bool openTestCommandChannel(frameWindow* frame);
void closeTestCommandChannel();

// Whether the folder may carry the channel: an absolute path to a directory
// (not a link) owned by the user, with no access for group or others; ""
// when it may, else why not.
std::string checkTestChannelFolder(const std::string& folder);

// The answer to one request line, as the channel writes it back; requests
// that run a command start it after the answer is written.
struct TestChannelAnswer {
    std::string text;
    int runCommand = 0; // the command to send, 0 for none
    bool toCanvas = false; // sent to the front plan window, as its context menu does
};
// A command request accepted waits until the channel starts it, and counts
// as running from its answer on: a test that sends a command and then asks
// whether the program is idle is never told so before the command began.
// A second command request is refused while one waits.
TestChannelAnswer answerTestChannelRequest(frameWindow* frame, const std::string& request);

// The command waiting to start, taken out of waiting (the channel runs it,
// or drops it when its answer could not be written); none when none waits.
struct TestChannelCommand {
    int id = 0;
    bool toCanvas = false;
};
std::optional<TestChannelCommand> takeWaitingTestChannelCommand();

// A command starts only outside a yield: the toolkit holds every key and
// click back until a yield ends (the clipboard's, while its owner answers,
// lets through clipboard events alone), so a dialog the command opened
// inside one would never see the Escape or the click that closes it, and
// the yield beneath the dialog could not end. Until then the command waits.
bool testChannelStartsCommandNow();
// Inside a yield only a ping is answered, which reads the counts alone;
// the other requests wait for the yield's end: listing the menus updates
// their states, which asks the clipboard again inside its own wait.
bool testChannelTakesRequestNow(const std::string& request);
