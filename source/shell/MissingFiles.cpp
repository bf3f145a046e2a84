#include "shell/MissingFiles.h"

#include "shell/StringTable.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"

namespace {

constexpr size_t kNamesShown = 20;
constexpr int kMissingFilesMessage = 272032301;
constexpr int kPlusAnotherString = 3057;
constexpr int kFilesString = 3058;

std::vector<std::string>& missingFiles()
{
    static std::vector<std::string> files;
    return files;
}

} // namespace

void addMissingFile(const std::string& path)
{
    missingFiles().push_back(path);
}

const std::vector<std::string>& getMissingFiles()
{
    return missingFiles();
}

std::string formatMissingFiles(const std::vector<std::string>& files)
{
    std::string text;
    for (size_t i = 0; i < files.size() && i < kNamesShown; ++i) {
        text += files[i] + "\n";
    }
    if (files.size() > kNamesShown) {
        text += loadResourceString(kPlusAnotherString) + std::to_string(files.size() - kNamesShown) +
                loadResourceString(kFilesString);
    }
    return text;
}

void reportMissingFiles()
{
    if (missingFiles().empty()) {
        return;
    }
    const std::string text = formatMissingFiles(missingFiles());
    missingFiles().clear();
    getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation, kMissingFilesMessage, nullptr, {}, {text});
}
