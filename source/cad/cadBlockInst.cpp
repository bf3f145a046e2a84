/*
 * Places a shared CAD block in a plan as a box: the ratio of the instance's box to the block's box
 * gives the scale, and the axis gives the place and direction. Drawing, measuring, picking and
 * exploding start at getBlock, which finds the block, and then walk its lists in block
 * coordinates; blockToPlan and planToBlock convert between the two systems. Nested instances
 * repeat this one level deeper. The walks share program-wide state, namely the paths of entered
 * blocks, the default hit tolerance and the annotation depth, and put it back through scope
 * objects.
 */
#include "cad/cadBlockInst.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <typeinfo>
#include <vector>

#include "cad/PolylineKinds.h"
#include "cad/Line.h"
#include "cad/Slab.h"
#include "cad/cirArc.h"
#include "cad/ovalCircle.h"
#include "cad/cadBlock.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "draw/drawingContext.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/devTrans.h"
#include "host/DebugOutput.h"
#include "library/libSymbolElement.h"
#include "model/DrawOrder.h"
#include "model/FindInfo.h"
#include "model/SpacePartitionManager.h"
#include "shell/PrefMgr.h"
#include "text/textObj.h"

namespace {

constexpr long long kNoBlockForPoint = 314007806;
constexpr long long kNoBlockOrSize = 314007807;
constexpr int kPrefCadBlockFill = 72;
constexpr int kPrefCadBlockByLayer = 73;
constexpr size_t kOldSpareBytes = 4;
// A scale this close to 0 counts as 1, so that a block without size still
// maps its points somewhere.
constexpr double kLeastScale = 0.00001;
// Allowed difference of one scale factor from 1 before getScaleFactors reports the instance as
// scaled: 1.00005 still counts as unscaled, 1.0002 does not.
constexpr double kUnitTolerance = 0.0001;
// Allowed difference of the ratio of width scale to length scale from 1. Scales of 2.001 and 2
// give 1.0005 and count as uniform; 2.01 and 2 give 1.005 and do not.
constexpr double kUniformTolerance = 0.001;
// Blocks with more objects than this are thinned in outline drawing.
constexpr int32_t kThinningCount = 1000;

// The blocks being drawn, outermost first: a block met again on the way
// contains itself and is not drawn a second time.
std::vector<const cadBlock*>& blocksBeingDrawn()
{
    // One list for the whole program, so that a nested drawContents call sees the blocks its
    // callers have entered. It is empty between drawings, and drawContents takes an empty list as
    // the sign that it is the outermost call.
    static std::vector<const cadBlock*> blocks;
    return blocks;
}

// A block entered by a walk over nested blocks, for as long as the walk is
// inside it.
class BlockOnPath {
public:
    // The path is used as a stack: the destructor takes off the last entry, whichever it is, so
    // these objects must end in the reverse order of their making. As locals they do, also when an
    // exception leaves the walk.
    BlockOnPath(std::vector<const cadBlock*>& path, const cadBlock* block) : mPath(path) { mPath.push_back(block); }
    ~BlockOnPath() { mPath.pop_back(); }
    BlockOnPath(const BlockOnPath&) = delete;
    BlockOnPath& operator=(const BlockOnPath&) = delete;

private:
    std::vector<const cadBlock*>& mPath;
};

double guardedScale(double scale)
{
    // The sign of a usable scale is kept: -2 stays -2, while 0.000005 and 0 become 1. planToBlock
    // relies on this for its divisors, which therefore cannot be zero.
    return std::fabs(scale) <= kLeastScale ? 1.0 : scale;
}

} // namespace

cadBlockInst::cadBlockInst(Document* document)
{
    if (document != nullptr) {
        setDocument(*document);
    }
}

// The point becomes the middle of the length axis, not its start. With a block axis of direction
// (0, 1) and length 10, the point (5, 20) puts the start at (5, 15). With a negative index or no
// document the axis starts at the point itself and keeps its default direction. When the document
// has no block at the index, the axis stays as it was and the point is not used.
cadBlockInst::cadBlockInst(Document* document, int32_t index, const Location2& point) : cadBlockInst(document)
{
    if (index < 0 || document == nullptr) {
        setAxis(pvector(point, getAxis().getVector()));
        return;
    }
    if (setBlock(*document, index) == 0) {
        const Vector2& direction = getAxis().getVector();
        const Location2 origin(point.x - direction.dx * direction.length / 2.0,
                               point.y - direction.dy * direction.length / 2.0);
        setAxis(pvector(origin, direction));
    }
}

// The copy refers to the same block, symbol and owner as the original; nothing of the block is
// duplicated. Code that takes the copy out of its block must therefore clear the owner itself, as
// explode does.
cadBlockInst::cadBlockInst(const cadBlockInst& other)
    : BoxInterface(other), mBlockId(other.mBlockId), mFlags(other.mFlags), mCachedBlock(other.mCachedBlock),
      mLibrarySymbol(other.mLibrarySymbol), mOwnerBlock(other.mOwnerBlock)
{
}

cadBlockInst::~cadBlockInst() = default;

// --- The block ------------------------------------------------------------------------

int cadBlockInst::setBlock(Document& document, int32_t index)
{
    // The result is 0 on success and 1 when there is no block at the index, and in the second case
    // the instance is left unchanged.
    genPlanInfo* info = document.getGenInfo();
    cadBlock* block = info != nullptr ? info->getCadBlocks().getAt(index) : nullptr;
    if (block == nullptr) {
        return 1;
    }
    mBlockId = index;
    // Taking over the block's width and axis makes both scale factors 1, because a scale is the
    // instance's size divided by the block's size.
    copyBoxFrom(*block);
    mFlags = 0;
    // The reset above also drops a mirroring or an instance fill from an earlier block. With this
    // preference set, the contents keep their own attributes in drawBlockObject; without it they
    // take those of the instance.
    if (getPrefMgr().getFlag(kPrefCadBlockByLayer)) {
        mFlags |= kOwnAttributes;
    }
    return 0;
}

void cadBlockInst::copyBoxFrom(const BoxInterface& box)
{
    copyAttributesFrom(box);
    setAxis(box.getAxis());
    setWidth(box.getWidth());
    setBoxFlags(box.getBoxFlags());
    setFill(box.getFill());
}

void cadBlockInst::setCachedBlock(cadBlock* block, bool copyBox)
{
    // A null block is reported and leaves the current cached block in place, so an earlier block
    // cannot be taken away through this call.
    if (block == nullptr) {
        if (getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "blk != NULL")) {
            host::breakIntoDebugger();
        }
        return;
    }
    mCachedBlock = block;
    // Without the box copy the instance keeps its size, and its scale then follows from the size
    // of the new block. With it the instance returns to scale 1 on the block's own axis.
    if (copyBox) {
        setWidth(block->getWidth());
        setAxis(block->getAxis());
    }
}

