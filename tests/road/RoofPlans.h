#pragma once
// Plans the roof road tests start from.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "roof/roofParms.h"

namespace road {

// A new plan, as File > New makes one, whose roofs rebuild themselves when
// the walls change, with further roof-defaults flags; whether it was
// written.
inline bool writeAutomaticRoofPlan(const std::filesystem::path& path, uint32_t moreFlags = 0)
{
    std::shared_ptr<Document> document;
    newBlankDocument(document, false, true);
    roofParms& roofs = document->getRoofParms();
    roofs.setFlagWord(roofs.getFlagWord() | roofParms::kAutoRebuildRoofs | moreFlags);
    return document->saveToFile(path.string(), true) == 0;
}

} // namespace road
