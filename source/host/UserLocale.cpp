#include "host/UserLocale.h"

#include <langinfo.h>
#include <locale.h>

namespace host {

namespace {

// The environment's locale, or the C locale when the environment names one
// that is not installed.
class UserLocale {
public:
    UserLocale()
    {
        mLocale = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
        if (mLocale == static_cast<locale_t>(0)) {
            mLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        }
    }
    ~UserLocale()
    {
        if (mLocale != static_cast<locale_t>(0)) {
            freelocale(mLocale);
        }
    }
    UserLocale(const UserLocale&) = delete;
    UserLocale& operator=(const UserLocale&) = delete;

    locale_t get() const { return mLocale; }

private:
    locale_t mLocale;
};

} // namespace

std::string readUserLocaleItem(LocaleItem item)
{
    UserLocale locale;
    if (locale.get() == static_cast<locale_t>(0)) {
        return {};
    }
    switch (item) {
    case LocaleItem::currencySymbol: {
        // The text starts with where the symbol goes ('-' before, '+' after, '.' instead of the point).
        std::string text = nl_langinfo_l(CRNCYSTR, locale.get());
        if (!text.empty() && (text[0] == '-' || text[0] == '+' || text[0] == '.')) {
            text.erase(0, 1);
        }
        return text;
    }
    case LocaleItem::decimalSeparator: return nl_langinfo_l(RADIXCHAR, locale.get());
    case LocaleItem::thousandsSeparator: return nl_langinfo_l(THOUSEP, locale.get());
    case LocaleItem::measurementSystem: {
        // 1 is the metric system, 2 the US system.
        const char* value = nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, locale.get());
        if (value == nullptr || value[0] == 0) {
            return {};
        }
        return value[0] == 1 ? "0" : "1";
    }
    }
    return {};
}

} // namespace host
