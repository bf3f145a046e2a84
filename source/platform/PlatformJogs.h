#pragma once
// Small jogs between platforms that the splitting leaves side by side.
#include <cstdint>

class Line;
class plan;
class platForm;

// Where an edge of the platform and the edge two steps after it run the same
// way less than 2.5 in apart, the shorter of the two is closed against the
// neighbour (closeJogAgainst).
void closePlatformJogs(platForm& platform, platForm& neighbour);

// When an edge of the neighbour lies on the edge's line the other way round
// or the same way, covering over 0.8 of both lengths, the edge moves across
// the jog (the jog point two edges away toward `end`) and a joist width
// beyond (the floor joist width of the framing entry of the neighbour's
// floor, 1.5 in without one), and the neighbour's edge moves back by as
// much, so that the two overlap. A jog point not inside the edge's side moves nothing.
void closeJogAgainst(Line& edge, int16_t end, platForm& neighbour);

// Every two platforms of one kind on the floor whose boxes meet close their
// jogs against each other, each in turn.
void closeFloorPlatformJogs(plan& floor);
