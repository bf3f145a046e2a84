/*
 * Chooses and shows the mouse cursor and keeps the drawing settings that go with it in one shared
 * Values object, reached through state(). A command is turned into an index into the cursor table;
 * setCursor stores that index, then decides what the host really shows from the front window, the
 * preferences and the workspace colour. Refreshing runs the same decision again from the stored
 * index. Handle size and moving colour are worked out when their setters run and then kept, so
 * they follow later changes only when set again.
 */
#include "foundation/WindUtilState.h"

#include <cmath>
#include <cstring>

#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "host/WindowCursor.h"
#include "shell/CommandIds.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "shell/WindowShell.h"

namespace {

constexpr int kPrefCrossHairAperture = 96;
constexpr int kPrefSyncCrossHairAndCursor = 230;

// The cursor table: the system's cursors by their ids, then the program's
// own by name.
const char* const kCursorNames[WindUtilState::nCURSORS] = {
    "IDC_CROSS", "IDC_ARROW", "IDC_WAIT", "IDC_SIZENS", "IDC_SIZEWE", "IDC_SIZENWSE", "IDC_SIZENESW", "IDC_SIZEALL",
    "IDC_IBEAM", "IDC_NO", "IDC_HAND",
    // From index 11: the program's own cursors.
    "curmove2", "currotate", "currzoom", "currpers", "currelev", "currauto", "currfixt", "currfurn", "currcolor",
    "currcopy", "currdele", "currsymb", "currrect",
    // From index 24.
    "currtree", "currtextr", "currcadblock", "currloadsame", "currhardware", "currmillwork", "currterrainobj",
    "currextfixt", "currextfurn", "currgeom", "currgroupobject", "currorbit", "currpan", "currwalk", "currlookat",
    "currbackdrop", "curreyedropper", "currlayerpainter", "currcrosshair", "currcrosshairnone",
    "currmoldingreplace", "currfireplace", "currdormer", "currstair",
    // From index 48.
    "currstairleft", "currstairright", "curroutlet110", "curroutlet220", "currlight", "currswitch", "currconnect",
    "currbasecab", "currwallcab", "currfullcab", "currsoffit", "currshelf", "currpartition", "currimage",
    "currsprinkler", "currdragbutton", "currtilt", "handopen", "handclosed", "multiplecopy", "roller", "currcloud"};

// Pairs a command number with an index into kCursorNames: 820 gives 35, "currorbit". These indexes
// and the cursor constants of the class are positions, so a name inserted in the middle of the
// table would shift them all.
struct CommandCursor {
    int32_t command;
    int cursor;
};

// Searched in this order.
constexpr CommandCursor kCommandCursors[] = {{kCommandSelectObjects, 1},
                                             {422, 19},
                                             {kCommandPaste, 20},
                                             {kCommandDeleteObjects, 21},
                                             {821, 65},
                                             {820, 35},
                                             {822, 37},
                                             {824, 38},
                                             {20185, 64},
                                             {20129, 62}};

// In rounded inches. setHandleSize writes the last index, 5, as a plain number, so a change of
// length here has to be made there too.
constexpr double kHandleSizes[] = {2, 4, 6, 8, 10, 12};

// The low byte is red: 0x00332211 gives red 0x11, green 0x22 and blue 0x33.
rgbColor fromDeviceInWindUtilState(uint32_t c)
{
    return rgbColor(uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16));
}

// The front view's window when it is a plan window that shows.
basePlanWindow* frontPlanWindow()
{
    // The view and its window may each be null; both are tested before windowIsPlanWindow, which
    // takes a reference.
    TovelView* view = getFrontView();
    basePlanWindow* window = view != nullptr ? view->getWindow() : nullptr;
    return window != nullptr && windowIsPlanWindow(*window) ? window : nullptr;
}

} // namespace

// Asks the preferences on each call and keeps nothing in Values, so a changed preference shows at
// the next call.
rgbColor WindUtilState::getBackgroundColor()
{
    return getPrefMgr().getColor(kPrefBackgroundColor);
}

// The object is built on the first call, so initialisers of other static objects can already use
// the class.
WindUtilState::Values& WindUtilState::state()
{
    static Values values;
    return values;
}

// Fills the same field as setMovingColor, which stores its colour unconverted. The background is
// mixed in now, so after a change of background or of the XOR preference this has to be called
// again. With a channel of 0x20 over a background of 0xF0 the stored value is 0x20 ^ 0xF0 ^ 0xFF =
// 0x2F; over 0xFF the channel stays as it is.
void WindUtilState::setMovingColour(const rgbColor& colour)
{
    rgbColor moving = colour;
    if (getPrefMgr().getFlag(kPrefUseXorEditFeedback)) {
        const rgbColor background = getBackgroundColor();
        moving = rgbColor(uint8_t(colour.red ^ background.red ^ 0xFF), uint8_t(colour.green ^ background.green ^ 0xFF),
                          uint8_t(colour.blue ^ background.blue ^ 0xFF));
    }
    state().movingColor = moving;
}

