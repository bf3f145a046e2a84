#pragma once
// The Edit Area tool: a band dragged over a floor plan window becomes an
// edit area, which the window then edits like any polyline; moving, turning,
// copying or deleting it does the same to what lies inside it.
#include <cstdint>

#include "edit/CreateBoxBehavior.h"

class CreateEditAreaBehavior : public DeviceBandBehavior {
public:
    explicit CreateEditAreaBehavior(edit& owner);

    // Makes the area over the band and hands the window an edit of it; false
    // outside floor plan views.
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    int32_t getCursorId() const override;
};
