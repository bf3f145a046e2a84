#pragma once
// A plan file the program saved, read back through the program's own reader
// as an opened plan is read, leaving the test's unit system and pick distance
// as they were.
#include <filesystem>
#include <functional>
#include <string>

#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/fileIOStream.h"
#include "document/plan.h"
#include "foundation/Units.h"

namespace road {

// Hands the file's first floor to the visitor; answers "" when it did, else
// why not.
inline std::string visitSavedFirstFloor(const std::filesystem::path& path, const std::function<void(plan&)>& visit)
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(gUseMetric != 0);
    const double pickDistance = gPickDistance;
    std::string why;
    Document document;
    fileIOStream stream(path.string(), Document::kCurrentFileVersion, baseIOStream::kAccessRead, false);
    bool cancelled = false;
    if (!document.readFromStream(stream, cancelled) || cancelled) {
        why = "the reader refused the file";
    } else if (plan* floor = document.getFloorPlan(1)) {
        visit(*floor);
    } else {
        why = "no first floor";
    }
    gPickDistance = pickDistance;
    return why;
}

} // namespace road
