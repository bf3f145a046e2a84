// The rows of stairs and railings: posts or balusters and rails (possibly
// library symbols), the treads of a stair run and its stringers. A deck's
// stairs and railings go to the decks category, others to interior trim.
#include <cmath>
#include <string>
#include <vector>

#include "foundation/LengthFormatting.h"
#include "foundation/Units.h"
#include "materials/matGatheredRow.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "stairs/stairSpec.h"
#include "symbols/baseSymbol.h"

namespace {

constexpr int32_t kInteriorTrimCategory = 16;
constexpr int32_t kMatGatherStairsDecksCategory = 25;
// Tread parts deeper than this many inches get their own entry.
constexpr double kShallowPartInches = 6.0;

int32_t stairCategory(bool deck)
{
    return deck ? kMatGatherStairsDecksCategory : kInteriorTrimCategory;
}

// Gives the row the entry's number and its description behind the prefix,
// the size its pattern filled with the length text, and adds it; the row
// keeps what it was given.
void addEntryRow(matList& list, matRecord& row, int32_t category, int32_t entry, const std::string& prefix,
                 int32_t lengthSteps, int32_t amount)
{
    const matEntryTexts texts = readGatheredEntry(category, entry);
    row.setItemNumber(entry);
    row.setDescription(prefix + texts.description);
    row.setSizeText(fillGatheredPattern(texts.pattern, {std::string(formatLength(lengthSteps))}));
    int32_t ioCount = 0;
    list.addRecord(row, category, ioCount, amount, false, false, false);
}

// A symbol fills the row and adds its manual rows for the pieces; the
// prefix of the row's description is its name.
std::string fillFromSymbol(matList& list, baseSymbol& symbol, matRecord& row, int32_t pieces)
{
    symbol.fillMaterialRow(row);
    symbol.addManualRowsTo(list, pieces);
    return symbol.getSymbolName() + " ";
}

} // namespace

void matList::addRailingRows(const railingSpec& spec, int32_t posts, int32_t firstRails, int32_t secondRails)
{
    const int32_t category = stairCategory(spec.deck);
    if ((spec.flags & railingSpec::kListPosts) != 0 && posts > 0) {
        matRecord row;
        std::string prefix;
        if (spec.postKind == railingSpec::kSymbolKind && spec.postSymbol != nullptr) {
            prefix = fillFromSymbol(*this, *spec.postSymbol, row, posts);
        }
        addEntryRow(*this, row, category, spec.postKind + 181, prefix, spec.postLength, posts);
    }
    if (firstRails < 1 && secondRails < 1) {
        return;
    }
    matRecord row;
    std::string prefix;
    int32_t h = spec.railSizeCode <= 4 ? 1 : 2;
    if (spec.railKind == railingSpec::kSymbolKind && spec.railSymbol != nullptr) {
        prefix = fillFromSymbol(*this, *spec.railSymbol, row, firstRails + secondRails);
        h = 3;
    }
    int32_t entry = h + ((spec.flags & railingSpec::kFirstRailEntries) != 0 ? 120 : 130);
    if (firstRails > 0) {
        matRecord first = row;
        addEntryRow(*this, first, category, entry, prefix, spec.railLength, firstRails);
    }
    if (secondRails > 0) {
        if ((spec.flags & railingSpec::kSecondRailOwnEntry) != 0) {
            entry = entry + 1 - h;
            prefix.clear();
        }
        addEntryRow(*this, row, category, entry + 20, prefix, spec.railLength, secondRails);
    }
}

void matList::addStairRunRows(const stairSpec& spec, double run, bool stop)
{
    const int32_t category = stairCategory(spec.deck);
    const std::string prefix = spec.firstObjectName.empty() ? std::string() : spec.firstObjectName + " ";
    const int32_t amount = roundAmount(run + 0.5);
    matRecord row;
    row.setUnitType(spec.deck ? 11 : 2);
    addEntryRow(*this, row, category, (spec.flags & stairSpec::kSecondTreadItem) != 0 ? 42 : 41, prefix,
                spec.treadParts[0].width, amount);
    for (size_t part = 1; part < spec.treadParts.size() && spec.treadParts[part].width != 0; ++part) {
        int32_t entry = 61;
        if (spec.treadParts[part].depth > kShallowPartInches * gLengthSubdivisions) {
            entry = 51;
        } else if (stop) {
            break;
        }
        // The part's row has the size and unit of the tread.
        row.setItemNumber(entry);
        row.setDescription(readGatheredEntry(category, entry).description);
        int32_t ioCount = 0;
        addRecord(row, category, ioCount, amount, false, false, false);
    }
}

void matList::addStringerRows(double startHeight, double endHeight, double secondLength,
                              const std::vector<int16_t>& stairKinds, const stairSpec& spec)
{
    addStairRunRows(spec, endHeight - startHeight, false);
    if ((spec.flags & stairSpec::kStringers) == 0 || spec.stringerPresence == 0) {
        return;
    }
    const int32_t category = stairCategory(spec.deck);
    int32_t amount = roundAmount(std::ceil(endHeight - startHeight));
    if ((spec.flags & stairSpec::kSecondStringerPart) != 0 && stairKinds.size() > 1 && stairKinds[1] == 6) {
        amount += roundAmount(secondLength - std::ceil(startHeight));
    }
    addGatheredRow(*this, category, 71, 11, amount);
}
