#pragma once
// Placed instances of CAD blocks: a box that gives the block's position,
// direction and size in a plan, and the block's number in the document's
// block list (or a block given directly). The block's contents are kept once
// and mapped through the instance's transform whenever it draws.
#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <set>
#include <vector>

#include "cad/BoxInterface.h"

class BoundingBox;
class Document;
class Slab;
class cadBlock;
class devTrans;
class genPlanInfo;
class libSymbolElement;

// Thrown when the contents of an instance without a block are measured.
class NullCadBlockException : public std::exception {
public:
    const char* what() const noexcept override { return "the block instance has no block"; }
};

// What editing one object inside a placed block needs to find it again: the
// indexes through the block lists of the nested instances down to it, the
// edge of it that was picked, and where.
struct BlockEditRecord {
    static constexpr int32_t kMostDepth = 4;
    // -1: the object lies deeper than kMostDepth instances and cannot be
    // edited.
    int16_t flags = 0;
    int32_t edge = -1;
    // Ends at the first -1.
    std::array<int32_t, kMostDepth> path{-1, -1, -1, -1};
    Location2 pickPoint;
};

class cadBlockInst : public BoxInterface {
public:
    static constexpr int16_t kType = 41;
    static constexpr int32_t kTypeNameString = 6041;
    // The instance flags.
    static constexpr uint16_t kMirrored = 0x1;
    static constexpr uint16_t kOwnAttributes = 0x2;
    static constexpr uint16_t kInstanceFill = 0x8;

    // An instance without a block; with a document it joins its identities.
    explicit cadBlockInst(Document* document = nullptr);
    // The instance of block index of the document, its length axis centred
    // on the point; a missing block leaves the default box at the point.
    cadBlockInst(Document* document, int32_t index, const Location2& point);
    cadBlockInst(const cadBlockInst& other);
    cadBlockInst& operator=(const cadBlockInst&) = delete;
    ~cadBlockInst() override;

    VISITABLE_AS(cadBlockInst, BoxInterface)

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    lobject* clone() const override { return new cadBlockInst(*this); }
    int16_t which() const override { return kType; }
    bool canReplaceFromLibrary() const override { return true; }
    int16_t getRecordType() const override { return kType; }
    int32_t getTypeNameStringId() const override { return kTypeNameString; }
    int32_t getTypeNameStringId2() const override { return kTypeNameString; }
    // The block's name; empty without a block.
    std::string getTypeName() const override;
    const ManufacturerRef* getManufacturerRef() const override;
    privilegedObject* getPrivilegedObject() override;
    void collectMembers(std::vector<lobject*>& members) override;
    bool isSameAs(const lobject* other) const override;
    // An instance of exactly this class with the same box part and instance
    // flags. The block number and the links to a block take no part: blocks
    // compare the blocks of their nested instances themselves, since the
    // same block has other numbers in other documents.
    bool isEqualTo(const lobject& other) const override;

    // --- The block --------------------------------------------------------------
    // Takes entry index of the document's block list: the instance becomes
    // an exact overlay of the block's box. Answers 1 (nothing changed) when
    // there is no block there, else 0.
    int setBlock(Document& document, int32_t index);
    // A block given directly wins over the block number; with copyBox the
    // instance takes the block's box.
    void setCachedBlock(cadBlock* block, bool copyBox);
    void setOwnerBlock(cadBlock* block) { mOwnerBlock = block; }
    cadBlock* getOwnerBlock() const { return mOwnerBlock; }
    cadBlock* getBlock() const;
    Document* getOwningDocument() const;
    int32_t getBlockId() const { return mBlockId; }
    void setBlockId(int32_t id) { mBlockId = id; }
    // Names no block from now on, neither by number nor directly.
    void detachBlock()
    {
        mBlockId = -1;
        mCachedBlock = nullptr;
    }
    // Whether the instance names its block by its number in the document's
    // block list (not directly, nor in a library element's table).
    bool namesDocumentBlock() const { return mCachedBlock == nullptr && mLibrarySymbol == nullptr && mBlockId >= 0; }
    uint16_t getInstanceFlags() const { return mFlags; }
    void setInstanceFlags(uint16_t flags) { mFlags = flags; }
    bool isMirrored() const { return (mFlags & kMirrored) != 0; }
    // The library element whose block the instance shows instead of the
    // document's.
    void setLibrarySymbolElement(libSymbolElement* element) { mLibrarySymbol = element; }
    libSymbolElement* getLibrarySymbol() const { return mLibrarySymbol; }

    // --- Other documents ------------------------------------------------------
    // A placed instance that leaves its document for another takes its block
    // along (the block given directly moves with it instead), so that it
    // draws there as it did.
    void setDocument(managedDocument& document) override;
    // Joins the plan's document first (moving there from another).
    void moveToPlan(basePlan* plan, basePlan* sourcePlan) override;
    // The instance names, in the target's block list, a block that draws as
    // the one it names in the source's list: that block itself when there,
    // an equal one, or a copy, with the blocks it nests. An instance that
    // finds no block in the source names none. Nothing when either list is
    // missing, both are the same or the instance does not name its block by
    // number.
    void remapBlockToDocument(genPlanInfo* from, genPlanInfo* to);
    // The instance's block (or an equal one) in the target's block list,
    // which the instance then names by number; null without a block. The
    // instances nested in it that show a library element's block name that
    // block in the target instead, and keep no element.
    cadBlock* addBlockToDocument(genPlanInfo& target);

