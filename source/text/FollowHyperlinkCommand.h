#pragma once
// "Follow Hyperlink": every selected text object opens its link, in the
// order of the selection; objects that are no texts are passed over.
#include <vector>

#include "edit/EditCommandBehavior.h"
#include "edit/edit.h"

class textObj;

constexpr int32_t kFollowHyperlinkCommand = 20121;

class FollowHyperlinkCommand : public EditCommandBehavior {
public:
    static constexpr int kBehaviorCode = 251;

    explicit FollowHyperlinkCommand(edit& owner);
    // Always succeeds.
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};

[[noreturn]] void throwNullSelectionEntry();

// The objects of a type being edited: the selected ones in selection order
// when several are selected, else the current object when it is one. A
// selection entry whose object is gone is an error.
template <class T>
std::vector<T*> getSelectedObjectsOfType(const edit& controller)
{
    std::vector<T*> found;
    const std::vector<lobject*> selection = controller.getSelection();
    if (selection.size() > 1) {
        for (lobject* object : selection) {
            if (object == nullptr) {
                throwNullSelectionEntry();
            }
            if (auto* typed = dynamic_cast<T*>(object)) {
                found.push_back(typed);
            }
        }
        return found;
    }
    if (auto* typed = dynamic_cast<T*>(controller.getObject())) {
        found.push_back(typed);
    }
    return found;
}
// The text objects being edited.
std::vector<textObj*> getSelectedTextObjects(const edit& controller);
