#pragma once
// Thin synchronous wrappers over the file system, used by documents, libraries,
// preferences and the start-up checks. None of them throws or reports; each
// answers a failure value.
#include <cstdint>
#include <string>

// Creates every missing folder of a path (a trailing '/' is implied); true when
// the folder exists afterwards.
bool createDirectories(const std::string& folder);
