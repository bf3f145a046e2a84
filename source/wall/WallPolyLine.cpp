#include "wall/WallPolyLine.h"

#include "cad/Line.h"
#include "wall/Wall.h"

std::unique_ptr<WallPolyLine> Wall::makeWallPolyLine(const std::shared_ptr<FindInfoData>&, edit&) const
{
    auto outline = std::make_unique<WallPolyLine>();
    // The wall's plan polygon, or its reference line when it has no
    // thickness.
    if (const std::unique_ptr<polyLineS2> shape = makeBumpOutline(-1)) {
        outline->copyEdgesFrom(*shape);
        outline->setClosed(shape->isClosed());
    }
    outline->setReferredObject(const_cast<Wall*>(this));
    return outline;
}

std::unique_ptr<polyLineS2> Wall::makeBumpOutline(int32_t) const
{
    if (getReferenceLine().getLength() == 0.0) {
        return nullptr;
    }
    auto outline = std::make_unique<polyLineS2>();
    const pvector& line = getReferenceLine();
    if (getThickness() <= 0.0) {
        outline->setClosed(false);
        outline->appendEdge(new Line(line));
        return outline;
    }
    // Half the thickness to either side of the reference line.
    const Vector2& along = line.getVector();
    const double half = getThickness() / 2.0;
    const Location2 start = line.getStart();
    const Location2 end = line.getEndPoint(ENDV);
    const Location2 offset(-along.dy * half, along.dx * half);
    const Location2 corners[] = {{start.x - offset.x, start.y - offset.y},
                                 {end.x - offset.x, end.y - offset.y},
                                 {end.x + offset.x, end.y + offset.y},
                                 {start.x + offset.x, start.y + offset.y}};
    for (int i = 0; i < 4; ++i) {
        outline->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
    }
    outline->setClosed(true);
    return outline;
}
