#include "dimensions/TempDimen.h"

#include <array>

#include "document/basePlan.h"
#include "error/MessagingSystem.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"
#include "shell/TovelView.h"

namespace {

// The view's option that keeps the number on one side of the measured edge.
constexpr int kNumberSideOption = 1;
// How much of the number height the offset gives way by.
constexpr double kNumberHeightShare = 0.8;
// The arrow style and size that stand for the plan's defaults.
constexpr uint8_t kPlanArrowStyle = 255;
constexpr uint16_t kPlanArrowSize = 32766;
// Point kinds of a mark reaching back to its point, and of one with none.
constexpr int16_t kReachingMark = 1;
constexpr int16_t kBareMark = 4;

} // namespace

TempDimen::TempDimen(TovelView& view, const Location2& first, const Location2& second, double offset,
                     int16_t firstMark, int16_t secondMark)
    : dimenLine(nullptr, nullptr)
{
    basePlan* owner = view.getBasePlanPtr();
    setPlan(owner);
    setLengthPlan(owner);
    setBaseSegment(pvector(first, second));
    setDimensionKind(kKind);
    getMarks().resize(2);
    setArrowStyle(nullptr, kPlanArrowStyle);
    setArrowSize(nullptr, kPlanArrowSize);
    setTextSize(kDefaultTextSize);
    getMarks()[0].mPosition = 0.0;
    getMarks()[1].mPosition = getLength();
    getMarks()[1].mTextOffset = Vector2(0.0, 1.0, 0.0);
    if (hasViewOption(view, kNumberSideOption)) {
        if (owner == nullptr) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "getBasePlanPtr() != NULL");
        } else {
            const double h = owner->getDefaultDimensionTextHeight();
            const Vector2 d = getDirection();
            if (d.dx > 0.0 || (d.dx == 0.0 && d.dy > 0.0)) {
                offset -= kNumberHeightShare * h;
            } else {
                offset += kNumberHeightShare * h;
            }
        }
    }
    const Vector2 left = getPerpendicular();
    const Location2 start(first.x + left.dx * offset, first.y + left.dy * offset);
    setBaseSegment(pvector(start, getBaseSegment().getVector()));
    setExtensionLength(offset);
    const std::array<int16_t, 2> switches{firstMark, secondMark};
    for (size_t i = 0; i < 2; ++i) {
        dimenMark& mark = getMarks()[i];
        mark.setPointIndex(0);
        mark.mDistance = switches[i] != 0 ? offset : 0.0;
        mark.kind = switches[i] != 0 ? kReachingMark : kBareMark;
    }
}

bool TempDimen::isEmpty() const
{
    return !(getLength() > 0.0);
}

void TempDimen::drawObject(drawingContext& context)
{
    if (!isEmpty()) {
        dimenLine::drawObject(context);
    }
}
