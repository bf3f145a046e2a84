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
#include "document/basePlan.h"
#include "foundation/pvector.h"
#include "text/textObj.h"

cadBlockContext::cadBlockContext(layerGroup* layers, basePlan* plan) : drawingContext(layers), mPlan(plan) {}

cadBlockContext::~cadBlockContext() = default;

void cadBlockContext::takeAttributes(CADObject& object)
{
    object.assignLayerId(getCurrentLayer());
    // An explicit colour: the block keeps what was drawn whatever its layer.
    object.setByLayerColor(byLayerColor(getColor(), false));
}

void cadBlockContext::addObject(std::unique_ptr<CADObject> object)
{
    takeAttributes(*object);
    object->setLineStyle(int16_t(getLineStyle()));
    if (mPlan != nullptr) {
        object->attachToPlan(mPlan);
    }
    mObjects.push_back(std::move(object));
}

void cadBlockContext::drawText(textRecord& record)
{
    Document* document = mPlan != nullptr ? mPlan->getDocument() : nullptr;
    std::unique_ptr<textObj> text(createTextObject(record.text, record.position, record.size, document));
    if (text == nullptr) {
        return;
    }
    takeAttributes(*text);
    text->setWidth(record.width == 0.0 ? 100000.0 : record.width);
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    text->getTextExtent(x1, y1, x2, y2);
    // The laid-out text: its widest wrapped line (with the side margins)
    // across, its lines down.
    double widest = 0.0;
    for (const std::string& line : text->wrapText()) {
        widest = std::max(widest, text->measureLine(line));
    }
    double unwrapped = 0.0;
    for (const std::string& line : text->splitLines()) {
        unwrapped = std::max(unwrapped, text->measureLine(line));
    }
    const double margins = text->getWidestLine() - unwrapped;
    const double width = widest + margins;
    const double length = y2 - y1;
    text->setWidth(width);
    // Placed with its box from the point: half the width along and the
    // text's size up (the context draws its texts unturned).
    const double h = record.size;
    const double r = std::sqrt(width * width / 4.0 + h * h);
    const double g = std::fabs(width) < 0.001 ? 0.0 : std::atan(2.0 * h / width);
    const Location2 origin(record.position.x + r * std::cos(g), record.position.y + r * std::sin(g));
    text->setAxis(pvector(origin, Vector2(length < 0.0 ? -1.0 : 1.0, 0.0, std::fabs(length))));
    mObjects.push_back(std::move(text));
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
    const double startAngle = std::atan2(end.y - centre.y, end.x - centre.x);
    const double endAngle = std::atan2(start.y - centre.y, start.x - centre.x);
    auto arc = std::make_unique<cirArc>(centre, radius, startAngle, endAngle, false);
    // The chord and the centre decide the arc: its radius and angles become
    // those of the chord's ends.
    arc->setFromChord(pvector(from, to), centre, 1);
    addObject(std::move(arc));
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
