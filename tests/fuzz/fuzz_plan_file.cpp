// Plan and layout files, read as opening one reads them
// (Document::readFromStream over a file stream), then written back as saving
// writes them.
//
// Input: the file.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "document/DefaultTemplates.h"
#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/plan.h"
#include "model/lobject.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Document document;
    if (fuzz::readDocumentInput(data, size, document)) {
        fuzz::writeDocumentToMemory(document);
    }
    return 0;
}

void fuzzWriteSeeds(fuzz::SeedWriter& seeds)
{
    // New plans and layouts of both unit systems, as the program writes them.
    for (const bool layout : {false, true}) {
        std::shared_ptr<Document> blank;
        newBlankDocument(blank, layout);
        seeds.add(layout ? "blank.layout" : "blank.plan", fuzz::documentFileBytes(*blank));
    }
    for (const bool metric : {false, true}) {
        const std::string path = fuzz::tempPath(metric ? "metric.plan" : "imperial.plan");
        if (writeDefaultPlanTemplate(path, metric) == 0) {
            seeds.add(metric ? "template-metric.plan" : "template-imperial.plan", fuzz::readFileBytes(path));
        }
    }
    // A plan holding one object of every class the factory builds.
    {
        std::shared_ptr<Document> everything;
        newBlankDocument(everything, false);
        plan* floor = everything->getFloorPlan(1);
        for (int type = 0; type < 1024 && floor != nullptr; ++type) {
            std::unique_ptr<lobject> object = fuzz::newObjectOfType(type, *everything);
            if (!object || !object->isWrittenAsRecord()) {
                continue;
            }
            try {
                floor->addObject(object.get());
                object.release();
            } catch (const std::exception&) {
            }
        }
        const std::vector<uint8_t> bytes = fuzz::documentFileBytes(*everything);
        if (!bytes.empty()) {
            seeds.add("every-object.plan", bytes);
        }
    }
    // The plans the tests keep.
    const fs::path fixtures = fs::path(OLVARO_SOURCE_DATA_DIR).parent_path() / "tests";
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(fixtures, ec)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".plan" || extension == ".layout")) {
            seeds.add("fixture-" + entry.path().filename().string(), fuzz::readFileBytes(entry.path().string()));
        }
    }
}
