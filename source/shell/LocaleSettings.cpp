#include "shell/LocaleSettings.h"

#include "error/MessagingSystem.h"
#include "host/UserLocale.h"

namespace {

// The text of a locale item; an item the locale does not give is a failed check.
std::string getLocaleText(host::LocaleItem item)
{
    std::string text = host::readUserLocaleItem(item);
    const size_t lenToRead = text.size();
    VIX_ASSERT(lenToRead > 0);
    return text;
}

std::string orDefault(std::string text, const char* fallback)
{
    return text.empty() ? std::string(fallback) : text;
}

} // namespace

LocaleSettings::LocaleSettings()
    : mCurrencySymbol(readCurrencySymbol()), mDecimalSeparator(readDecimalSeparator()),
      mThousandsSeparator(readThousandsSeparator()), mMetric(readMeasurementSystem())
{
}

std::string LocaleSettings::readCurrencySymbol()
{
    return orDefault(host::readUserLocaleItem(host::LocaleItem::currencySymbol), "$");
}

std::string LocaleSettings::readDecimalSeparator()
{
    return orDefault(getLocaleText(host::LocaleItem::decimalSeparator), ".");
}

std::string LocaleSettings::readThousandsSeparator()
{
    return orDefault(host::readUserLocaleItem(host::LocaleItem::thousandsSeparator), ",");
}

bool LocaleSettings::readMeasurementSystem()
{
    return getLocaleText(host::LocaleItem::measurementSystem) == "0";
}
