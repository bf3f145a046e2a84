#pragma once
// Two edit tools of texts: dragging the tab stops of a plain text with one
// handle per tab column along its top edge, and the four justification
// commands, which align the selected texts and rich text boxes at once.
#include <cstdint>
#include <vector>

#include "edit/EditBehavior.h"
#include "edit/EditCommandBehavior.h"

class TextBox;
class edit;
class textObj;

class TabEditBehavior : public EditBehavior {
public:
    static constexpr int32_t kBehaviorId = 32;

    explicit TabEditBehavior(edit& owner);

    // One handle per tab column of the single edited text, half a text size
    // inside its top edge at each stop's distance from the left edge.
    void buildHandles() override;
    bool mouseDown(lobject* copy) override;
    // Moves the grabbed stop of the edited copy to the pointer.
    bool mouseDrag(lobject* copy) override;
    // The text takes its copy's stops and size when it is the only changed
    // object.
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool actsOnClick() const override { return false; }

    // The grabbed stop of the text follows the plan point: the stop is the
    // pointer's distance from the box's left edge in character widths,
    // refused below one width or at or before the stop to its left; the
    // stops after it move with it and the box widens by as much, its left
    // edge kept.
    void moveTabStop(textObj& text, int32_t stop, const Location2& planPoint) const;

private:
    bool isMirroredView() const;
};

class TextAlignBehavior : public EditCommandBehavior {
public:
    static constexpr int32_t kBehaviorId = 188;
    static constexpr int32_t kAlignLeftCommand = 773;
    static constexpr int32_t kCenterCommand = 774;
    static constexpr int32_t kAlignRightCommand = 775;
    static constexpr int32_t kJustifyCommand = 776;

    explicit TextAlignBehavior(edit& owner);

    void getCommandIds(std::vector<int32_t>& ids) const override;
    // Any of the four commands aligns the selection in one edit cycle; the
    // answer is always false, so the window does not take the command as
    // handled by an ordinary gesture.
    bool handlesCommand(int32_t commandId) override;
    // Every selected text takes the justification, every selected rich text
    // box aligns its paragraphs.
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;

    int32_t getJustification() const { return mJustification; }

private:
    int32_t mJustification = 0;
};

// The rich text boxes being edited: of a multiple selection every entry's
// box in order, else the single object when it is a box.
std::vector<TextBox*> collectTextBoxes(const edit& controller);
