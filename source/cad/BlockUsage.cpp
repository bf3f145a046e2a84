/*
 * Finds out which CAD blocks a document uses by gathering one word of use bits per slot of its
 * block list. Default objects and the contents of every floor mark the blocks they draw.
 * collectBlockUsage then either passes the marks on to nested blocks and hands them to the caller,
 * or gives them to the purge of unused blocks. Marks are indexed by block number, so the array has
 * to be as long as the block list.
 */
#include "cad/BlockUsage.h"

#include "cad/cadBlock.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "model/lobject.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"

namespace {

constexpr long long kSymbolBlockOutOfRange = 314007935;
constexpr long long kMarkedBlockOutOfRange = 314007936;

template <class List>
void markEach(const List& objects, std::vector<int16_t>& marks, int16_t mark)
{
    // Lists may hold empty places, so null entries are skipped here as in the sparse arrays below.
    for (const lobject* object : objects) {
        if (object != nullptr) {
            object->markUsedBlocks(marks, mark);
        }
    }
}

void markSparse(const SparsePtrArray<lobject*>& objects, std::vector<int16_t>& marks, int16_t mark)
{
    for (int32_t i = 0; i < objects.size(); ++i) {
        if (const lobject* object = objects.getAt(i)) {
            object->markUsedBlocks(marks, mark);
        }
    }
}

// The plan block of a mounted object's library symbol is drawn for it.
void markSymbolBlock(const lobject& object, std::vector<int16_t>& marks)
{
    const baseSymbol* symbol = object.getSymbol(0);
    // A negative block index means that the symbol has no plan block.
    if (symbol == nullptr || symbol->getBlockIndex() < 0) {
        return;
    }
    const int32_t id = symbol->getBlockIndex();
    // A number beyond the block list would write outside the marks, so it is reported and left
    // out.
    if (static_cast<size_t>(id) >= marks.size()) {
        reportInternalError(__FILE_NAME__, __LINE__, kSymbolBlockOutOfRange);
        return;
    }
    marks[static_cast<size_t>(id)] |= blockUse::kFloorObject;
}

void markFloor(plan& floor, std::vector<int16_t>& marks)
{
    markSparse(floor.getPicture().getObjectList(), marks, blockUse::kFloorCad);
    markEach(floor.getAnnotationList(), marks, blockUse::kFloorObject);
    markEach(floor.getDimensionList(), marks, blockUse::kFloorObject);
    const SparsePtrArray<Wall*>& walls = floor.getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        const Wall* wall = walls.getAt(i);
        if (wall == nullptr) {
            continue;
        }
        wall->markUsedBlocks(marks, blockUse::kFloorObject);
        if (wall->isRailing()) {
            wall->markUsedBlocks(marks, blockUse::kDefaultObject);
        }
        for (const lobject* opening : wall->getOpeningList()) {
            if (opening != nullptr) {
                opening->markUsedBlocks(marks, blockUse::kMuntinPattern);
            }
        }
        // For objects mounted on a wall only the block of their symbol is marked here; their own
        // markUsedBlocks is not called.
        for (const lobject* mounted : wall->getMountedObjects()) {
            if (mounted != nullptr) {
                markSymbolBlock(*mounted, marks);
            }
        }
    }
}

} // namespace

int16_t collectBlockUsage(Document& document, int16_t index, std::vector<int16_t>* marksOut)
{
    genPlanInfo* info = document.getGenInfo();
    if (info == nullptr) {
        return 0;
    }
    SparsePtrArray<cadBlock*>& blocks = info->getCadBlocks();
    const int32_t count = blocks.size();
    if (count <= 0) {
        return 0;
    }
    std::vector<int16_t> marks(static_cast<size_t>(count), 0);
    // Default objects count as users even when nothing of their kind stands on a floor.
    for (int kind = 0; kind < info->getDefaultObjectSlotCount(); ++kind) {
        if (const lobject* object = info->getDefaultObject(kind)) {
            object->markUsedBlocks(marks, blockUse::kDefaultObject);
        }
    }
    document.forEachFloor([&](plan& floor) { markFloor(floor, marks); });

    if (marksOut != nullptr) {
        for (int32_t i = 0; i < count; ++i) {
            cadBlock* block = blocks.getAt(i);
            // A block without marks has nothing to pass on to the blocks nested in it.
            if (block == nullptr || marks[static_cast<size_t>(i)] == 0) {
                continue;
            }
            // A block whose own number lies outside the list is reported and passes nothing on.
            // The mark it already has stays.
            if (const int32_t id = block->getPictureIndex(); id < 0 || id >= count) {
                reportInternalError(__FILE_NAME__, __LINE__, kMarkedBlockOutOfRange);
                continue;
            }
            block->propagateUsageMarks(*info, marks);
        }
        *marksOut = std::move(marks);
        return static_cast<int16_t>(count);
    }
    // Without a place for the marks, an index of 0 or more asks for nothing: no block is deleted
    // and the answer is 0.
    if (index >= 0) {
        return 0;
    }
    // The marks handed over here hold direct use only, because the loop that passes them on to
    // nested blocks runs only when the caller wants the marks.
    return cadBlock::purgeUnusedBlocks(*info, std::move(marks)) ? 1 : 0;
}
