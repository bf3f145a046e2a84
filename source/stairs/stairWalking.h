#pragma once
// The stairs of a floor plan under a point.
class Location2;
class lobject;
class plan;

// The first stair section or landing of the floor's object list whose
// walking surface holds the point, or null.
lobject* findStairAt(const plan& floor, const Location2& point);
