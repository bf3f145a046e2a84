#pragma once
// The hand tool of a plan window: while the user drags, the window's content
// follows the pointer. Pan Window serves one gesture and gives the window
// back to the mode it interrupted; the sticky pan stays, gesture after
// gesture, until another mode is chosen.
#include <cstdint>

#include "edit/CreationBehavior.h"

// The command of Pan Window and that of the sticky pan.
constexpr int32_t kPanWindowCommand = 20043;
constexpr int32_t kStickyPanCommand = 23456;

class PanEditBehavior : public CreationBehavior {
public:
    // The behaviour codes of the two commands in the behaviour factory.
    static constexpr int32_t kPanWindowBehaviorId = 72;
    static constexpr int32_t kStickyPanBehaviorId = 73;
    // The open and the closed hand.
    static constexpr int32_t kOpenHandCursor = 65;
    static constexpr int32_t kClosedHandCursor = 66;

    PanEditBehavior(edit& owner, int32_t commandId);
    // The editing overlay shows again, whatever ended the pan.
    ~PanEditBehavior() override;

    int32_t getCommandId() const { return mCommandId; }
    int32_t getLastX() const { return mLastX; }
    int32_t getLastY() const { return mLastY; }

    // The pointer where the gesture starts is where the scrolling counts from.
    void notifyEditStart() override;
    // The press anywhere in the window belongs to the pan.
    bool tryHandles(int x, int y) override;
    bool mouseDown(lobject* copy) override;
    // Scrolls the window by the pointer's move since the last step, the
    // editing overlay hidden; false (nothing scrolls) while no mouse button
    // is down.
    bool mouseDrag(lobject* copy) override;
    // The overlay follows the window again and shows.
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool start() override;
    bool isFinished() const override { return mCommandId != kStickyPanCommand; }
    int32_t getCursorId() const override;
    bool hasCustomCursor() const override { return true; }
    bool rebuildsFeedbackEachUpdate() const override { return true; }
    // The pointer is never snapped while panning.
    void snapPoint(const Location2& in, Location2& out) const override { out = in; }
    bool changesDocument() const override { return false; }
    bool isNotCopyMode() const override { return false; }
    bool rebuildsBoundingBox() const override { return false; }
    bool actsOnClick() const override { return false; }

private:
    void showOverlay(bool show, bool reposition) const;

    int32_t mLastX = 0;
    int32_t mLastY = 0;
    int32_t mCommandId;
};
