/*
 * Cuts a text in one pass: "a,,b" gives three pieces with an empty middle one, "a," just "a".
 */
#include "foundation/SplitText.h"

std::vector<std::string> splitText(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (const char c : text) {
        if (c == separator) {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) {
        pieces.push_back(piece);
    }
    return pieces;
}
