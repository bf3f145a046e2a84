#pragma once
// A landing's edges cut where a railing must not run along them: the piece
// a stair section's end cap covers (the stair passes there) and the pieces
// that run along a wall (the wall guards them). Both answer the last piece,
// so that a caller goes on with the rest of the edge.
#include <cstdint>

class Line;

// The marks the pieces carry: the joint mark in the second flag byte of
// the edge, the wall mark in the first.
constexpr uint8_t kLandingJointMark = 0x01;
constexpr uint8_t kLandingWallMark = 0x80;

// The edge linked to a section is cut round the part that section's end cap
// covers; that piece keeps the link and takes the joint mark. An edge
// without a section link answers itself.
Line* splitLandingEdgeAtSection(Line& edge);

// The edge is cut where it runs along the wall its record names (and the
// walls found further along it): the pieces along a wall take the wall mark.
Line* splitLandingEdgeAlongWalls(Line& edge);
