#pragma once
// Rearranging whole polylines: appending one to another, joining open
// polylines at matching ends, merging an array into its first entry and
// keeping the largest of a list.
#include <cstdint>
#include <memory>
#include <vector>

class Line;
class Location2;
class polyLine;
class polyLineS;

// Moves the edges of q into p, after p's (atEnd) or before them; q is first
// reversed when atEnd equals reverseFlag. The same polyline is closed.
void appendPolyline(polyLine* p, polyLine* q, bool atEnd, bool reverseFlag);

// Joins the open polylines of the list where ends match (closer than
// 2^-23), reversing pieces as needed; a polyline whose end meets its own
// start is closed. Polylines emptied into others leave the list and are
// deleted (the list owns its polylines).
void joinOpenPolylines(std::vector<polyLine*>& list);
// The same on shared polylines: those emptied into others leave the list.
void joinTouchingPolylines(std::vector<std::shared_ptr<polyLineS>>& polylines);

// The edge of the polyline nearest the point (the first of equally near
// ones); null for a polyline without edges.
const Line* findNearestEdge(const polyLine& polyline, const Location2& point);

// Keeps the polyline of largest positive signed area (containing the point,
// when one is given; the first on equal areas), deletes every other and
// empties the list; the caller owns the answer (null for none).
polyLine* keepLargest(std::vector<polyLine*>& list, const Location2* point);

// Moves the edges of every later non-null polyline of the array (count
// entries) into the first, deleting each emptied polyline and nulling its
// entry; the first is then closed and its edges re-joined
// (reconnectAllEdges(true)). Throws VixException 272000004 for a null array
// or a null first entry. Answers the first polyline.
polyLine* mergeIntoFirst(polyLine** polylines, int32_t count);