cadBlock* cadBlockInst::getBlock() const
{
    // The sources are asked in a fixed order: the cached block, then the library symbol, then the
    // document's table at mBlockId. A negative number ends the search before the symbol is asked,
    // so a symbol without a block number gives no block. The result may be null, and callers have
    // to test it.
    if (mCachedBlock != nullptr) {
        return mCachedBlock;
    }
    if (mBlockId < 0) {
        return nullptr;
    }
    if (mLibrarySymbol != nullptr) {
        // A library element keeps the one block of its symbol.
        return const_cast<cadBlock*>(mLibrarySymbol->getBlock());
    }
    Document* document = getOwningDocument();
    genPlanInfo* info = document != nullptr ? document->getGenInfo() : nullptr;
    // The number can come from a stored file, so it is checked against the table's size before
    // use; one beyond the end counts as no block.
    if (info == nullptr || mBlockId >= info->getCadBlocks().size()) {
        return nullptr;
    }
    return info->getCadBlocks().getAt(mBlockId);
}

Document* cadBlockInst::getOwningDocument() const
{
    // An instance inside a block takes the document of that block, whatever its own manager is.
    // For the others the manager has to be a Document, else the result is null.
    if (mOwnerBlock != nullptr) {
        return mOwnerBlock->getDocument();
    }
    return hasManager() ? dynamic_cast<Document*>(&getManager()) : nullptr;
}

// --- Other documents ------------------------------------------------------------------

void cadBlockInst::setDocument(managedDocument& document)
{
    // An instance inside a block belongs to the block, whose carry takes
    // its block along; one joining its first document brings no block.
    Document* from = mOwnerBlock == nullptr && hasManager() ? dynamic_cast<Document*>(&getManager()) : nullptr;
    auto* to = dynamic_cast<Document*>(&document);
    // A block number has meaning in one document alone, so a change of document must bring the
    // block along or translate the number. The old document is read before the base class takes
    // the new one at the end, since after that call getManager would name the new one.
    if (from != nullptr && to != nullptr && from != to) {
        if (mCachedBlock != nullptr) {
            mCachedBlock->moveToDocument(*to);
        } else {
            remapBlockToDocument(from->getGenInfo(), to->getGenInfo());
        }
    }
    BoxInterface::setDocument(document);
}

void cadBlockInst::moveToPlan(basePlan* plan, basePlan* sourcePlan)
{
    if (Document* document = plan != nullptr ? plan->getDocument() : nullptr) {
        // One that belongs to no document yet (read for a paste inside a
        // group, which no list of the plan takes in) joins the plan's: it
        // finds its block there.
        if (!hasManager() && mOwnerBlock == nullptr) {
            setDocument(*document);
        } else {
            moveToDocument(*document);
        }
    }
    // The base class is told of the plan after the document has changed, and also when there is no
    // plan or the plan has no document.
    BoxInterface::moveToPlan(plan, sourcePlan);
}

void cadBlockInst::remapBlockToDocument(genPlanInfo* from, genPlanInfo* to)
{
    // Nothing is translated within one document or when an end is missing; the number then stays
    // as it is.
    if (from == nullptr || to == nullptr || from == to || !namesDocumentBlock()) {
        return;
    }
    SparsePtrArray<cadBlock*>& blocks = from->getCadBlocks();
    // The block is carried over and the number becomes its index in the target's table: number 7
    // here may become 2 there. An empty slot or a number beyond the table gives -1, so that the
    // instance cannot point at an unrelated block that has the same number in the target.
    cadBlock* block = mBlockId < blocks.size() ? blocks.getAt(mBlockId) : nullptr;
    mBlockId = block != nullptr ? block->carryInto(*to) : -1;
}

// Gives the block as it stands in the target's table, or null. The number changes only after the
// carry succeeded, so a failure leaves the instance naming what it named before. The instance
// itself does not change its document here.
cadBlock* cadBlockInst::addBlockToDocument(genPlanInfo& target)
{
    cadBlock* block = getBlock();
    if (block == nullptr) {
        return nullptr;
    }
    const int32_t index = block->carryWithLibraryBlocksInto(target);
    if (index < 0) {
        return nullptr;
    }
    mBlockId = index;
    return target.getCadBlocks().getAt(index);
}

std::string cadBlockInst::getTypeName() const
{
    const cadBlock* block = getBlock();
    return block != nullptr ? block->getName() : std::string();
}

const ManufacturerRef* cadBlockInst::getManufacturerRef() const
{
    const cadBlock* block = getBlock();
    return block != nullptr ? block->getManufacturerRef() : nullptr;
}

privilegedObject* cadBlockInst::getPrivilegedObject()
{
    return getBlock();
}

// The members are the block's own CAD objects, not copies, so changing one changes what other
// instances of the block show. They are in block coordinates, a nested instance counts as one
// member, and the block's dimensions and other objects are not included.
void cadBlockInst::collectMembers(std::vector<lobject*>& members)
{
    cadBlock* block = getBlock();
    if (block == nullptr) {
        return;
    }
    const SparsePtrArray<CADObject*>& list = block->getBlockList();
    for (int32_t i = 0; i < list.size(); ++i) {
        if (CADObject* object = list.getAt(i)) {
            members.push_back(object);
        }
    }
}

bool cadBlockInst::isSameAs(const lobject* other) const
{
    if (other == this) {
        return true;
    }
    if (!lobject::isSameAs(other)) {
        return false;
    }
    // Sameness needs the same block object and the same mirroring; the remaining flags, such as
    // the one for own attributes, do not count. Two instances that both have no block agree on
    // this point.
    const auto* instance = dynamic_cast<const cadBlockInst*>(other);
    return instance != nullptr && instance->getBlock() == getBlock() &&
           (instance->mFlags & kMirrored) == (mFlags & kMirrored);
}

bool cadBlockInst::isEqualTo(const lobject& other) const
{
    // Both sides must be exactly this class, which also makes the cast below valid. Here the whole
    // flag word has to agree, where isSameAs compares the mirror bit alone.
    return typeid(*this) == typeid(cadBlockInst) && typeid(other) == typeid(cadBlockInst) && isSameBoxPart(other) &&
           static_cast<const cadBlockInst&>(other).mFlags == mFlags;
}

void cadBlockInst::mirror(const pvector& axis)
{
    BoxInterface::mirror(axis);
    // Mirroring the box moves and turns it but cannot show that the contents are flipped, so a
    // flag records that. It is toggled, not set: a second mirroring brings the contents back.
    mFlags ^= kMirrored;
}

// --- Usage and explode ------------------------------------------------------------

namespace {

constexpr long long kUsageOutOfRange = 314007938;
constexpr int kNonUniformExplode = 272011622;

void failedCheckInCadBlockInst(int line, const char* expression)
{
    if (getMessagingSystem().assertionFailed("source/cadblockinst", line, -1, expression)) {
        host::breakIntoDebugger();
    }
}

// Reflects an exploded copy about the block's length axis, the way the
// instance's transform mirrors what it draws.
void reflectAboutBlockAxis(lobject& object)
{
    // The axis is the block's +y line through its origin, so (3, 5) goes to (-3, 5). Boxes and
    // lines are reflected by their own methods, the rest by a matrix that negates x. It must run
    // before the copy is scaled, turned and moved, while the copy is still in block coordinates.
    const pvector axis(Location2(0.0, 0.0), Vector2(0.0, 1.0, 1.0));
    if (auto* box = dynamic_cast<BoxInterface*>(&object)) {
        box->mirrorObject(axis);
    } else if (auto* line = dynamic_cast<Line*>(&object)) {
        line->mirror(axis);
    } else {
        ::transform flip;
        flip[0][0] = -1.0;
        object.transform(flip);
    }
}

} // namespace

