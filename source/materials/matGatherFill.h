#pragma once
// Gathered rows whose size patterns take numbers and length texts: the rows
// of framing members, floor boards, stairs and railings.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/StrUtils.h"
#include "materials/matGatheredRow.h"

class matList;

// The pattern filled with the arguments it has places for: like the data
// file's printf patterns, a pattern that names fewer values than given
// takes the first ones (entries that rows of different kinds share).
std::string fillGatheredPattern(const std::string& pattern, std::vector<FormatArgument> arguments);

// Entry n of the group named by the category's code.
matEntryTexts readCategoryEntry(int32_t category, int32_t number);

// A gathered row of entry n of the category's group with its size pattern
// filled with the arguments (as it stands without any), added to the
// category with the amount. The result is addRecord's.
int addFilledRow(matList& list, int32_t category, int32_t itemNumber, int8_t unitType, int32_t amount,
                 const std::vector<FormatArgument>& sizeArguments = {});
