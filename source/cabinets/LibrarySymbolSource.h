#pragma once
// What a cabinet needs of a library object to take its door, drawer or end
// panel from it: the object's settings resolved for the plan, then a symbol
// instance made for the plan's document.
class Document;
class baseSymbol;
class genPlanInfo;

class LibrarySymbolSource {
public:
    virtual ~LibrarySymbolSource() = default;
    // Resolves the object's settings against the plan's information.
    virtual void resolveSettings(const genPlanInfo& info) = 0;
    // A new symbol instance for the document (the caller owns it); null
    // when the object cannot make one.
    virtual baseSymbol* makeSymbol(Document* document) const = 0;
};
