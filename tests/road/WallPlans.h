#pragma once
// Plans of walls that road tests open in the real program, written by the
// program's own writer.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cad/Line.h"
#include "common/JoinedWalls.h"
#include "common/WallHeights.h"
#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "wall/Wall.h"
#include "wall/WallEditLine.h"
#include "wall/WallVertex.h"

namespace road {

// A document with its defaults and an empty first floor, as the plans below
// start.
inline std::unique_ptr<Document> documentWithFirstFloor()
{
    auto document = std::make_unique<Document>();
    document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
    document->setFloorPlan(1, std::make_unique<plan>(document.get()));
    return document;
}

// Four walls of the thickness round a rectangle of centre lines (240 by 160
// unless told) on a floor of the document (the first unless told), joined
// at the corners.
inline void addFourJoinedWalls(Document& document, double thickness, int32_t floorNumber = 1, double width = 240.0,
                               double depth = 160.0)
{
    testing_support::addFourJoinedWalls(document, thickness, floorNumber, width, depth);
}

// A plan whose first floor holds four walls of the thickness round a 240 by
// 160 rectangle of centre lines, joined at the corners; whether it was
// written. The document's defaults can be changed before it is written.
inline bool writeFourJoinedWallsPlan(const std::string& path, double thickness,
                                     const std::function<void(genPlanInfo&)>& changeDefaults = {})
{
    auto document = documentWithFirstFloor();
    addFourJoinedWalls(*document, thickness);
    if (changeDefaults) {
        changeDefaults(*document->getGenInfo());
    }
    return document->saveToFile(path, true) == 0;
}

// The same walls (or a rectangle of another size) in a plan made as File >
// New makes one, with the defaults
// and the palette's materials of a new plan; whether it was written. The
// document can be changed before it is written.
inline bool writeFourJoinedWallsInNewPlan(const std::string& path, double thickness,
                                          const std::function<void(Document&)>& change = {}, double width = 240.0,
                                          double depth = 160.0)
{
    std::shared_ptr<Document> document;
    newBlankDocument(document, false, true);
    addFourJoinedWalls(*document, thickness, 1, width, depth);
    // Walls drawn in the program take their bottom and top from the floor
    // they stand on: the same heights, held by the walls themselves, give
    // them their faces in 3D.
    plan* floor = document->getFloorPlan(1);
    for (int32_t i = 0; i < floor->getWalls().size(); ++i) {
        Wall* wall = floor->getWalls().getAt(i);
        if (wall == nullptr) {
            continue;
        }
        bool failed = false;
        const Location2 middle = wall->getPointAlong(wall->getLength() / 2.0);
        testing_support::setWallHeights(*wall, 0.0, wall->getHeightAt(middle, 1, 2, failed));
        wall->update(Wall::kUpdateInPlan);
    }
    if (change) {
        change(*document);
    }
    return document->saveToFile(path, true) == 0;
}

// A plan whose first floor holds one wall, 24 thick, its line from (0, 0)
// to (240, 0); whether it was written.
inline bool writeLoneWallPlan(const std::string& path)
{
    auto document = documentWithFirstFloor();
    plan* floor = document->getFloorPlan(1);
    auto* wall = new Wall();
    wall->initFromLine(pvector(Location2(0, 0), Location2(240, 0)), {}, {}, 24.0, floor, 8);
    wall->setDocument(*document);
    wall->update(Wall::kUpdateInPlan);
    return document->saveToFile(path, true) == 0;
}

// A plan whose first floor holds one railing, 4 thick, 36 high, with
// balusters, its line from (0, 0) to (120, 0); whether it was written. The
// railing and its document can be changed before it is written (symbols
// given, made invisible).
inline bool writeRailingPlan(const std::string& path, const std::function<void(Wall&, Document&)>& change = {})
{
    auto document = documentWithFirstFloor();
    plan* floor = document->getFloorPlan(1);
    auto* railing = new Wall();
    // Railing bit 1: balusters between the newels.
    railing->initFromLine(pvector(Location2(0, 0), Location2(120, 0)), {}, {}, 4.0, floor, 1);
    railing->setDocument(*document);
    railing->makeRailing();
    testing_support::setWallHeights(*railing, 0.0, 36.0);
    if (change) {
        change(*railing, *document);
    }
    railing->update(Wall::kUpdateInPlan);
    return document->saveToFile(path, true) == 0;
}

// The lone wall's plan written as wall.plan into the session's plans folder
// and opened in Select Objects (openPlanInSelectObjects): the screen then;
// none, with what failed, when a step did not come.
inline std::optional<Screenshot> openLoneWallInSelectObjects(RoadSession& session, std::string& frame,
                                                             std::string& failure)
{
    const std::filesystem::path folder = session.folder() / "plans";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "wall.plan").string();
    if (!writeLoneWallPlan(path)) {
        failure = "the plan was not written";
        return std::nullopt;
    }
    return openPlanInSelectObjects(session, path, frame, failure);
}

