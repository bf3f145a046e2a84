#pragma once
// Architectural blocks: cabinets that group other objects.
#include <functional>
#include <vector>

#include "cabinets/cabinet.h"
#include "model/PendingObject.h"

class ArchitecturalBlock : public PendingObject<ArchitecturalBlock, "ArchitecturalBlock", 15, 16, cabinet> {
public:
    ArchitecturalBlock() = default;
    ArchitecturalBlock(const ArchitecturalBlock&) = delete;
    ArchitecturalBlock& operator=(const ArchitecturalBlock&) = delete;
    // Deletes its members, components and further contents.
    ~ArchitecturalBlock() override;

    bool acceptsSideLinks() const override { return false; }
    bool isPlainCabinet() const override { return false; }
    bool hasFront() const override { return false; }
    bool hasFrontToo() const override { return true; }

    // The member cabinets (blocks among them), the components and the
    // further contents; the block owns them all.
    std::vector<cabinet*>& getMembers() { return mMembers; }
    std::vector<lobject*>& getComponents() { return mComponents; }
    std::vector<lobject*>& getContents() { return mContents; }

    // The members in order, each nested block's members right after it; then
    // the components; then the further contents.
    void forEachMember(const std::function<void(lobject&)>& fn) const;
    // The members that are no cabinets: those of the nested blocks first
    // (each nested block's own nested blocks before it), then the block's
    // own, in order.
    void collectComponentsDeep(std::vector<lobject*>& out) const;

private:
    std::vector<cabinet*> mMembers;
    std::vector<lobject*> mComponents;
    std::vector<lobject*> mContents;
};
