#pragma once
// Short texts for the main frame's status bar, reachable without wx headers.
#include <string>

// Writes the text into the main frame's status bar; does nothing while there
// is no main frame or it has no status bar.
void setMainStatusText(const std::string& text);

// Shows the string-table text of an id when the id is positive; answers the id.
int showStatusText(int stringId);

// The text the main frame's status bar shows; empty without a status bar.
std::string getMainStatusText();
