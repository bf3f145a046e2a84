#pragma once
// A wall type made of table lines at the given offsets from side 0, with its
// main layer, for the wall tests.
#include <memory>
#include <vector>

#include "document/WallType.h"

inline std::shared_ptr<WallType> wallTypeWithLines(const std::vector<double>& offsets, int main)
{
    auto type = std::make_shared<WallType>("Test");
    type->clearLines();
    for (const double offset : offsets) {
        WallTypeLayer line;
        line.wloOffset = offset;
        type->addLine(line);
    }
    type->setMain(main);
    return type;
}
