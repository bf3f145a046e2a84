/*
 * Keeps a set of owners per target, stripping the flag from both ids first, so that flagged and
 * plain forms of one id share an entry and repeated pairs count once.
 */
#include "document/RelativeReferenceRegistry.h"

void RelativeReferenceRegistry::addOwner(simpleID target, simpleID owner)
{
    mOwners[target.withoutFlag().value()].insert(owner.withoutFlag().value());
}

void RelativeReferenceRegistry::removeOwner(simpleID target, simpleID owner)
{
    mOwners[target.withoutFlag().value()].erase(owner.withoutFlag().value());
}

void RelativeReferenceRegistry::getOwners(simpleID target, std::vector<int>& owners) const
{
    const auto found = mOwners.find(target.withoutFlag().value());
    if (found == mOwners.end()) {
        return;
    }
    owners.assign(found->second.begin(), found->second.end());
}
