#pragma once
// The count of the places where automatic roofs start on a floor.

class plan;

// Two or more marks the floor (its roof flag bit 0) as one whose roofs start
// in several places. Counted by roof generation once it reads the walls'
// roof settings; until then no floor has a roof start of its own.
int countRoofStarts(const plan& floor);
