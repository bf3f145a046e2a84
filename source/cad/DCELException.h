#pragma once
// The failure of the polygon engine: every internal check of the edge list,
// its segment geometry and its sweep throws this with the check's text. The
// boolean operations catch it and try again on rotated input.
#include <stdexcept>
#include <string>

class DCELException : public std::runtime_error {
public:
    explicit DCELException(const std::string& text) : std::runtime_error(text) {}
};

// Nothing when the condition holds; otherwise throws DCELException with the
// text. No message box is ever shown for it.
inline void dcelAssert(bool condition, const char* text)
{
    if (!condition) {
        throw DCELException(text);
    }
}
