#pragma once
// Texts made of lists of names.
#include <set>
#include <string>

// The names in their sorted order, separated by ", ".
std::string joinSortedNames(const std::set<std::string>& names);
