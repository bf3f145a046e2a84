#include "cad/cadBlock.h"
#include "cad/cadBlockInst.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "cad/PolylineKinds.h"
#include "cad/polyLine.h"
#include "dimensions/dimenArc.h"
#include "dimensions/dimenLine.h"
#include "stairs/path.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/StreamContext.h"
#include "document/ValueGuard.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/GeometryMath.h"
#include "foundation/Units.h"
#include "model/LayerID.h"
#include "model/SpacePartitionManager.h"
#include "model/TaggedObjectStream.h"
#include "model/idManager.h"
#include "shape/ManufacturerTable.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "text/textObj.h"

namespace {

// A fixed name field of old blocks, and the unused bytes of old blocks.
constexpr size_t kFixedNameBytes = 32;
constexpr size_t kLegacyOffsetBytes = 14;
constexpr size_t kLegacyVersionBytes = 28;

// References among the contents of data before this version are left
// unresolved without a message: old files hold many of them.
constexpr int kUnresolvedReference = 272032273;

// The unused bytes after the offset of an old block could not be read.
constexpr int kLegacyBytesMissing = 272030113;

// The least a tagged object takes on any stream: its type.
constexpr size_t kLeastTaggedObject = 2;

void failedCheckInCadBlock(int line, const char* expression)
{
    if (getMessagingSystem().assertionFailed("source/cadblock", line, -1, expression)) {
        host::breakIntoDebugger();
    }
}

// Deletes what a reader answered, unless it is the shared null object.
void discardRead(lobject* object)
{
    if (object != nullptr && !isNullObject(object)) {
        delete object;
    }
}

// A tagged object, or null for none, for the null object and for one whose
// data could not be read.
lobject* readContentObject(baseIOStream& stream)
{
    lobject* object = readObject(stream);
    if (object == nullptr || isNullObject(object)) {
        return nullptr;
    }
    return object;
}

// Clones every object of a list into the first free slots of another and
// remembers the clones that have an identity.
template <class T>
void cloneList(const SparsePtrArray<T*>& from, SparsePtrArray<T*>& to, std::vector<ManagedObject*>& remembered,
               bool checkText)
{
    for (int32_t i = 0; i < from.size(); ++i) {
        const lobject* object = from.getAt(i);
        if (object == nullptr) {
            continue;
        }
        if (checkText && dynamic_cast<const textObj*>(object) != nullptr) {
            failedCheckInCadBlock(__LINE__, "dynamic_cast<textObj*>(obj) == NULL");
        }
        lobject* clone = object->clone();
        T* copy = dynamic_cast<T*>(clone);
        if (copy == nullptr) {
            delete clone;
            continue;
        }
        to.setAt(to.getFirstFree(), copy);
        if (auto* managed = dynamic_cast<ManagedObject*>(clone)) {
            remembered.push_back(managed);
        }
    }
}

template <class T>
void writeTaggedList(baseIOStream& stream, const SparsePtrArray<T*>& list, bool checkText)
{
    stream.writeInt32(list.countObjects());
    for (int32_t i = 0; i < list.size(); ++i) {
        T* object = list.getAt(i);
        if (object == nullptr) {
            continue;
        }
        if (checkText && dynamic_cast<const textObj*>(static_cast<const lobject*>(object)) != nullptr) {
            failedCheckInCadBlock(__LINE__, "dynamic_cast<textObj*>(obj) == NULL");
        }
        object->writeObject(stream, true);
    }
}

} // namespace

cadBlock::cadBlock(managedDocument* owner)
    : mBlockVersion(static_cast<int16_t>(kVersionNewest)), mImperialUnits(gUseMetric == 0)
{
    if (owner != nullptr) {
        setDocument(*owner);
    }
}

cadBlock::cadBlock(const cadBlock& other)
    : BoxInterface(other), privilegedObject(other), mBlockVersion(other.mBlockVersion),
      mInsertOffset(other.mInsertOffset), mImperialUnits(other.mImperialUnits)
{
    if (other.mManufacturer) {
        mManufacturer = std::make_unique<ManufacturerRef>(*other.mManufacturer);
    }
    setPictureIndex(kInNoPicture);
    // The clones are made while the source records the pairs of ids, so that
    // references among them can be carried over.
    std::vector<ManagedObject*> remembered;
    idManager& source = const_cast<cadBlock&>(other).mContentsManager.getIDManager();
    {
        RemapGuard recording(source);
        for (int32_t i = 0; i < other.mBlockList.size(); ++i) {
            const CADObject* object = other.mBlockList.getAt(i);
            if (object == nullptr) {
                continue;
            }
            auto* copy = dynamic_cast<CADObject*>(object->clone());
            if (copy == nullptr) {
                continue;
            }
            if (copy->getPictureIndex() != kInNoPicture) {
                copy->setPictureIndex(kInNoPicture);
            }
            addContentObject(copy);
            if (auto* nested = dynamic_cast<cadBlockInst*>(copy)) {
                nested->setOwnerBlock(this);
            }
            remembered.push_back(copy);
        }
        cloneList(other.mObjectList, mObjectList, remembered, true);
        cloneList(other.mDimensionList, mDimensionList, remembered, false);
        recording.finish();
    }
    RemapGuard joining(mContentsManager.getIDManager());
    for (ManagedObject* object : remembered) {
        object->setDocument(mContentsManager);
    }
    joining.finish();
    holdArcDimensions();
}