    // --- Placement ----------------------------------------------------------------
    // The scales of the instance against its block and the mirror bit;
    // false without a block, else whether the placement is other than a
    // plain move and turn.
    bool getScaleFactors(double& widthScale, double& lengthScale, int16_t& mirrored) const;
    // Composes the mapping from block to plan coordinates into the device
    // transform.
    void applyTransform(devTrans& transform) const;
    Location2 blockToPlan(const Location2& point) const;
    Location2 planToBlock(const Location2& point, int16_t& nonUniform) const;

    // --- Hit tests ------------------------------------------------------------------
    // The instance is hit where its block's contents are, where the texts
    // and dimensions it carries are, or at its middle; in the snap pass by
    // its box. (The plan's search leaves out what its view hides.)
    void findHit(FindInfo& info, FindInfoResult& result) override;
    // The distance from the search point to the nearest of the block's CAD
    // objects, through nested instances, in plan units; the largest double
    // without a block or when the block holds itself.
    double safeContentsDistance(const FindInfo& info) const;
    // The same; without a block it tells the user and throws
    // NullCadBlockException.
    double contentsDistance(const FindInfo& info) const;
    // The distance to the nearest text or dimension of the block and of the
    // blocks it nests.
    double annotationDistance(basePlan* plan, const Location2& point) const;

    // --- Picking inside the block ----------------------------------------------------
    // One object picked inside an instance.
    struct Pick {
        static constexpr double kNone = 32767.0;
        // A copy of the object in the coordinates of the plan the instance
        // lies in: a line, circle, oval, arc or ellipse as itself, an edge of
        // a polyline and of any other box as a line, anything else as the
        // line of its segment. Null where the placement cannot show it: a
        // circle, an oval or an arc of an instance scaled unevenly.
        std::unique_ptr<CADObject> object;
        double distance = kNone;
        int32_t depth = 0;
    };
    static constexpr int16_t kPickFailed = 1000;
    // The one or two objects of the contents nearest the find point, through
    // nested instances, the nearer first (a later hit takes a place only when
    // strictly nearer), each with its distance in plan units. With a path,
    // the indexes that lead to the first one through the block lists,
    // followed by the edge's index when a polyline's edge was hit. Answers
    // the number found, or kPickFailed without a block (the user is told) or
    // when the block holds itself.
    int16_t pick(std::array<Pick, 2>& picks, const FindInfo& info, std::vector<int32_t>* path) const;
    // Picks at the record's point in the instance's plan and writes the path
    // to what was hit into the record, with the edge of a box that was hit;
    // a path deeper than the record holds marks it as not editable.
    void getEditInfo(BlockEditRecord& record) const;
    // The edge the record leads to, in the plan's coordinates: the segment of
    // a line (or north pointer or sun shadow), the given edge of any other
    // box, else the zero segment.
    pvector getSelectedEdge(const BlockEditRecord& record, int32_t edge) const;

    // --- Usage and explode ------------------------------------------------------
    // Marks the instance's block as used: entry blockId of the usage array
    // takes the mark, and at least 1. A number outside the array is an
    // internal error and marks nothing.
    void markUsedBlocks(std::vector<int16_t>& usage, int16_t mark) const override;
    // Appends copies of the block's contents placed as the instance shows
    // them (mirrored, scaled, turned and moved) and prepared for the target
    // plan; the instance itself stays. A block scaled differently along and
    // across is only exploded with force (else the user is told and nothing
    // is added). Answers the output's size afterwards, 0 when nothing was
    // done.
    int explode(basePlan* target, std::vector<lobject*>& out, bool force);

    // --- Bounds and solids -----------------------------------------------------
    // The box outline; unless only the plan is asked for, the height range of
    // the block's solids too (from at most 0 up to at least 0).
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // Appends the solids of the block (slabs other than extrusion polylines
    // and gutters), and those of the instances nested in it, in list order.
    // Loops of blocks that contain themselves are broken first, with a
    // message.
    void collectSolids(std::vector<Slab*>& out) const;
    // Appends every object of the block and of the blocks nested in it; the
    // walk ends at the first object of this block already in the output.
    void collectAllObjects(std::vector<lobject*>& out) const;

    // --- Drawing ----------------------------------------------------------------------
    // Hands itself to the context, which draws the contents; nothing
    // without a block.
    void drawObject(drawingContext& context) override;
    using BoxInterface::drawSelected;
    // The box, then the contents.
    void drawSelected(drawingContext& context, int16_t handle) override;
    // The block's contents, mapped through the instance when transformed.
    void drawContents(drawingContext& context, bool transformed);
    void setThinning(bool on, int32_t level)
    {
        mThinDrawing = on;
        mThinLevel = level;
    }
    // Reflecting also mirrors the contents.
    void mirror(const pvector& axis) override;

private:
    void copyBoxFrom(const BoxInterface& box);
    void drawBlockObject(drawingContext& context, CADObject* object);

    bool mThinDrawing = false;
    int32_t mThinLevel = 0;
    int32_t mBlockId = -1;
    uint16_t mFlags = 0;
    cadBlock* mCachedBlock = nullptr;
    libSymbolElement* mLibrarySymbol = nullptr;
    double measureContents(const FindInfo& info, std::set<const cadBlockInst*>& measured) const;
    int16_t pickNested(std::array<Pick, 2>& picks, const FindInfo& info, std::vector<int32_t>* pathOut,
                       std::vector<int32_t>& path, int32_t depth) const;
    cadBlock* mOwnerBlock = nullptr;
};
