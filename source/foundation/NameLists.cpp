/*
 * Joins a set's names into one text; an empty set gives empty text.
 */
#include "foundation/NameLists.h"

#include <set>

std::string joinSortedNames(const std::set<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty()) {
            text += ", ";
        }
        text += name;
    }
    return text;
}