void cadBlock::holdArcDimensions()
{
    for (int32_t i = 0; i < mObjectList.size(); ++i) {
        if (auto* arc = dynamic_cast<dimenArc*>(mObjectList.getAt(i))) {
            arc->setHoldingBlock(this);
        }
    }
}

cadBlock::~cadBlock()
{
    deleteContents();
    // Leave the block list of the document, so that its slot is free and no
    // list keeps a pointer to a deleted block.
    try {
        if (hasManager()) {
            if (auto* document = dynamic_cast<Document*>(&getManager())) {
                if (genPlanInfo* defaults = document->getGenInfo()) {
                    defaults->getCadBlocks().remove(this);
                }
            }
        }
    } catch (...) {
        // A block whose document is already gone has no list to leave.
    }
}

void cadBlock::deleteContents()
{
    mSpatialIndex.reset();
    mDimensionList.deleteAll();
    while (mBlockList.size() > 0) {
        const int32_t last = mBlockList.size() - 1;
        CADObject* object = mBlockList.getAt(last);
        mBlockList.setAt(last, nullptr);
        if (object != nullptr) {
            object->setPictureIndex(kInNoPicture);
            delete object;
        }
    }
    for (int32_t i = 0; i < mObjectList.size(); ++i) {
        if (dynamic_cast<const textObj*>(mObjectList.getAt(i)) != nullptr) {
            failedCheckInCadBlock(__LINE__, "dynamic_cast<textObj*>(obj) == NULL");
        }
    }
    mObjectList.deleteAll();
}

int32_t cadBlock::addContentObject(CADObject* object)
{
    const int32_t index = mBlockList.setAt(mBlockList.getFirstFree(), object);
    object->setPictureIndex(index);
    if (auto* nested = dynamic_cast<cadBlockInst*>(object)) {
        nested->setOwnerBlock(this);
        mLoopsTold = false;
    }
    // An index built before no longer knows every object: it is built anew
    // when next asked for.
    mSpatialIndex.reset();
    return index;
}

void cadBlock::addObject(CADObject* object)
{
    if (object == nullptr) {
        return;
    }
    if (object->getPictureIndex() == kInNoPicture) {
        const int32_t index = mBlockList.setAt(mBlockList.getFirstFree(), object);
        object->setPictureIndex(index);
    }
    object->setDocument(mContentsManager);
    if (mSpatialIndex != nullptr && getPrefMgr().getFlag(kPrefUseSpacePartitioning)) {
        mSpatialIndex->add(*object);
    }
}

void cadBlock::replaceObjectAt(CADObject* object, int32_t index)
{
    CADObject* old = index >= 0 && index < mBlockList.size() ? mBlockList.getAt(index) : nullptr;
    if (old != nullptr) {
        mBlockList.setAt(index, nullptr);
        old->setPictureIndex(kInNoPicture);
    }
    if (index >= 0) {
        mBlockList.setAt(index, object);
    }
    if (object != nullptr) {
        object->setPictureIndex(index);
        object->setDocument(mContentsManager);
    }
    if (mSpatialIndex != nullptr && getPrefMgr().getFlag(kPrefUseSpacePartitioning)) {
        if (old != nullptr) {
            mSpatialIndex->remove(*old);
        }
        if (object != nullptr) {
            mSpatialIndex->add(*object);
        }
    }
}

