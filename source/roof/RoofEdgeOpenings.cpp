#include "roof/RoofEdgeOpenings.h"

#include "document/StepTrace.h"

void tellRoofEdgeOfNewOpening(const opening&)
{
    noteStep("roof edge told of a new opening");
}
