#pragma once
// The fixture of the length formatting and parsing tests: an imperial unit
// system, the unit table of the program's "units.dat", and the number
// symbols "$", "." and "," whatever the machine's locale says.
#include <clocale>
#include <locale.h>
#include <string>

#include <gtest/gtest.h>

#include "app/AppPaths.h"
#include "app/NumberSymbols.h"
#include "foundation/Units.h"

namespace length_test {

class LengthTest : public testing::Test {
protected:
    void SetUp() override
    {
        readUnitsFile(getProgramFolder() + "units.dat");
        setMetricUnits(false);
        mSavedSymbols = getNumberSymbols();
        setNumberSymbols(NumberSymbols{"$", ".", ","});
    }
    void TearDown() override
    {
        setNumberSymbols(mSavedSymbols);
        setMetricUnits(false);
    }

private:
    NumberSymbols mSavedSymbols;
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

// Switches the process's LC_NUMERIC for its lifetime.
class NumericLocaleScope {
public:
    explicit NumericLocaleScope(const char* name) : mSaved(std::setlocale(LC_NUMERIC, nullptr))
    {
        std::setlocale(LC_NUMERIC, name);
    }
    ~NumericLocaleScope() { std::setlocale(LC_NUMERIC, mSaved.c_str()); }
    NumericLocaleScope(const NumericLocaleScope&) = delete;
    NumericLocaleScope& operator=(const NumericLocaleScope&) = delete;

private:
    std::string mSaved;
};

// A locale whose decimal point is a comma, for the checks that the process
// locale changes nothing.
constexpr const char* kCommaLocale = "de_DE.UTF-8";

} // namespace length_test
