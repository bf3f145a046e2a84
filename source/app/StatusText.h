#pragma once
// Moved to shell/StatusText.h; this header stays for code written before the move.
#include "shell/StatusText.h"
