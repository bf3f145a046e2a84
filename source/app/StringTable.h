#pragma once
// The program's string table: user texts by number. Menu command ids double
// as the ids of their status-bar prompts.
#include <string>
#include <vector>

// The text of a string id. A missing id is a failed check and gives "".
std::string loadResourceString(int id);

// Whether the table has a text for the id (no report).
bool hasResourceString(int id);

// Appends count pieces to list, taken from consecutive table entries from
// firstId on, each entry split at the separator: an entry that holds fewer
// pieces than are still wanted is followed by the next id, and an id without
// a text gives one empty piece.
void loadStringList(int firstId, int count, char separator, std::vector<std::string>& list);
