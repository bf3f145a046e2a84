/*
 * Builds list rows from entries of the materials data file and rounds their amounts. A caller
 * names a category and an entry number; readGatheredEntry fetches the two texts,
 * fillGatheredPattern puts the sizes into the pattern, and addGatheredRow hands the finished row
 * to the list's addRecord. The reader is shared, so it is opened and closed within one lookup.
 */
#include "materials/matGatheredRow.h"

#include <cmath>
#include <limits>

#include "document/ValueGuard.h"
#include "materials/MatMgr.h"
#include "materials/matIO.h"
#include "materials/matList.h"
#include "materials/matRecord.h"

matEntryTexts readGatheredEntry(int32_t category, int32_t number)
{
    matEntryTexts texts;
    matIO* reader = MatMgr::openDataFile();
    // The guard is set up before the null check, so a failed open is matched by a close as well.
    const ValueGuard release([] { MatMgr::closeDataFile(); });
    if (reader == nullptr) {
        return texts;
    }
    // This lookup sets the position from which the next call reads the pattern, so the order of
    // the two is fixed.
    texts.description = reader->getItemValue(categoryCode(category), number);
    texts.pattern = reader->getItemValue();
    return texts;
}

std::string fillGatheredPattern(const std::string& pattern, std::vector<FormatArgument> arguments)
{
    size_t places = 0;
    for (size_t i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            continue;
        }
        if (pattern[i + 1] == 'd' || pattern[i + 1] == 's') {
            ++places;
        }
        // Passing over the second character keeps "%%d" from counting as a place.
        ++i;
    }
    if (places < arguments.size()) {
        arguments.resize(places);
    }
    return formatChecked(pattern, arguments);
}

int32_t roundAmount(double amount)
{
    if (std::isnan(amount)) {
        return 0;
    }
    const double rounded = std::nearbyint(amount);
    // Amounts out of range stop at the limits, since converting them would be undefined.
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(rounded);
}

int addGatheredRow(matList& list, int32_t category, int32_t itemNumber, const matEntryTexts& texts,
                   int8_t unitType, int32_t amount, const std::vector<FormatArgument>& sizeArguments)
{
    matRecord row;
    row.setItemNumber(itemNumber);
    row.setItemVariant(0);
    row.setDescription(texts.description);
    row.setSizeText(sizeArguments.empty() ? texts.pattern : fillGatheredPattern(texts.pattern, sizeArguments));
    row.setUnitType(unitType);
    int32_t ioCount = 0;
    return list.addRecord(row, category, ioCount, amount, false, false, false);
}

int addGatheredRow(matList& list, int32_t category, int32_t itemNumber, int8_t unitType, int32_t amount,
                   const std::vector<FormatArgument>& sizeArguments)
{
    return addGatheredRow(list, category, itemNumber, readGatheredEntry(category, itemNumber), unitType, amount,
                          sizeArguments);
}
