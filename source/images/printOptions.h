#pragma once
// What the user chose in the print dialog, passed on to the plan's print
// routine: what to print (the window's area or the whole sheet), how to scale
// it (to the drawing scale, or fitted to a share of the paper), the copies of
// each page, colour and, for vector views, printing through a bitmap.
#include <cstdint>

// The preferences that keep the last print's choices: "Print in Color",
// "Print to Scale" and "Print Page Scale".
constexpr int kPrintInColorPref = 121;
constexpr int kPrintToScalePref = 207;
constexpr int kPrintPageScalePref = 231;

struct printOptions {
    // 1: the window's visible area; 0: the entire sheet.
    int32_t printCurrentScreen = 0;
    // Paper length per plan length when printing to scale; 0 fits the paper.
    double scale = 1.0 / 48.0;
    int16_t copies = 1;
    double stretchY = 1.0;
    double stretchX = 1.0;
    bool printInColor = false;
    bool rasterize = false;
    // The share of the sheet "Fit to Paper" fills, 20 to 200 per cent.
    int16_t fitPercent = 95;
    int16_t lineWeight = 1;
};
