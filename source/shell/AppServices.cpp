#include "shell/AppServices.h"

#include <algorithm>

#include "shell/ProgramVersion.h"
#include "shell/StringTable.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"

std::string makeAppName(bool withVersion)
{
    std::string name = loadResourceString(10);
    if (withVersion) {
        const std::string version = getAppVersionText();
        if (version.size() > 1) {
            name += " " + version;
        }
    }
    const std::string suffix = loadResourceString(11);
    if (suffix.size() > 1) {
        name += " " + suffix;
    }
    return name;
}

std::string getMainWindowTitle()
{
    return makeAppName(true);
}

std::string getAppVersionText()
{
    return "9.0";
}

std::string getFullVersion()
{
    return getProgramVersionText() + "." + getProgramBuildText();
}

std::string getBuildText()
{
    return loadResourceString(8995) + getFullVersion();
}

namespace {

int& busyCounter()
{
    static int counter = 0;
    return counter;
}

} // namespace

bool isBusy()
{
    return busyCounter() != 0;
}

BusyScope::BusyScope()
{
    ++busyCounter();
}

BusyScope::~BusyScope()
{
    --busyCounter();
}

bool loadCommandPrompt(int32_t commandId, std::string& prompt)
{
    prompt.clear();
    int32_t stringId = commandId;
    if (commandId >= 2000 && commandId <= 2049) {
        stringId = 2112;
    } else if (commandId >= 23501 && commandId <= 23600) {
        stringId = 23501;
    } else if (commandId >= 4100 && commandId <= 4109) {
        stringId = 4100;
    } else if (commandId >= 23000 && commandId <= 23199) {
        stringId = 23000;
    } else if (commandId == 0 || commandId > 32767) {
        return false;
    }
    if (!hasResourceString(stringId)) {
        return false;
    }
    prompt = loadResourceString(stringId);
    return true;
}

rgbDefaultColor getStandardColor(int index, bool reportBadIndex)
{
    static const rgbDefaultColor kColors[16] = {
        {255, 255, 255}, {192, 192, 192}, {128, 128, 128}, {0, 0, 0},     {255, 0, 0},   {128, 0, 0},
        {255, 255, 0},   {128, 128, 0},   {0, 255, 0},     {0, 128, 0},   {0, 255, 255}, {0, 128, 128},
        {0, 0, 255},     {0, 0, 128},     {255, 0, 255},   {128, 0, 128},
    };
    if ((index < 0 || index > 15) && reportBadIndex) {
        getMessagingSystem().report("AppMgr", __LINE__, kWarning, 272032114, nullptr, {});
    }
    return kColors[std::clamp(index, 0, 15)];
}

void addTrailingSeparator(std::string& path)
{
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
}