// The four joined walls, 6 thick, in a plan made as File > New, written to
// path, opened in Select Objects, and its 3D > Create Camera View > Full
// Overview opened and settled: the titles of the messages answered then;
// none, with what failed, when a step did not come.
inline std::optional<std::vector<std::string>> openBoxPlanFullOverview(RoadSession& session,
                                                                       const std::filesystem::path& path,
                                                                       std::string& frame, std::string& failure)
{
    using namespace std::chrono_literals;
    if (!writeFourJoinedWallsInNewPlan(path.string(), 6.0)) {
        failure = "the plan was not written";
        return std::nullopt;
    }
    if (!openPlanInSelectObjects(session, path, frame, failure).has_value()) {
        return std::nullopt;
    }
    chooseCreateCameraView(session, "o");
    const std::string overview = path.stem().string() + ": Orthographic Full Overview";
    const std::string shown = session.waitForNameHolding(frame, overview, 15s);
    if (shown.find(overview) == std::string::npos) {
        failure = "no Full Overview; the frame shows " + shown;
        return std::nullopt;
    }
    session.settle();
    return answerMessages(session, 1000ms);
}

// The walls of the first floor of a saved plan, as the reader gives them.
struct SavedWalls {
    std::string why;
    size_t walls = 0;
    // The distinct vertices of the walls and how many walls list each.
    std::vector<size_t> wallsPerVertex;
    // The end points of every wall, in plan order.
    std::vector<std::pair<Location2, Location2>> lines;
    // The thickness of every wall, in plan order.
    std::vector<double> thicknesses;
    // The ends of every wall's line at the plan's reference kind (the line a
    // drag draws), in plan order.
    std::vector<std::pair<Location2, Location2>> drawnLines;
};

inline SavedWalls readSavedWalls(const std::filesystem::path& path)
{
    SavedWalls saved;
    saved.why = visitSavedFirstFloor(path, [&saved](plan& floor) {
        std::set<WallVertex*> vertices;
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            const Wall* wall = floor.getWalls().getAt(i);
            if (wall == nullptr) {
                continue;
            }
            ++saved.walls;
            saved.lines.emplace_back(wall->getEndPoint(0), wall->getEndPoint(1));
            saved.thicknesses.push_back(wall->getThickness());
            const WallEditLine drawn = wall->getEditLine(false);
            const pvector& edge = drawn.getLine().getPvector();
            saved.drawnLines.emplace_back(edge.getStart(), edge.getEndPoint(ENDV));
            for (const WallVertexPtr& vertex : wall->getVertices()) {
                vertices.insert(vertex.get());
            }
        }
        for (WallVertex* vertex : vertices) {
            saved.wallsPerVertex.push_back(vertex->getWalls().size());
        }
        std::sort(saved.wallsPerVertex.begin(), saved.wallsPerVertex.end());
    });
    return saved;
}

} // namespace road
