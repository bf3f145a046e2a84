#pragma once
// Finding the roof plane over a point.
#include <cstdint>
#include <vector>

class BoundingBox;
class Document;
class Location2;
class Roof;

// Of the document's planes (every floor) that hold the point (by their
// outline when ownOutline, else their outline less holes) and whose height
// there lies above lowerLimit, the lowest; an earlier plane wins a tie.
// Planes flagged out (Roof::kNotAbove) or without edges are never taken.
// Without one the height is -1 and the answer null.
Roof* findRoofPlaneAbove(Document& document, const Location2& point, double& height, double lowerLimit,
                         bool ownOutline);
// The document's planes with edges (whatever their flags) whose boxes, with
// their edges' pick margins, meet the box, in the iterator's order: from the
// live index scope's grid when there is one for the document, else by a
// full scan.
void collectRoofPlanesNear(Document& document, const BoundingBox& box, std::vector<Roof*>& found);

// While it lives, findRoofPlaneAbove on its document answers from a grid of
// the planes' boxes made when it was made, with the same answers as the full
// scan (the earlier plane on equal heights). For passes that ask many times
// while the roof planes stay as they are.
class RoofPlaneIndexScope {
public:
    explicit RoofPlaneIndexScope(Document& document);
    ~RoofPlaneIndexScope();
    RoofPlaneIndexScope(const RoofPlaneIndexScope&) = delete;
    RoofPlaneIndexScope& operator=(const RoofPlaneIndexScope&) = delete;

    struct Grid;

private:
    Document& mDocument;
    Grid* mGrid;
    RoofPlaneIndexScope* mOuter;
};
