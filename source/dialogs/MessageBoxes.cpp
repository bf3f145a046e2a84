#include "dialogs/MessageBoxes.h"

#include "shell/StringTable.h"
#include "host/SystemMessageBox.h"

int showWarning(wxWindow* /*parent*/, const std::string& message, const char* caption)
{
    return host::messageBox(message, caption ? caption : "",
                            host::kMbOk | host::kMbIconWarning | host::kMbTaskModal);
}

int showWarningById(wxWindow* parent, int textId, int captionId)
{
    const std::string caption = captionId > 0 ? loadResourceString(captionId) : std::string();
    return showWarning(parent, loadResourceString(textId), captionId > 0 ? caption.c_str() : nullptr);
}
