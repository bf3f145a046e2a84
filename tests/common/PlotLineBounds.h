#pragma once
// The box the lines of a line drawing reach, for tests of object pictures.
#include <algorithm>
#include <limits>

#include "images/PlotLineArray.h"

namespace testing_support {

struct PlotLineBounds {
    double xmin = std::numeric_limits<double>::max();
    double xmax = std::numeric_limits<double>::lowest();
    double ymin = std::numeric_limits<double>::max();
    double ymax = std::numeric_limits<double>::lowest();
    double width() const { return xmax - xmin; }
    double height() const { return ymax - ymin; }
};

inline PlotLineBounds boundsOf(const PlotLineArray& lines)
{
    PlotLineBounds box;
    for (const PlotLine& line : lines.getLines()) {
        box.xmin = std::min({box.xmin, line.x0, line.x1});
        box.xmax = std::max({box.xmax, line.x0, line.x1});
        box.ymin = std::min({box.ymin, line.y0, line.y1});
        box.ymax = std::max({box.ymax, line.y0, line.y1});
    }
    return box;
}

} // namespace testing_support
