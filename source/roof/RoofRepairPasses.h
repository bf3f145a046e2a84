#pragma once
// The repair passes of the automatic roof build, run over the whole master
// once the sections are raised and each face is gathered on its lowest
// surface, and the placing of a room's outline on the walls' outer faces.
#include <cstddef>
#include <vector>

#include "foundation/Location2.h"

class plan;
class roofMaster;
class roofParms;

// The corners of a room outline running clockwise, each edge that runs
// along the inner face of a straight wall of the plan moved out onto that
// wall's outer face; corners between moved edges are where the moved lines
// meet. Edges along no wall stay.
void moveOutlineToOuterWallFaces(std::vector<Location2>& corners, plan& floorPlan);

// The eave overhangs: every free edge is moved out within its plane by its
// overhang; moves the first round cannot make in full are tried once more
// (at most 48), and eaves whose corners collapsed are set to the eave
// height of their overhang. Answers the number of moves tried again.
size_t fixRoofOverhangs(roofMaster& master, const roofParms& parms);

// The passes after the last level, in order: gable side edges, eaves lying
// on top edges, then the overhangs.
void runRoofRepairPasses(roofMaster& master, const roofParms& parms);
