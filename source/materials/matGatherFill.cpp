/*
 * Builds gathered rows: the category's entry is read, its size pattern is filled only when
 * arguments are given, and the row goes to the list.
 */
#include "materials/matGatherFill.h"

#include "materials/matList.h"
#include "materials/matRecord.h"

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
        // The character after a percent sign is stepped over, so in %%d the second sign cannot
        // start a place and nothing is counted.
        ++i;
    }
    // Only shortens: too few arguments go to formatChecked as they are.
    if (places < arguments.size()) {
        arguments.resize(places);
    }
    return formatChecked(pattern, arguments);
}

matEntryTexts readCategoryEntry(int32_t category, int32_t number)
{
    return readMatEntry(categoryCode(category), number);
}

int addFilledRow(matList& list, int32_t category, int32_t itemNumber, int8_t unitType, int32_t amount,
                 const std::vector<FormatArgument>& sizeArguments)
{
    matEntryTexts texts;
    matRecord row = gatheredRow(categoryCode(category), itemNumber, unitType, &texts);
    if (!sizeArguments.empty()) {
        row.setSizeText(fillGatheredPattern(texts.sizePattern, sizeArguments));
    }
    return addGatheredRow(list, row, category, amount);
}
