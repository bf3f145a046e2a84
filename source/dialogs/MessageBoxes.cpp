#include "dialogs/MessageBoxes.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "shell/StringTable.h"
#include "host/SystemMessageBox.h"

int showWarning(wxWindow* /*parent*/, const std::string& message, const char* caption)
{
    return host::messageBox(message, caption ? caption : "",
                            host::kMbOk | host::kMbIconWarning | host::kMbTaskModal);
}

namespace {

std::string captionText(int captionId)
{
    return captionId > 0 ? loadResourceString(captionId) : std::string();
}

} // namespace

int showWarningById(wxWindow* parent, int textId, int captionId)
{
    const std::string caption = captionText(captionId);
    return showWarning(parent, loadResourceString(textId), captionId > 0 ? caption.c_str() : nullptr);
}

int showWarningOkCancel(wxWindow* /*parent*/, const std::string& message, const char* caption)
{
    return host::messageBox(message, caption ? caption : "",
                            host::kMbOkCancel | host::kMbIconWarning | host::kMbTaskModal);
}

int showWarningOkCancelById(wxWindow* parent, int textId, int captionId)
{
    const std::string caption = captionText(captionId);
    return showWarningOkCancel(parent, loadResourceString(textId), captionId > 0 ? caption.c_str() : nullptr);
}

int showWarningFormatted(wxWindow* parent, const char* caption, const char* format, ...)
{
    char text[256] = {};
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format != nullptr ? format : "", arguments);
    va_end(arguments);
    // A cut never leaves half a character behind.
    size_t length = std::strlen(text);
    size_t lead = length;
    while (lead > 0 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80) {
        --lead;
    }
    if (lead > 0) {
        const auto first = static_cast<unsigned char>(text[lead - 1]);
        const size_t needed = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
        if (length - (lead - 1) < needed) {
            length = lead - 1;
        }
    }
    return showWarning(parent, std::string(text, length), caption);
}