void cadBlock::buildSpatialIndex()
{
    if (!getPrefMgr().getFlag(kPrefUseSpacePartitioning)) {
        return;
    }
    // The index keeps objects by their identities: a block holding an object
    // outside its identity space is measured object by object instead.
    for (int32_t i = 0; i < mBlockList.size(); ++i) {
        if (const CADObject* object = mBlockList.getAt(i);
            object != nullptr && (!object->hasManager() || &object->getManager() != &mContentsManager)) {
            mSpatialIndex.reset();
            return;
        }
    }
    const auto slots = static_cast<double>(std::max<int32_t>(mBlockList.size(), 0));
    const auto cells = static_cast<int32_t>(std::sqrt(slots / 10.0));
    mSpatialIndex.reset();
    mSpatialIndex = std::make_unique<SpacePartitionManager>(mContentsManager, nullptr,
                                                            SpacePartitionManager::kCompleteUpdates, cells);
    // The grid lies over the contents themselves: a block made of objects
    // selected in a plan keeps its box where they were while they sit
    // around the origin. An empty block is laid out over its box.
    BoundingBox bounds(1); // across x and y only
    for (int32_t i = 0; i < mBlockList.size(); ++i) {
        if (const CADObject* object = mBlockList.getAt(i)) {
            object->addToBounds(nullptr, bounds);
        }
    }
    if (!bounds.isValid()) {
        bounds = BoundingBox();
        BoxInterface::addToBounds(nullptr, bounds);
    }
    const SpacePartitionManager::RegenerateFunction fill(bounds, *mSpatialIndex);
    for (int32_t i = 0; i < mBlockList.size(); ++i) {
        if (CADObject* object = mBlockList.getAt(i)) {
            fill(*object);
        }
    }
}

SpacePartitionManager* cadBlock::getSpatialIndex()
{
    if (!getPrefMgr().getFlag(kPrefUseSpacePartitioning)) {
        return nullptr;
    }
    if (mSpatialIndex == nullptr) {
        buildSpatialIndex();
    }
    return mSpatialIndex.get();
}

void cadBlock::registerContents()
{
    for (int32_t i = 0; i < mBlockList.size(); ++i) {
        if (CADObject* object = mBlockList.getAt(i)) {
            object->setDocument(mContentsManager);
        }
    }
}

void cadBlock::setManufacturerRef(int32_t manufacturerId)
{
    mManufacturer = std::make_unique<ManufacturerRef>(manufacturerId);
}

bool cadBlock::addToDocument(genPlanInfo& target)
{
    return target.addCadBlock(this, true);
}

void cadBlock::addToDocumentNamed(genPlanInfo& target, bool reuseEqual)
{
    target.addCadBlock(this, reuseEqual);
    setDefaultName();
}

void cadBlock::setDefaultName()
{
    setName("block" + std::to_string(getPictureIndex()));
}

void cadBlock::convertUnits()
{
    constexpr double kCentimetresPerInch = 2.54;
    const bool metric = gUseMetric != 0;
    if (metric && mImperialUnits) {
        scaleContents(kCentimetresPerInch);
        mImperialUnits = false;
    } else if (!metric && !mImperialUnits) {
        scaleContents(1.0 / kCentimetresPerInch);
        mImperialUnits = true;
    }
}

void cadBlock::scaleContents(double factor)
{
    const Location2 origin(0.0, 0.0);
    // A second factor of 0 scales both directions alike.
    for (int32_t i = 0; i < mBlockList.size(); ++i) {
        if (CADObject* object = mBlockList.getAt(i)) {
            object->scale(origin, factor, 0.0);
        }
    }
    for (int32_t i = 0; i < mDimensionList.size(); ++i) {
        if (dimenLine* dimension = mDimensionList.getAt(i)) {
            dimension->scale(origin, factor, 0.0);
        }
    }
    for (int32_t i = 0; i < mObjectList.size(); ++i) {
        if (lobject* object = mObjectList.getAt(i)) {
            object->scale(origin, factor, 0.0);
        }
    }
    BoxInterface::scale(origin, factor, 0.0);
}

Document* cadBlock::getDocument() const
{
    return hasManager() ? dynamic_cast<Document*>(&getManager()) : nullptr;
}

bool cadBlock::hasFixedName() const
{
    return getManufacturerRefOrDefault().isLocked();
}

namespace {

// The blocks whose equality is being tested, outermost first, on either
// side: a block met again on the way contains itself, and a comparison that
// would go round that loop for ever answers that the blocks differ.
std::vector<const cadBlock*>& blocksBeingCompared()
{
    static std::vector<const cadBlock*> blocks;
    return blocks;
}

class ComparisonPath {
public:
    ComparisonPath(const cadBlock* a, const cadBlock* b)
    {
        blocksBeingCompared().push_back(a);
        blocksBeingCompared().push_back(b);
    }
    ~ComparisonPath()
    {
        blocksBeingCompared().pop_back();
        blocksBeingCompared().pop_back();
    }
    ComparisonPath(const ComparisonPath&) = delete;
    ComparisonPath& operator=(const ComparisonPath&) = delete;
};

bool isBeingCompared(const cadBlock* block)
{
    const std::vector<const cadBlock*>& path = blocksBeingCompared();
    return std::find(path.begin(), path.end(), block) != path.end();
}

} // namespace

