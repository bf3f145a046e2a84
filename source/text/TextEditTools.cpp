/*
 * Turns drags on a text's tab stops and the justification commands into changes of the edited
 * texts. buildHandles pushes one handle per tab column in column order, so the index of the
 * selected handle is also the index of the stop. During a drag only the working copy changes,
 * through moveTabStop, and mouseUp then assigns the whole copy to the source text. Justification
 * takes another path: handlesCommand stores the choice first and then runs a command cycle, whose
 * mouseUp applies it to the selection.
 */
#include "text/TextEditTools.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "edit/edit.h"
#include "edit/editEntry.h"
#include "edit/editHandle.h"
#include "error/VixException.h"
#include "foundation/devTrans.h"
#include "foundation/pvector.h"
#include "shell/TovelView.h"
#include "text/TextBox.h"
#include "text/FollowHyperlinkCommand.h"
#include "text/textObj.h"

namespace {

Location2 step(const Location2& from, const Vector2& unit, double distance)
{
    return Location2(from.x + unit.dx * distance, from.y + unit.dy * distance);
}

// The reading direction of the text (unit) and the direction down its lines.
Vector2 readingOf(const textObj& text)
{
    // The axis runs down the box, so a quarter turn of it gives the reading direction: an axis of
    // (0, -1) gives (1, 0).
    const Vector2 d = text.getAxisDirection(STARTV);
    return Vector2(-d.dy, d.dx, 1.0);
}

Vector2 downOf(const Vector2& reading)
{
    // The opposite quarter turn, back to the axis direction: (1, 0) gives (0, -1).
    return Vector2(reading.dy, -reading.dx, 1.0);
}

// The text's top-left corner: the middle of its top edge moved back half the
// width along the reading direction.
Location2 topLeftOf(const textObj& text)
{
    return step(text.getAxis().getStart(), readingOf(text), -text.getWidth() / 2.0);
}

} // namespace

// --- Tab stops ------------------------------------------------------------------------------

TabEditBehavior::TabEditBehavior(edit& owner) : EditBehavior(&owner) {}

bool TabEditBehavior::isMirroredView() const
{
    // A negative x scale flips the view left to right. Handles and pointer distances are then both
    // taken from the far end of the top edge, and the two must agree or a grabbed stop would jump.
    return getEdit().getView().getTransform().getScaleX() < 0.0;
}

void TabEditBehavior::buildHandles()
{
    const edit& controller = getEdit();
    if (!controller.isSingleObjectEdit()) {
        return;
    }
    auto* text = dynamic_cast<textObj*>(controller.getObject());
    if (text == nullptr) {
        return;
    }
    // Recounted from the text first, so that the number of handles matches the tabs it holds now.
    text->countTabColumns();
    const int32_t columns = text->getTabColumns();
    if (columns == 0) {
        return;
    }
    const Vector2 reading = readingOf(*text);
    const Vector2 down = downOf(reading);
    // The top edge, half a text size inside the box.
    const Location2 start = step(topLeftOf(*text), down, text->getTextSize() / 2.0);
    // The far end of the handle row, needed for the cursor's direction and as the origin in a
    // mirrored view.
    const Location2 end = step(start, reading, text->getWidth());
    const bool mirrored = isMirroredView();
    const Location2 deviceStart = controller.toDevicePoint(start);
    const Location2 deviceEnd = controller.toDevicePoint(end);
    // Chosen from the row's direction on the device, so the cursor also suits a turned text or a
    // flipped view.
    const int32_t cursor =
        cursorForDeviceDirection(Vector2(deviceEnd.x - deviceStart.x, deviceEnd.y - deviceStart.y));
    const double c = text->getAverageCharWidth();
    for (int32_t i = 0; i < columns; ++i) {
        // Stops count average character widths: stop 10 with a width of 2.0 lies 20.0 along the
        // row. Asking for a stop the text has not stored yet appends it.
        const double along = text->getTabStop(i) * c;
        editHandle handle;
        handle.position = mirrored ? step(end, reading, -along) : step(start, reading, along);
        handle.devicePoint = controller.toDevicePoint(handle.position);
        handle.direction = reading;
        handle.cursorId = cursor;
        handles().push_back(handle);
    }
}

bool TabEditBehavior::mouseDown(lobject* copy)
{
    return dynamic_cast<textObj*>(copy) != nullptr && getSelectedHandle() >= 0;
}

