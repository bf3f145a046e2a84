#include "document/DefaultTemplates.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "foundation/Units.h"

int writeDefaultPlanTemplate(const std::string& path, bool metric)
{
    // The defaults of a new plan follow the unit system that is current
    // while it is made. A plan made from the template has a material for
    // every kind of surface: the default palette's colours.
    const UnitSystemGuard units(metric);
    std::shared_ptr<Document> holder;
    newBlankDocument(holder, false, true);
    return holder->saveToFile(path, true);
}

int writeDefaultPlanTemplates(const std::string& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path base(folder);
    const int imperial = writeDefaultPlanTemplate((base / kImperialPlanTemplateName).string(), false);
    const int metric = writeDefaultPlanTemplate((base / kMetricPlanTemplateName).string(), true);
    return imperial == 0 && metric == 0 ? 0 : -1;
}
