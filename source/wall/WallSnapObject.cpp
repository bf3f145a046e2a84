// A wall as a target of snapping: the crossings with other objects and the
// plain snap points come from the lines the wall offers to snapping (its
// plan wall line and the two surfaces of the part shown).
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "wall/Wall.h"

void Wall::getIntersections(SnapObject& other, const ::transform& toPlan, std::vector<Location2>& points)
{
    // The other object meets each line, so every kind of snap object answers
    // in its own terms.
    for (const std::unique_ptr<Line>& line : makeSnapLines()) {
        other.getIntersectionsWith(*line, toPlan, points);
    }
}

void Wall::getIntersectionsWith(lobject& object, const ::transform&, std::vector<Location2>& points)
{
    const std::vector<std::unique_ptr<Line>> lines = makeSnapLines();
    if (const auto* wall = dynamic_cast<const Wall*>(&object)) {
        const std::vector<std::unique_ptr<Line>> others = wall->makeSnapLines();
        for (const std::unique_ptr<Line>& line : lines) {
            for (const std::unique_ptr<Line>& otherLine : others) {
                line->appendIntersections(*otherLine, points);
            }
        }
        return;
    }
    for (const std::unique_ptr<Line>& line : lines) {
        line->appendIntersections(object, points);
    }
}

void Wall::addSnapPoints(std::vector<Location2>& points) const
{
    for (const std::unique_ptr<Line>& line : makeSnapLines()) {
        points.push_back(line->getEndPoint(STARTV));
        points.push_back(line->pointAtDistance2(line->getLength() / 2.0, STARTV));
        points.push_back(line->getEndPoint(ENDV));
    }
}
