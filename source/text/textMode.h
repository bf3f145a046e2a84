#pragma once
// The program-wide mode of text drawing, which the window utilities set.
#include <cstdint>

int32_t getTextMode();
void setTextMode(int32_t value);
