#pragma once
// A plan file the program saved, read back through the program's own reader
// as an opened plan is read, leaving the test's unit system and pick distance
// as they were.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/fileIOStream.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "cad/Line.h"
#include "platform/platForm.h"
#include "road/OverviewPicture.h"

namespace road {

// Hands the read document and its first floor to the visitor; answers ""
// when it did, else why not. With reportsCount, every message the reader
// reported is a reason too ("report <code>; "), the floor still visited.
inline std::string visitSavedPlan(const std::filesystem::path& path,
                                  const std::function<void(Document&, plan&)>& visit, bool reportsCount = false)
{
    // Reading a plan switches the program's units to the plan's.
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(gUseMetric != 0);
    const double pickDistance = gPickDistance;
    testing_support::ReportWatch watch;
    std::string why;
    Document document;
    fileIOStream stream(path.string(), Document::kCurrentFileVersion, baseIOStream::kAccessRead, false);
    bool cancelled = false;
    if (!document.readFromStream(stream, cancelled) || cancelled) {
        why = "the reader refused the file";
    } else if (plan* floor = document.getFloorPlan(1)) {
        if (reportsCount) {
            for (const MessageRecord& record : watch.added()) {
                why += "report " + std::to_string(record.code) + "; ";
            }
        }
        visit(document, *floor);
    } else {
        why = "no first floor";
    }
    gPickDistance = pickDistance;
    return why;
}

// Hands the file's first floor to the visitor; answers "" when it did, else
// why not.
inline std::string visitSavedFirstFloor(const std::filesystem::path& path, const std::function<void(plan&)>& visit)
{
    return visitSavedPlan(path, [&visit](Document&, plan& floor) { visit(floor); });
}

// The floor and ceiling platforms of a floor, as slab bodies of their boxes
// from their undersides to their tops.
inline std::vector<WallBody> platformSlabBodies(plan& floor)
{
    std::vector<WallBody> slabs;
    for (int32_t i = 0; i < floor.getPlatforms().size(); ++i) {
        platForm* platform = floor.getPlatforms().getAt(i);
        if (platform == nullptr || platform->numEdges() == 0) {
            continue;
        }
        std::vector<Location2> corners;
        for (const Line* edge : platform->getEdges()) {
            corners.push_back(edge->getStart());
        }
        slabs.push_back(slabBodyOver(corners, platform->getUnderside(), platform->getElevation()));
    }
    return slabs;
}

} // namespace road
