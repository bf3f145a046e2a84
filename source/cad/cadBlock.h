#pragma once
// CAD block definitions: a reusable drawing of CAD objects, other plan
// objects and dimension lines in block coordinates, drawn wherever a block
// instance places it. A document keeps its blocks in the block list of its
// plan defaults, where a block's index (its sequence) is its block number.
//
// A block gives its contents an identity space of their own (its contents
// manager), so that references among them resolve inside the block and
// survive copying the block into another document.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "cad/BoxInterface.h"
#include "document/SparsePtrArray.h"
#include "foundation/Vector2.h"
#include "model/managedDocument.h"
#include "model/privilegedObject.h"

class SpacePartitionManager;

class Document;
class Location2;
class drawingContext;
struct IntRect;
class ManufacturerRef;
class basePlan;
class TovelView;
class cadBlockInst;
class dimenLine;
class genPlanInfo;

class cadBlock : public BoxInterface, public privilegedObject {
public:
    static constexpr int16_t kType = 97;

    // An empty block of today's version in the unit system in force; with an
    // owner it joins the owner's identity space.
    explicit cadBlock(managedDocument* owner = nullptr);
    // A deep copy: every content object is cloned into the copy's own
    // identity space, and references among the clones name the clones.
    cadBlock(const cadBlock& other);
    // A block of the selected objects of the plan (see buildFromSelection),
    // made at today's version 0 and joined to the owner when one is given.
    cadBlock(basePlan& plan, managedDocument* owner, std::vector<lobject*>& selection,
             const Location2* insertion = nullptr);
    cadBlock& operator=(const cadBlock&) = delete;
    // Deletes the contents and leaves the block list of its document.
    ~cadBlock() override;

    VISITABLE_AS(cadBlock, BoxInterface)

