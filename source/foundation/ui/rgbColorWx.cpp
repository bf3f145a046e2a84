#include "foundation/ui/rgbColorWx.h"

namespace {

// An unset toolkit colour has no channels to read: it is taken as black.
uint8_t channel(const wxColour& colour, unsigned char (wxColour::*get)() const)
{
    return colour.IsOk() ? static_cast<uint8_t>((colour.*get)()) : 0;
}

} // namespace

rgbColor::rgbColor(const wxColour& colour)
    : red(channel(colour, &wxColour::Red)), green(channel(colour, &wxColour::Green)),
      blue(channel(colour, &wxColour::Blue))
{
}

wxColour toWxColour(const rgbColor& colour)
{
    return wxColour(colour.red, colour.green, colour.blue);
}
