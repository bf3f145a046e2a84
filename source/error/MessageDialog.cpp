#include "error/MessagingSystem.h"

int MessagingSystem::showMessageDialog(MessageRecord& record)
{
    // Until the program's own message dialog is built, dialog-mode messages are
    // shown in the system message box, with the same remembered answers.
    return showMessageBox(record);
}
