#pragma once
// How dialog-mode messages are put on screen. The program's own message
// dialog is the default presenter; a presenter can be replaced (scripted runs,
// tests) and answers the code of the pressed button.
#include <functional>

class MessageRecord;

namespace error::implementation {

using MessageDialogPresenter = std::function<int(MessageRecord&)>;

// Installs a presenter and returns the previous one; an empty one restores the default.
MessageDialogPresenter setMessageDialogPresenter(MessageDialogPresenter presenter);

} // namespace error::implementation
