// The document-wide lists of the per-plan defaults: the CAD block
// definitions, the 3D symbols made from DXF files and the objects shown on
// several floors.
#include <algorithm>
#include <set>
#include <string>

#include "cad/cadBlock.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/StepTrace.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/legacy_objList.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/FileUtils.h"
#include "foundation/StrUtils.h"
#include "model/managedObject.h"
#include "symbols/baseSymbol.h"
#include "symbols/sym3DDxf.h"
#include "view3d/plight.h"

namespace {

constexpr int kDxfFileMissing = 272011635;
constexpr int kDxfBlockEmpty = 272011636;
constexpr long long kSymbolIdTaken = 314002358;

void failedCheckInGenPlanInfoBlocks(int line, const char* expression)
{
    if (getMessagingSystem().assertionFailed("GenPlanInfo", line, -1, expression)) {
        host::breakIntoDebugger();
    }
}

} // namespace

// --- CAD blocks ------------------------------------------------------------------

bool genPlanInfo::addCadBlock(cadBlock* block, bool reuseEqual)
{
    if (block == nullptr) {
        failedCheckInGenPlanInfoBlocks(__LINE__, "addBlock != NULL");
        return false;
    }
    std::set<std::string> names;
    for (int32_t i = 0; i < gpiCadBlocks.size(); ++i) {
        if (const cadBlock* held = gpiCadBlocks.getAt(i)) {
            names.insert(held->getName());
        }
    }
    if (reuseEqual) {
        if (const cadBlock* same = findSameBlock(*block)) {
            block->setPictureIndex(gpiCadBlocks.indexOf(same));
            return false;
        }
    }
    if (!block->hasFixedName()) {
        std::string name = block->getName();
        makeUniqueName(name, names);
        block->setName(name);
    }
    const int32_t slot = gpiCadBlocks.setAt(gpiCadBlocks.getFirstFree(), block);
    block->setPictureIndex(slot);
    if (mDocument != nullptr) {
        block->setDocument(*mDocument);
    }
    return true;
}

cadBlock* genPlanInfo::findSameBlock(const cadBlock& block)
{
    for (int32_t i = 0; i < gpiCadBlocks.size(); ++i) {
        cadBlock* held = gpiCadBlocks.getAt(i);
        if (held != nullptr && held != &block && held->isSameBlock(block)) {
            return held;
        }
    }
    return nullptr;
}

void genPlanInfo::deleteCadBlocks()
{
    // Each block leaves the list before it goes, so that it does not look
    // for itself in it.
    while (gpiCadBlocks.size() > 0) {
        const int32_t last = gpiCadBlocks.size() - 1;
        cadBlock* block = gpiCadBlocks.getAt(last);
        gpiCadBlocks.setAt(last, nullptr);
        delete block;
    }
}

void readCadBlockArray(baseIOStream& stream, SparsePtrArray<cadBlock*>& array)
{
    if (stream.getVersion() >= kVersionBlockListSparse) {
        array.read(stream);
    } else {
        legacy_objList<cadBlock> list;
        list.read(stream);
        for (int32_t i = 0; i < list.getFilledSlotRange(); ++i) {
            if (cadBlock* block = list.takeAt(i)) {
                array.setAt(i, block);
            }
        }
    }
    for (int32_t i = 0; i < array.size(); ++i) {
        if (cadBlock* block = array.getAt(i)) {
            block->setPictureIndex(i);
        }
    }
}

// --- 3D symbols from DXF files --------------------------------------------------------

sym3DDxf* genPlanInfo::getSymbolDxf(const std::string& fileName, const std::string& blockName)
{
    const std::string key = fileName + ":" + blockName;
    int32_t id = -1;
    const auto cached = mSymbolNameCache.find(key);
    if (cached != mSymbolNameCache.end()) {
        id = cached->second;
        if (id < 0) {
            failedCheckInGenPlanInfoBlocks(__LINE__, "(*iter).second >= 0");
        }
    } else {
        if (!fileExists(fileName)) {
            getMessagingSystem().report("GenPlanInfo", __LINE__, kWarning, kDxfFileMissing, nullptr, {},
                                        {fileName, blockName});
            return nullptr;
        }
        sym3DDxf loaded;
        loaded.loadFromDxf(fileName, blockName);
        if (loaded.mFaces.empty()) {
            getMessagingSystem().report("GenPlanInfo", __LINE__, kWarning, kDxfBlockEmpty, nullptr, {},
                                        {fileName, blockName});
        }
        id = addSymbolDxf(loaded);
        mSymbolNameCache[key] = id;
    }
    const auto entry = gpiSymbolDxfMap.find(id);
    return entry != gpiSymbolDxfMap.end() ? entry->second.get() : nullptr;
}

