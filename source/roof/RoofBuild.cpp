#include "roof/RoofBuild.h"

#include "document/Document.h"
#include "document/StepTrace.h"
#include "roof/RoofRoomPasses.h"
#include "roof/roofParms.h"
#include "wall/WallHeightPass.h"

// Floors hold no roof planes yet, so there is nothing to gather, build or
// complete; the rebuild still runs its roof step in its place.
void collectRoofObjects(Document&, std::vector<lobject*>& objects)
{
    objects.clear();
}

void buildRoofs(Document& document, uint16_t)
{
    // The roofs are built over the super rooms of every floor: the room
    // pass runs first, whatever the surfaces then make of its rooms.
    rebuildAllRoofs(document);
    // No roof surfaces are generated here yet; the platforms that stay from
    // the last rebuild still meet the roof planes as they now stand: their
    // edges forget the old planes, they are cut by the planes over them,
    // and the walls settle.
    document.clearPlatformEdgeWallLinks();
    document.cutAllPlatformsByRoofs();
    computeWallHeights(document, 0, nullptr);
}

void finishRoofObjects(Document&, std::vector<lobject*>&) {}

bool roofFramingDue(Document& document)
{
    // Automatic roof framing looks for roof planes without their rafters;
    // floors hold no roof planes yet, so only an explicit request is due.
    return document.getRoofParms().getRoofFramingDue() != 0;
}

void buildRoofFraming(Document&)
{
    // No roof planes, so no rafters to generate; the step still reports
    // that it ran in its place.
    noteStep("buildRoofFraming");
}

void finishRoofFraming(Document& document)
{
    document.getRoofParms().setRoofFramingDue(0);
    noteStep("finishRoofFraming");
}
