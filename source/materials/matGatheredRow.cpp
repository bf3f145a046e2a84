// Rows computed from the building, made from the entries of the data file.
#include "materials/matGatheredRow.h"

#include <cmath>
#include <cstdlib>

#include "materials/MatMgr.h"
#include "materials/matIO.h"
#include "materials/matList.h"

matEntryTexts readMatEntry(const std::string& group, int32_t number)
{
    matEntryTexts texts;
    matIO* reader = MatMgr::openDataFile();
    if (reader != nullptr) {
        texts.description = reader->getItemValue(group, number);
        texts.sizePattern = reader->getItemValue();
    }
    MatMgr::closeDataFile();
    return texts;
}

matRecord gatheredRow(const std::string& group, int32_t number, int8_t unitType, matEntryTexts* texts)
{
    matEntryTexts read = readMatEntry(group, number);
    matRecord row;
    row.setItemNumber(number);
    row.setItemVariant(0);
    row.setDescription(read.description);
    row.setSizeText(read.sizePattern);
    row.setUnitType(unitType);
    if (texts != nullptr) {
        *texts = std::move(read);
    }
    return row;
}

matRecord unsizedRow(const std::string& group, int32_t number, int8_t unitType)
{
    matRecord row = gatheredRow(group, number, unitType);
    row.setSizeText({});
    return row;
}

int32_t roundAmount(double amount)
{
    const double rounded = std::nearbyint(amount);
    if (!(rounded > -2147483648.0)) {
        return INT32_MIN;
    }
    return rounded < 2147483647.0 ? static_cast<int32_t>(rounded) : INT32_MAX;
}

int addGatheredRow(matList& list, const matRecord& row, int32_t category, int32_t amount)
{
    int32_t ioCount = 0;
    return list.addRecord(row, category, ioCount, amount, false, false, false);
}

int32_t nominalLumberSize(int32_t sixteenths)
{
    const int32_t size = std::abs(sixteenths);
    return size <= 16 ? 1 : ((size - 4) / 32) * 2 + 2;
}
