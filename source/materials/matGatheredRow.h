#pragma once
// The common form of the rows the gatherers compute from the building: a
// numbered entry of a data file group gives the row's description and the
// pattern of its size text.
#include <cstdint>
#include <string>

#include "materials/matRecord.h"

class matList;

struct matEntryTexts {
    std::string description;
    // The entry's size pattern: its second value, or in metric units its
    // third when it has one.
    std::string sizePattern;
};

// Entry n of a group of the materials data file; a missing entry gives the
// "Cannot find" text as its description, a data file that cannot be opened
// empty texts.
matEntryTexts readMatEntry(const std::string& group, int32_t number);

// A new row of entry n of the group: item number n, variant 0, the entry's
// description, its size pattern as it is for the size text, and the unit
// type.
matRecord gatheredRow(const std::string& group, int32_t number, int8_t unitType, matEntryTexts* texts = nullptr);

// The same row with an empty size text.
matRecord unsizedRow(const std::string& group, int32_t number, int8_t unitType);

// An amount rounded to the nearest integer, ties to the even neighbour.
int32_t roundAmount(double amount);

// Adds the amount of the row to the category; addRecord's result.
int addGatheredRow(matList& list, const matRecord& row, int32_t category, int32_t amount);

// The nominal lumber size (inches) of a size in sixteenths of an inch: 1 up
// to 16, else ((|x| - 4) / 32) x 2 + 2 in integer arithmetic.
int32_t nominalLumberSize(int32_t sixteenths);
