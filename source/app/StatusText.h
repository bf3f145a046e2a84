#pragma once
// Short texts for the main frame's status bar, reachable without wx headers.
#include <string>

// Writes the text into the main frame's status bar; does nothing while there
// is no main frame or it has no status bar.
void setMainStatusText(const std::string& text);
