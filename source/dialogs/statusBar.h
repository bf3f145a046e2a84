#pragma once
// Moved to shell/statusBar.h; this header stays for code written before the move.
#include "shell/statusBar.h"
