#pragma once
// The program's string table: user texts by number. Menu command ids double
// as the ids of their status-bar prompts.
#include <string>

// The text of a string id. A missing id is a failed check and gives "".
std::string loadResourceString(int id);

// Whether the table has a text for the id (no report).
bool hasResourceString(int id);
