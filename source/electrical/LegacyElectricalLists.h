#pragma once
// The electrical lists of old plan files: items read in order, put on their
// walls or into their plan, and joined into rings by their chain-start
// flags as those files linked them.
#include <vector>

class Electrical;
class baseIOStream;
class pictIO;
class plan;

// Every chain becomes a ring in reading order: an item that starts a chain
// closes the open one and opens its own; the others join the open chain. An
// item with no chain open links to itself, told the user, and opens none.
void linkLegacyChains(const std::vector<Electrical*>& items);

// A count and that many items (their own data up to version 1092, tagged
// objects later) into the plan; an unreadable tagged item is told and left
// out.
void readLegacyElectricalList(baseIOStream& stream, plan& floor);

// The electrical records after a floor's other records in the per-floor
// record files of old designs: the old symbol array (files up to 342 stored
// one, unused since) is stepped over, then every item record (type 21) is
// read into the floor, put on its wall or into the plan and chained as the
// list readers chain them. A damaged item record is told and left out, the
// records after it read on; a record of another kind ends the items and is
// left for the next reader.
void skipLegacyElectricalSymbols(pictIO& file);
void readLegacyElectricalRecords(pictIO& file, plan& floor);
// Both, in that order.
void readLegacyElectricalRecordsAfterFloor(pictIO& file, plan& floor);
