/*
 * Runs the specification dialog modally on the given controller and answers its result.
 */
#include "images/MetaFileBox.h"

#include "cad/MetaFileBoxDlg.h"

int32_t MetaFileBox::openDialog(edit& controller)
{
    MetaFileBoxDlg dialog(controller, nullptr);
    return dialog.doModal();
}
