#pragma once
// The program-wide state of the window utilities that drawing reads: the plan
// background colour (a copy of the "Background Color" preference), the screen
// resolution, the moving colour and line style of single-colour drawing, and
// the print dialog's text option.
#include <cstdint>

#include "foundation/rgbColor.h"

class WindUtilState {
public:
    // The preference's colour, 0x00BBGGRR as stored.
    static rgbColor getBackgroundColor();
    static double getScreenResolution() { return state().screenResolution; }
    static void setScreenResolution(double dpi) { state().screenResolution = dpi; }
    static rgbColor getMovingColor() { return state().movingColor; }
    static void setMovingColor(const rgbColor& colour) { state().movingColor = colour; }
    static uint16_t getMovingLineStyle() { return state().movingLineStyle; }
    static void setMovingLineStyle(uint16_t style) { state().movingLineStyle = style; }
    static bool getPrintTextOption() { return state().printTextOption; }
    static void setPrintTextOption(bool on) { state().printTextOption = on; }

private:
    struct Values {
        double screenResolution = 96.0;
        rgbColor movingColor{0, 0, 0};
        uint16_t movingLineStyle = 0;
        bool printTextOption = false;
    };
    static Values& state();
};
