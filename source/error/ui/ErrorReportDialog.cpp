// Sending an error report from the message dialog: the send runs under the
// toolkit's progress dialog, and a box tells the user how it went.
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include <wx/progdlg.h>

#include "error/ErrorReport.h"
#include "error/ErrorReportConnection.h"
#include "error/MessageRecord.h"
#include "host/SystemMessageBox.h"
#include "shell/StringTable.h"

namespace {

constexpr int kSendingTitleText = 3087;
constexpr int kSentText = 3088;
constexpr int kSentCaption = 3089;
constexpr int kSendErrorCaption = 3090;
constexpr int kErrorReportCouldNotConnectText = 3091;
constexpr int kSendFailedText = 3092;
constexpr int kCancelledText = 3096;
constexpr int kCancelledCaption = 3097;

} // namespace

bool sendErrorReportFromDialog(const MessageRecord& record, wxWindow* parent)
{
    const ErrorReport report =
        writeErrorReportHeader(record.file, record.kind.name, record.line, record.code, record.text, record.extra);
    const uint64_t size = report.getTotalSize();
    const int maximum = static_cast<int>(std::min<uint64_t>(std::max<uint64_t>(size, 1), 0x7FFFFFFF));
    int result = kReportNoConnection;
    bool failed = false;
    {
        wxProgressDialog dialog(wxString::FromUTF8(loadResourceString(kSendingTitleText)), wxString(), maximum,
                                parent, wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE);
        const ErrorReportProgress progress = [&dialog, maximum](double value, const std::string* message) {
            const int at = static_cast<int>(std::min<double>(value, maximum));
            return message != nullptr ? dialog.Update(at, wxString::FromUTF8(*message)) : dialog.Update(at);
        };
        try {
            result = sendErrorReport(report, progress);
        } catch (const std::runtime_error&) {
            // NetworkError and the dump file's stream failure alike.
            failed = true;
        }
    }
    const auto tell = [](int text, int caption, uint32_t icon) {
        host::messageBox(loadResourceString(text), loadResourceString(caption),
                         host::kMbOk | icon | host::kMbTaskModal);
    };
    if (failed) {
        tell(kSendFailedText, kSendErrorCaption, host::kMbIconError);
        return false;
    }
    switch (result) {
    case kReportCancelled:
        tell(kCancelledText, kCancelledCaption, host::kMbIconInformation);
        return false;
    case kReportSent:
        tell(kSentText, kSentCaption, host::kMbIconInformation);
        return true;
    default:
        tell(kErrorReportCouldNotConnectText, kSendErrorCaption, host::kMbIconInformation);
        return false;
    }
}
