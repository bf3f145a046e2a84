#pragma once
// Texts cut into pieces at a separator character.
#include <string>
#include <vector>

// The pieces between the separators; a separator at the very end gives no
// empty last piece, and an empty text no piece at all.
std::vector<std::string> splitText(const std::string& text, char separator);
