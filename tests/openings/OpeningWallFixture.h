#pragma once
// A floor with one straight wall for the tests of openings in 3D, and the
// extent of the faces a build made.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Location3.h"
#include "foundation/pvector.h"
#include "openings/nwindow.h"
#include "openings/opening.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"

namespace opening3d_test {

// A floor with one wall along x from (0, 0) to (120, 0), 6 thick: its side
// 0 surface is y = 3, its side 1 surface y = -3.
struct WallFixture {
    std::unique_ptr<Document> document;
    plan* floor = nullptr;
    Wall* wall = nullptr;
    std::vector<opening*> placed;

    WallFixture()
    {
        document = std::make_unique<Document>();
        document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
        document->setFloorPlan(1, std::make_unique<plan>(document.get()));
        floor = document->getFloorPlan(1);
        wall = new Wall();
        wall->initFromLine(pvector(Location2(0, 0), Location2(120, 0)), {}, {}, 6.0, floor, 8);
        wall->initForPlan(floor, floor);
        floor->getWalls().setAt(floor->getWalls().getFirstFree(), wall);
    }
    ~WallFixture()
    {
        for (opening* hole : placed) {
            auto& list = wall->getOpeningList();
            list.erase(std::remove(list.begin(), list.end(), hole), list.end());
            hole->setWall(nullptr);
        }
    }
    WallFixture(const WallFixture&) = delete;
    WallFixture& operator=(const WallFixture&) = delete;
    // The opening leaves the wall's list and the fixture's care (before
    // a caller deletes it).
    void takeOut(opening& hole)
    {
        auto& list = wall->getOpeningList();
        list.erase(std::remove(list.begin(), list.end(), &hole), list.end());
        hole.setWall(nullptr);
        placed.erase(std::remove(placed.begin(), placed.end(), &hole), placed.end());
    }
    // The opening goes into the wall's list at its end.
    void place(opening& hole, double at, double width)
    {
        hole.setWall(wall);
        hole.setPositionAlong(at);
        hole.setWidth(width);
        wall->getOpeningList().push_back(&hole);
        placed.push_back(&hole);
    }
    // A window of the width given at the place along the wall (60 unless
    // told), from 32 to 80 above the floor, facing the side given.
    void placeWindow(nwindow& window, int16_t side, double width, double at = 60.0)
    {
        window.setSide(side);
        window.setBottomHeight(32 * 16);
        window.setTopHeight(80 * 16);
        place(window, at, width);
    }
    std::unique_ptr<plan3D> model() const { return std::make_unique<plan3D>(floor, document->getGenInfo()); }
    // The plan's default doors and window leave their casing and lintel
    // widths unset (a new plan's have the plan's casing size), so that
    // openings without their own take the built-in 3 nominal inches.
    void unsetDefaultCasings()
    {
        for (const int kind : {1, 2, 3}) {
            auto* fallback = dynamic_cast<opening*>(document->getGenInfo()->getDefault(kind));
            for (int n = 0; fallback != nullptr && n < 4; ++n) {
                fallback->setTrimSize(n, opening::kSizeFromDefault);
            }
        }
    }
};

// A window whose sizes are all its own: no frame, a sash 1.5 deep with
// sides of 2, set in by 1 from the wall's side-0 face.
inline void ownSashSizes(nwindow& window)
{
    for (int n = 0; n < 10; ++n) {
        window.setFrameSize(n, 0);
    }
    window.setFrameSize(9, 16);
    window.setSashDepth(24);
    window.setSashSideWidth(32);
    window.setSashBottomWidth(32);
    window.setSashTopWidth(32);
    window.setSashMiddleWidth(32);
    window.setSide(0);
}

struct Extent {
    int count = 0;
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300, minZ = 1e300, maxZ = -1e300;
    void add(const Location3& p)
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
};

// The extent of the faces of one part code.
inline Extent facesOfCode(plan3D& model, int32_t code)
{
    Extent found;
    for (const auto& face : model.getFaces()) {
        if (face != nullptr && int32_t(face->mKind) == code) {
            ++found.count;
            for (const Location3& p : face->getVertices()) {
                found.add(p);
            }
        }
    }
    return found;
}

// The extent of each face of one part code that the owner built.
inline std::vector<Extent> faceExtentsOf(plan3D& model, const opening* owner, int32_t code)
{
    std::vector<Extent> found;
    for (const auto& face : model.getFaces()) {
        if (face != nullptr && int32_t(face->mKind) == code && face->getOwner() == owner) {
            Extent each;
            each.count = 1;
            for (const Location3& p : face->getVertices()) {
                each.add(p);
            }
            found.push_back(each);
        }
    }
    return found;
}

} // namespace opening3d_test
