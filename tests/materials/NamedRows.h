#pragma once
// The rows of a materials list that tests name their objects by.
#include <cstdint>
#include <string>
#include <vector>

#include "materials/matList.h"
#include "materials/matRecord.h"

namespace testing_support {

// The descriptions of the counted rows of a category, in list order.
inline std::vector<std::string> namesIn(const matList& list, int32_t category)
{
    std::vector<std::string> names;
    for (const matRecord& row : list.rows(category)) {
        if (row.getCount() > 0) {
            names.push_back(row.getDescription());
        }
    }
    return names;
}

// A row of its own in the category, with the object's name as its text.
inline void addNamedRow(matList& list, const std::string& name, int32_t category)
{
    matRecord row;
    row.setItemNumber(1);
    row.setDescription(name);
    int32_t io = 0;
    list.addRecord(row, category, io, 1, false, false, false);
}

} // namespace testing_support
