#pragma once
// Placing what was copied: the click puts the copy manager's objects at the
// pointer and the window goes on editing them in the mode it was in before
// the paste.
#include <cstdint>
#include <vector>

#include "edit/CreationBehavior.h"

struct pasteInfo;

class CreatePasteBehavior : public CreationBehavior {
public:
    // With copyAgain the pasted objects are copied again after each paste.
    CreatePasteBehavior(edit& owner, bool copyAgain);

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
    uint32_t mStamp;
    // The clipboard kind it pastes (0: the best one).
    int32_t mKind;
};