    // The stored form: version, library part, box part, insertion offset,
    // unit flag, the three lists and the manufacturer, for data of every
    // version. Objects read into the lists join the block's identity space.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    lobject* clone() const override { return new cadBlock(*this); }
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }

    const ManufacturerRef* getManufacturerRef() const override { return mManufacturer.get(); }
    void setManufacturerRef(int32_t manufacturerId) override;
    // A block credited to a locked manufacturer keeps its name when it joins
    // a block list.
    bool hasFixedName() const;
    // The document the block belongs to; null for none.
    Document* getDocument() const;

    // Adds the block to a document's block list, which gives it its number:
    // true when it was stored, false when an equal block was there already,
    // whose number this block then takes (it is not stored).
    bool addToDocument(genPlanInfo& target);
    // Adds the block as addCadBlock does and names it by its number.
    void addToDocumentNamed(genPlanInfo& target, bool reuseEqual);
    // The name "block" and the block's number: block 3 is "block3".
    void setDefaultName();

    // Brings the contents to the unit system in force: a block in inches on
    // a metric program grows by 2.54, a block in centimetres on an imperial
    // one shrinks by as much; a block already in the units in force is left
    // alone. Exactly 2.54, so that a block taken there and back again keeps
    // its sizes.
    void convertUnits();
    // Scales every object of the three lists, then the block's own box,
    // about the origin by the factor; the insertion offset stays.
    void scaleContents(double factor);

    // Equal contents: the same number of CAD objects, the same manufacturer,
    // the same box bounds, and pairwise the same kinds, nearly the same boxes
    // and equal objects. The other lists, the name and the offset take no
    // part.
    bool isSameBlock(const cadBlock& other) const;

    // --- Blocks nested in blocks -------------------------------------------------------
    // Detaches every nested instance that leads back into a block the walk
    // from this block has entered (this block included), so that the block
    // no longer contains itself; with report each one is told to the user.
    void breakNestingCycles(bool report);
    // The same walk changing nothing: true when some nested instance leads
    // back into a block on the way; with report each one is told.
    bool hasNestingCycle(bool report);
    // Drawing tells a loop once: the first drawing of the block since its
    // contents last changed tests it, with report.
    void tellLoopsBeforeFirstDrawing();
    // True when the block's CAD objects hold a block instance.
    bool containsInstances() const;
    // The number in the target's block list of a block that draws as this
    // one does: this block when it is there, else an equal block there, else
    // a copy added at the first free slot. The blocks this block's instances
    // name in its document come along the same way, each once, and the
    // copy's instances name them in the target. Loops of blocks that contain
    // themselves are broken first.
    int32_t carryInto(genPlanInfo& target);
    // As carryInto; besides, every instance nested in the block it ends on,
    // and in the blocks those bring, that shows a library element's block
    // brings that block the same way, names it by number and leaves the
    // element, so that the target's blocks need no library to draw.
    int32_t carryWithLibraryBlocksInto(genPlanInfo& target);
    // For a document that keeps the numbers of this block's document (the
    // copy of a copy and paste): a copy goes into the slot unless a block is
    // there already, and the blocks its instances name go into their own
    // slots the same way.
    void carryIntoSlot(Document& target, int32_t slot);

    // --- Block usage ------------------------------------------------------------------
    // Passes this block's usage mark, without its bit of direct use, on to
    // the blocks its instances name, and on through them. Marks has a word
    // per slot of the block list. With reached, every block met on the way
    // is noted there too, whatever mark it passes.
    void propagateUsageMarks(genPlanInfo& info, std::vector<int16_t>& marks,
                             std::vector<bool>* reached = nullptr);
    // Deletes the blocks of the list that nothing uses: those whose mark is
    // 0 and that no marked block draws through its instances. Their slots
    // are left empty, so the other blocks keep their numbers. Answers
    // whether a block was deleted.
    static bool purgeUnusedBlocks(genPlanInfo& info, std::vector<int16_t> marks);

    // --- Building from plan objects ---------------------------------------------------
    // Moves the selected objects that may live in a block out of the plan
    // and into the block; the selection is empty afterwards. Objects that
    // cannot be in a block stay, and so does a dimension line measuring an
    // object that is not selected, or an arc dimension whose measured object
    // is not a selected CAD object. The block's box becomes the bounds of
    // what moves in, its base point the middle of the bottom edge, along +y;
    // every object moves by the vector from that point to the origin, so the
    // base point becomes the block's origin. With an insertion point the
    // insertion offset runs from it to the base point. The moved objects'
    // identities move from the plan's document into the block's own space.
    // An empty selection is reported (272032190) and gives an empty block of
    // the least box.
    void buildFromSelection(basePlan& plan, std::vector<lobject*>& selection, const Location2* insertion);
    // Replaces the CAD list by the objects in drawing order: by draw group
    // (1 to 13; objects of other groups are left out), within a group by
    // their sequence in the plan they come from. An object still in a
    // plan's picture leaves it first.
    void setContentsFromObjects(std::vector<CADObject*> objects);

    // --- Preview --------------------------------------------------------------------------
    // Draws the block's contents fitted into the device rectangle, as the
    // front plan view would show an instance of it (10 inches across without
    // one). Unless full detail is asked for, large blocks are thinned by the
    // rectangle's size. The context's layers that hide the contents are shown
    // for the drawing; the block itself is not changed.
    void drawPreview(drawingContext& context, const IntRect& rectangle) override;
    void drawPreview(drawingContext& context, const IntRect& rectangle, bool fullDetail);

    // --- Placing ------------------------------------------------------------------------
    // Places an instance of a copy of the block in the view's floor, centred
    // on the point: the copy joins the floor's document block list unless an
    // equal block is there already, which the instance then names. Null
    // without a floor or block list. The metric flag says how the block's
    // source measures; blocks ignore it.
    cadBlockInst* placeBlockCopyInView(TovelView& view, const Location2& point, bool objectIsMetric) const;

    int16_t getBlockVersion() const { return mBlockVersion; }
    SparsePtrArray<CADObject*>& getBlockList() { return mBlockList; }
    const SparsePtrArray<CADObject*>& getBlockList() const { return mBlockList; }
    SparsePtrArray<lobject*>& getObjectList() { return mObjectList; }
    const SparsePtrArray<lobject*>& getObjectList() const { return mObjectList; }
    SparsePtrArray<dimenLine*>& getDimensionList() { return mDimensionList; }
    const SparsePtrArray<dimenLine*>& getDimensionList() const { return mDimensionList; }
    const Vector2& getInsertOffset() const { return mInsertOffset; }
    void setInsertOffset(const Vector2& offset) { mInsertOffset = offset; }
    bool hasImperialUnits() const { return mImperialUnits; }
    void setImperialUnits(bool imperial) { mImperialUnits = imperial; }
    managedDocument& getContentsManager() { return mContentsManager; }

    // Takes the CAD object into the first free slot and tells it its index;
    // a block instance taken in names this block as its owner.
    int32_t addContentObject(CADObject* object);
    // Adds the object to the contents (null: nothing): into the first free
    // slot unless it already has one, into the block's identity space, and
    // into the spatial index when the block keeps one.
    void addObject(CADObject* object);
    // Puts the object (or null) at the index, growing the list as needed:
    // the object there before leaves the slot and is the caller's again.
    void replaceObjectAt(CADObject* object, int32_t index);
    // While "Use Space Partitioning" is on, indexes the contents in a grid of
    // sqrt(slots / 10) cells a side over the block's box, so that hit tests
    // of large blocks measure only the objects near the point.
    void buildSpatialIndex();
    // The index, built on demand; null while space partitioning is off.
    SpacePartitionManager* getSpatialIndex();
    bool hasSpatialIndex() const { return mSpatialIndex != nullptr; }
    // Every CAD object of the block joins the block's identity space.
    void registerContents();
    // Data before marks named their objects by identity (1355) named them
    // by their index in the CAD list, and a polyline's edge by its number:
    // each mark of the block's dimension lines is put on that object again.
    // A mark of another kind than a CAD line is an internal error; a mark
    // whose object is gone leaves its dimension, and a dimension left with
    // one mark leaves the block. Nothing for later data.
    void repairDimensionMarks(int32_t version);

private:
    void deleteContents();
    // Arc dimensions of the block look for the objects they measure in it.
    void holdArcDimensions();
    void readContents(baseIOStream& stream, int32_t version);

    int16_t mBlockVersion;
    SparsePtrArray<CADObject*> mBlockList;
    SparsePtrArray<lobject*> mObjectList;
    Vector2 mInsertOffset{0.0, 0.0, 0.0};
    SparsePtrArray<dimenLine*> mDimensionList;
    bool mImperialUnits;
    std::unique_ptr<ManufacturerRef> mManufacturer;
    managedDocument mContentsManager;
    // After the contents' identity space, which it refers to: it goes first.
    std::unique_ptr<SpacePartitionManager> mSpatialIndex;
    bool mLoopsTold = false;
};

// The number of a block that draws as the given one in a table of blocks:
// the first equal block's, with added false; else the block is stored at the
// first free slot, takes it as its number, and added is true.
int32_t addBlockToTable(SparsePtrArray<cadBlock*>& table, cadBlock* block, bool& added);

// Appends to out, in source order, every object of the source whose draw
// group is the given one; null entries are passed over.
void collectByDrawOrderClass(const std::vector<CADObject*>& source, int drawGroup, std::vector<CADObject*>& out);
