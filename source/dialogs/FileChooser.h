#pragma once
// Moved to shell/FileChooser.h; this header stays for code written before the move.
#include "shell/FileChooser.h"
