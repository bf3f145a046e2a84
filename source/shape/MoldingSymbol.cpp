#include "shape/MoldingSymbol.h"

#include "symbols/baseSymbol.h"

double MoldingSymbol::getWidth() const { return mSymbol != nullptr ? mSymbol->getDimension(0) : 1.0; }

double MoldingSymbol::getHeight() const { return mSymbol != nullptr ? mSymbol->getDimension(2) : 1.0; }

std::string MoldingSymbol::getProfileName() const { return mSymbol != nullptr ? mSymbol->getSymbolName() : std::string(); }
