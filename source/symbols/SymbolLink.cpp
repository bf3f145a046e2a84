/*
 * Swaps, releases and copies the one object a link owns, keeping the target's host in step with
 * the link's owner.
 */
#include "symbols/SymbolLink.h"

#include "model/lobject.h"
#include "symbols/OwnedSymbol.h"
#include "symbols/baseSymbol.h"

SymbolLink::~SymbolLink()
{
    setTarget(nullptr);
}

void SymbolLink::setTarget(lobject* symbol)
{
    if (symbol == mTarget) {
        return;
    }
    lobject* old = mTarget;
    // The link names the new target before the old one is deleted, so code run by that deletion
    // does not find the dying object here.
    mTarget = symbol;
    if (mTarget != nullptr) {
        mTarget->setHost(mOwner);
    }
    if (old != nullptr) {
        old->setHost(nullptr);
        delete old;
    }
}

lobject* SymbolLink::releaseTarget()
{
    lobject* target = mTarget;
    mTarget = nullptr;
    if (target != nullptr) {
        target->setHost(nullptr);
    }
    return target;
}

lobject* SymbolLink::cloneTarget(const lobject& target)
{
    // A library symbol's mesh and block are kept by id in its document's
    // tables: the copy joins the same document, or it could not find them.
    if (const auto* symbol = dynamic_cast<const baseSymbol*>(&target)) {
        return symbol->clone(false, symbol->getDocument());
    }
    return target.clone();
}

void SymbolLink::cloneFrom(const SymbolLink& other)
{
    if (other.mTarget != nullptr) {
        setTarget(cloneTarget(*other.mTarget));
    }
}

baseSymbol* replaceOwnedSymbol(SymbolLink& link, baseSymbol* symbol, lobject* owner)
{
    // Released first, because setTarget would delete the old symbol that the caller is to get
    // back.
    auto* old = static_cast<baseSymbol*>(link.releaseTarget());
    if (old != nullptr) {
        old->setOwner(nullptr);
    }
    // The owner goes in before the target, since setTarget passes the link's current owner on as
    // the host.
    link.setOwner(owner);
    link.setTarget(symbol);
    if (symbol != nullptr) {
        symbol->setOwner(owner);
    }
    return old;
}
