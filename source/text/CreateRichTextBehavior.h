#pragma once
// The rich text tool: a press in the plan marks where the text starts,
// the box's dialog asks for the words, and the new box is placed with the
// point at the end of its top edge that its alignment names (the middle
// for centred text). An empty text places nothing.
#include <vector>

#include "edit/CreationBehavior.h"
#include "foundation/Vector2.h"

class CreateRichTextBehavior : public CreationBehavior {
public:
    static constexpr int kBehaviorCode = 114;

    explicit CreateRichTextBehavior(edit& owner);

    // Only the left button starts a box; it starts with no size.
    bool mouseDown(lobject* copy) override;
    // The box spans from the press to the pointer while the button is down.
    bool mouseDrag(lobject*) override;
    // The box takes the default box's size again: the drag only shows where
    // it goes.
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool actsOnClick() const override { return true; }

private:
    Vector2 mDefaultDown{0.0, -1.0};
    double mDefaultWidth = 0.0;
    bool mSized = false;
};

class TextBox;
class Location2;
// Puts the box's top edge at the anchor: its left end for left-aligned and
// justified text, its right end for right-aligned text, its middle
// otherwise.
void placeTextBoxAtAnchor(TextBox& box, const Location2& anchor);

class TovelView;
// "Text with Arrow": a new box with the arrow option on, specified in its
// dialog and placed at the point as the Rich Text tool places its boxes.
// None when the dialog is cancelled or the text is left empty.
TextBox* createTextBoxWithArrow(TovelView& view, const Location2& point);
