#pragma once
// The foundation builder's references to the walls of a floor plan, gathered
// before the floor's 3D model is built and handed back after it.
class plan;

void collectFoundationWallRefs(plan& floorPlan);
void restoreFoundationWallRefs(plan& floorPlan);
