#pragma once
// The edits of a wall that only its surface proxy takes: breaking its
// outline at a point and inserting a vertex into it, while the wall is
// edited in an elevation or 3D view (the edit carries surface parameters
// and the wall's polyline of the part as its proxy).
#include <cstdint>

class Location2;
class Wall;
class edit;
class lobject;
struct BreakRequest;

// The break command on a wall: the edit's proxy is broken at the request's
// point. When the proxy broke (a new edge of its outline), the answer is
// null and the wall stays whole; otherwise the proxy applies itself to the
// wall and the answer is the wall. Without a proxy the check
// "proxyObject != NULL" fails and the answer is the wall.
lobject* breakWallAt(Wall& wall, BreakRequest& request);

// A vertex inserted into the proxy's edge at the point, the proxy then
// applied to the wall; nothing in plan (no surface parameters). False when
// nothing was inserted.
bool insertWallVertex(Wall& wall, edit* context, int32_t edge, const Location2& point);
