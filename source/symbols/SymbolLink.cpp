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

void SymbolLink::cloneFrom(const SymbolLink& other)
{
    if (other.mTarget != nullptr) {
        setTarget(other.mTarget->clone());
    }
}

baseSymbol* replaceOwnedSymbol(SymbolLink& link, baseSymbol* symbol, lobject* owner)
{
    auto* old = static_cast<baseSymbol*>(link.releaseTarget());
    if (old != nullptr) {
        old->setOwner(nullptr);
    }
    link.setOwner(owner);
    link.setTarget(symbol);
    if (symbol != nullptr) {
        symbol->setOwner(owner);
    }
    return old;
}