bool TabEditBehavior::mouseDrag(lobject* copy)
{
    // With several objects in the edit the drag is declined. For a single object the answer is
    // true even if no stop moved.
    if (!getEdit().isSingleObjectEdit()) {
        return false;
    }
    auto* text = dynamic_cast<textObj*>(copy);
    if (text != nullptr && getSelectedHandle() >= 0) {
        moveTabStop(*text, getSelectedHandle(), getCurrentPoint());
    }
    return true;
}

void TabEditBehavior::moveTabStop(textObj& text, int32_t stop, const Location2& planPoint) const
{
    const int32_t old = text.getTabStop(stop);
    const double c = text.getAverageCharWidth();
    // Written as a negation so that a NaN width is refused as well as zero; the division below
    // needs a positive width.
    if (!(c > 0.0)) {
        return;
    }
    const Vector2 reading = readingOf(text);
    // The top edge as a vector from the left corner to the right one, so the pointer can be
    // measured along it from either end.
    pvector top(topLeftOf(text), Vector2(reading.dx, reading.dy, text.getWidth()));
    double x = top.distanceAlong(STARTV, planPoint);
    if (isMirroredView()) {
        x = top.distanceAlong(ENDV, planPoint);
    }
    // Halves away from zero, within the range a stop holds.
    const double wanted = std::round(x / c);
    // Clamped while still a double, because converting a value outside the integer's range is
    // undefined.
    int32_t next = int32_t(std::clamp(wanted, double(std::numeric_limits<int16_t>::min()),
                                      double(std::numeric_limits<int16_t>::max())));
    // A refused position falls back to the old stop, which makes the shift zero and leaves the
    // text alone. With stops 10, 20, 30, dragging the second to 10 is refused; dragging it to 14
    // gives 10, 14, 24 and a box 6 character widths narrower.
    if (next < 1 || (stop > 0 && text.getTabStop(stop - 1) >= next)) {
        next = old;
    }
    const int32_t delta = next - old;
    if (delta == 0) {
        return;
    }
    for (int32_t k = stop; k < text.getTabColumns(); ++k) {
        text.setTabStop(k, int16_t(text.getTabStop(k) + delta));
    }
    // Wider by the shift, moved half of it along the reading direction: the
    // left edge stays.
    text.setWidth(text.getWidth() + delta * c);
    text.moveBy(Vector2(reading.dx, reading.dy, delta * c / 2.0));
}

bool TabEditBehavior::mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy)
{
    // The copy is written back only for exactly one changed object; with none or several nothing
    // is assigned.
    if (changed.size() != 1) {
        return false;
    }
    auto* target = dynamic_cast<textObj*>(source);
    const auto* edited = dynamic_cast<const textObj*>(copy);
    if (target == nullptr || edited == nullptr) {
        return false;
    }
    *target = *edited;
    return true;
}

// --- Justification ---------------------------------------------------------------------------

namespace {

// A command's position here is the justification value handed to texts and boxes, so the order
// must stay: 773 gives 0 and 775 gives 2.
constexpr int32_t kAlignCommands[] = {TextAlignBehavior::kAlignLeftCommand, TextAlignBehavior::kCenterCommand,
                                      TextAlignBehavior::kAlignRightCommand, TextAlignBehavior::kJustifyCommand};

} // namespace

TextAlignBehavior::TextAlignBehavior(edit& owner) : EditCommandBehavior(owner, kAlignLeftCommand) {}

void TextAlignBehavior::getCommandIds(std::vector<int32_t>& ids) const
{
    for (const int32_t id : kAlignCommands) {
        // The list may already hold ids, so each one is added only if absent.
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
            ids.push_back(id);
        }
    }
}

bool TextAlignBehavior::handlesCommand(int32_t commandId)
{
    const auto* found = std::find(std::begin(kAlignCommands), std::end(kAlignCommands), commandId);
    if (found == std::end(kAlignCommands)) {
        return false;
    }
    // Stored before the cycle runs, because mouseUp reads it from the member.
    mJustification = int32_t(found - std::begin(kAlignCommands));
    runCommandCycle();
    return false;
}

bool TextAlignBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    // Works on the controller's selection and ignores its arguments. An empty selection changes
    // nothing and still answers true.
    for (textObj* text : getSelectedTextObjects(getEdit())) {
        text->setJustification(mJustification);
    }
    for (TextBox* box : collectTextBoxes(getEdit())) {
        box->setAlignment(mJustification);
    }
    return true;
}

std::vector<TextBox*> collectTextBoxes(const edit& controller)
{
    return getSelectedObjectsOfType<TextBox>(controller);
}
