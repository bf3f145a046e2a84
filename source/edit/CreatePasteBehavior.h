#pragma once
// Placing what was copied: until the click a rectangle as large as what is
// pasted follows the pointer, centred on it; the click puts the copy
// manager's objects there and the window goes on editing them in the mode
// it was in before the paste.
#include <cstdint>
#include <memory>
#include <vector>

#include "edit/CreationBehavior.h"

class lobject;
struct pasteInfo;

class CreatePasteBehavior : public CreationBehavior {
public:
    // With copyAgain the pasted objects are copied again after each paste.
    CreatePasteBehavior(edit& owner, bool copyAgain);
    // A payload read for the rectangle and never pasted goes with the tool.
    ~CreatePasteBehavior() override;

    // Takes up the rectangle of what is to be pasted.
    void onPushed() override;
    // The rectangle, drawn where the pointer is, until the press.
    void drawFeedback(drawingContext& context) override;
    // The rectangle shows over plan objects too.
    bool usesClickPoint() const override { return true; }
    bool usesClickPointOverObjects() const override { return true; }

    bool mouseDrag(lobject*) override { return true; }
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool actsOnClick() const override { return true; }
    bool isNotCopyMode() const override { return false; }
    bool isPasteBehavior() const override { return true; }
    // The content stamp of the copy manager when the tool was made.
    uint32_t getContentStamp() const { return mStamp; }
    // The mode the window edits the pasted objects in: the mode before the
    // paste, select objects when there is none.
    int32_t modeAfterPaste() const;

private:
    // Fills the request's point and its plans from the pointer.
    void computePasteTarget(pasteInfo& info);

    bool mCopyAgain;
    // The rectangle of what is pasted, shown as the tool's feedback.
    std::shared_ptr<lobject> mExtent;
    // Whether this tool read the payload for its rectangle and has not
    // pasted it yet.
    bool mHoldsPayload = false;
    // The edit's pointer when the tool began, and whether it has moved since.
    Location2 mPushedAt;
    bool mPointerSeen = false;
    uint32_t mStamp;
    // The clipboard kind it pastes (0: the best one).
    int32_t mKind;
};
