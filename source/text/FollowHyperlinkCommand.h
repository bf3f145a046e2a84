#pragma once
// "Follow Hyperlink": every selected text object opens its link, in the
// order of the selection; objects that are no texts are passed over.
#include <vector>

#include "edit/EditCommandBehavior.h"

class textObj;

constexpr int32_t kFollowHyperlinkCommand = 20121;

class FollowHyperlinkCommand : public EditCommandBehavior {
public:
    static constexpr int kBehaviorCode = 251;

    explicit FollowHyperlinkCommand(edit& owner);
    // Always succeeds.
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};

// The text objects being edited: the selected ones in selection order when
// several are selected, else the current object when it is a text.
std::vector<textObj*> getSelectedTextObjects(const edit& controller);
