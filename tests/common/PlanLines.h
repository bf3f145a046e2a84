#pragma once
// The CAD lines of a plan, in the plan's object order.
#include <vector>

#include "cad/Line.h"
#include "document/plan.h"

namespace testing_support {

inline std::vector<Line*> linesOf(plan& floor)
{
    std::vector<Line*> lines;
    for (lobject* object : floor.getAnnotationList()) {
        if (auto* line = dynamic_cast<Line*>(object)) {
            lines.push_back(line);
        }
    }
    return lines;
}

} // namespace testing_support
