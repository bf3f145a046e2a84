#pragma once
// The terrain commands of a plan view: create a terrain, build its surface,
// delete the built surface. Each acts at once when chosen and answers whether
// it did anything.
#include <vector>

#include "edit/EditCommandBehavior.h"

class TovelView;
class coreWindow;

namespace TerrainSpace {

constexpr int32_t kBuildTerrainCommand = 830;
constexpr int32_t kCreateTerrainCommand = 831;
constexpr int32_t kClearTerrainCommand = 833;
constexpr int32_t kImportGPSCommand = 23464;
constexpr int32_t kImportTerrainCommand = 842;

// Runs the "Import Terrain Wizard" over the view's plan; true when it
// finished. Without a plan the user is told and nothing runs.
bool importTerrainWizard(TovelView* view, coreWindow* owner);

// A terrain for a plan that has none: a rectangle around the plan's content
// (at least 50 × 100 of the shared length unit), or around the middle of the
// visible area of an empty plan.
class CreateTerrainBehavior : public EditCommandBehavior {
public:
    explicit CreateTerrainBehavior(edit& owner);
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};

// Builds the plan's terrain; an up-to-date terrain is built again only when
// the user says so.
class BuildTerrainCommand : public EditCommandBehavior {
public:
    explicit BuildTerrainCommand(edit& owner);
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};

// Drops what was built of the plan's terrain.
class ClearTerrainCommand : public EditCommandBehavior {
public:
    explicit ClearTerrainCommand(edit& owner);
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};

} // namespace TerrainSpace

// "Import GPS data as terrain data": runs the GPS import wizard over the
// view's plan; true when it finished.
class ImportGPSBehavior : public EditCommandBehavior {
public:
    explicit ImportGPSBehavior(edit& owner);
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};
