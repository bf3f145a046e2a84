#include "dimensions/TempDimen.h"

#include "dimensions/dimenLine.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"

TempDimen::TempDimen(const basePlan* plan, const Location2& from, const Location2& to, double offset)
    : mLine(dimenLine::makeMeasuring(pvector(from, to), offset, kKind, plan))
{
    mLine->normalise();
}

TempDimen::~TempDimen() = default;

bool TempDimen::isEmpty() const
{
    return !(mLine->getLength() > 0.0);
}

void TempDimen::drawObject(drawingContext& context) const
{
    if (!isEmpty()) {
        mLine->drawObject(context);
    }
}
