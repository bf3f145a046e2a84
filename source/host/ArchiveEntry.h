#pragma once
// One entry of a zip archive, read with the toolkit's zip reader, quietly: a
// missing or damaged archive is an answer, not a message.
#include <cstdint>
#include <string>
#include <vector>

namespace host {

// Whether the archive holds an entry of the name ('/' between folders).
bool archiveHasEntry(const std::string& archive, const std::string& name);

// Replaces bytes with the entry's data; false, with bytes empty, when there
// is no such entry or its data is damaged (its data or checksum): a damaged
// entry gives nothing rather than part.
bool readArchiveEntry(const std::string& archive, const std::string& name, std::vector<uint8_t>& bytes);

} // namespace host
