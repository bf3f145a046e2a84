// Plan bytes from the clipboard, of any origin, as a paste takes them: read
// as a whole payload document (a damaged one is refused), then its objects
// pasted into a plan of a new document at a click, as CopyManager::paste
// does.
//
// Input: the clipboard's plan bytes.
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "cad/Line.h"
#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/plan.h"
#include "edit/ClipboardAccess.h"
#include "edit/CopyManager.h"
#include "edit/PlanCopyData.h"
#include "model/lobject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MemoryClipboard* clipboard = [] {
        auto memory = std::make_unique<MemoryClipboard>();
        MemoryClipboard* held = memory.get();
        ClipboardAccess::getInstance().setBackend(std::move(memory));
        return held;
    }();
    std::shared_ptr<Document> document;
    newBlankDocument(document, false);
    plan* target = document->getFloorPlan(1);
    if (target == nullptr) {
        return 0;
    }
    clipboard->clear();
    clipboard->content().planBytes = std::vector<uint8_t>(data, data + size);
    pasteInfo info;
    info.destPlan = target;
    info.clickPoint = Location2(12.5, -40.0);
    std::vector<lobject*> pasted;
    try {
        CopyManager::getInstance().paste(info, pasted);
    } catch (const std::exception&) {
        return 0;
    }
    fuzz::writeDocumentToMemory(*document);
    return 0;
}

void fuzzWriteSeeds(fuzz::SeedWriter& seeds)
{
    // A payload of two lines, as a copy makes it.
    PlanCopyData payload;
    payload.reset();
    plan* floor = payload.getFloor();
    for (const double y : {0.0, 50.0}) {
        auto* line = new Line(pvector(Location2(0.0, y), Location2(100.0, y)));
        line->initForPlan(floor, floor);
        floor->addObject(line);
    }
    seeds.add("two-lines", payload.toBytes());
}
