#pragma once
// The document's index from each object that relative references point at to
// the objects that hold those references, so that a change of an object can
// be passed on to every holder.
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "model/simpleID.h"

class RelativeReferenceRegistry {
public:
    void addOwner(simpleID target, simpleID owner);
    // Leaves an (empty) entry for the target behind when it had none.
    void removeOwner(simpleID target, simpleID owner);
    // Replaces the list by the target's holders in increasing order; a target
    // without entry leaves the list as it was.
    void getOwners(simpleID target, std::vector<int>& owners) const;

    // Forgets every pair: the objects they were numbered by are gone.
    void clear() { mOwners.clear(); }

    bool hasEntry(simpleID target) const { return mOwners.count(target.withoutFlag().value()) != 0; }

private:
    // Keys and elements are ids without the new-id flag.
    std::map<uint32_t, std::set<uint32_t>> mOwners;
};
