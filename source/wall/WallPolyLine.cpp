#include "wall/WallPolyLine.h"

#include "cad/Line.h"
#include "wall/Wall.h"

std::unique_ptr<WallPolyLine> Wall::makeWallPolyLine(const std::shared_ptr<FindInfoData>&, edit&) const
{
    auto outline = std::make_unique<WallPolyLine>();
    // The wall knows only its reference line so far: the outline runs along
    // it, open.
    outline->setClosed(false);
    outline->appendEdge(new Line(getReferenceLine()));
    outline->setReferredObject(const_cast<Wall*>(this));
    return outline;
}

std::unique_ptr<polyLineS2> Wall::makeBumpOutline(int32_t) const
{
    if (getReferenceLine().getLength() == 0.0) {
        return nullptr;
    }
    auto outline = std::make_unique<polyLineS2>();
    outline->setClosed(false);
    outline->appendEdge(new Line(getReferenceLine()));
    return outline;
}
