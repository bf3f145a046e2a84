#pragma once
// Reading .zip packages: the names of their members and the bytes of one
// member. Nothing an archive says about sizes is trusted: data is read only
// as far as the archive stream actually yields it, up to the caller's limit.
#include <cstddef>
#include <string>
#include <vector>

// Member names as this program uses them: UTF-8 (names that are not marked
// as UTF-8 and are not valid UTF-8 are taken as Windows-1252) with '/'
// between folders.

// Replaces names with the names of the package's file members (folder
// entries left out), in archive order. False, with names empty, when the
// file cannot be opened or is not a readable zip archive.
bool listZipMembers(const std::string& package, std::vector<std::string>& names);

// Reads the first member whose name equals the given one without regard to
// ASCII letter case ('\' in the given name counts as '/'). False, with bytes
// empty, when the package cannot be read, has no such member, the member's
// data is damaged (short, bad checksum) or holds more than maxBytes bytes.
bool readZipMember(const std::string& package, const std::string& member, std::string& bytes,
                   std::size_t maxBytes);
