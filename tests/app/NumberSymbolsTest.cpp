// The user's number symbols, read from locale objects of their own without
// touching the process locale.
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "shell/NumberSymbols.h"
#include "common/StateGuards.h"
#include "foundation/LengthTestSupport.h"

namespace {

using length_test::localeAvailable;

// A failure is reported at these lines, not at the caller's, so a caller that loops adds a trace
// naming its locale.
void expectSymbols(const NumberSymbols& symbols, const char* currency, const char* decimal, const char* thousands)
{
    EXPECT_EQ(symbols.currencySymbol, currency);
    EXPECT_EQ(symbols.decimalSeparator, decimal);
    EXPECT_EQ(symbols.thousandsSeparator, thousands);
}

// Sets an environment variable for its lifetime.
class EnvironmentScope {
public:
    EnvironmentScope(const char* name, const char* value) : mName(name)
    {
        if (const char* old = std::getenv(name)) {
            // Copied before setenv runs, as that call may invalidate the pointer getenv gave.
            mSaved = old;
        }
        setenv(name, value, 1);
    }
    ~EnvironmentScope()
    {
        if (mSaved) {
            setenv(mName.c_str(), mSaved->c_str(), 1);
        } else {
            // A variable that was not set is removed again; setting it to an empty string would
            // leave it present.
            unsetenv(mName.c_str());
        }
    }
    // A copy would restore the variable a second time, possibly over a newer value.
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
    std::string mName;
    // Empty means the variable was not set, which differs from a variable set to an empty string.
    std::optional<std::string> mSaved;
};

} // namespace

TEST(NumberSymbols, EmptyOrUnknownLocalesGiveTheDefaults)
{
    // The C locale has a decimal point but no currency symbol or thousands separator.
    expectSymbols(readNumberSymbols("C"), "$", ".", ",");
    expectSymbols(readNumberSymbols("xx_NOWHERE.UTF-8"), "$", ".", ",");
    // LC_ALL outranks LANG and the other LC_ variables, so both the empty and the null name lead
    // to this unknown locale whatever the machine's settings.
    EnvironmentScope all("LC_ALL", "xx_NOWHERE.UTF-8");
    expectSymbols(readNumberSymbols(""), "$", ".", ",");
    expectSymbols(readNumberSymbols(nullptr), "$", ".", ",");
}

TEST(NumberSymbols, SymbolsAreWholeUtf8Strings)
{
    struct Case {
        const char* locale;
        const char* currency;
        const char* decimal;
        const char* thousands;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "€", ",", "."},
        // A thousands separator of three bytes (narrow no-break space).
        {"fr_FR.UTF-8", "€", ",", "\u202F"},
        // A locale of another character set gives its symbols in UTF-8.
        {"de_DE.ISO-8859-15@euro", "€", ",", "."},
    };
    // Counts the rows really compared, so that a machine with none of the locales reports a skip
    // and not a pass.
    int checked = 0;
    for (const Case& c : cases) {
        if (!localeAvailable(c.locale)) {
            continue;
        }
        SCOPED_TRACE(c.locale);
        expectSymbols(readNumberSymbols(c.locale), c.currency, c.decimal, c.thousands);
        ++checked;
    }
    if (checked == 0) {
        GTEST_SKIP() << "none of de_DE.UTF-8, fr_FR.UTF-8, de_DE.ISO-8859-15@euro is installed";
    }
}

TEST(NumberSymbols, TheUsersSettingsComeFromTheEnvironmentNotTheProcessLocale)
{
    // A null locale only queries. The answer is copied because later setlocale calls may overwrite
    // the returned buffer.
    const std::string processLocale = std::setlocale(LC_ALL, nullptr);
    {
        // The block ends this scope, and so restores LC_ALL, before the German one below begins.
        EnvironmentScope all("LC_ALL", "C");
        expectSymbols(readNumberSymbols(""), "$", ".", ",");
    }
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), processLocale);
    if (!localeAvailable("de_DE.UTF-8")) {
        GTEST_SKIP() << "de_DE.UTF-8 is not installed: no user locale with other symbols to read";
    }
    EnvironmentScope all("LC_ALL", "de_DE.UTF-8");
    expectSymbols(readNumberSymbols(""), "€", ",", ".");
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), processLocale);
    // The symbols just read have a decimal comma; a point here shows that the comma did not reach
    // the process locale, which number formatting and parsing in the C library follow.
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
}

TEST(NumberSymbols, KeptSymbolsCanBeReplaced)
{
    const NumberSymbols saved = getNumberSymbols();
    testing_support::NumberSymbolsGuard kept(saved); // puts them back however the test ends
    // The last symbol takes three bytes in UTF-8, so it survives only if whole strings are kept.
    setNumberSymbols(NumberSymbols{"€", ",", "\u202F"});
    expectSymbols(getNumberSymbols(), "€", ",", "\u202F");
    setNumberSymbols(saved);
    EXPECT_EQ(getNumberSymbols().decimalSeparator, saved.decimalSeparator);
}