bool cadBlock::isSameBlock(const cadBlock& other) const
{
    if (isBeingCompared(this) || isBeingCompared(&other)) {
        return false;
    }
    const ComparisonPath path(this, &other);
    if (mBlockList.countObjects() != other.mBlockList.countObjects()) {
        return false;
    }
    if (!(getManufacturerRefOrDefault() == other.getManufacturerRefOrDefault())) {
        return false;
    }
    BoundingBox mine;
    BoundingBox theirs;
    BoxInterface::addToBounds(nullptr, mine);
    other.BoxInterface::addToBounds(nullptr, theirs);
    if (!(mine == theirs)) {
        return false;
    }
    constexpr double kBoxFactor = 10000.0;
    auto next = [](const SparsePtrArray<CADObject*>& list, int32_t& index) -> const CADObject* {
        while (++index < list.size()) {
            if (const CADObject* object = list.getAt(index)) {
                return object;
            }
        }
        return nullptr;
    };
    int32_t i = -1;
    int32_t k = -1;
    for (;;) {
        const CADObject* a = next(mBlockList, i);
        const CADObject* b = next(other.mBlockList, k);
        if (a == nullptr || b == nullptr) {
            return a == nullptr && b == nullptr;
        }
        if (a->which() != b->which()) {
            return false;
        }
        const pvector& boxA = a->getBox();
        const pvector& boxB = b->getBox();
        if (!nearlyEqual(boxA.getStart().x, boxB.getStart().x, kBoxFactor) ||
            !nearlyEqual(boxA.getStart().y, boxB.getStart().y, kBoxFactor) ||
            !nearlyEqual(boxA.getVector().dx, boxB.getVector().dx, kBoxFactor) ||
            !nearlyEqual(boxA.getVector().dy, boxB.getVector().dy, kBoxFactor) ||
            !nearlyEqual(boxA.getLength(), boxB.getLength(), kBoxFactor)) {
            return false;
        }
        // Two instances show equal drawings when their blocks are equal in
        // turn; an instance that finds no block is never the same as another.
        if (a->which() == cadBlockInst::kType) {
            const auto* instanceA = dynamic_cast<const cadBlockInst*>(a);
            const auto* instanceB = dynamic_cast<const cadBlockInst*>(b);
            const cadBlock* blockA = instanceA != nullptr ? instanceA->getBlock() : nullptr;
            const cadBlock* blockB = instanceB != nullptr ? instanceB->getBlock() : nullptr;
            if (blockA == nullptr || blockB == nullptr || !blockA->isSameBlock(*blockB)) {
                return false;
            }
        }
        if (typeid(*a) != typeid(*b) || !a->isEqualTo(*b)) {
            return false;
        }
    }
}

// --- Blocks nested in blocks ----------------------------------------------------------

namespace {

constexpr int kNestingLoopBroken = 272032149;
constexpr int kNestingLoopFound = 272032150;

// How deep the walks that carry blocks into another document are: the
// outermost one breaks the loops of the block it carries first.
int gCarryNesting = 0;

class NestingLevel {
public:
    explicit NestingLevel(int& counter) : mCounter(counter), mSaved(counter) { ++mCounter; }
    ~NestingLevel() { mCounter = mSaved; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;
    bool isOutermost() const { return mSaved == 0; }

private:
    int& mCounter;
    int mSaved;
};

// Walks the blocks nested below a block depth first. An instance whose
// block is on the way down closes a loop and is detached; a block walked
// to its end holds no way back up and is not walked again. Answers how many
// instances were detached.
int breakLoopsBelow(cadBlock& block, std::set<const cadBlock*>& onPath, std::set<const cadBlock*>& walked,
                    bool report, bool detach = true)
{
    int detached = 0;
    SparsePtrArray<CADObject*>& list = block.getBlockList();
    for (int32_t i = 0; i < list.size(); ++i) {
        auto* instance = dynamic_cast<cadBlockInst*>(list.getAt(i));
        cadBlock* nested = instance != nullptr ? instance->getBlock() : nullptr;
        if (nested == nullptr || walked.count(nested) != 0) {
            continue;
        }
        if (onPath.count(nested) != 0) {
            if (report) {
                const std::string named = nested->getName() + "\" from block \"" + block.getName();
                getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning,
                                            detach ? kNestingLoopBroken : kNestingLoopFound, nullptr, {}, {named});
            }
            if (detach) {
                instance->detachBlock();
            }
            ++detached;
            continue;
        }
        onPath.insert(nested);
        detached += breakLoopsBelow(*nested, onPath, walked, report, detach);
        onPath.erase(nested);
        walked.insert(nested);
    }
    return detached;
}

// Carries blocks with the blocks they nest into a target document's block
// list, each source block once.
class BlockCarrier {
public:
    // With keepNumbers every block goes into the slot its number names,
    // unless a block is there already; else an equal block in the list
    // serves, or a copy takes the first free slot.
    // With takeLibraryBlocks the instances nested in every block the carry
    // ends on that show a library element's block take that block into the
    // target too, name it there by number and keep no element.
    BlockCarrier(genPlanInfo& target, Document* targetDocument, bool keepNumbers, bool takeLibraryBlocks)
        : mTarget(target), mTargetDocument(targetDocument), mKeepNumbers(keepNumbers),
          mTakeLibraryBlocks(takeLibraryBlocks)
    {
    }

