#pragma once
// What the stairs of a floor do for the floor's 3D model build.
class plan;

// Brings the floor's stairs up to date before their floor is built in 3D.
void prepareStairs(plan& floorPlan);