void cadBlockInst::markUsedBlocks(std::vector<int16_t>& usage, int16_t mark) const
{
    // The vector must already have a place for the block number, as it is not enlarged here. An
    // instance without a block has number -1 and is reported as well.
    if (mBlockId < 0 || static_cast<size_t>(mBlockId) >= usage.size()) {
        reportInternalError(__FILE_NAME__, __LINE__, kUsageOutOfRange);
        return;
    }
    // Bit 0 is set with any mark, so that a mark of 0 still shows the block as used. A mark of 4
    // stores 5, and marks from other instances stay because the bits are added. Blocks nested
    // inside this one are not followed.
    usage[static_cast<size_t>(mBlockId)] |= static_cast<int16_t>(mark | 1);
}

int cadBlockInst::explode(basePlan* target, std::vector<lobject*>& out, bool force)
{
    cadBlock* block = getBlock();
    if (block == nullptr) {
        return 0;
    }
    double widthScale = 1.0;
    double lengthScale = 1.0;
    int16_t mirrored = 0;
    getScaleFactors(widthScale, lengthScale, mirrored);
    // A second factor of 0 scales both directions alike.
    double secondScale = 0.0;
    // Scales of 2 and 2 give a ratio of 1, and the second scale stays 0. Scales of 2 and 3 give
    // 0.667, which differs by 0.333, so the explode is refused with a warning unless forced; when
    // forced, the length gets its own factor of 3.
    if (std::fabs(widthScale / lengthScale - 1.0) > kUniformTolerance) {
        if (!force) {
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kNonUniformExplode);
            return 0;
        }
        secondScale = lengthScale;
    }

    // The copies are made while the block records the pairs of ids, so that
    // references among them (a dimension's marks, say) name the copies.
    std::vector<std::unique_ptr<lobject>> copies;
    {
        RemapGuard recording(block->getContentsManager().getIDManager());
        const SparsePtrArray<CADObject*>& list = block->getBlockList();
        for (int32_t i = 0; i < list.size(); ++i) {
            if (const CADObject* object = list.getAt(i)) {
                copies.emplace_back(object->clone());
            }
        }
        const SparsePtrArray<dimenLine*>& dimensions = block->getDimensionList();
        for (int32_t i = 0; i < dimensions.size(); ++i) {
            if (const dimenLine* dimension = dimensions.getAt(i)) {
                copies.emplace_back(dimension->clone());
            }
        }
        const SparsePtrArray<lobject*>& others = block->getObjectList();
        for (int32_t i = 0; i < others.size(); ++i) {
            if (const lobject* object = others.getAt(i)) {
                // A text in this list fails the check and is reported, but it is copied like the
                // others, so the explode loses nothing.
                if (dynamic_cast<const textObj*>(object) != nullptr) {
                    failedCheckInCadBlockInst(__LINE__, "dynamic_cast<textObj*>(obj) == NULL");
                }
                copies.emplace_back(object->clone());
            }
        }
        recording.finish();
    }

    Document* document = target != nullptr ? target->getDocument() : nullptr;
    if (document != nullptr) {
        // The guard covers the whole loop and finishes after the last copy has joined: a dimension
        // may refer to a copy that gets its new id later than the dimension does.
        RemapGuard joining(document->getIDManager());
        for (std::unique_ptr<lobject>& copy : copies) {
            // The copies leave the block's identity space for the plan's,
            // so that references among them name their new ids.
            if (auto* managed = dynamic_cast<ManagedObject*>(copy.get())) {
                managed->setDocument(*document);
            }
            copy->initForPlan(target, target);
            // The owner is cleared after the document is set, because setDocument does not carry a
            // block while an owner is present. From here on getOwningDocument looks to the
            // document the copy has joined.
            if (auto* nested = dynamic_cast<cadBlockInst*>(copy.get())) {
                nested->setOwnerBlock(nullptr);
            }
        }
        joining.finish();
    }

    const Location2 origin(0.0, 0.0);
    const Vector2 direction = getAxis().getVector();
    ::transform turn;
    // The cosine is the direction's dy and the sine is minus its dx, because the block's length
    // lies along +y. Direction (0, 1) gives 1 and 0, no turn; direction (1, 0) gives 0 and -1, a
    // quarter turn clockwise that takes +y to +x.
    turn.setRotationAbout(origin, direction.dy, -direction.dx);
    const Vector2 toPlace(origin, getAxis().getStart());
    const bool layout = document != nullptr && document->isLayout();
    for (std::unique_ptr<lobject>& copy : copies) {
        // The order mirror, scale, turn, move is the one applyTransform uses for drawing, so the
        // copies land where the instance showed them. Scaling has to come before turning, since
        // the two factors belong to the block's own width and length directions.
        if (mirrored != 0) {
            reflectAboutBlockAxis(*copy);
        }
        copy->scale(origin, widthScale, secondScale);
        copy->transform(turn);
        copy->moveBy(toPlace);
        if (layout) {
            copy->setLayerNumber(gDefaultLayoutLayer);
        }
    }
    // Ownership passes to the caller only now, when the copies are finished. If a step before this
    // throws, the copies are freed and the caller's list has not been touched.
    for (std::unique_ptr<lobject>& copy : copies) {
        out.push_back(copy.release());
    }
    return static_cast<int>(out.size());
}

// --- Bounds and solids -----------------------------------------------------------

namespace {

// A bounds request of this kind asks for the plan's extent alone.
constexpr int32_t kPlanOnlyBounds = 1;
constexpr int16_t kExtrusionPolyLineType = 108;
constexpr int16_t kGutterType = 269;

// The blocks whose solids or objects are being collected, outermost first:
// a block met again on the way contains itself and is not walked again.
std::vector<const cadBlock*> gBlocksBeingCollected;

// The block to walk, or null when there is none or the walk is inside it
// already. The outermost walk breaks the loops of the block first.
cadBlock* blockToCollect(const cadBlockInst& instance)
{
    cadBlock* block = instance.getBlock();
    if (block == nullptr) {
        return nullptr;
    }
    std::vector<const cadBlock*>& path = gBlocksBeingCollected;
    // The cycles are broken before the outermost walk starts, not while a walk is going through a
    // block's list. The caller puts the block on the path after this function returns; if it were
    // there before, the search below would find it and refuse the walk.
    if (path.empty()) {
        block->breakNestingCycles(true);
    }
    if (std::find(path.begin(), path.end(), block) != path.end()) {
        return nullptr;
    }
    return block;
}

} // namespace

