#pragma once
// The program-wide state of the window utilities: the plan background colour
// (a copy of the "Background Color" preference), the screen resolution, the
// moving colour and line style of single-colour drawing, the print dialog's
// text option, the size of edit handles, the table of the program's mouse
// cursors with the choice of the cursor for a command, and the scroll bars
// of plan windows.
#include <cstdint>

#include "foundation/TransformTypes.h"
#include "foundation/rgbColor.h"

class TovelView;
class basePlanWindow;

class WindUtilState {
public:
    // Entries 0-10 are the system's cursors, 11-69 the program's own.
    static constexpr int nCURSORS = 70;
    static constexpr int kSystemCursorCount = 11;
    // The drawing cross of plan windows, its form without a centre, and the
    // arrow.
    static constexpr int kCrossHairCursor = 42;
    static constexpr int kCrossHairNoneCursor = 43;
    static constexpr int kArrowCursor = 1;
    static constexpr int kSystemCrossCursor = 0;

    // The preference's colour, 0x00BBGGRR as stored.
    static rgbColor getBackgroundColor();
    static double getScreenResolution() { return state().screenResolution; }
    static void setScreenResolution(double dpi) { state().screenResolution = dpi; }
    static rgbColor getMovingColor() { return state().movingColor; }
    static void setMovingColor(const rgbColor& colour) { state().movingColor = colour; }
    // The moving colour of edit feedback: the colour itself, or, while the
    // preference "Use XOR Edit Feedback" is on, the colour that XOR drawing
    // over the plan background shows it in (each channel XOR the background's
    // XOR 0xFF).
    static void setMovingColour(const rgbColor& colour);
    static uint16_t getMovingLineStyle() { return state().movingLineStyle; }
    static void setMovingLineStyle(uint16_t style) { state().movingLineStyle = style; }
    static bool getPrintTextOption() { return state().printTextOption; }
    static void setPrintTextOption(bool on) { state().printTextOption = on; }

    // Edit handles: the index into the sizes 2, 4, 6, 8, 10, 12 (an index
    // outside 0-5 counts as 1) and the size in model units, a table entry
    // times the rounded inch.
    static int getHandleSizeIndex() { return state().handleSizeIndex; }
    static void setHandleSizeIndex(int index) { state().handleSizeIndex = index; }
    static void setHandleSize();
    static double getHandleSize() { return state().handleSize; }

    // --- Default thickness of new walls without a wall type ---------------------------
    // The index 0..5 into the thickness table (2, 4, 6, 8, 10, 12 rounded
    // inches); a value outside 0..5 reads as 1 and is stored so.
    static int32_t getDefaultWallThicknessIndex();
    static void setDefaultWallThicknessIndex(int32_t index) { state().defaultWallThicknessIndex = index; }
    // The table entry of the index in model units of the current unit system
    // (derived on every read: the unit system can change between documents).
    static double getDefaultWallThickness();
    // The table of thicknesses, in rounded inches (2.5-unit steps in metric).
    static constexpr int kWallThicknessCount = 6;
    static int16_t wallThicknessEntry(int index);

    // --- Cursors ---------------------------------------------------------------------
    // The name of a cursor of the table ("IDC_ARROW" for the system's,
    // "currorbit" for the program's own); null outside the table.
    static const char* getCursorName(int index);
    // The cursor of a command: the hand, orbit, walk and the other tools that
    // show their own; kCrossHairCursor for any other command.
    static int getCommandCursor(int32_t command);
    // Chooses the cursor: the table is loaded on first use; an index outside
    // it is a failed check and leaves the cursor as it is. Over a plan window
    // the cross follows the cross-hair preferences; elsewhere the cross
    // becomes the system's when the workspace colour would hide it.
    static void setCursor(int index);
    // The index last chosen (42 at start, 1 once the table is loaded).
    static int getCurrentCursor() { return state().currentCursor; }
    static void setCurrentCursor(int index) { state().currentCursor = index; }
    static bool areCursorsLoaded() { return state().cursorsLoaded; }
    static void loadCursors();
    static void destroyCursors();

    // --- Scroll bars of plan windows (the window side lives with the windows) -------
    // Places the thumbs of the view's window by where the window stands
    // within the extent of the plan's objects; nothing without a window or a
    // plan.
    static void updateScrollBars(TovelView& view);
    // Scrolls a plan window for a scroll message (horizontal or vertical)
    // and code, the thumb's position and the step in pixels (0: a fiftieth
    // of the window): a short scroll moves the picture and draws the strip
    // it uncovers, a long one shows the new area. Answers the distance
    // scrolled (minus the window's new start); 0 when nothing moved, in a
    // window that is no plan window, or while a scroll is under way.
    static int32_t scrollView(basePlanWindow& window, uint32_t message, uint32_t code, int32_t position,
                              double amount);

private:
    struct Values {
        double screenResolution = 96.0;
        rgbColor movingColor{0, 0, 0};
        uint16_t movingLineStyle = 0;
        bool printTextOption = false;
        double handleSize = 4.0;
        int handleSizeIndex = 1;
        int currentCursor = kCrossHairCursor;
        bool cursorsLoaded = false;
        int32_t defaultWallThicknessIndex = 1;
    };
    static Values& state();
};

// The command's cursor (WindUtilState::getCommandCursor) becomes the current
// one and is set.
void setCursorForCommand(int32_t command);
// setCursorForCommand with the view's current command, when the view shows
// in a window (or is flagged open).
void setCursorForView(const TovelView& view);
// Sets the current cursor again (after a preference or the window changed).
void refreshCursor();

// Each coordinate rounded to the nearest integer, ties to even.
IntRect rectToIntRect(double left, double top, double right, double bottom);
