#pragma once
// The object that holds the materials of a stair section or landing.
class lobject;
class picture;

// A stair section holds its own materials; a landing takes those of the
// first stair section of the picture that starts or ends at it, and has
// none without one. No object given reports the failed check and answers
// none, as does an object of another kind.
lobject* getStairMaterialOwner(lobject* secOrLanding, const picture& stairs);
