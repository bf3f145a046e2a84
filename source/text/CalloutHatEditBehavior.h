#pragma once
// Turning, adding and removing the hats of a callout with the mouse: a hat's
// handle dragged round the marker turns that hat, dragged into the marker
// removes it, and the spare handle on the marker's outline dragged out adds
// a hat. The handles and the drag step are the generic ones of the edit
// framework for this behaviour's id; the press shows the grabbed hat's angle.
#include <vector>

#include "edit/GenericEditBehavior.h"

class CalloutHatEditBehavior : public GenericEditBehavior {
public:
    static constexpr int32_t kBehaviorId = 33;

    explicit CalloutHatEditBehavior(edit& controller);

    // Shows the angle of the grabbed handle about the marker's centre.
    bool mouseDown(lobject* copy) override;
};
