#pragma once
// Stair plans that road tests open in the real program: the plan the program
// saved, read back, given its flights and written by the program's writer.
#include <filesystem>
#include <functional>
#include <string>

#include "cad/Line.h"
#include "cad/picture.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/fileIOStream.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "stairs/stairSection.h"

namespace road {

// A straight flight from one point to another, 36 nominal inches wide,
// added to the floor's picture.
inline stairSection* addStraightFlight(picture& floor, const Location2& from, const Location2& to)
{
    auto* section = new stairSection();
    section->deleteAllEdges();
    Line* edge = Line::withLineBox();
    edge->setPvector(pvector(from, to));
    section->appendEdge(edge);
    section->setWidth(36.0 * gRoundUnitsPerInch);
    floor.addObject(section, -1, 0);
    return section;
}

// Reads the plan the program saved at `from`, lets the change add to its
// document and first floor (it answers "" or why it failed), and writes the
// result to `to` with the program's writer: "" when written, else why not.
// The test's preferences, unit system and pick distance, which reading a
// plan sets, are put back.
inline std::string rewriteSavedPlan(const std::filesystem::path& from, const std::filesystem::path& to,
                                    const std::function<std::string(Document&, plan&)>& change)
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(gUseMetric != 0);
    struct PickDistanceGuard {
        double kept = gPickDistance;
        ~PickDistanceGuard() { gPickDistance = kept; }
    } pickDistance;
    Document document;
    fileIOStream stream(from.string(), Document::kCurrentFileVersion, baseIOStream::kAccessRead, false);
    bool cancelled = false;
    if (!document.readFromStream(stream, cancelled) || cancelled) {
        return "the saved plan did not read";
    }
    plan* floor = document.getFloorPlan(1);
    if (floor == nullptr) {
        return "no first floor";
    }
    if (std::string why = change(document, *floor); !why.empty()) {
        return why;
    }
    return document.saveToFile(to.string(), true) == 0 ? "" : "the plan was not written";
}

} // namespace road
