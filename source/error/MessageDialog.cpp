#include "error/MessageDialog.h"

#include <utility>

#include "error/MessagingSystem.h"
#include "error/ShowingScope.h"
#include "error/SuppressionStore.h"

namespace error::implementation {

namespace {

MessageDialogPresenter& presenterSlot()
{
    static MessageDialogPresenter presenter;
    return presenter;
}

} // namespace

MessageDialogPresenter setMessageDialogPresenter(MessageDialogPresenter presenter)
{
    return std::exchange(presenterSlot(), std::move(presenter));
}

} // namespace error::implementation

int MessagingSystem::showMessageDialog(MessageRecord& record)
{
    auto& presenter = error::implementation::presenterSlot();
    if (!presenter) {
        // Until the program's own message dialog exists, dialog-mode messages
        // are shown in the system message box, with the same remembered answers.
        return showMessageBox(record);
    }
    SuppressionStore& store = getStore(record.kind);
    if (store.getScope() != 0) {
        if (const int remembered = store.lookup(record)) {
            return remembered;
        }
    }
    ShowingScope showing(*this);
    const int answer = presenter(record);
    record.shown = true;
    return answer;
}