    // The block's number in the target; -1 when it cannot be carried.
    int32_t carry(cadBlock& block, int32_t slot)
    {
        SparsePtrArray<cadBlock*>& blocks = mTarget.getCadBlocks();
        if (const int32_t held = blocks.indexOf(&block); held >= 0) {
            return endsOn(held);
        }
        const NestingLevel level(gCarryNesting);
        if (level.isOutermost()) {
            block.breakNestingCycles(true);
        }
        if (const auto done = mCarried.find(&block); done != mCarried.end()) {
            return done->second;
        }
        if (mKeepNumbers) {
            if (slot < 0) {
                return -1;
            }
            if (slot < blocks.size() && blocks.getAt(slot) != nullptr) {
                return slot;
            }
        } else if (const cadBlock* same = mTarget.findSameBlock(block)) {
            return endsOn(blocks.indexOf(same));
        }
        // While the blocks it nests are carried the block has no number
        // yet: a way back to it (there is none once the loops are broken)
        // would name no block.
        mCarried[&block] = -1;
        auto copy = std::make_unique<cadBlock>(block);
        renameNestedBlocks(block, *copy);
        int32_t index = -1;
        if (mKeepNumbers) {
            blocks.setAt(slot, copy.get());
            copy->setPictureIndex(slot);
            if (mTargetDocument != nullptr) {
                copy->setDocument(*mTargetDocument);
            }
            index = slot;
        } else {
            mTarget.addCadBlock(copy.get(), false);
            index = blocks.indexOf(copy.get());
        }
        copy.release();
        mCarried[&block] = index;
        return index;
    }

private:
    // A block of the target that the carry ends on, by its number; its
    // library elements' blocks come along when they are to.
    int32_t endsOn(int32_t index)
    {
        if (mTakeLibraryBlocks) {
            SparsePtrArray<CADObject*>& list = mTarget.getCadBlocks().getAt(index)->getBlockList();
            for (int32_t i = 0; i < list.size(); ++i) {
                if (auto* instance = dynamic_cast<cadBlockInst*>(list.getAt(i))) {
                    takeLibraryBlock(*instance);
                }
            }
        }
        return index;
    }

    // An instance showing a library element's block names that block's
    // carry in the target instead: the element is a link of this session
    // alone, the number is what the document keeps.
    void takeLibraryBlock(cadBlockInst& instance)
    {
        if (instance.getLibrarySymbol() == nullptr) {
            return;
        }
        // Left first, so that a walk coming back here meets it done.
        cadBlock* shown = instance.getBlock();
        instance.setLibrarySymbolElement(nullptr);
        instance.setBlockId(-1);
        if (shown != nullptr) {
            instance.setBlockId(carry(*shown, -1));
        }
    }

    // The copy's instances that name blocks of the source's document name
    // those blocks' numbers in the target; one that names no block there
    // names none in the target either, never what the target keeps at its
    // number.
    void renameNestedBlocks(const cadBlock& source, cadBlock& copy)
    {
        Document* from = source.getDocument();
        genPlanInfo* fromInfo = from != nullptr ? from->getGenInfo() : nullptr;
        SparsePtrArray<CADObject*>& list = copy.getBlockList();
        for (int32_t i = 0; i < list.size(); ++i) {
            auto* instance = dynamic_cast<cadBlockInst*>(list.getAt(i));
            if (instance != nullptr && mTakeLibraryBlocks && instance->getLibrarySymbol() != nullptr) {
                takeLibraryBlock(*instance);
                continue;
            }
            if (instance == nullptr || !instance->namesDocumentBlock()) {
                continue;
            }
            const int32_t id = instance->getBlockId();
            cadBlock* named = fromInfo != nullptr && id < fromInfo->getCadBlocks().size()
                                  ? fromInfo->getCadBlocks().getAt(id)
                                  : nullptr;
            instance->setBlockId(named != nullptr ? carry(*named, id) : -1);
        }
    }

    genPlanInfo& mTarget;
    Document* mTargetDocument;
    bool mKeepNumbers;
    bool mTakeLibraryBlocks;
    std::map<const cadBlock*, int32_t> mCarried;
};

} // namespace

void cadBlock::breakNestingCycles(bool report)
{
    std::set<const cadBlock*> onPath{this};
    std::set<const cadBlock*> walked;
    // The blocks changed: their document has changes to save, or the loop
    // would come back on reopening and the break be lost. No undo step of
    // its own: undoing would only bring back a drawing that cannot be drawn.
    if (breakLoopsBelow(*this, onPath, walked, report) > 0) {
        if (Document* document = getDocument()) {
            document->countChange();
        }
    }
}

