#pragma once
// Short texts for the main frame's status bar, for model code as well as the
// windows. The window shell installs the hooks that reach the frame's status
// bar when the program's library loads; without them (a build or a test
// without the windows) the texts reach only the sinks below.
#include <functional>
#include <string>

struct StatusBarHooks {
    // Writes the text into one field of the main frame's status bar (0 is
    // the main field); nothing without the frame, its status bar or that field.
    void (*setFieldText)(int field, const std::string& text) = nullptr;
    // The text of the main field; empty without the frame or its status bar.
    std::string (*mainText)() = nullptr;
    // The text of a field; empty without the frame, its status bar or that field.
    std::string (*fieldText)(int field) = nullptr;
    // The number of fields the bar has; 0 without the frame or its status bar.
    int (*fieldCount)() = nullptr;
    // Shows or hides the bar.
    void (*showBar)(bool shown) = nullptr;
    // Whether the frame is minimised.
    bool (*frameMinimised)() = nullptr;
};

// Installs the hooks; answers the ones they replaced.
StatusBarHooks setStatusBarHooks(const StatusBarHooks& hooks);

// Writes the text into the main frame's status bar; does nothing while there
// is no main frame or it has no status bar.
void setMainStatusText(const std::string& text);

// Shows the string-table text of an id when the id is positive; answers the id.
int showStatusText(int stringId);

// The text the main frame's status bar shows; empty without a status bar.
std::string getMainStatusText();

// Receives every text written to the status bar (also while there is no main
// frame). Installing one answers the one it replaced.
using StatusTextSink = std::function<void(const std::string&)>;
StatusTextSink setStatusTextSink(StatusTextSink sink);

// Writes the text into one field of the main frame's status bar (0 is the
// main field); nothing without the frame, its status bar or that field.
void setStatusFieldText(int field, const std::string& text);
// The text of a field; empty without the frame, its status bar or that field.
std::string getStatusFieldText(int field);
// The number of fields of the status bar; 0 without one.
int statusFieldCount();
// Shows or hides the status bar; nothing without one.
void showStatusBar(bool shown);
// Whether the main frame is minimised (false without one).
bool statusFrameMinimised();
// Receives every text written to a field other than the main one.
using StatusFieldSink = std::function<void(int field, const std::string&)>;
StatusFieldSink setStatusFieldSink(StatusFieldSink sink);

// While a window draws (a paint handler building what it shows), the status
// bar cannot draw itself in the middle of that drawing: texts written then
// are shown once the drawing is over. Scopes nest.
class StatusTextDeferral {
public:
    StatusTextDeferral();
    ~StatusTextDeferral();
    StatusTextDeferral(const StatusTextDeferral&) = delete;
    StatusTextDeferral& operator=(const StatusTextDeferral&) = delete;
};
// Whether a window is drawing now.
bool statusTextDeferred();

// Keeps the status bar's texts while a long step writes its own, and puts
// the kept texts back when it goes out of scope, however the step ends: the
// message field (field 1), where progress texts and read-outs go, and the
// main field, where the model's own step names go.
class StatusTextSaver {
public:
    StatusTextSaver() : mKept(getMainStatusText()), mKeptMessage(getStatusFieldText(kMessageFieldIndex)) {}
    ~StatusTextSaver()
    {
        setStatusFieldText(kMessageFieldIndex, mKeptMessage);
        setMainStatusText(mKept);
    }
    StatusTextSaver(const StatusTextSaver&) = delete;
    StatusTextSaver& operator=(const StatusTextSaver&) = delete;

private:
    static constexpr int kMessageFieldIndex = 1;
    std::string mKept;
    std::string mKeptMessage;
};
