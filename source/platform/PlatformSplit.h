#pragma once
// Cutting platforms by shapes: the part of a platform inside or outside a
// line, an arc or an outline, and the edges two platforms share.
#include <cstdint>

class CADObject;
class Line;
class platForm;
class polyLine;
class pvector;

// A new platform with the given one's values that is the part of it inside
// the shape (outside with `outside`): a line or arc stands for the side on
// its right, an open outline is closed around the platform first, a closed
// outline bounds its inside. Null for a shape of another kind, an open
// shape that cannot be closed within five turns, or a cut that does not
// leave parts on both sides. The caller owns the result, which is in no list.
platForm* clipPlatformByShape(const CADObject& shape, const platForm& platform, bool outside);

// The edge of the other platform that lies along the edge running the other
// way (parallel within 0.0001, starting within 0.05 of its line) and covers
// more than an inch of it, the longest of the first loop that has one; null
// for none. Every edge walked adds its length to lengthSum; overlap takes the
// covered part (the edge's own segment when there is none).
Line* findOverlappingEdge(const Line& edge, const platForm& other, double& lengthSum, pvector& overlap);

// The longest stretch the two platforms' outlines share (edges lying on each
// other, either way round), walked over a's loops until one loop's shared sum
// exceeds 12 in; answers the shared sum, the stretch in `longest`.
double sharedStretch(const platForm& a, const platForm& b, pvector& longest);

class polyLineS;
// A platform of an overlay result's outline and holes with the source
// platform's values; the caller owns it.
platForm* platformFromResult(const polyLineS& result, const platForm& source);
