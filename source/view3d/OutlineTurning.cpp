#include "view3d/OutlineTurning.h"

#include <cmath>

bool isConvexTurning(const std::vector<Location3>& points, double leastEdge, bool oneRound)
{
    std::vector<Location3> directions;
    for (size_t i = 0; i < points.size(); ++i) {
        const Location3& a = points[i];
        const Location3& b = points[(i + 1) % points.size()];
        const Location3 d{b.x - a.x, b.y - a.y, 0.0};
        if (d.magnitude() > leastEdge) {
            directions.push_back(d);
        }
    }
    if (oneRound && directions.size() < 3) {
        return false;
    }
    int sense = 0;
    double turning = 0.0;
    for (size_t i = 0; i < directions.size(); ++i) {
        const Location3& a = directions[i];
        const Location3& b = directions[(i + 1) % directions.size()];
        const double cross = a.x * b.y - a.y * b.x;
        const double dot = a.x * b.x + a.y * b.y;
        if (std::fabs(cross) <= 1e-9 * a.magnitude() * b.magnitude()) {
            if (dot < 0.0) {
                return false;
            }
            continue;
        }
        const int turn = cross > 0.0 ? 1 : -1;
        if (sense != 0 && turn != sense) {
            return false;
        }
        sense = turn;
        turning += std::atan2(cross, dot);
    }
    return !oneRound || (sense != 0 && std::fabs(std::fabs(turning) - 2.0 * M_PI) < 1e-6);
}