void cadBlockInst::addToBounds(TovelView* view, BoundingBox& box) const
{
    BoxInterface::addToBounds(view, box);
    // The base class has already added the extent in the plan; heights cost a walk through the
    // nested blocks and are left out for such a request.
    if (box.kind == kPlanOnlyBounds) {
        return;
    }
    std::vector<Slab*> solids;
    collectSolids(solids);
    if (solids.empty()) {
        return;
    }
    double top = 0.0;
    double bottom = solids.front()->getElevation();
    // A solid reaches from its elevation down by its thickness. Solids at elevation 3 with
    // thickness 1 and at 5 with thickness 4 give a top of 5 and a bottom of 1. The heights are
    // used unscaled, because an instance scales its block in the plan directions alone.
    for (const Slab* solid : solids) {
        top = std::max(top, solid->getElevation());
        bottom = std::min(bottom, solid->getElevation() - solid->getThickness());
    }
    box.minZ = std::min(box.minZ, bottom);
    box.maxZ = std::max(box.maxZ, top);
}

// Solids of nested instances are added to the same flat list. They still belong to their blocks
// and keep the coordinates of the block they lie in, so callers must not delete them or read their
// plan positions as placed ones.
void cadBlockInst::collectSolids(std::vector<Slab*>& out) const
{
    cadBlock* block = blockToCollect(*this);
    if (block == nullptr) {
        return;
    }
    const BlockOnPath onPath(gBlocksBeingCollected, block);
    const SparsePtrArray<CADObject*>& list = block->getBlockList();
    for (int32_t i = 0; i < list.size(); ++i) {
        CADObject* object = list.getAt(i);
        if (auto* solid = dynamic_cast<Slab*>(object)) {
            if (solid->which() != kExtrusionPolyLineType && solid->which() != kGutterType) {
                out.push_back(solid);
            }
        } else if (const auto* nested = dynamic_cast<const cadBlockInst*>(object)) {
            nested->collectSolids(out);
        }
    }
}

void cadBlockInst::collectAllObjects(std::vector<lobject*>& out) const
{
    cadBlock* block = blockToCollect(*this);
    if (block == nullptr) {
        return;
    }
    // Read before the block goes on the path; one line later the path would not be empty at the
    // outermost level either.
    const bool outermost = gBlocksBeingCollected.empty();
    const BlockOnPath onPath(gBlocksBeingCollected, block);
    const SparsePtrArray<CADObject*>& list = block->getBlockList();
    for (int32_t i = 0; i < list.size(); ++i) {
        CADObject* object = list.getAt(i);
        if (object == nullptr) {
            continue;
        }
        // An object already in the list shows that the block was collected through an earlier
        // instance, so a second instance of the same block in the plan adds nothing. Nested levels
        // do not make this test, and they add their objects again.
        if (outermost && std::find(out.begin(), out.end(), object) != out.end()) {
            return;
        }
        out.push_back(object);
        if (const auto* nested = dynamic_cast<const cadBlockInst*>(object)) {
            nested->collectAllObjects(out);
        }
    }
}

// --- Placement ------------------------------------------------------------------------

bool cadBlockInst::getScaleFactors(double& widthScale, double& lengthScale, int16_t& mirrored) const
{
    // Without a block the result is false and the outputs are not written, so callers set them to
    // 1, 1 and 0 beforehand. An instance 4 wide and 6 long of a block 2 wide and 3 long gives 2
    // and 2. The result tells whether the placement changes size or mirrors; turning and moving do
    // not count.
    const cadBlock* block = getBlock();
    if (block == nullptr) {
        return false;
    }
    if (block->getWidth() == 0.0 || block->getLength() == 0.0) {
        reportInternalError(__FILE_NAME__, __LINE__, kNoBlockOrSize);
    }
    widthScale = getWidth() / block->getWidth();
    lengthScale = getLength() / block->getLength();
    mirrored = int16_t(mFlags & kMirrored);
    return std::fabs(widthScale - 1.0) >= kUnitTolerance || std::fabs(lengthScale - 1.0) >= kUnitTolerance ||
           mirrored != 0;
}

void cadBlockInst::applyTransform(devTrans& device) const
{
    const cadBlock* block = getBlock();
    if (block == nullptr) {
        reportInternalError(__FILE_NAME__, __LINE__, kNoBlockOrSize);
        return;
    }
    ::transform instance;
    // The mirroring is applied before the scale, turn and move, so it flips x about the block's
    // own length axis and not about an axis of the plan.
    if ((mFlags & kMirrored) != 0) {
        instance[0][0] = -1.0;
        instance.xscale = -1.0;
    }
    const double widthScale = getWidth() / guardedScale(block->getWidth());
    const double lengthScale = getLength() / guardedScale(block->getLength());
    instance.applyOperation(::transform::kScale, widthScale, lengthScale);
    // The block's length axis (+y) turns onto the instance's direction.
    const Vector2& direction = getAxis().getVector();
    instance.applyOperation(::transform::kRotate, direction.dy, -direction.dx);
    const Location2& origin = getAxis().getStart();
    instance.applyOperation(::transform::kTranslate, origin.x, origin.y);
    ::transform composed;
    // The instance's placement is combined with the transform the device already has. In a nested
    // drawing that one holds the placements of the outer instances, so the levels add up.
    composed.makeProduct(device.getTransform(), instance);
    device.setPlanTransform(composed);
}

Location2 cadBlockInst::blockToPlan(const Location2& point) const
{
    const cadBlock* block = getBlock();
    if (block == nullptr) {
        reportInternalError(__FILE_NAME__, __LINE__, kNoBlockForPoint);
        return Location2(0.0, 0.0);
    }
    // Scale and mirror come first, then the turn, then the move. Take a block 2 by 4, an instance
    // 4 by 8 starting at (10, 20) with direction (1, 0), and the point (1, 2): scaling gives (2,
    // 4), the turn gives (4, -2), the move gives (14, 18). If mirrored, x is -2 and the result is
    // (14, 22).
    double x = point.x * (getWidth() / block->getWidth());
    const double y = point.y * (getLength() / block->getLength());
    if ((mFlags & kMirrored) != 0) {
        x = -x;
    }
    const Vector2& direction = getAxis().getVector();
    const double c = direction.dy;
    const double s = -direction.dx;
    const Location2& origin = getAxis().getStart();
    return Location2(origin.x + x * c - y * s, origin.y + x * s + y * c);
}