bool cadBlock::hasNestingCycle(bool report)
{
    std::set<const cadBlock*> onPath{this};
    std::set<const cadBlock*> walked;
    return breakLoopsBelow(*this, onPath, walked, report, false) > 0;
}

void cadBlock::tellLoopsBeforeFirstDrawing()
{
    if (!mLoopsTold) {
        mLoopsTold = true;
        hasNestingCycle(true);
    }
}

bool cadBlock::containsInstances() const
{
    for (int32_t i = 0; i < mBlockList.size(); ++i) {
        if (const CADObject* object = mBlockList.getAt(i); object != nullptr && object->which() == cadBlockInst::kType) {
            return true;
        }
    }
    return false;
}

int32_t addBlockToTable(SparsePtrArray<cadBlock*>& table, cadBlock* block, bool& added)
{
    added = false;
    for (int32_t i = 0; i < table.size(); ++i) {
        if (const cadBlock* existing = table.getAt(i); existing != nullptr && existing->isSameBlock(*block)) {
            return i;
        }
    }
    int32_t slot = 0;
    while (slot < table.size() && table.getAt(slot) != nullptr) {
        ++slot;
    }
    table.setAt(slot, block);
    block->setPictureIndex(slot);
    added = true;
    return slot;
}

int32_t cadBlock::carryInto(genPlanInfo& target)
{
    return BlockCarrier(target, nullptr, false, false).carry(*this, -1);
}

int32_t cadBlock::carryWithLibraryBlocksInto(genPlanInfo& target)
{
    return BlockCarrier(target, nullptr, false, true).carry(*this, -1);
}

void cadBlock::carryIntoSlot(Document& target, int32_t slot)
{
    if (genPlanInfo* info = target.getGenInfo()) {
        BlockCarrier(*info, &target, true, false).carry(*this, slot);
    }
}

// --- Block usage ----------------------------------------------------------------------

namespace {

constexpr long long kBlockHoldsItself = 314007937;

// How deep the walk that passes usage marks on is: the outermost one breaks
// the loops of its block first.
int gUsageNesting = 0;

bool isSlotOf(int32_t id, const std::vector<int16_t>& marks)
{
    return id >= 0 && static_cast<size_t>(id) < marks.size();
}

} // namespace

void cadBlock::propagateUsageMarks(genPlanInfo& info, std::vector<int16_t>& marks, std::vector<bool>* reached)
{
    const NestingLevel level(gUsageNesting);
    if (level.isOutermost()) {
        breakNestingCycles(true);
    }
    const int32_t id = getPictureIndex();
    if (!isSlotOf(id, marks)) {
        failedCheckInCadBlock(__LINE__, "blockId >= 0 && blockId < limit");
        return;
    }
    const int16_t passed = static_cast<int16_t>(marks[static_cast<size_t>(id)] & ~1);
    for (int32_t i = 0; i < mBlockList.size(); ++i) {
        auto* instance = dynamic_cast<cadBlockInst*>(mBlockList.getAt(i));
        cadBlock* nested = instance != nullptr ? instance->getBlock() : nullptr;
        if (nested == nullptr) {
            continue;
        }
        if (nested == this) {
            reportInternalError(__FILE_NAME__, __LINE__, kBlockHoldsItself);
            continue;
        }
        const int32_t nestedId = nested->getPictureIndex();
        if (!isSlotOf(nestedId, marks)) {
            failedCheckInCadBlock(__LINE__, "blockId >= 0 && blockId < limit");
            continue;
        }
        marks[static_cast<size_t>(nestedId)] |= passed;
        if (reached != nullptr) {
            (*reached)[static_cast<size_t>(nestedId)] = true;
        }
        nested->propagateUsageMarks(info, marks, reached);
    }
}

bool cadBlock::purgeUnusedBlocks(genPlanInfo& info, std::vector<int16_t> marks)
{
    SparsePtrArray<cadBlock*>& blocks = info.getCadBlocks();
    marks.resize(static_cast<size_t>(std::max<int32_t>(blocks.size(), 0)), 0);
    // A block used directly passes no mark on, yet what it draws through
    // its instances is in use all the same: every block reached from a
    // marked block is kept.
    std::vector<bool> reached(marks.size(), false);
    for (int32_t i = 0; i < blocks.size(); ++i) {
        if (cadBlock* block = blocks.getAt(i); block != nullptr && marks[static_cast<size_t>(i)] != 0) {
            block->propagateUsageMarks(info, marks, &reached);
        }
    }
    bool deleted = false;
    for (int32_t i = 0; i < blocks.size(); ++i) {
        const auto slot = static_cast<size_t>(i);
        if (marks[slot] != 0 || reached[slot]) {
            continue;
        }
        cadBlock* block = blocks.getAt(i);
        if (block == nullptr) {
            continue;
        }
        blocks.setAt(i, nullptr);
        delete block;
        deleted = true;
    }
    return deleted;
}

