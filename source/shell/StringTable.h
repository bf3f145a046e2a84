#pragma once
// The program's string table: user texts by number. Menu command ids double
// as the ids of their status-bar prompts.
#include <cstddef>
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
// The same pieces, separated by commas, as a list of their own.
std::vector<std::string> loadCommaFields(int firstId, int count);

// The text of a string id; a missing id throws std::runtime_error
// ("stringID <id> not found").
std::string loadResourceStringOrThrow(int id);

// Piece index of the pieces read from firstId on as loadStringList does; a
// missing piece is a failed check and gives "".
std::string getStringListItem(int firstId, size_t index, char separator);

// A file-dialog filter: each of count texts from firstId on followed by a NUL,
// every ',' made a NUL, and one more NUL at the end.
std::string getFileFilter(int firstId, int count);
