#include "shell/CommandLabel.h"

#include "shell/StringTable.h"

std::string cleanCommandLabel(const std::string& label, bool cutAtTab)
{
    std::string text;
    text.reserve(label.size());
    for (char c : label) {
        if (c != '&') {
            text += c;
        }
    }
    for (std::string::size_type at = text.find("..."); at != std::string::npos; at = text.find("...", at)) {
        text.erase(at, 3);
    }
    const std::string::size_type tab = text.find('\t');
    if (tab != std::string::npos) {
        if (cutAtTab) {
            text.erase(tab);
        } else {
            text = text.substr(0, tab) + " [" + text.substr(tab + 1) + "]";
        }
    }
    return text;
}

std::string getCommandLabel(int32_t commandId, bool cutAtTab)
{
    if (!hasResourceString(commandId)) {
        return {};
    }
    return cleanCommandLabel(loadResourceString(commandId), cutAtTab);
}
