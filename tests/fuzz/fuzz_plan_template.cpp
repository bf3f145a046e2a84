// Plan templates: the file a new plan starts from, read as a plan file and
// prepared as a new plan is (Document::prepareFromTemplate), then written
// back as a first save writes it.
//
// Input: the template file.
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "document/DefaultTemplates.h"
#include "document/Document.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Document document;
    if (fuzz::readDocumentInput(data, size, document)) {
        document.setFileName({});
        document.prepareFromTemplate();
        fuzz::writeDocumentToMemory(document);
    }
    return 0;
}

void fuzzWriteSeeds(fuzz::SeedWriter& seeds)
{
    for (const bool metric : {false, true}) {
        const std::string path = fuzz::tempPath(metric ? kMetricPlanTemplateName : kImperialPlanTemplateName);
        if (writeDefaultPlanTemplate(path, metric) == 0) {
            seeds.add(metric ? kMetricPlanTemplateName : kImperialPlanTemplateName, fuzz::readFileBytes(path));
        }
    }
    // A house the program saved, with walls on foundation walls, rooms and
    // platforms, as a template a user might make of a plan.
    const fs::path house = fs::path(OLVARO_SOURCE_DATA_DIR).parent_path() / "tests" / "document" / "data" /
                           "house-on-foundation.plan";
    seeds.add("house-on-foundation.plan", fuzz::readFileBytes(house.string()));
}
