#pragma once
// The user's regional settings as the environment's locale gives them
// (LANG, LC_ALL, LC_MONETARY, LC_NUMERIC, LC_MEASUREMENT), read without
// changing the process's own locale.
#include <string>

namespace host {

enum class LocaleItem { currencySymbol, decimalSeparator, thousandsSeparator, measurementSystem };

// The text of one item; the measurement system is "0" for metric and "1" for
// the US system. Empty when the locale does not give it.
std::string readUserLocaleItem(LocaleItem item);

} // namespace host
