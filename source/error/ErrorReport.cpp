#include "error/ErrorReport.h"

#include "shell/StringTable.h"
#include "error/MessageRecord.h"
#include "host/SystemMessageBox.h"

namespace {

constexpr int kSendErrorCaption = 3090;
constexpr int kCouldNotConnectText = 3091;

} // namespace

void sendErrorReportFromDialog(const MessageRecord& record, wxWindow* parent)
{
    (void)record;
    (void)parent;
    // This build has no connection to a report server, so a report never gets
    // through; the user is told so, as when the server cannot be reached.
    host::messageBox(loadResourceString(kCouldNotConnectText), loadResourceString(kSendErrorCaption),
                     host::kMbOk | host::kMbIconInformation | host::kMbTaskModal);
}
