#pragma once
// Molding symbols: a library symbol swept along an object as its molding.
#include <string>

#include "model/PendingObject.h"

class baseSymbol;

class MoldingSymbol : public PendingObject<MoldingSymbol, "MoldingSymbol", 126> {
public:
    // --- The symbol behind the molding ----------------------------------------------
    // Not owned; null for none.
    baseSymbol* getSymbol() const { return mSymbol; }
    void setSymbol(baseSymbol* symbol) { mSymbol = symbol; }
    // The symbol's width and height (dimensions 0 and 2); 1 without a symbol.
    double getWidth() const;
    double getHeight() const;
    // The symbol's name; empty without a symbol.
    std::string getProfileName() const;

private:
    baseSymbol* mSymbol = nullptr;
};