int32_t genPlanInfo::addSymbolDxf(const sym3DDxf& definition)
{
    for (const auto& [id, held] : gpiSymbolDxfMap) {
        if (held->isSameAs(definition)) {
            return id;
        }
    }
    int32_t id = 0;
    while (gpiSymbolDxfMap.count(id) != 0) {
        ++id;
    }
    auto copy = std::make_unique<sym3DDxf>(definition);
    copy->mTableIndex = id;
    gpiSymbolDxfMap[id] = std::move(copy);
    return id;
}

void genPlanInfo::setSymbolDxf(const sym3DDxf& definition, int32_t id)
{
    if (gpiSymbolDxfMap.count(id) != 0) {
        reportInternalError(__FILE_NAME__, __LINE__, kSymbolIdTaken);
        return;
    }
    auto copy = std::make_unique<sym3DDxf>(definition);
    copy->mTableIndex = id;
    gpiSymbolDxfMap[id] = std::move(copy);
}

sym3DDxf& genPlanInfo::getSymbolDxfEntry(int32_t id)
{
    std::unique_ptr<sym3DDxf>& entry = gpiSymbolDxfMap[id];
    if (!entry) {
        entry = std::make_unique<sym3DDxf>();
        entry->mTableIndex = id;
    }
    return *entry;
}

void genPlanInfo::purgeSymbolDxfMap()
{
    noteStep("genPlanInfo::purgeSymbolDxfMap");
    std::map<int32_t, std::unique_ptr<sym3DDxf>> old = std::move(gpiSymbolDxfMap);
    gpiSymbolDxfMap.clear();
    auto keep = [&](int32_t id) {
        if (id < 0 || gpiSymbolDxfMap.count(id) != 0) {
            return;
        }
        std::unique_ptr<sym3DDxf>& entry = old[id];
        if (!entry) {
            entry = std::make_unique<sym3DDxf>();
            entry->mTableIndex = id;
        }
        gpiSymbolDxfMap[id] = std::move(entry);
    };
    for (const int32_t id : getLoadedSymbolGeometryIndices()) {
        keep(id);
    }
    for (const auto& [key, id] : mSymbolNameCache) {
        keep(id);
    }
}

// --- Shared objects ------------------------------------------------------------------

void genPlanInfo::addSharedObject(lobject* object, int16_t floor)
{
    if (auto* light = dynamic_cast<plight*>(object)) {
        light->setFloor(floor);
    } else if (floor >= 0) {
        // The object stores no floor: it could only read back on every floor.
        failedCheckInGenPlanInfoBlocks(__LINE__, "floor < 0");
        floor = -1;
    }
    if (auto* managed = dynamic_cast<ManagedObject*>(object); managed != nullptr && mDocument != nullptr) {
        managed->setDocument(*mDocument);
    }
    gpiSharedObjects.push_back({object, floor});
}

void genPlanInfo::attachSharedObjects(baseIOStream& stream)
{
    managedDocument* document = stream.getManagedDocument();
    if (document == nullptr) {
        return;
    }
    for (const SharedObject& shared : gpiSharedObjects) {
        if (auto* managed = dynamic_cast<ManagedObject*>(shared.object)) {
            managed->setDocument(*document);
        }
    }
}

bool genPlanInfo::takeSharedObject(const lobject* object)
{
    const auto found = std::find_if(gpiSharedObjects.begin(), gpiSharedObjects.end(),
                                    [object](const SharedObject& shared) { return shared.object == object; });
    if (found == gpiSharedObjects.end()) {
        return false;
    }
    gpiSharedObjects.erase(found);
    return true;
}
