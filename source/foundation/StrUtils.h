#pragma once
// Text helpers shared by the whole program.
#include <string>

// Breaks a text into lines of about width characters: at a line feed, at a
// space just past the width (within slack), at the last space before it, or,
// failing all, by inserting a line feed at the width.
void wordWrap(std::string& text, int width, int slack);
std::string wordWrapped(std::string text, int width, int slack);
