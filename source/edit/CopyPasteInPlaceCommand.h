#pragma once
// "Copy and Paste in Place": the edited objects are copied to the clipboard
// and pasted again where they are, the copies becoming the selection.
#include <vector>

#include "edit/EditCommandBehavior.h"

constexpr int32_t kCommandCopyPasteInPlace = 23446;

class CopyPasteInPlaceCommand : public EditCommandBehavior {
public:
    explicit CopyPasteInPlaceCommand(edit& owner);
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};

// Pastes the clipboard's plan objects into the edit's plan at the place
// they were copied, as the edit's new selection; false when nothing was
// pasted.
bool pasteInPlace(edit& controller);