Location2 cadBlockInst::planToBlock(const Location2& point, int16_t& nonUniform) const
{
    const cadBlock* block = getBlock();
    if (block == nullptr) {
        reportInternalError(__FILE_NAME__, __LINE__, kNoBlockOrSize);
        return Location2(0.0, 0.0);
    }
    // Both the block's size and the resulting scale are guarded, as the scale is divided by below:
    // neither a block nor an instance of no size leads to a division by zero.
    const double widthScale = guardedScale(getWidth() / guardedScale(block->getWidth()));
    const double lengthScale = guardedScale(getLength() / guardedScale(block->getLength()));
    const Vector2& direction = getAxis().getVector();
    const double c = direction.dy;
    const double s = -direction.dx;
    const Location2& origin = getAxis().getStart();
    const double vx = point.x - origin.x;
    const double vy = point.y - origin.y;
    // The steps of blockToPlan undone in reverse: move back, turn back with the sine's sign
    // changed, divide by the scale. For the instance 4 by 8 at (10, 20), direction (1, 0), with a
    // block 2 by 4, the point (14, 18) gives the offset (4, -2) and comes back as (1, 2).
    double x = (vx * c + vy * s) / widthScale;
    const double y = (-vx * s + vy * c) / lengthScale;
    if ((mFlags & kMirrored) != 0) {
        x = -x;
    }
    nonUniform = std::fabs(widthScale / lengthScale - 1.0) > kUniformTolerance ? 1 : 0;
    return Location2(x, y);
}

// --- Drawing ----------------------------------------------------------------------------

void cadBlockInst::drawObject(drawingContext& context)
{
    if (getBlock() != nullptr) {
        // The context decides what becomes of the instance: cadBlockContext records a copy of it
        // and draws nothing.
        context.drawBlockInstance(*this);
    }
}

void cadBlockInst::drawSelected(drawingContext& context, int16_t)
{
    BoxInterface::drawObject(context);
    drawContents(context, true);
}

// With transformed false the contents are drawn through the context's transform as it stands,
// without the instance's scale, turn and place.
void cadBlockInst::drawContents(drawingContext& context, bool transformed)
{
    cadBlock* block = getBlock();
    if (block == nullptr) {
        return;
    }
    std::vector<const cadBlock*>& path = blocksBeingDrawn();
    if (path.empty()) {
        // A block that contains itself is told to the user at its first
        // drawing, not at every repaint; drawing changes nothing of it.
        block->tellLoopsBeforeFirstDrawing();
    }
    if (std::find(path.begin(), path.end(), block) != path.end()) {
        // The block contains itself: the walk ends here.
        return;
    }
    const BlockOnPath onPath(blocksBeingDrawn(), block);
    const bool singleColour = context.isSingleColorMode();
    devTrans placed = context.getTransform();
    if (transformed) {
        applyTransform(placed);
    }
    const drawingContext::transformSelector installed(context, placed);

    const SparsePtrArray<CADObject*>& list = block->getBlockList();
    int32_t step = 0;
    if (singleColour || mThinDrawing) {
        // The step is how many objects are passed over after one is drawn. 3500 objects in one
        // colour give 3, so one in four is drawn; fewer than 1000 give 0. Thin drawing replaces
        // this by the level: 5 up to 16, 3 up to 32, 1 up to 64, and 0 above that.
        step = list.countObjects() / kThinningCount;
        if (mThinDrawing) {
            step = mThinLevel <= 16 ? 5 : mThinLevel <= 32 ? 3 : mThinLevel <= 64 ? 1 : 0;
        }
    }
    int32_t skipping = 0;
    std::vector<CADObject*> drawn;
    for (int32_t i = 0; i < list.size(); ++i) {
        CADObject* object = list.getAt(i);
        if (object == nullptr) {
            continue;
        }
        if (skipping > 0) {
            --skipping;
            continue;
        }
        skipping = step;
        drawn.push_back(object);
    }
    // Group by group, lower groups underneath; a group keeps the block's
    // order.
    draw_order::orderByGroup(drawn, [](const CADObject& object) { return object.getDrawOrderGroup(); });
    for (CADObject* object : drawn) {
        drawBlockObject(context, object);
    }
    // These objects are drawn after the CAD objects and so lie over them. They are not thinned,
    // and they draw directly, without the instance's attributes that drawBlockObject would select.
    const SparsePtrArray<lobject*>& objects = block->getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        if (lobject* object = objects.getAt(i)) {
            object->drawObject(context);
        }
    }
    if (!singleColour) {
        const SparsePtrArray<dimenLine*>& dimensions = block->getDimensionList();
        for (int32_t i = 0; i < dimensions.size(); ++i) {
            if (dimenLine* dimension = dimensions.getAt(i)) {
                dimension->drawObject(context);
            }
        }
    }
}

void cadBlockInst::drawBlockObject(drawingContext& context, CADObject* object)
{
    if ((mFlags & kOwnAttributes) != 0) {
        object->draw(context);
        return;
    }
    // Drawing by block: the instance's layer, style, weight and colour, and a
    // nested instance draws by block too.
    auto* nested = object->which() == kType ? dynamic_cast<cadBlockInst*>(object) : nullptr;
    const uint16_t nestedFlags = nested != nullptr ? nested->mFlags : 0;
    if (nested != nullptr) {
        // The nested instance belongs to the block, which other instances share, so the bit is
        // cleared for this drawing alone and the saved flags go back afterwards. The same holds
        // for the fill exchanged below.
        nested->mFlags &= uint16_t(~kOwnAttributes);
    }
    auto* box = dynamic_cast<BoxInterface*>(object);
    // The instance's fill replaces that of a closed box which already has a fill style; an
    // unfilled box stays unfilled. It happens when the preference is off, or when this instance
    // asks for it by its flag.
    const bool swapsFill = box != nullptr && box->isClosedBox() && box->getFillStyleNumber() != 0 &&
                           (!getPrefMgr().getFlag(kPrefCadBlockFill) || (mFlags & kInstanceFill) != 0);
    const fillStyle savedFill = box != nullptr ? box->getFill() : fillStyle();
    if (swapsFill) {
        box->setFill(getFill());
    }
    try {
        const drawingContext::layerSelector selected(context, getEffectiveLayerId(), uint16_t(getLineWeight()),
                                                     uint16_t(getDrawLineStyle(context)), getDrawColor(context));
        object->drawObject(context);
    } catch (...) {
        // A drawing that fails must not leave the shared block with this instance's fill or with
        // changed flags, so both are restored before the exception goes on.
        if (swapsFill) {
            box->setFill(savedFill);
        }
        if (nested != nullptr) {
            nested->mFlags = nestedFlags;
        }
        throw;
    }
    if (swapsFill) {
        box->setFill(savedFill);
    }
    if (nested != nullptr) {
        nested->mFlags = nestedFlags;
    }
}

// --- Stored form ------------------------------------------------------------------------

baseIOStream& cadBlockInst::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    const bool current = v == -1;
    // In this range of versions the identity stands in the stream ahead of the box and has to be
    // read to keep the position right. In other versions the instance joins the stream's document,
    // if there is one.
    if (!current && v >= kVersionPlanIdentity && v <= kVersionBlockIdentityLast) {
        ManagedObject::readIdentity(stream);
    } else if (managedDocument* document = stream.getManagedDocument()) {
        setDocument(*document);
    }
    BoxInterface::read(stream);
    // Older versions hold the number in 16 bits. It is read as signed and widened, so a stored -1
    // stays -1 and does not become 65535.
    const int32_t id = current || v >= kVersionBlockInstIdWide ? stream.readInt32() : int32_t(stream.readInt16());
    const uint16_t flags = uint16_t(stream.readInt16());
    if (!current && v >= kVersionBlockInstSpareFirst && v < kVersionObjectUnpadded) {
        stream.skip(kOldSpareBytes);
    }
    // Any negative number names no block.
    mBlockId = id < 0 ? -1 : id;
    mFlags = flags;
    return stream;
}

