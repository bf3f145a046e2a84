#include "document/TemplatePaths.h"

#include "shell/AppPaths.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "shell/fileString.h"
#include "foundation/FileUtils.h"

namespace {

constexpr int kTemplatesFolderString = 10217;

// Relative: no drive, and not a network name ("//server" or "\\server").
bool isRelativeTemplatePath(const std::string& path)
{
    if (path.size() >= 2 && ((path[0] == '\\' && path[1] == '\\') || (path[0] == '/' && path[1] == '/'))) {
        return false;
    }
    return fileString(path).isRelativePath();
}

} // namespace

int getTemplatePreference(bool metric, bool layout)
{
    // 125 "Default Plan Template", 126 "Default Layout Template",
    // 128 "Metric Template File", 129 "Metric Layout Template".
    return 128 + (layout ? 1 : 0) - (metric ? 0 : 3);
}

std::string getTemplateSetting(bool metric, bool layout)
{
    return getPrefMgr().getText(getTemplatePreference(metric, layout));
}

std::string getTemplatesFolderPath()
{
    fileString folder(getPrefMgr().getText(kPrefUserSettingsFolder));
    if (!folder.empty()) {
        folder.addTrailingSeparator();
    }
    std::string path = folder.str() + loadResourceString(kTemplatesFolderString) + "/";
    if (isRelativeTemplatePath(path)) {
        path = getProgramFolder() + path;
    }
    return path;
}

std::string getTemplatePath(bool metric, bool layout)
{
    const std::string folder = getTemplatesFolderPath();
    const std::string setting = getTemplateSetting(metric, layout);
    if (setting.empty()) {
        return folder;
    }
    if (!isRelativeTemplatePath(setting)) {
        return setting;
    }
    if (fileExists(folder + setting)) {
        return folder + setting;
    }
    const std::string besideProgram = getProgramFolder() + setting;
    if (fileExists(besideProgram)) {
        return besideProgram;
    }
    return setting;
}

bool isTemplatePath(const std::string& path, bool metric, bool layout)
{
    return equalNoCase(path, getTemplatePath(metric, layout));
}

bool isAnyTemplatePath(const std::string& path)
{
    return isTemplatePath(path, false, false) || isTemplatePath(path, true, false) ||
           isTemplatePath(path, false, true) || isTemplatePath(path, true, true);
}
