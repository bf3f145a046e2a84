#pragma once
// What the desktop the program runs on says of itself, for model code that
// must not see the toolkit: the user's documents folder and the system's
// colours.
#include <cstdint>
#include <string>

namespace host {

// The user's documents folder, as the desktop names it (may end in '/').
std::string userDocumentsFolder();

// The system's colour of the space behind documents as 0x00BBGGRR; false,
// leaving colour alone, in a program without windows (a build tool).
bool workspaceColour(int32_t& colour);

} // namespace host
