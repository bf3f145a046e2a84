#pragma once
// The fixture of the length formatting and parsing tests: an imperial unit
// system, the unit table of the program's "units.dat", and the number
// symbols "$", "." and "," whatever the machine's locale says.
#include <clocale>
#include <locale.h>

#include <gtest/gtest.h>

#include "shell/AppPaths.h"
#include "shell/NumberSymbols.h"
#include "common/StateGuards.h"
#include "foundation/OsVersion.h"
#include "foundation/Units.h"

namespace length_test {

class LengthTest : public testing::Test {
protected:
    void SetUp() override { readUnitsFile(getProgramFolder() + "units.dat"); }

private:
    UnitSystemGuard mUnits{false};
    testing_support::NumberSymbolsGuard mSymbols{NumberSymbols{"$", ".", ","}};
};

// Whether a locale of that name can be had on this machine.
inline bool localeAvailable(const char* name)
{
    locale_t probe = ::newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
    if (probe == static_cast<locale_t>(nullptr)) {
        return false;
    }
    ::freelocale(probe);
    return true;
}

// A locale whose decimal point is a comma, for the checks that the process
// locale changes nothing.
constexpr const char* kCommaLocale = "de_DE.UTF-8";

} // namespace length_test