baseIOStream& cadBlockInst::write(baseIOStream& stream)
{
    // Written in the current form: the box, a 32-bit block number and 16 bits of flags. read takes
    // them in this order when the version is -1, so both must change together.
    BoxInterface::write(stream);
    stream.writeInt32(mBlockId);
    stream.writeInt16(int16_t(mFlags));
    return stream;
}

// --- Hit tests -----------------------------------------------------------------------

namespace {

constexpr int kBlockMissing = 272011801;

// The tolerance a search takes when it names none; lowered while the
// contents of an enlarged instance are measured, so that the tolerance
// stays the same in plan units.
double gDefaultHitTolerance = 1.0;

// Puts the default tolerance back whichever way a measurement ends.
class DefaultToleranceKeeper {
public:
    DefaultToleranceKeeper() : mSaved(gDefaultHitTolerance) {}
    ~DefaultToleranceKeeper() { gDefaultHitTolerance = mSaved; }
    DefaultToleranceKeeper(const DefaultToleranceKeeper&) = delete;
    DefaultToleranceKeeper& operator=(const DefaultToleranceKeeper&) = delete;

private:
    double mSaved;
};

double nearer(double a, double b)
{
    // Distances may be negative, so their sizes are compared and the sign is kept: of 1 and -0.5
    // the result is -0.5. On a tie the first stays. DBL_MAX serves as nothing found, since it
    // loses to a real distance.
    return std::fabs(b) < std::fabs(a) ? b : a;
}

// How much the instance scales its block across and along; a block side of
// almost no size counts as scale 1.
void instanceScales(const cadBlockInst& instance, const cadBlock& block, double& widthScale, double& average)
{
    const double blockWidth = block.getWidth();
    const double blockLength = block.getLength();
    widthScale = std::fabs(blockWidth) <= 0.00001 ? 1.0 : instance.getWidth() / blockWidth;
    const double lengthScale = std::fabs(blockLength) <= 0.00001 ? 1.0 : instance.getLength() / blockLength;
    // The average decides about the tolerance alone; distances are converted with the width scale.
    // Scales of 4 and 2 average to 3.
    average = (lengthScale + widthScale) / 2.0;
}

// The search inside an instance, at the point in block coordinates: an
// instance that enlarges its block more than twice on average lowers the
// tolerance, and the program's default (which the caller keeps), by that
// scale, so that the tolerance stays the same in plan units.
FindInfo findInsideInstance(const FindInfo& info, const Location2& local, double average)
{
    double tolerance = info.mTolerance;
    // At an average scale of 4 a tolerance of 2 becomes 0.5 in the block, which is 2 again in the
    // plan. Levels multiply: a nested instance of average 3 inside it divides once more, by 12 in
    // all. The shared default is changed here, so a DefaultToleranceKeeper must exist before the
    // call.
    if (average > 2.0) {
        gDefaultHitTolerance /= average;
        tolerance /= average;
    }
    FindInfo inside(tolerance);
    inside.mPoint = local;
    inside.mView = info.mView;
    inside.mPlan = info.mPlan;
    inside.mMode = info.mMode;
    return inside;
}

double objectDistance(lobject& object, FindInfo& local)
{
    FindInfoResult hit(&object);
    object.findHit(local, hit);
    // The result starts out holding the object; a null object after the search means a miss and
    // gives DBL_MAX.
    return hit.mObject != nullptr ? hit.mDistance : DBL_MAX;
}

// Nested annotation measurements start a loop check only at the top.
int gAnnotationDepth = 0;

} // namespace

void cadBlockInst::findHit(FindInfo& info, FindInfoResult& result)
{
    // A snap search treats the instance as a plain box and does not look at its contents.
    if (info.mMode == kFindSnapObjectsMode) {
        BoxInterface::findHit(info, result);
        return;
    }
    // The two measures complete each other: the first covers the CAD objects, the second the
    // block's dimensions and other objects. The middle of the box is a third candidate, so an
    // instance with no block can still be found near its middle.
    double distance = nearer(safeContentsDistance(info), annotationDistance(info.getBasePlanPtr(), info.mPoint));
    const Location2 middle = getPosition();
    const double toMiddle = std::hypot(info.mPoint.x - middle.x, info.mPoint.y - middle.y);
    distance = nearer(distance, toMiddle);
    result.mDistance = distance;
    result.mIndex = 0;
    result.mData = FindInfoData::sharedDefault();
}

double cadBlockInst::safeContentsDistance(const FindInfo& info) const
{
    cadBlock* block = getBlock();
    if (block != nullptr && block->hasNestingCycle(true)) {
        return DBL_MAX;
    }
    try {
        return contentsDistance(info);
    } catch (const NullCadBlockException&) {
        // The exception can also come from a nested instance whose block is missing. The contents
        // as a whole then count as not found, and findHit goes on with the annotations and the
        // middle.
        return DBL_MAX;
    }
}

double cadBlockInst::contentsDistance(const FindInfo& info) const
{
    // Made anew for each search and handed down through the levels, so that a nested instance
    // object is measured once in a search.
    std::set<const cadBlockInst*> measured;
    return measureContents(info, measured);
}

double cadBlockInst::measureContents(const FindInfo& info, std::set<const cadBlockInst*>& measured) const
{
    cadBlock* block = getBlock();
    if (block == nullptr) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kBlockMissing, nullptr, {}, {});
        throw NullCadBlockException();
    }
    int16_t nonUniform = 0;
    const Location2 local = planToBlock(info.mPoint, nonUniform);
    double widthScale = 1.0;
    double average = 1.0;
    instanceScales(*this, *block, widthScale, average);
    // Must stand before findInsideInstance, which lowers the shared default; declared after it, it
    // would save and restore the lowered value.
    const DefaultToleranceKeeper keep;
    FindInfo inside = findInsideInstance(info, local, average);
    double best = DBL_MAX;
    const auto measure = [&](lobject& object) {
        if (auto* nested = dynamic_cast<cadBlockInst*>(&object)) {
            if (measured.insert(nested).second) {
                // The nested instance gets the search already converted to this block's
                // coordinates, because its own box lies in them. Its result comes back in the same
                // coordinates and can be compared directly.
                best = nearer(best, nested->measureContents(inside, measured));
            }
            return;
        }
        best = nearer(best, objectDistance(object, inside));
    };
    // A large block measures only what its spatial index holds near the
    // point; without an index, every object.
    if (SpacePartitionManager* index = block->getSpatialIndex()) {
        index->update();
        index->visitNear(local, inside.mTolerance, measure);
    } else {
        SparsePtrArray<CADObject*>& objects = block->getBlockList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            if (CADObject* object = objects.getAt(i)) {
                measure(*object);
            }
        }
    }
    // A distance of 0.5 in the block at width scale 4 is 2 outside it. Each level applies its own
    // factor on the way out. DBL_MAX is passed on unscaled, so that it keeps its meaning of
    // nothing found.
    return best < DBL_MAX ? best * widthScale : DBL_MAX;
}

