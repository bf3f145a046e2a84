#pragma once
// How dialog-mode messages are put on screen. The program's own message
// dialog is the default presenter; a presenter can be replaced (scripted runs,
// tests) and answers the code of the pressed button. A presenter stands in for
// the dialog only: remembered answers are looked up before it is asked, as
// they are for the dialog.
#include <functional>
#include <string>

class MessageRecord;

namespace error::implementation {

using MessageDialogPresenter = std::function<int(MessageRecord&)>;

// Installs a presenter and returns the previous one; an empty one restores the default.
MessageDialogPresenter setMessageDialogPresenter(MessageDialogPresenter presenter);

// The page of the support server's help database about a message code.
std::string getSupportPageAddress(int code);

// Opens the support page of a code in the user's web browser. Only http and
// https addresses with a plain host are handed to the browser; false when the
// address is refused or the browser could not be started.
bool openSupportPage(int code);

// What hands a web address to the browser (tests replace it); returns the
// previous one, and an empty one restores the system's browser.
using WebPageLauncher = std::function<bool(const std::string& address)>;
WebPageLauncher setWebPageLauncher(WebPageLauncher launcher);

} // namespace error::implementation
