#pragma once
// Moved to shell/ModalState.h; this header stays for code written before the move.
#include "shell/ModalState.h"
