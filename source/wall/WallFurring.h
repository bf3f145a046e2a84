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

class FurringConnectorBuilder {
public:
    // Takes the floor's old connectors away and makes them again from the
    // current walls (the caller runs it when the floor's connectors are
    // due, before its rooms are found).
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
// vertex to that wall's host there is marked as a connector.
void markLegacyFurringConnectors(Document& document);
