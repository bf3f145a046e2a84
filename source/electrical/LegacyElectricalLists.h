#pragma once
// The electrical lists of old plan files: items read in order, put on their
// walls or into their plan, and joined into rings by their chain-start
// flags as those files linked them.
#include <vector>

class Electrical;
class baseIOStream;
class plan;

// Every chain becomes a ring in reading order: an item that starts a chain
// closes the open one and opens its own; the others join the open chain. An
// item with no chain open links to itself, told the user, and opens none.
void linkLegacyChains(const std::vector<Electrical*>& items);

// A count and that many items (their own data up to version 1092, tagged
// objects later) into the plan; an unreadable tagged item is told and left
// out.
void readLegacyElectricalList(baseIOStream& stream, plan& floor);
