#include "roof/RoofBuild.h"

#include "document/Document.h"

// Floors hold no roof planes yet, so there is nothing to gather, build or
// complete; the rebuild still runs its roof step in its place.
void collectRoofObjects(Document&, std::vector<lobject*>& objects)
{
    objects.clear();
}

void buildRoofs(Document&, uint16_t) {}

void finishRoofObjects(Document&, std::vector<lobject*>&) {}