double cadBlockInst::annotationDistance(basePlan* plan, const Location2& point) const
{
    cadBlock* block = getBlock();
    if (block == nullptr) {
        return DBL_MAX;
    }
    const int saved = gAnnotationDepth;
    // Puts the depth back on each way out, the early return and exceptions included. A depth left
    // above 0 would make the next search skip its loop check.
    struct Restore {
        int saved;
        ~Restore() { gAnnotationDepth = saved; }
    } restore{saved};
    if (gAnnotationDepth == 0 && block->hasNestingCycle(true)) {
        return DBL_MAX;
    }
    ++gAnnotationDepth;
    int16_t nonUniform = 0;
    const Location2 local = planToBlock(point, nonUniform);
    FindInfo inside(gDefaultHitTolerance);
    inside.mPlan = plan;
    inside.mPoint = local;
    double widthScale = 1.0;
    double lengthScale = 1.0;
    int16_t mirrored = 0;
    const bool scaled = getScaleFactors(widthScale, lengthScale, mirrored);
    double texts = DBL_MAX;
    SparsePtrArray<lobject*>& annotations = block->getObjectList();
    for (int32_t i = 0; i < annotations.size(); ++i) {
        if (lobject* object = annotations.getAt(i)) {
            const double d = objectDistance(*object, inside);
            texts = nearer(texts, scaled && d < DBL_MAX ? d * widthScale : d);
        }
    }
    double dimensions = DBL_MAX;
    SparsePtrArray<dimenLine*>& lines = block->getDimensionList();
    for (int32_t i = 0; i < lines.size(); ++i) {
        if (dimenLine* line = lines.getAt(i)) {
            dimensions = nearer(dimensions, objectDistance(*line, inside));
        }
    }
    double best = nearer(texts, dimensions);
    // Of the CAD objects only nested instances are followed here, for the annotations inside them;
    // the rest are measured by measureContents.
    SparsePtrArray<CADObject*>& objects = block->getBlockList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        if (auto* nested = dynamic_cast<cadBlockInst*>(objects.getAt(i))) {
            best = nearer(best, nested->annotationDistance(plan, local));
        }
    }
    return best;
}

// --- Picking inside the block -------------------------------------------------------

namespace {

constexpr int16_t kPickedLineType = 31;
constexpr int16_t kPickedOvalType = 34;
constexpr int16_t kPickedCircleType = 35;
constexpr int16_t kPickedNorthPointType = 37;
constexpr int16_t kPickedArcType = 40;
constexpr int16_t kPickedSunShadowType = 74;
constexpr int16_t kPickedEllipseType = 289;

std::unique_ptr<CADObject> lineOf(const pvector& segment)
{
    return std::make_unique<Line>(segment);
}

// A copy of what was hit, in the block's coordinates, that the caller may
// measure and snap to without touching the block.
std::unique_ptr<CADObject> pickedCopy(const CADObject& object, int32_t edge)
{
    const int16_t type = object.which();
    if (type == kPickedLineType || type == kPickedArcType || type == kPickedOvalType || type == kPickedCircleType) {
        std::unique_ptr<CADObject> copy(dynamic_cast<CADObject*>(object.clone()));
        return copy;
    }
    if (type == kPickedEllipseType) {
        if (dynamic_cast<const EllipseC*>(&object) == nullptr) {
            return nullptr;
        }
        return std::unique_ptr<CADObject>(dynamic_cast<CADObject*>(object.clone()));
    }
    // A box is represented by its hit edge as a line, so the caller gets a segment and not the
    // whole box. Kinds handled neither here nor above give the line of their getBox.
    if (const auto* box = dynamic_cast<const BoxInterface*>(&object)) {
        return lineOf(box->getEdgeBox(edge));
    }
    return lineOf(object.getBox());
}

// Brings a picked copy from the instance's block into the coordinates the
// instance lies in; false when the placement cannot show it.
bool mapPickedCopy(const cadBlockInst& instance, CADObject& copy, double widthScale, bool nonUniform, bool mirrored)
{
    const int16_t type = copy.which();
    // Unequal scales would turn a circle or an arc into an ellipse, which these kinds cannot hold,
    // so no copy is given.
    if (nonUniform && (type == kPickedOvalType || type == kPickedCircleType || type == kPickedArcType)) {
        return false;
    }
    if (auto* arc = dynamic_cast<cirArc*>(&copy)) {
        const pvector& chord = arc->getPvector();
        const pvector mapped(instance.blockToPlan(chord.getStart()), instance.blockToPlan(chord.getEndPoint(ENDV)));
        // Mirroring reverses the sense of an arc. Unmirrored, a clockwise arc gives 0 and the
        // other sense 1; mirrored, the two change places.
        const int16_t direction = int16_t(arc->isClockwise() != mirrored ? 0 : 1);
        arc->setFromChord(mapped, instance.blockToPlan(arc->getCenter()), direction);
        return true;
    }
    if (auto* line = dynamic_cast<Line*>(&copy)) {
        const pvector& segment = line->getPvector();
        line->setPvector(pvector(instance.blockToPlan(segment.getStart()),
                                 instance.blockToPlan(segment.getEndPoint(ENDV))));
        return true;
    }
    if (auto* box = dynamic_cast<BoxInterface*>(&copy)) {
        const pvector& axis = box->getAxis();
        box->setAxis(pvector(instance.blockToPlan(axis.getStart()), instance.blockToPlan(axis.getEndPoint(ENDV))));
        box->setWidth(box->getWidth() * widthScale);
        return true;
    }
    return false;
}

} // namespace

int16_t cadBlockInst::pick(std::array<Pick, 2>& picks, const FindInfo& info, std::vector<int32_t>* path) const
{
    for (Pick& entry : picks) {
        entry = Pick();
    }
    cadBlock* block = getBlock();
    // Loops are looked for once, before the first level, because pickNested has no guard of its
    // own against a block that contains itself.
    if (block != nullptr && block->hasNestingCycle(true)) {
        picks[0].distance = 0.0;
        return kPickFailed;
    }
    std::vector<int32_t> walked;
    return pickNested(picks, info, path, walked, 1);
}

