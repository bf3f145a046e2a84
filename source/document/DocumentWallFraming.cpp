// The document's framing command after the rebuild (the automatic framing
// rebuild, source/wall/WallFraming.cpp), and its wall step: "Build Wall
// Framing" frames every wall of every floor in one pass from the junctions
// of each floor's walls.
#include <algorithm>
#include <string>
#include <vector>

#include "cad/cadDetail.h"
#include "document/Document.h"
#include "document/StackedWalls.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "platform/FramingRoutines.h"
#include "shell/WindowShell.h"
#include "wall/Wall.h"
#include "wall/WallFraming.h"
#include "wall/WallIntersections.h"
#include "wall/WallOpeningsBeyond.h"
#include "wall/wallFrameSpec.h"

void Document::buildWallFraming()
{
    genPlanInfo* defaults = getGenInfo();
    wallFrameSpec* spec = defaults != nullptr ? defaults->getWallFrameSpec() : nullptr;
    if (spec == nullptr) {
        return;
    }
    // Walls standing on the wall below are framed with it as one tall wall
    // for the time of the pass; whatever way the pass ends, they are put
    // back.
    struct StackedWallsRestore {
        Document& document;
        std::vector<StackedWallLink> links;
        ~StackedWallsRestore() { document.restoreStackedWalls(links); }
    } stacked{*this, prepareStackedWalls(0)};
    const int32_t floors = getFloorCount();
    std::vector<FloorWallIntersections> junctions(static_cast<size_t>(floors));
    for (int32_t i = 0; i < floors; ++i) {
        calculateWallIntersections(*this, i, junctions[static_cast<size_t>(i)], *spec);
    }
    linkIntersectionsAcrossFloors(stacked.links, junctions);
    WallFramingInfo info;
    info.stackedWalls = &stacked.links;
    // Each wall's new framing is updated right after it is made, while it is
    // still in the caches; the refresh at the end then only tells the
    // windows. Nothing a later wall frames changes an earlier wall's
    // objects, save framing that wall again from another floor's list.
    UpdatedWallFraming updated(static_cast<size_t>(std::max<int32_t>(floors, 0)));
    std::vector<const Wall*> framedElsewhere;
    for (int32_t i = 0; i < floors; ++i) {
        plan* floor = getFloorPlan(i);
        if (floor == nullptr) {
            continue;
        }
        if (i == 1) {
            floor->markDocumentChanged();
        }
        // The openings of the floors beside that reach into this floor's
        // walls: heads rising above the walls below, sills reaching below
        // the walls above.
        std::vector<opening*> openingsBelow;
        std::vector<opening*> openingsAbove;
        if (plan* below = i >= 1 ? getFloorPlan(i - 1) : nullptr) {
            collectOpeningsBeyondHeights(*below, openingsBelow, true);
        }
        if (plan* above = i + 1 < floors ? getFloorPlan(i + 1) : nullptr) {
            collectOpeningsBeyondHeights(*above, openingsAbove, false);
        }
        // The platform openings this pass put into the walls on stacked
        // walls only keep those walls from being framed twice; the walls
        // below are framed up through them.
        for (const StackedWallLink& link : stacked.links) {
            if (link.floor == StackedWallLink::kEndOfLinks) {
                break;
            }
            std::erase(openingsAbove, link.platformOpening);
        }
        info.openingsBelow = &openingsBelow;
        info.openingsAbove = &openingsAbove;
        // The floor's framing reference markers set the grid of its studs.
        const Location2 anywhere(0.0, 0.0);
        framingReference(floor, 1, &anywhere);
        // Walls are framed in slot order; each slot notes the wall framed
        // in it, which answers which were.
        SparsePtrArray<Wall*>& walls = floor->getWalls();
        std::vector<const Wall*> framed(static_cast<size_t>(std::max<int32_t>(walls.size(), 0)), nullptr);
        const auto wasFramed = [&framed](int32_t slot, const Wall* wall) {
            return static_cast<size_t>(slot) < framed.size() && framed[static_cast<size_t>(slot)] == wall;
        };
        const auto wallAfter = [&walls](int32_t slot) {
            do {
                ++slot;
            } while (slot < walls.size() && walls.getAt(slot) == nullptr);
            return slot;
        };
        for (int32_t slot = 0; slot < walls.size(); ++slot) {
            Wall* wall = walls.getAt(slot);
            if (wall == nullptr) {
                continue;
            }
            // On a large floor each wall's old framing was made a whole pass
            // ago and has left the caches: that of the next two walls is
            // asked for while this one is framed.
            if (const int32_t next = wallAfter(slot); next < walls.size()) {
                if (const int32_t afterNext = wallAfter(next); afterNext < walls.size()) {
                    prefetchOldWallFraming(*walls.getAt(afterNext), false);
                }
                prefetchOldWallFraming(*walls.getAt(next), true);
            }
            bool isFramed = false;
            wall->buildFraming(*spec, info, junctions[static_cast<size_t>(i)], isFramed);
            if (wall->getFloor() != floor) {
                framedElsewhere.push_back(wall);
            }
            if (isFramed) {
                // Its members are finished, then make their plan symbols.
                if (wall->getFloor() == floor) {
                    refreshWallFramingSymbols(*wall, true);
                    if (updateWallFramingObjects(*wall)) {
                        std::vector<const Wall*>& notes = updated[static_cast<size_t>(i)];
                        if (static_cast<size_t>(slot) >= notes.size()) {
                            notes.resize(static_cast<size_t>(slot) + 1, nullptr);
                        }
                        notes[static_cast<size_t>(slot)] = wall;
                    }
                } else {
                    if (cadDetail* detail = floor->getLinkedCadDetail(*wall)) {
                        markMembersFinished(*detail);
                    }
                    refreshWallFramingSymbols(*wall);
                }
                if (static_cast<size_t>(slot) >= framed.size()) {
                    framed.resize(static_cast<size_t>(slot) + 1, nullptr);
                }
                framed[static_cast<size_t>(slot)] = wall;
            }
        }
        info.openingsBelow = nullptr;
        info.openingsAbove = nullptr;
        for (int32_t slot = 0; slot < walls.size(); ++slot) {
            Wall* wall = walls.getAt(slot);
            if (wall == nullptr || wasFramed(slot, wall)) {
                continue;
            }
            if (cadDetail* detail = floor->getLinkedCadDetail(*wall)) {
                floor->removeCadDetail(detail);
                delete detail;
            }
        }
        showMainStatusText("Floor: " + std::to_string(i) + " - done");
    }
    const Location2 anywhere(0.0, 0.0);
    framingReference(nullptr, -1, &anywhere);
    restoreStackedWalls(stacked.links);
    // A wall framed from another floor's list than its own may have new
    // objects after its update: the refresh updates them.
    for (const Wall* again : framedElsewhere) {
        for (std::vector<const Wall*>& notes : updated) {
            std::replace(notes.begin(), notes.end(), again, static_cast<const Wall*>(nullptr));
        }
    }
    refreshWallFramingDetails(*this, &updated);
}

void Document::runFramingCommand()
{
    rebuildAutomaticFraming(*this);
}
