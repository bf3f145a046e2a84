#pragma once
// A plan of one wall with a window in its middle, written by the program's
// own writer, opened in Select Objects of the real program, and what a saved
// plan holds of the window.
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "openings/nwindow.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "wall/Wall.h"

namespace road {

// The wall runs from (0, 0) to (240, 0), 24 thick; the window stands in its
// middle, 36 wide.
constexpr double kWallLength = 240.0;
constexpr double kWindowAt = 120.0;
constexpr double kWindowWidth = 36.0;

inline std::string writeWindowInWallPlan(const std::filesystem::path& path)
{
    auto document = std::make_unique<Document>();
    document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
    document->setFloorPlan(1, std::make_unique<plan>(document.get()));
    plan* floor = document->getFloorPlan(1);
    auto* wall = new Wall();
    wall->initFromLine(pvector(Location2(0, 0), Location2(kWallLength, 0)), {}, {}, 24.0, floor, 8);
    wall->setDocument(*document);
    auto* window = new nwindow(document.get());
    window->setPositionAlong(kWindowAt);
    window->setWidth(kWindowWidth);
    window->setBottomHeight(36 * 16);
    window->setTopHeight(72 * 16);
    if (wall->addOpening(window, Wall::kAddQuiet, false) == 0) {
        return "the window did not go into the wall";
    }
    wall->update(Wall::kUpdateInPlan);
    return document->saveToFile(path.string(), true) == 0 ? "" : "the plan was not written";
}

struct SavedWindowInWall {
    std::string why;
    int walls = 0;
    int windows = 0;
    double along = 0.0;
    double width = 0.0;
    int16_t type = -1;
    int16_t litesAcross = -1;
    uint32_t treatments = 0;
};

inline SavedWindowInWall readWindowInWall(const std::filesystem::path& path)
{
    SavedWindowInWall saved;
    saved.why = visitSavedFirstFloor(path, [&saved](plan& floor) {
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            const Wall* wall = floor.getWalls().getAt(i);
            if (wall == nullptr) {
                continue;
            }
            ++saved.walls;
            for (const lobject* object : wall->getOpeningList()) {
                if (const auto* window = dynamic_cast<const nwindow*>(object)) {
                    ++saved.windows;
                    saved.along = window->getPositionAlong();
                    saved.width = window->getWidth();
                    saved.type = window->getOwnWindowType();
                    saved.litesAcross = static_cast<int16_t>(window->getLitesAcross() + 1);
                    saved.treatments = window->getTreatmentFlags();
                }
            }
        }
    });
    return saved;
}

// The plan opened in Select Objects, with the screen's scale along the wall.
struct OpenedWindowPlan {
    std::string frame;
    std::optional<Screenshot> unselected;
    Box drawn;
    double pixelsPerUnit = 0.0;
    int screenX(double x) const { return drawn.left + int(std::lround(x * pixelsPerUnit)); }
    int middleY() const { return (drawn.top + drawn.bottom) / 2; }
};

inline std::string openWindowPlan(RoadSession& session, const std::filesystem::path& path, OpenedWindowPlan& opened)
{
    std::filesystem::create_directories(path.parent_path());
    if (std::string why = writeWindowInWallPlan(path); !why.empty()) {
        return why;
    }
    std::string failure;
    opened.unselected = openPlanInSelectObjects(session, path, opened.frame, failure);
    if (!opened.unselected) {
        return failure;
    }
    opened.drawn = drawnBox(*opened.unselected);
    if (opened.drawn.right - opened.drawn.left <= 100) {
        return "the plan shows no wall";
    }
    opened.pixelsPerUnit = (opened.drawn.right - opened.drawn.left) / kWallLength;
    return "";
}


// A click on the empty plan below the wall ends the selection: the screen
// then, the pointer off the window.
inline std::optional<Screenshot> planWithoutSelection(RoadSession& session, const OpenedWindowPlan& opened)
{
    session.waitPastDoubleClick();
    session.click(opened.screenX(kWindowAt), opened.drawn.bottom + 80);
    session.moveOffWindow();
    session.settle();
    return session.screenshot();
}

} // namespace road
