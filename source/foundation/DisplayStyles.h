#pragma once
// The program-wide display styles that dialog fields read each time they
// show or read a value: how lengths are written (a LengthStyle) and how
// angles are written (an AngleStyle). The style dialogs set them.
#include <cstdint>

extern int16_t gLengthDisplayStyle; // a LengthStyle; feet and inches at start
extern int16_t gAngleDisplayStyle;  // an AngleStyle; decimal degrees at start
