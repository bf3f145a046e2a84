#include "shell/ModalState.h"

bool gModalDialogActive = false;
