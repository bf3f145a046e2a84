#include "cad/cadBlockContext.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cad/Line.h"
#include "cad/cadBlock.h"
#include "cad/cadBlockInst.h"
#include "cad/cirArc.h"
#include "cad/ovalCircle.h"
#include "foundation/BoundingBox.h"
#include "foundation/pvector.h"

cadBlockContext::cadBlockContext(layerGroup* layers) : drawingContext(layers) {}

cadBlockContext::~cadBlockContext() = default;

void cadBlockContext::addObject(std::unique_ptr<CADObject> object)
{
    object->assignLayerId(getCurrentLayer());
    object->setColor(getColor());
    object->setLineStyle(int16_t(getLineStyle()));
    mObjects.push_back(std::move(object));
}

void cadBlockContext::drawLine(const Location2& p1, const Location2& p2)
{
    addObject(std::make_unique<Line>(pvector(p1, p2)));
}

void cadBlockContext::drawArc(const Location2& centre, double radius, const Location2& start, const Location2& end,
                              bool reverse)
{
    const Location2& from = reverse ? end : start;
    const Location2& to = reverse ? start : end;
    const double startAngle = std::atan2(from.y - centre.y, from.x - centre.x);
    const double endAngle = std::atan2(to.y - centre.y, to.x - centre.x);
    addObject(std::make_unique<cirArc>(centre, std::fabs(radius), startAngle, endAngle, false));
}

void cadBlockContext::drawCircle(const circleRecord& record)
{
    const double r = std::fabs(record.radius);
    addObject(std::make_unique<circle>(
        pvector(Location2(record.centre.x - r, record.centre.y), Vector2(1.0, 0.0, 2.0 * r)), 2.0 * r));
}

void cadBlockContext::drawBlockInstance(cadBlockInst& instance)
{
    auto copy = std::unique_ptr<cadBlockInst>(static_cast<cadBlockInst*>(instance.clone()));
    // The copy belongs to the block being recorded, not to the block the
    // instance was drawn from: it takes its owner when the block is made.
    copy->setOwnerBlock(nullptr);
    addObject(std::move(copy));
}

std::unique_ptr<cadBlock> cadBlockContext::makeBlock()
{
    if (mObjects.empty()) {
        return nullptr;
    }
    auto block = std::make_unique<cadBlock>();
    BoundingBox bounds;
    for (std::unique_ptr<CADObject>& object : mObjects) {
        object->addToBounds(nullptr, bounds);
        block->addContentObject(object.release());
    }
    mObjects.clear();
    block->registerContents();
    if (bounds.isValid()) {
        const double width = bounds.maxX - bounds.minX;
        const double length = bounds.maxY - bounds.minY;
        block->setAxis(pvector(Location2((bounds.minX + bounds.maxX) / 2.0, bounds.minY), Vector2(0.0, 1.0, length)));
        block->setWidth(width);
    }
    return block;
}
