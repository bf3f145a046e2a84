#pragma once
// The user's regional settings, read once: currency symbol, decimal and
// thousands separators and whether the user measures in metric.
#include <string>

class LocaleSettings {
public:
    LocaleSettings();

    const std::string& getCurrencySymbol() const { return mCurrencySymbol; }
    const std::string& getDecimalSeparator() const { return mDecimalSeparator; }
    const std::string& getThousandsSeparator() const { return mThousandsSeparator; }
    bool isMetric() const { return mMetric; }

private:
    static std::string readCurrencySymbol();
    static std::string readDecimalSeparator();
    static std::string readThousandsSeparator();
    static bool readMeasurementSystem();

    std::string mCurrencySymbol;
    std::string mDecimalSeparator;
    std::string mThousandsSeparator;
    bool mMetric;
};
