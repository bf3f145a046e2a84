#pragma once
// Looking at the start of a file without reading the document.
#include <cstdint>
#include <string>

// Whether the file opens and starts with the plan-file magic.
bool probePlanFile(const std::string& path);
// The version after the magic; -1 when the file does not open, is shorter
// or does not start with the magic.
int32_t probePlanFileVersion(const std::string& path);
