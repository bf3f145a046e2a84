#pragma once
// The invisible connector walls that close the rooms where a furred wall
// meets an ordinary wall: from the vertex they share to the furred wall's
// host behind it.
#include <map>
#include <vector>

#include "model/SmartID.h"

class Document;
class Wall;
class WallVertex;
class plan;

// Whether the floor's connectors must be made again: a wall of the floor
// changed, or an old file's connectors were marked. Kept beside the floor
// rather than in it; the floor forgets it when it goes away.
void setFurringConnectorsDue(const plan& floor, bool due);
bool areFurringConnectorsDue(const plan& floor);
void forgetFurringConnectorsDue(const plan* floor);
// A wall of the floor was updated: the floor's connectors are due, and the
// wall is among those the pass looks at.
void noteFurringWallUpdated(plan& floor, const Wall& wall);

class FurringConnectorBuilder {
public:
    // When the floor's connectors are due: takes its old connectors away,
    // makes them again from the current walls and clears the mark. The
    // floor's room rebuild runs it before it finds the rooms.
    explicit FurringConnectorBuilder(plan& floor);
    FurringConnectorBuilder(const FurringConnectorBuilder&) = delete;
    FurringConnectorBuilder& operator=(const FurringConnectorBuilder&) = delete;

private:
    void removeConnectors();
    void makeConnectors();
    void makeConnector(WallVertex& vertex, Wall& host);

    plan& mFloor;
    // The attached-wall links of each furred wall when the pass began.
    std::map<const Wall*, std::vector<SmartID>> mHostLinks;
};

// Files older than the generated-connector flag kept their connectors as
// plain invisible walls: each invisible wall that joins a furred wall's
// vertex to that wall's host there is marked as a connector, and every
// floor's connectors become due.
void markLegacyFurringConnectors(Document& document);
