#pragma once
// The floor walk of scoped edits: every object container of one floor plan
// in the fixed order of the plan's own walk, blocks without their members,
// without the platforms, and with the cameras of the document's open
// overview views on every floor but the first.
#include <functional>

class lobject;
class plan;

void forEachScopedObject(plan& floorPlan, const std::function<void(lobject&)>& visit);
