#pragma once
// What the roofs are told when an opening is placed in a wall: the roof
// edge over that place may hold a gable over the opening.
class opening;

// The roof edge over the opening's place along its wall learns of the new
// opening. The gable handling belongs to the roof edges; until they keep
// gables over openings this only reports that it ran.
void tellRoofEdgeOfNewOpening(const opening& placed);
