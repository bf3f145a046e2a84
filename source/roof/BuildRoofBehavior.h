#pragma once
// The Build Roof command: the user edits the roof settings in the Build Roof
// dialog, and on OK the roofs of every floor are generated again with the
// floors, ceilings, fascia and gutters. Cancel changes nothing.
#include <cstdint>

#include "edit/EditCommandBehavior.h"

class BuildRoofBehavior : public EditCommandBehavior {
public:
    static constexpr int32_t kCommandId = 380;
    static constexpr int32_t kBehaviorCode = 270;
    // The layer the new roof planes go on ("Roof Planes").
    static constexpr int32_t kRoofPlanesLayer = 10;

    explicit BuildRoofBehavior(edit& owner);

    // True when the roofs were rebuilt, false when the dialog was cancelled.
    bool commit();
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};