// --- Placing ---------------------------------------------------------------------------

cadBlockInst* cadBlock::placeBlockCopyInView(TovelView& view, const Location2& point, bool) const
{
    // The floor the view shows (the floor plan of a 3D view), whose picture
    // takes the instance and whose document's list the block.
    plan* floor = view.getPlanPtr();
    Document* document = floor != nullptr ? floor->getDocument() : nullptr;
    genPlanInfo* info = document != nullptr ? document->getGenInfo() : nullptr;
    if (info == nullptr) {
        return nullptr;
    }
    // A probe given the copy directly brings it, or finds its equal, in the
    // list; the copy keeps this block's document, so that the blocks its
    // instances nest are found there and come along too.
    cadBlock copy(*this);
    cadBlockInst probe;
    probe.setCachedBlock(&copy, true);
    if (probe.addBlockToDocument(*info) == nullptr) {
        return nullptr;
    }
    auto placed = std::make_unique<cadBlockInst>(document, probe.getBlockId(), point);
    placed->assignLayerId(LayerID(kTypeDefaultLayer));
    placed->setLayerNumber(gDefaultLayoutLayer);
    floor->addObject(placed.get());
    return placed.release();
}

// --- Stored form -----------------------------------------------------------------

baseIOStream& cadBlock::write(baseIOStream& stream)
{
    stream.writeInt16(static_cast<int16_t>(kVersionNewest));
    writePrivileged(stream);
    BoxInterface::write(stream);
    mInsertOffset.write(stream);
    stream.writeUInt8(mImperialUnits ? 1 : 0);
    writeTaggedList(stream, mObjectList, true);
    writeTaggedList(stream, mDimensionList, false);
    writeTaggedList(stream, mBlockList, false);
    stream.writeUInt8(mManufacturer ? 1 : 0);
    if (mManufacturer) {
        stream.writeInt32(mManufacturer->getId());
    }
    return stream;
}

baseIOStream& cadBlock::read(baseIOStream& stream)
{
    const int32_t outerVersion = stream.getVersion();
    // The contents belong to no plan.
    const StreamContextGuard context(stream, stream.getDocument(), nullptr, stream.getOwnerObject());
    // The block is read at the version it says it was written at; what
    // follows the block is read at the version of the data around it.
    const ValueGuard versionBack([&stream, outerVersion] { stream.setVersion(outerVersion); });
    int32_t v = outerVersion;
    if (v == -1 || v >= kVersionBlockVersionFirst) {
        const int16_t stored = stream.readInt16();
        if (stored < 0 || stored > kVersionNewest) {
            throw baseIOStream::exception(baseIOStream::kBadData, "A CAD block names a version this program cannot read.");
        }
        mBlockVersion = stored;
        v = stream.setVersion(stored);
    }
    readPrivileged(stream);
    if (v >= kVersionPlanIdentity && v <= kVersionBlockIdentityLast) {
        ManagedObject::readIdentity(stream);
    } else if (managedDocument* document = stream.getManagedDocument()) {
        setDocument(*document);
    }
    BoxInterface::read(stream);
    if (v < kVersionObjectUnpadded) {
        mBlockVersion = stream.readInt16();
        stream.skip(kLegacyVersionBytes);
    }
    if (v <= kVersionBlockNameAfterBox) {
        if (v <= kVersionBlockFixedNameLast) {
            char field[kFixedNameBytes];
            stream.readBytes(field, sizeof(field));
            field[kFixedNameBytes - 1] = '\0';
            setName(std::string(field));
        } else {
            setName(stream.readString());
        }
    }
    mInsertOffset.read(stream);
    if (v >= kVersionBlockLegacyBytes && v < kVersionObjectUnpadded) {
        // Unused bytes: a block cut short there has all it holds, and is
        // kept with a message; a cancelled read ends here all the same.
        try {
            stream.skip(kLegacyOffsetBytes);
        } catch (const baseIOStream::exception& error) {
            if (error.getCode() == baseIOStream::kCancelled) {
                throw;
            }
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kLegacyBytesMissing);
        }
    }
    mImperialUnits = v >= kVersionBlockUnitFlag ? stream.readUInt8() != 0 : gUseMetric == 0;
    if (v >= kVersionBlockContents) {
        readContents(stream, v);
    }
    if (v >= kVersionBlockManufacturer) {
        std::unique_ptr<int32_t> id;
        if (stream.readOptionalValue(id)) {
            mManufacturer = std::make_unique<ManufacturerRef>(*id);
        } else {
            mManufacturer.reset();
        }
    }
    return stream;
}

