#pragma once
// A hinged door placed by a user in the real program: a new plan, a wall
// drawn across its middle, Build > Door > Hinged Door and a click on the
// wall; and what a saved plan holds of its door.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "document/Document.h"
#include "document/plan.h"
#include "openings/door.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "wall/Wall.h"

namespace road {

struct SavedDoor {
    std::string why;
    int doors = 0;
    double width = 0.0;
    double angle = -1.0;
    int16_t hinge = -1;
    int16_t swing = -1;
    int16_t wallClass = -1;
    int16_t type = -1;
    // Whether the swing-side face lies above the other on the screen
    // (greater plan y).
    bool swingFaceAbove = false;
    // The label's offset across the wall (fine units) and whether it shows.
    int16_t labelAcross = 0;
    bool labelShown = false;
};

inline SavedDoor readDoor(const std::filesystem::path& path)
{
    SavedDoor saved;
    saved.why = visitSavedPlan(path, [&saved](Document&, plan& floor) {
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            const Wall* wall = floor.getWalls().getAt(i);
            if (wall == nullptr) {
                continue;
            }
            for (const lobject* object : wall->getOpeningList()) {
                const auto* placed = dynamic_cast<const door*>(object);
                if (placed == nullptr) {
                    continue;
                }
                ++saved.doors;
                saved.width = placed->getWidth();
                saved.angle = placed->getSwingAngle();
                saved.hinge = placed->getStoredHingeSide();
                saved.swing = placed->getSwingSide();
                saved.wallClass = placed->getSide();
                saved.type = placed->getDoorKind();
                saved.labelAcross = placed->getLabelAcross();
                saved.labelShown = placed->showsLabel();
                saved.swingFaceAbove = placed->getJambPoint(0, saved.swing).y >
                                       placed->getJambPoint(0, static_cast<int16_t>(1 - saved.swing)).y;
            }
        }
    });
    return saved;
}

// A new plan with a wall of ten feet drawn from left to right across the
// middle (3.2 pixels to the inch) and a hinged door placed with Build >
// Door > Hinged Door by a click on the middle of the wall.
struct PlacedDoor {
    std::string frame;
    std::optional<Screenshot> before;
    std::optional<Screenshot> placed;
    int cx = 0;
    int cy = 0;
    // The rows of the wall's two faces on the screen.
    int top = -1;
    int bottom = -1;
    // The columns of the two jambs.
    int jamb0 = 0;
    int jamb1 = 0;
    double width = 0.0;
};

inline std::string placeHingedDoor(RoadSession& session, PlacedDoor& door)
{
    std::optional<Screenshot> empty;
    std::string failure;
    const auto frame = startWithNewPlan(session, empty, failure);
    if (!frame.has_value()) {
        return failure;
    }
    door.frame = *frame;
    door.cx = empty->width / 2;
    door.cy = empty->height / 2;
    const int cx = door.cx;
    const int cy = door.cy;
    drawStraightWalls(session, {{cx - 192, cy, cx + 192, cy}});
    session.moveOffWindow();
    session.settle();
    door.before = session.screenshot();
    if (!door.before.has_value()) {
        return "no screenshot of the wall";
    }
    for (int y = cy - 40; y <= cy + 40; ++y) {
        if (isDrawn(*door.before, cx, y)) {
            door.top = door.top < 0 ? y : door.top;
            door.bottom = y;
        }
    }
    if (door.bottom <= door.top) {
        return "no wall outlines across the middle of the drawn wall";
    }

    // Build > Door > Hinged Door (the Build menu gives D to Deck and to
    // Door: the second D moves on to Door, Right opens it), a click on the
    // middle of the wall.
    session.chooseMenu({"alt+b", "d", "d", "Right", "d"});
    session.settle();
    session.click(cx, cy);
    session.settle();
    session.moveOffWindow();
    session.settle();
    door.placed = session.screenshot();
    if (!door.placed.has_value()) {
        return "no screenshot of the placed door";
    }

    // Inside the wall, where nothing was drawn before, the door's two jambs
    // now run across it.
    const int inside = (door.top + door.bottom) / 2;
    if (!drawnStretches(*door.before, inside, cx - 150, cx + 150).empty()) {
        return "lines inside the wall before the door";
    }
    const auto jambs = drawnStretches(*door.placed, inside, cx - 150, cx + 150);
    if (jambs.size() != 2u) {
        return "no jambs across the wall where the door was placed";
    }
    door.jamb0 = jambs[0].first;
    door.jamb1 = jambs[1].first;
    door.width = door.jamb1 - door.jamb0;
    return "";
}

// The selected door's or window's context menu (a right click on it) and a
// click on its item; false when the menu did not show the item.
inline bool chooseFromObjectMenu(RoadSession& session, int x, int y, const std::string& item)
{
    session.waitPastDoubleClick();
    session.click(x, y, 3);
    std::optional<TextMatch> found;
    session.screenshotWhen([&](const Screenshot&) {
        const auto withMenus = session.screenshotWithMenus();
        found = withMenus ? findText(*withMenus, item, {0, 0, withMenus->width, withMenus->height})
                          : std::nullopt;
        return found.has_value();
    });
    if (!found.has_value()) {
        session.keys({"Escape"});
        return false;
    }
    session.click(found->x + found->width / 2, found->y + found->height / 2);
    session.settle();
    return true;
}

} // namespace road
