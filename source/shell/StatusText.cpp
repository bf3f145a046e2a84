/*
 * Sends a status text first to a std::function sink, if one is installed, and then to the status
 * bar hook, if that is set. Field 0 has its own sink; the other fields share the second one. Reads
 * go to the hooks alone, and an unset hook gives an empty text, 0 or false. The state sits in
 * function-local statics, so a setter called during static initialisation finds it constructed.
 */
#include "shell/StatusText.h"

#include <utility>

#include "shell/StringTable.h"

namespace {

StatusTextSink& sink()
{
    static StatusTextSink installed;
    return installed;
}

StatusFieldSink& fieldSink()
{
    static StatusFieldSink installed;
    return installed;
}

StatusBarHooks& statusBarHooks()
{
    static StatusBarHooks installed;
    return installed;
}

// A count rather than a flag, so the end of an inner scope leaves the outer one in force: 2 falls
// to 1, still deferred.
int& deferralDepth()
{
    static int depth = 0;
    return depth;
}

} // namespace

StatusTextDeferral::StatusTextDeferral()
{
    ++deferralDepth();
}

StatusTextDeferral::~StatusTextDeferral()
{
    --deferralDepth();
}

bool statusTextDeferred()
{
    return deferralDepth() > 0;
}

StatusBarHooks setStatusBarHooks(const StatusBarHooks& hooks)
{
    return std::exchange(statusBarHooks(), hooks);
}

StatusFieldSink setStatusFieldSink(StatusFieldSink replacement)
{
    return std::exchange(fieldSink(), std::move(replacement));
}

void setStatusFieldText(int field, const std::string& text)
{
    if (field == 0) {
        setMainStatusText(text);
        return;
    }
    if (fieldSink()) {
        fieldSink()(field, text);
    }
    if (statusBarHooks().setFieldText != nullptr) {
        statusBarHooks().setFieldText(field, text);
    }
}

StatusTextSink setStatusTextSink(StatusTextSink replacement)
{
    return std::exchange(sink(), std::move(replacement));
}

void setMainStatusText(const std::string& text)
{
    if (sink()) {
        sink()(text);
    }
    if (statusBarHooks().setFieldText != nullptr) {
        statusBarHooks().setFieldText(0, text);
    }
}

int showStatusText(int stringId)
{
    // An id of 0 or below leaves the current text standing rather than clearing it.
    if (stringId > 0) {
        setMainStatusText(loadResourceString(stringId));
    }
    return stringId;
}

std::string getMainStatusText()
{
    return statusBarHooks().mainText != nullptr ? statusBarHooks().mainText() : std::string();
}

std::string getStatusFieldText(int field)
{
    if (field == 0) {
        return getMainStatusText();
    }
    return statusBarHooks().fieldText != nullptr ? statusBarHooks().fieldText(field) : std::string();
}

int statusFieldCount()
{
    return statusBarHooks().fieldCount != nullptr ? statusBarHooks().fieldCount() : 0;
}

void showStatusBar(bool shown)
{
    if (statusBarHooks().showBar != nullptr) {
        statusBarHooks().showBar(shown);
    }
}

bool statusFrameMinimised()
{
    return statusBarHooks().frameMinimised != nullptr && statusBarHooks().frameMinimised();
}
