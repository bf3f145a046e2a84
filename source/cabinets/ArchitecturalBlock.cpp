#include "cabinets/ArchitecturalBlock.h"

ArchitecturalBlock::~ArchitecturalBlock()
{
    for (cabinet* member : mMembers) {
        delete member;
    }
    for (lobject* component : mComponents) {
        delete component;
    }
    for (lobject* content : mContents) {
        delete content;
    }
}

void ArchitecturalBlock::forEachMember(const std::function<void(lobject&)>& fn) const
{
    for (cabinet* member : mMembers) {
        if (member == nullptr) {
            continue;
        }
        fn(*member);
        if (const auto* nested = dynamic_cast<const ArchitecturalBlock*>(member)) {
            nested->forEachMember(fn);
        }
    }
    for (lobject* component : mComponents) {
        if (component != nullptr) {
            fn(*component);
        }
    }
    for (lobject* content : mContents) {
        if (content != nullptr) {
            fn(*content);
        }
    }
}

void ArchitecturalBlock::collectComponentsDeep(std::vector<lobject*>& out) const
{
    for (cabinet* member : mMembers) {
        if (const auto* nested = dynamic_cast<const ArchitecturalBlock*>(member)) {
            nested->collectComponentsDeep(out);
        }
    }
    for (lobject* component : mComponents) {
        if (component != nullptr) {
            out.push_back(component);
        }
    }
}
