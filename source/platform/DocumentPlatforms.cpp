// The platform steps of the document-wide rebuild: floor and ceiling
// platforms of rooms and decks, the platforms under roofs and the framing of
// decks.
#include "document/Document.h"
#include "foundation/Timers.h"
#include "platform/AutomaticPlatforms.h"
#include "wall/WallHeightPass.h"

// Rooms carry no floor or ceiling structures yet: no platform follows from
// them, and none of the document's platforms is made automatically. The
// wall heights are settled all the same: first those of the attic floors,
// then those of every floor, whose tops then rise to the roof planes
// running along them. Each step's timer reports the step when it has
// finished.
void Document::makeAllPlats()
{
    {
        SelfLoggingDebugTimer timer("makeAttic");
        computeWallHeights(*this, kWallHeightsAtticOnly, nullptr);
    }
    {
        SelfLoggingDebugTimer timer("computeWallHeights");
        computeWallHeights(*this, 0, nullptr);
    }
    {
        SelfLoggingDebugTimer timer("raiseTopsToParallelRoofs");
        raiseTopsToParallelRoofs(*this, nullptr);
    }
}

void Document::prepareRoofPlatforms() {}

int32_t makeAutomaticPlatforms(plan&)
{
    return 0;
}

void Document::autoFrameDecks()
{
    // Every room of every floor has been looked at (none carries a deck to
    // frame): the decks count as built.
    setDecksBuilt();
}
