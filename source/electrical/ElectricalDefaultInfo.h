#pragma once
// The electrical defaults of a document: for each electrical kind (an
// "Outlet - 110V", a "Switch - Three Way" ...) the library item a new item
// of that kind is made from, and the default mounting heights.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "model/Visitor.h"
#include "model/lobject.h"

class Document;
class genPlanInfo;
class Electrical;
class libSymbolElement;

// The display name of an electrical kind (1 to 14); empty for any other.
std::string getElectricalKindName(int kind);

// One kind's default: the library name of its item and, once it has been
// found, a private copy of the item.
class ElectricalMapInfo {
public:
    ElectricalMapInfo() = default;
    explicit ElectricalMapInfo(std::string libraryName) : mLibraryName(std::move(libraryName)) {}
    ElectricalMapInfo(const ElectricalMapInfo& other);
    ElectricalMapInfo& operator=(const ElectricalMapInfo& other);
    virtual ~ElectricalMapInfo();

    std::string mLibraryName;
    // Owned; null while the kind is unresolved.
    Electrical* mItem = nullptr;
};

class ElectricalDefaultInfo : public lobject {
public:
    static constexpr const char* kClassName = "ElectricalDefaultInfo";
    static constexpr int16_t kRecordType = 267;
    static constexpr int kNumElectricalDefHeights = 3;
    static constexpr int kKindCount = 14;

    // The fourteen kinds with their built-in library names and no items;
    // heights for outlets, switches and above cabinets in the current units.
    ElectricalDefaultInfo();
    ElectricalDefaultInfo(const ElectricalDefaultInfo& other);
    // The plan defaults' electrical defaults (their default object 24); null
    // when the defaults hold none.
    static ElectricalDefaultInfo* of(genPlanInfo& info);
    ElectricalDefaultInfo& operator=(const ElectricalDefaultInfo& other)
    {
        assign(other);
        return *this;
    }
    ~ElectricalDefaultInfo() override;
    void assign(const ElectricalDefaultInfo& other);

    VISITABLE_AS(ElectricalDefaultInfo, lobject)
    int16_t which() const override { return 0; }
    int16_t getRecordType() const override { return kRecordType; }
    lobject* clone() const override { return new ElectricalDefaultInfo(*this); }

    // The entries in kind order, each with its name and item; the heights
    // and whether new items take them. Counts and name lengths the rest of
    // the input cannot hold are refused.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    const std::map<int, ElectricalMapInfo>& getDefaults() const { return mDefaults; }
    // Height 0 (outlets), 1 (switches) or 2 (above a cabinet), in fine
    // units; another index is a failed check and answers 0.
    int16_t getDefaultHeight(int whichHeight) const;
    bool usesDefaultHeights() const { return mUseDefaultHeights; }
    // The kind's item, owned by the defaults; null while unresolved (with
    // report, the user is told which item is missing).
    Electrical* getDefaultItem(int kind, bool report) const;
    // The kind's default becomes a copy of the item (none for null), named
    // by the item's type name.
    void setDefaultItem(int kind, const Electrical* item);
    // The kind's default becomes an item of the element's symbol (a copy for
    // the document, no longer linked to the library) with the element's
    // lights, of that kind; no element, or one without a symbol, leaves the
    // kind without an item.
    void setDefaultFromElement(int kind, const libSymbolElement* element, Document* document);
    // The kind's item, looked up in the open libraries by its library name
    // when it has none yet; null when they do not hold it (with report, the
    // user is told which item is missing).
    Electrical* resolveDefault(int kind, Document* document, bool report);
    // Every kind looked up as resolveDefault does, unless the preferences
    // suppress file searches; with report, the user is told of the kinds
    // still without an item (one by its name, more by their number).
    void resolveAll(Document* document, bool report);
    // The kind's name goes back to its built-in library name, its item away.
    void resetKind(int kind);
    // The built-in library name of a kind; empty outside 1 to 14.
    static std::string builtInLibraryName(int kind);

private:
    std::map<int, ElectricalMapInfo> mDefaults;
    std::array<int16_t, kNumElectricalDefHeights> mDefaultHeights{};
    bool mUseDefaultHeights = true;
};
