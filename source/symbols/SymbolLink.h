#pragma once
// A link from an object to a library symbol it owns (a railing's baluster,
// newel or panel): the link deletes its target, and the target knows the
// object it belongs to through its host.
#include <cstdint>

class lobject;

class SymbolLink {
public:
    explicit SymbolLink(int16_t kind = 0) : mKind(kind) {}
    SymbolLink(const SymbolLink&) = delete;
    SymbolLink& operator=(const SymbolLink&) = delete;
    ~SymbolLink();

    int16_t getKind() const { return mKind; }
    lobject* getTarget() const { return mTarget; }
    bool isEmpty() const { return mTarget == nullptr; }
    // The object the targets belong to; set once by the owner.
    void setOwner(lobject* owner) { mOwner = owner; }
    lobject* getOwner() const { return mOwner; }

    // Takes the symbol as the new target (null empties the link): the old
    // target's host is cleared and it is deleted, the new one's host becomes
    // the owner.
    void setTarget(lobject* symbol);
    // Hands the target over to the caller; its host is cleared.
    lobject* releaseTarget();
    // Replaces the target by a clone of the other link's target; an empty
    // other link leaves this one as it is.
    void cloneFrom(const SymbolLink& other);
    // A copy of a link's target: a symbol is copied into its own document.
    static lobject* cloneTarget(const lobject& target);

private:
    int16_t mKind;
    lobject* mOwner = nullptr;
    lobject* mTarget = nullptr;
};
