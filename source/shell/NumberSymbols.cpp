#include "shell/NumberSymbols.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <optional>

namespace {

bool isAscii(const std::string& text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// The text in UTF-8, from the locale's own character set. Nothing when the
// text cannot be converted.
std::optional<std::string> toUtf8(const std::string& text, const char* codeset)
{
    if (isAscii(text) || codeset == nullptr || std::strcmp(codeset, "UTF-8") == 0) {
        return text;
    }
    iconv_t converter = ::iconv_open("UTF-8", codeset);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    std::string input = text;
    std::string output(text.size() * 4 + 4, '\0');
    char* in = input.data();
    size_t inLeft = input.size();
    char* out = output.data();
    size_t outLeft = output.size();
    const size_t result = ::iconv(converter, &in, &inLeft, &out, &outLeft);
    ::iconv_close(converter);
    if (result == static_cast<size_t>(-1) || inLeft != 0) {
        return std::nullopt;
    }
    output.resize(output.size() - outLeft);
    return output;
}

void takeSymbol(std::string& symbol, const char* value, const char* codeset)
{
    if (value == nullptr || *value == '\0') {
        return;
    }
    if (const auto converted = toUtf8(value, codeset)) {
        symbol = *converted;
    }
}

NumberSymbols& keptSymbols()
{
    static NumberSymbols symbols = readNumberSymbols("");
    return symbols;
}

} // namespace

NumberSymbols readNumberSymbols(const char* localeName)
{
    NumberSymbols symbols;
    locale_t locale = ::newlocale(LC_NUMERIC_MASK | LC_MONETARY_MASK | LC_CTYPE_MASK,
                                  localeName == nullptr ? "" : localeName, static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) {
        return symbols;
    }
    const char* codeset = ::nl_langinfo_l(CODESET, locale);
    takeSymbol(symbols.decimalSeparator, ::nl_langinfo_l(RADIXCHAR, locale), codeset);
    takeSymbol(symbols.thousandsSeparator, ::nl_langinfo_l(THOUSEP, locale), codeset);
    // The currency text starts with where the symbol stands: "-" before the
    // number, "+" after it, "." in place of the decimal point.
    const char* currency = ::nl_langinfo_l(CRNCYSTR, locale);
    if (currency != nullptr && (*currency == '-' || *currency == '+' || *currency == '.')) {
        ++currency;
    }
    takeSymbol(symbols.currencySymbol, currency, codeset);
    ::freelocale(locale);
    return symbols;
}

const NumberSymbols& getNumberSymbols()
{
    return keptSymbols();
}

void setNumberSymbols(const NumberSymbols& symbols)
{
    keptSymbols() = symbols;
}
