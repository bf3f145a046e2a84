// The side cabinets of a wall that a split cut in two: those standing on the
// new wall go with it.
#include <algorithm>
#include <vector>

#include "cabinets/cabinet.h"
#include "error/MessagingSystem.h"
#include "wall/Wall.h"

namespace {

// A side cabinet that names no side against its wall.
constexpr long long kCabinetWithoutWallSide = 314013701;
constexpr const char* kWallMiscSource = "wallmisc";
// The sides of a cabinet that can stand against a wall.
constexpr int16_t kCabinetSides = 4;

} // namespace

void Wall::takeCabinetsAfterSplit(Wall& splitWall)
{
    const double half = getThickness() / 2.0;
    for (int16_t side = 0; side < 2; ++side) {
        const std::vector<cabinet*> standing = splitWall.mSideCabinets[size_t(side)];
        for (cabinet* cab : standing) {
            if (cab == nullptr) {
                continue;
            }
            int16_t reference = -1;
            for (int16_t i = 0; i < kCabinetSides && reference < 0; ++i) {
                if (cab->getNearWall(i) == &splitWall) {
                    reference = i;
                }
            }
            if (reference < 0) {
                reportInternalError(kWallMiscSource, __LINE__, kCabinetWithoutWallSide);
                continue;
            }
            Location2 first;
            Location2 second;
            cab->getSideEndPoints(reference, false, first, second);
            const double e = getDistanceFromStart(first);
            const double d = getDistanceFromStart(second);
            const bool straddles = (e < half && d > -half) || (d < half && e > -half);
            if (!straddles && e < 0.0) {
                // It stands on the part the split wall keeps.
                continue;
            }
            // It leaves the split wall on that side.
            cab->setNearWall(reference, nullptr);
            std::vector<cabinet*>& list = splitWall.mSideCabinets[size_t(side)];
            list.erase(std::remove(list.begin(), list.end(), cab), list.end());
            if (straddles) {
                continue;
            }
            registerCabinet(side, cab);
            cab->setNearWall(reference, this);
            cab->setFacingSide(side, reference);
        }
    }
}