void cadBlock::readContents(baseIOStream& stream, int32_t v)
{
    deleteContents();
    // Objects read now join the block's own identity space; the block owns
    // them (the old texts among them hand it their leaders).
    const StreamContextGuard context(stream, nullptr, nullptr, this);
    stream.setManagedDocument(&mContentsManager);
    mContentsManager.getIDManager().resetNextID();

    // Text objects go with the CAD objects, after them.
    std::vector<std::unique_ptr<lobject>> texts;
    int32_t count = stream.readInt32();
    stream.checkCount(count, kLeastTaggedObject);
    for (int32_t i = 0; i < count; ++i) {
        lobject* object = readContentObject(stream);
        if (object == nullptr) {
            continue;
        }
        if (auto* text = dynamic_cast<textObj*>(object)) {
            text->setPictureIndex(kInNoPicture);
            texts.emplace_back(object);
            continue;
        }
        mObjectList.setAt(mObjectList.getFirstFree(), object);
    }

    count = stream.readInt32();
    stream.checkCount(count, kLeastTaggedObject);
    for (int32_t i = 0; i < count; ++i) {
        lobject* object = readContentObject(stream);
        if (auto* dimension = dynamic_cast<dimenLine*>(object)) {
            mDimensionList.setAt(mDimensionList.getFirstFree(), dimension);
        } else {
            discardRead(object);
        }
    }

    count = stream.readInt32();
    stream.checkCount(count, kLeastTaggedObject);
    for (int32_t i = 0; i < count; ++i) {
        lobject* object = readContentObject(stream);
        if (object == nullptr) {
            continue;
        }
        auto* cad = dynamic_cast<CADObject*>(object);
        if (cad == nullptr) {
            failedCheckInCadBlock(__LINE__, "comp != NULL");
            delete object;
            continue;
        }
        cad->setPictureIndex(kInNoPicture);
        addContentObject(cad);
        // A nested instance finds its block through the document of this block.
        if (auto* nested = dynamic_cast<cadBlockInst*>(cad)) {
            nested->setOwnerBlock(this);
        }
    }
    for (std::unique_ptr<lobject>& text : texts) {
        addContentObject(static_cast<textObj*>(text.release()));
    }
    registerContents();

    const error::implementation::SuppressErrorOptional quiet(kUnresolvedReference, v < kVersionMessage2273Shown);
    mContentsManager.getIDManager().finishRemapAll();
    repairDimensionMarks(v);
    holdArcDimensions();
}

namespace {

// What old files name a CAD line of the block's own by in a mark.
constexpr int32_t kLegacyMarkOnCadLine = 5;
// A mark of an old block names something other than one of its CAD lines.
constexpr long long kLegacyMarkNotOnCadLine = 314010021;

// The polyline kinds whose edges old marks name by number.
bool isPolylineWithEdges(const lobject& object)
{
    return isPolylineFamilyType(object.which()) && dynamic_cast<const path*>(&object) == nullptr;
}

} // namespace

void cadBlock::repairDimensionMarks(int32_t version)
{
    if (version >= kVersionMarkSmartReference) {
        return;
    }
    for (int32_t i = 0; i < mDimensionList.size(); ++i) {
        dimenLine* dimension = mDimensionList.getAt(i);
        if (dimension == nullptr) {
            continue;
        }
        std::vector<dimenMark>& marks = dimension->getMarks();
        for (size_t m = 0; m < marks.size();) {
            dimenMark& mark = marks[m];
            lobject* marked = mBlockList.getAt(mark.mLegacyRecord);
            if (mark.mLegacyOwnerKind != kLegacyMarkOnCadLine) {
                reportInternalError(__FILE_NAME__, __LINE__, kLegacyMarkNotOnCadLine);
            }
            if (auto* outline = dynamic_cast<polyLine*>(marked); outline != nullptr && isPolylineWithEdges(*outline) &&
                                                                 mark.mLegacySubIndex >= 0 &&
                                                                 mark.mLegacySubIndex < outline->numEdges() &&
                                                                 !outline->isEdgeSlotEmpty(mark.mLegacySubIndex)) {
                marked = &outline->getLine(mark.mLegacySubIndex);
            }
            mark.object = marked;
            mark.setAttachedObject(marked);
            if (marked != nullptr) {
                ++m;
                continue;
            }
            if (marks.size() < 2) {
                break;
            }
            marks.erase(marks.begin() + static_cast<std::ptrdiff_t>(m));
            if (marks.size() < 2) {
                break;
            }
        }
        if (marks.size() > 1) {
            dimension->setFlags(uint8_t(dimension->getFlags() & ~dimenLine::kFlagLegacyMarks));
        } else {
            mDimensionList.setAt(i, nullptr);
            delete dimension;
        }
    }
}