// Has to run after setHandleSizeIndex, which leaves the size itself alone, and after a change of
// gRoundUnitsPerInch. Index 3 gives 8 rounded inches; an index of 9 is stored back as 1 and gives
// 4.
void WindUtilState::setHandleSize()
{
    Values& values = state();
    if (values.handleSizeIndex < 0 || values.handleSizeIndex > 5) {
        values.handleSizeIndex = 1;
    }
    values.handleSize = kHandleSizes[values.handleSizeIndex] * gRoundUnitsPerInch;
}

const char* WindUtilState::getCursorName(int index)
{
    return index >= 0 && index < nCURSORS ? kCursorNames[index] : nullptr;
}

int WindUtilState::getCommandCursor(int32_t command)
{
    for (const CommandCursor& entry : kCommandCursors) {
        if (entry.command == command) {
            return entry.cursor;
        }
    }
    return kCrossHairCursor;
}

// Checks the names and marks the table as ready; no cursor is shown here.
void WindUtilState::loadCursors()
{
    // The program's own cursors are looked up by their names: every one must
    // have a usable name.
    for (int ii = kSystemCursorCount; ii < nCURSORS; ++ii) {
        const char* name = kCursorNames[ii];
        VIX_ASSERT(name != nullptr && std::strlen(name) > 1);
    }
    state().cursorsLoaded = true;
    // This overwrites the stored choice, so setCursor calls loadCursors before it stores its own
    // index.
    state().currentCursor = kArrowCursor;
}

// Clears the mark only: the stored index stays, and the next setCursor runs loadCursors again.
void WindUtilState::destroyCursors()
{
    state().cursorsLoaded = false;
}

void WindUtilState::setCursor(int index)
{
    if (!areCursorsLoaded()) {
        loadCursors();
    }
    if (!(index >= 0 && index < nCURSORS)) {
        const int hIndex = index;
        VIX_ASSERT(hIndex >= 0 && hIndex < nCURSORS);
        return;
    }
    // Stored before any replacement below, so getCurrentCursor still answers 42 while 43 or 0 is
    // on screen, and a refresh can choose anew.
    state().currentCursor = index;
    if (basePlanWindow* window = frontPlanWindow()) {
        // The plan window draws its own cross hair: the cursor's cross goes
        // when the aperture is closed, else the plain system cross serves.
        if (index == kCrossHairCursor) {
            index = getPrefMgr().getInt(kPrefCrossHairAperture) == 0 ? kCrossHairNoneCursor : kSystemCrossCursor;
        }
        // With this preference on, the host gets the centreless cross whatever index was chosen,
        // tool cursors included, and the window is refreshed.
        if (getPrefMgr().getFlag(kPrefSyncCrossHairAndCursor)) {
            host::setWindowCursor(kCrossHairNoneCursor);
            windowRefresh(*window);
        } else {
            host::setWindowCursor(index);
        }
        return;
    }
    // Elsewhere a cross over a workspace that its inverted pixels would not
    // stand out from becomes the system's cross.
    if (index == kCrossHairCursor) {
        const rgbColor workspace = fromDeviceInWindUtilState(host::getWorkspaceColor());
        const rgbColor complement(uint8_t(workspace.red ^ 0xFF), uint8_t(workspace.green ^ 0xFF),
                                  uint8_t(workspace.blue ^ 0xFF));
        if (workspace.differsNoticeably(complement)) {
            index = kSystemCrossCursor;
        }
    }
    host::setWindowCursor(index);
}

// Command 820 ends with 35 stored; a command outside the table ends with 42, and setCursor picks
// the form of the cross.
void setCursorForCommand(int32_t command)
{
    WindUtilState::setCurrentCursor(WindUtilState::kCrossHairCursor);
    WindUtilState::setCursor(WindUtilState::getCommandCursor(command));
}

void setCursorForView(const TovelView& view)
{
    if (view.getWindow() != nullptr || view.isOpen()) {
        setCursorForCommand(view.getEditMode());
    }
}

// The argument is read before setCursor runs, so a first call still passes on the starting 42
// although loading sets the stored index to 1.
void refreshCursor()
{
    WindUtilState::setCursor(WindUtilState::getCurrentCursor());
}

IntRect rectToIntRect(double left, double top, double right, double bottom)
{
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4. The rounded value must fit in
    // 32 bits, as nothing here clamps it the way devTrans::roundToPixel does.
    const auto round = [](double v) { return static_cast<int32_t>(std::nearbyint(v)); };
    return IntRect{round(left), round(top), round(right), round(bottom)};
}
