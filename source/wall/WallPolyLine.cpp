#include "wall/WallPolyLine.h"

#include "cad/Line.h"
#include "edit/EditSurfaceData.h"
#include "wall/Wall.h"

std::unique_ptr<WallPolyLine> Wall::makeWallPolyLine(const std::shared_ptr<FindInfoData>& params, edit&) const
{
    if (const auto* face = dynamic_cast<const WallEditSurfaceData*>(params.get())) {
        // Edited on one of its faces (an elevation or a 3D view): the
        // elevation outline of the part that face belongs to, taken from the
        // layer on that side. Its top, bottom and end edges are the wall's
        // heights and ends.
        const int32_t selector = face->getPart();
        const int32_t partCode = selector == 3 ? 3 : selector == 2 ? (isPonyWall() ? 2 : 0) : 1;
        return WallPolyLine::makeForPart(const_cast<Wall&>(*this), partCode, face->getSide() == 1 ? 1 : 0);
    }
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

lobject* WallPolyLine::clone() const
{
    return new WallPolyLine(*this);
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
