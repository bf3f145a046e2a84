/*
 * Turns lengths, angles, points, floors and command ids into text and puts it into the status
 * bar's fields. The setters all end in setFieldText, which drops indices the bar lacks and text
 * already shown. Lengths, angles and segments share the message field, so a read-out and a message
 * replace each other. The one state kept here is the last command id, which showCommandPrompt
 * compares and forgetCommandPrompt resets.
 */
#include "shell/statusBar.h"

#include <cmath>
#include <string>

#include "shell/AppServices.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "shell/StatusText.h"
#include "foundation/AngleText.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "view3d/viewScene.h"

namespace statusBar {

namespace {

constexpr int kPrefStatusWindow = 1;
constexpr int kPrefShowCoordinates = 116;


constexpr int kFloorLabelId = 8087;
constexpr int kFloorPlanView = 1;

// The last command whose prompt was shown; 0 before any.
int32_t& shownCommand()
{
    static int32_t command = 0;
    return command;
}

// Brings the angle into 0 to 360 degrees by at most one turn, which covers what atan2 returns:
// -pi/2 gives -90, shown as 270.
std::string angleText(double radians)
{
    double degrees = radians * 180.0 / M_PI;
    if (degrees < 0.0) {
        degrees += 360.0;
    }
    // Tested after the addition too: a tiny negative angle plus 360 can round to exactly 360,
    // which becomes 0.
    if (degrees >= 360.0) {
        degrees -= 360.0;
    }
    return formatAngleString(degrees, 0, 0);
}

std::string floorText(int floor)
{
    return floor >= 0 ? loadResourceString(kFloorLabelId) + std::to_string(floor) : std::string();
}

} // namespace

std::vector<int> fieldWidths()
{
    PrefMgr& prefs = getPrefMgr();
    if (!prefs.getFlag(kPrefStatusWindow)) {
        return {};
    }
    // Listed in the order of the field indices. A field switched off gets width 0 instead of being
    // left out, so the others keep their index: with coordinates on and drawing time off the
    // result is -1, 175, 75, 0, 225, 0.
    return {-1, 175, 75, 0, prefs.getFlag(kPrefShowCoordinates) ? 225 : 0, prefs.getFlag(kPrefShowDrawTime) ? 100 : 0};
}

std::string getFieldText(int field)
{
    return getStatusFieldText(field);
}

void setFieldText(int field, const std::string& text)
{
    // A field the bar does not have is ignored (without a bar the text
    // still reaches the sinks).
    const int fields = statusFieldCount();
    if (field < 0 || (fields > 0 && field >= fields)) {
        return;
    }
    // The read-outs come with every mouse move: an unchanged field is not
    // written (nor repainted) again.
    if (field < fields && getStatusFieldText(field) == text) {
        return;
    }
    setStatusFieldText(field, text);
}

void setMessage(const std::string& text)
{
    setFieldText(kMessageField, text);
}

std::string getMessage()
{
    return getFieldText(kMessageField);
}

void setPrompt(const std::string& text)
{
    // Comes before the minimised test, so the preference takes effect even when no text is
    // written.
    showStatusBar(getPrefMgr().getFlag(kPrefStatusWindow));
    if (statusFrameMinimised()) {
        return;
    }
    setFieldText(kPromptField, text);
}

void showCommandPrompt(int32_t commandId)
{
    if (commandId == shownCommand() && commandId != 0) {
        return;
    }
    std::string prompt;
    if (commandId != 0) {
        loadCommandPrompt(commandId, prompt);
    }
    // Remembered even if setPrompt then writes nothing because the frame is minimised;
    // forgetCommandPrompt lets the same command write again.
    shownCommand() = commandId;
    setPrompt(prompt);
}

void forgetCommandPrompt()
{
    shownCommand() = 0;
}

void showAngle(double radians)
{
    setFieldText(kDistanceField, angleText(radians));
}

void showCoordinates(const Location3& point)
{
    if (isBusy() || !getPrefMgr().getFlag(kPrefShowCoordinates)) {
        return;
    }
    setFieldText(kCoordinateField, "X: " + formatDisplayLength(point.x) + ", Y: " + formatDisplayLength(point.y) +
                                       ", Z: " + formatDisplayLength(point.z));
}

void showLength(double length)
{
    setFieldText(kDistanceField, formatDisplayLength(length));
}

void showSegment(const Location2& start, const Location2& end, double extraLength)
{
    const double distance = start.distanceTo(end);
    // The absolute value keeps the length positive when a negative extra outweighs the distance: 5
    // with an extra of -8 shows 3.
    std::string text = formatDisplayLength(std::fabs(distance + extraLength)) + " ";
    if (distance > 0.1) {
        // The angle starts in a column of its own after a short length; a
        // long one is followed by it directly.
        const int blanks = static_cast<int>((10.0 - static_cast<double>(text.size())) * 1.5);
        if (blanks > 0) {
            text.append(static_cast<size_t>(blanks), ' ');
        }
        text += angleText(std::atan2(end.y - start.y, end.x - start.x));
    }
    setFieldText(kDistanceField, text);
}

void showDistanceAndAngle(const Location2& from, const Location2& to)
{
    showSegment(from, to, 0.0);
}

void showViewFloor(const TovelView* view)
{
    // Stays empty for a null view, another kind of view or a negative floor number, and is still
    // written, so that an old floor does not linger.
    std::string text;
    if (view != nullptr) {
        if (view->getViewType() == kFloorPlanView) {
            text = floorText(view->getFloorNumber());
        } else if (view->is3DView() && view->getViewScene() != nullptr) {
            const viewScene* scene = view->getViewScene();
            text = scene->showsWholeBuilding() ? std::string("All Floors") : floorText(view->getFloorNumber());
        }
    }
    setFieldText(kFloorField, text);
}

void setDrawTimeText(const std::string& text)
{
    setFieldText(kDrawTimeField, text);
}

} // namespace statusBar
