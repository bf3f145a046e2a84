#pragma once
// The custom muntin patterns of a window or door: up to ten placed CAD
// blocks, one for each glazed area, each drawn scaled into its glass, with
// the ratios of glass size to block scale that keep a pattern's look when
// the glass changes size.
#include <array>
#include <cstdint>
#include <memory>

#include "model/TypedObject.h"

class cadBlock;
class cadBlockInst;
class genPlanInfo;
class pvector;

class muntinData : public TypedObject<muntinData, "muntinData", 96, 236> {
public:
    static constexpr int32_t kMaxMuntinBlock = 10;
    // Flag bits: the two ratios are set; the record holds the instances
    // only, their blocks being the document's.
    static constexpr uint32_t kRatiosSet = 0x1;
    static constexpr uint32_t kInstancesOnly = 0x2;

    muntinData();
    // The flags and the ratios; every instance that has a block comes over
    // as a clone holding a private copy of the block.
    muntinData(const muntinData& other);
    muntinData& operator=(const muntinData&) = delete;
    ~muntinData() override;
    lobject* clone() const override { return new muntinData(*this); }

    uint32_t getMuntinFlags() const { return mMuntinFlags; }
    void setMuntinFlags(uint32_t flags) { mMuntinFlags = flags; }
    float getXRatio() const { return mXRatio; }
    float getYRatio() const { return mYRatio; }
    // A ratio of 0 reports a failed check and is kept all the same.
    void setXRatio(float ratio);
    void setYRatio(float ratio);

    // The instance of a glazed area; null for none or an index out of
    // range (reported).
    cadBlockInst* getBlock(int32_t index) const;
    // The block an area's instance owns; null when it names a document
    // block or has none.
    cadBlock* getOwnBlock(int32_t index) const;
    // Puts an instance (and the private block it shows, when given) into
    // an area. A slot that holds one already reports internal error
    // 314007807 and gets the new one; the old one is deleted.
    void setBlock(int32_t index, std::unique_ptr<cadBlockInst> instance, std::unique_ptr<cadBlock> ownBlock = {});
    // Deletes the area's instance and its private block.
    void deleteBlock(int32_t index);
    int32_t countBlocks() const;

    // Every instance that shows a block of its own gets a private copy of
    // it (it then names no document block).
    void ownBlocks();
    // Each instance mirrored about the axis.
    void reflect(const pvector& axis);

    // The flags (with kInstancesOnly set unless an instance owns its
    // block), the ratios, the count, then per present area its index, its
    // instance as a tagged object and, without kInstancesOnly, its block
    // (the null object for an instance without one). The reader takes every
    // layout; files up to 900 keep the blocks in records of their own.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

private:
    struct Slot {
        std::unique_ptr<cadBlockInst> instance;
        std::unique_ptr<cadBlock> ownBlock;
    };
    bool validIndex(int32_t index) const;

    std::array<Slot, kMaxMuntinBlock> mBlocks;
    uint32_t mMuntinFlags = 0;
    float mXRatio = 1.0F;
    float mYRatio = 1.0F;
};