int16_t cadBlockInst::pickNested(std::array<Pick, 2>& picks, const FindInfo& info, std::vector<int32_t>* pathOut,
                                 std::vector<int32_t>& path, int32_t depth) const
{
    cadBlock* block = getBlock();
    if (block == nullptr) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kBlockMissing, nullptr, {}, {});
        for (Pick& entry : picks) {
            entry.object.reset();
        }
        picks[0].distance = 0.0;
        return kPickFailed;
    }
    int16_t nonUniform = 0;
    const Location2 local = planToBlock(info.mPoint, nonUniform);
    double widthScale = 1.0;
    double average = 1.0;
    instanceScales(*this, *block, widthScale, average);
    double placedWidth = 1.0;
    double placedLength = 1.0;
    int16_t mirrored = 0;
    getScaleFactors(placedWidth, placedLength, mirrored);
    const DefaultToleranceKeeper keep;
    FindInfo inside = findInsideInstance(info, local, average);
    // The path has one entry for each level, counted from depth 1; entry depth - 1 is the index in
    // this level's list.
    path.resize(static_cast<size_t>(depth));

    const SparsePtrArray<CADObject*>& list = block->getBlockList();
    for (int32_t i = 0; i < list.size(); ++i) {
        CADObject* object = list.getAt(i);
        if (object == nullptr) {
            continue;
        }
        path[static_cast<size_t>(depth - 1)] = i;
        if (auto* nested = dynamic_cast<cadBlockInst*>(object)) {
            if (nested->pickNested(picks, inside, pathOut, path, depth + 1) == kPickFailed) {
                return kPickFailed;
            }
            // The nested call lengthened the path. Without cutting it back, a later hit at this
            // level would be stored with an index left over from the deeper one.
            path.resize(static_cast<size_t>(depth));
            continue;
        }
        FindInfoResult hit(object);
        object->findHit(inside, hit);
        if (hit.mObject == nullptr) {
            continue;
        }
        const double distance = hit.mDistance;
        // The two nearest hits are kept, nearest first. With 2 and 5 standing, a hit at 3 replaces
        // the second, a hit at 1 becomes the first and moves 2 to second place, and a hit at 7 is
        // dropped. On equal distance the earlier hit keeps its place.
        const int j = std::fabs(distance) < std::fabs(picks[0].distance)   ? 0
                      : std::fabs(distance) < std::fabs(picks[1].distance) ? 1
                                                                            : -1;
        if (j < 0) {
            continue;
        }
        const CADObject* standing = object;
        int32_t edge = hit.mIndex;
        bool edgeHit = false;
        // For a polyline the edge that was hit stands in for the whole, and its picture index
        // serves as the edge number that is added to the path.
        if (isPolylineFamilyType(object->which()) && hit.mSubObject != nullptr) {
            standing = static_cast<const Line*>(hit.mSubObject);
            edge = standing->getPictureIndex();
            edgeHit = true;
        }
        Pick found;
        found.object = pickedCopy(*standing, edge);
        if (found.object != nullptr) {
            found.object->setOwner(nullptr, false);
        }
        found.distance = distance;
        found.depth = depth;
        if (j == 0) {
            picks[1] = std::move(picks[0]);
            // The path describes the nearest hit alone, so it is not written when a hit takes
            // second place.
            if (pathOut != nullptr) {
                *pathOut = path;
                if (edgeHit) {
                    pathOut->push_back(edge);
                }
            }
        }
        picks[static_cast<size_t>(j)] = std::move(found);
    }

    // What this level found, and what the levels inside it found, comes out
    // into the coordinates the instance lies in.
    int16_t count = 0;
    for (Pick& entry : picks) {
        // Hits from outer levels have a smaller depth and are already in outer coordinates, so
        // they are passed over. A hit made at depth 3 is converted there and set to 2, then
        // converted at level 2 and set to 1, and so on to 0 at the outermost instance.
        if (std::fabs(entry.distance) > Pick::kNone - 1.0 || entry.depth < depth) {
            continue;
        }
        ++count;
        entry.depth = depth - 1;
        entry.distance *= widthScale;
        if (entry.object != nullptr &&
            !mapPickedCopy(*this, *entry.object, widthScale, nonUniform != 0, mirrored != 0)) {
            // A copy that cannot be shown is dropped, but the hit still counts and keeps its
            // distance, so callers must test the object as well as the count.
            entry.object.reset();
        }
    }
    return count;
}

void cadBlockInst::getEditInfo(BlockEditRecord& record) const
{
    FindInfo find(gDefaultHitTolerance);
    find.mPoint = record.pickPoint;
    find.mPlan = getBasePlanPtr();
    std::array<Pick, 2> picks;
    std::vector<int32_t> path;
    const int16_t found = pick(picks, find, &path);
    if (found == kPickFailed || found < 1 || picks[0].object == nullptr) {
        return;
    }
    for (size_t i = 0; i < path.size(); ++i) {
        // A path longer than the record is marked by flags of -1, and the entries that did fit
        // stay. A shorter one is closed by -1: the path 3, 7 is stored as 3, 7, -1.
        if (i >= record.path.size()) {
            record.flags = -1;
            return;
        }
        record.path[i] = path[i];
        if (i + 1 < record.path.size()) {
            record.path[i + 1] = -1;
        }
    }
    // Down the path to what was hit: the entry after a box is its edge.
    const cadBlockInst* at = this;
    // With the path 3, 7, 2 entry 3 is a nested instance, entry 7 a box in its block, and 2 the
    // number of the box's edge. The walk ends at the first object that is not an instance.
    for (size_t i = 0; i < path.size() && at != nullptr; ++i) {
        const cadBlock* block = at->getBlock();
        const CADObject* object = block != nullptr ? block->getBlockList().getAt(path[i]) : nullptr;
        if (const auto* nested = dynamic_cast<const cadBlockInst*>(object)) {
            at = nested;
            continue;
        }
        if (dynamic_cast<const BoxInterface*>(object) != nullptr && i + 1 < path.size()) {
            record.edge = path[i + 1];
        }
        break;
    }
}

pvector cadBlockInst::getSelectedEdge(const BlockEditRecord& record, int32_t edge) const
{
    std::vector<const cadBlockInst*> chain{this};
    const CADObject* reached = nullptr;
    // Rebuilds the instances on the way down, this one first. The walk stops at the closing -1 or
    // at the first object that is no instance, so an edge number after it is not taken for a list
    // index.
    for (const int32_t index : record.path) {
        if (index < 0) {
            break;
        }
        const cadBlock* block = chain.back()->getBlock();
        reached = block != nullptr ? block->getBlockList().getAt(index) : nullptr;
        const auto* nested = dynamic_cast<const cadBlockInst*>(reached);
        if (nested == nullptr) {
            break;
        }
        chain.push_back(nested);
    }
    // A path that ends in an empty slot or at an instance names no object with an edge, and the
    // result is a default pvector.
    if (reached == nullptr || dynamic_cast<const cadBlockInst*>(reached) != nullptr) {
        return pvector();
    }
    pvector segment;
    const int16_t type = reached->which();
    if (type == kPickedLineType || type == kPickedNorthPointType || type == kPickedSunShadowType) {
        segment = reached->getBox();
    } else if (const auto* box = dynamic_cast<const BoxInterface*>(reached)) {
        segment = box->getEdgeBox(edge);
    } else {
        return pvector();
    }
    Location2 start = segment.getStart();
    Location2 end = segment.getEndPoint(ENDV);
    // The segment lies in the innermost block, so the innermost instance converts it first, into
    // the block around it, and this instance converts it last. In another order the scales and
    // turns would be applied in the wrong coordinates.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        start = (*it)->blockToPlan(start);
        end = (*it)->blockToPlan(end);
    }
    return pvector(start, Vector2(start, end));
}
