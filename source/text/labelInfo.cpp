#include "text/labelInfo.h"

void labelInfo::setText(const std::string& text)
{
    // Characters, not bytes: a cut never splits a UTF-8 sequence.
    size_t characters = 0;
    size_t end = 0;
    while (end < text.size()) {
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80) {
            if (characters == kMaxTextLength) {
                break;
            }
            ++characters;
        }
        ++end;
    }
    mText = text.substr(0, end);
}
