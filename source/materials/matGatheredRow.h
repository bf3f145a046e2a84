#pragma once
// The common recipe of rows that the list gathers from the building model:
// a row of a data file entry of the group named by the category's code,
// with its description and its size pattern, and the rounding of amounts.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/StrUtils.h"

class matList;
class matRecord;

// The first two values of entry number of the data file group of the
// category (the size pattern in the unit system's form); "Cannot find"
// texts for a missing entry, empty texts without a data file.
struct matEntryTexts {
    std::string description;
    std::string pattern;
};
matEntryTexts readGatheredEntry(int32_t category, int32_t number);

// The pattern filled with the arguments it has places for: like the data
// file's printf patterns, a pattern that names fewer values than given
// takes the first ones (entries shared by rows of different kinds).
std::string fillGatheredPattern(const std::string& pattern, std::vector<FormatArgument> arguments);

// Amounts round to the nearest integer, ties to the even neighbour.
int32_t roundAmount(double amount);

// A gathered row: item number, variant 0, the entry's description, its
// pattern filled with the arguments (taken as it stands without), the unit
// type; added to the category with the amount. The result is addRecord's.
int addGatheredRow(matList& list, int32_t category, int32_t itemNumber, int8_t unitType, int32_t amount,
                   const std::vector<FormatArgument>& sizeArguments = {});
// The same with texts read before.
int addGatheredRow(matList& list, int32_t category, int32_t itemNumber, const matEntryTexts& texts,
                   int8_t unitType, int32_t amount, const std::vector<FormatArgument>& sizeArguments);
