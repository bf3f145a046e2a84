#pragma once
// Placing by click: the objects of a click-to-place command (an opening in
// a wall, a fixture, a symbol) follow the pointer as a preview while the
// button is held; the release builds them afresh at the pointer.
#include "edit/CreationBehavior.h"

class ClickCreateBehavior : public CreationBehavior {
public:
    explicit ClickCreateBehavior(edit& owner);

    // Replaces the objects still owned by the mode's objects at the point;
    // a preview's objects are detached from whatever holds them.
    void createAt(const Location2& point, bool preview);

    // Refuses a press on an object the mode can pick (the click is that
    // object's) and a right-button press.
    bool mouseDown(lobject* copy) override;
    bool mouseDrag(lobject* copy) override;
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool actsOnClick() const override { return true; }
    bool usesClickPoint() const override { return true; }
    // The preview at the point, without messages.
    void onClickPoint(const Location2& point) override;
};

// The same tool without a preview: nothing is built before the release.
class ClickCreateBehaviorNoFeedback : public ClickCreateBehavior {
public:
    explicit ClickCreateBehaviorNoFeedback(edit& owner) : ClickCreateBehavior(owner) {}

    bool usesClickPoint() const override { return false; }
    void onClickPoint(const Location2&) override {}
    bool mouseDrag(lobject*) override { return true; }
};

// Places a copy of the library browser's selection: the copy follows the
// pointer while dragging; the release places a fresh copy (a group's
// members one by one) at the pointer.
class CreateLibraryObjectBehavior : public CreationBehavior {
public:
    explicit CreateLibraryObjectBehavior(edit& owner);

    // A right-button press places nothing.
    bool mouseDown(lobject* copy) override;
    bool mouseDrag(lobject* copy) override;
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool actsOnClick() const override { return true; }
};
