#include "foundation/StrUtils.h"

void wordWrap(std::string& text, int width, int slack)
{
    if (width <= 0) {
        return;
    }
    text += '\n';
    const size_t w = static_cast<size_t>(width);
    const size_t sl = static_cast<size_t>(slack < 0 ? 0 : slack);
    // s is where the current line starts: 0, then the line feed that ended the
    // line before it.
    size_t s = 0;
    size_t searchFrom = 0;
    for (;;) {
        const size_t next = text.find('\n', searchFrom);
        if (next == std::string::npos) {
            break;
        }
        if (next - s <= w) {
            s = next;
            searchFrom = next + 1;
            continue;
        }
        const size_t L = s + w;
        const size_t M = s + w + sl + 1;
        size_t breakAt = std::string::npos;
        const size_t feed = text.find('\n', L);
        if (feed != std::string::npos && feed <= M) {
            breakAt = feed;
        } else {
            const size_t space = text.find(' ', L);
            if (space != std::string::npos && space <= M) {
                text[space] = '\n';
                breakAt = space;
            } else {
                const size_t before = text.rfind(' ', L);
                if (before != std::string::npos && before > s) {
                    text[before] = '\n';
                    breakAt = before;
                } else {
                    text.insert(L, 1, '\n');
                    breakAt = L;
                }
            }
        }
        s = breakAt;
        searchFrom = breakAt + 1;
    }
    text.pop_back();
}

std::string wordWrapped(std::string text, int width, int slack)
{
    wordWrap(text, width, slack);
    return text;
}
