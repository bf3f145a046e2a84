#include "app/PrefMgr.h"

PrefMgr::PrefMgr()
{
    setDefaults();
}

void PrefMgr::setDefaults()
{
    mValues = prefValueTable();
    setFlag(kPrefLegacyPrependLayerNumbers, false);
    setFlag(kPrefLegacyResetLayerNames, true);
    // Snapping: every kind of object target, and restricted angles, on.
    for (int number = kPrefCadSnapToEndPoints; number <= kPrefCadRestricted; ++number) {
        setFlag(number, true);
    }
    setFlag(kPrefObjectSnappingEnabled, true);
}

bool PrefMgr::getFlag(int number)
{
    mValues.checkIndex(number);
    return mValues.getBool(number) != 0;
}

void PrefMgr::setFlag(int number, bool on)
{
    mValues.checkIndex(number);
    mValues.getBool(number) = on ? 1 : 0;
}

PrefMgr& getPrefMgr()
{
    static PrefMgr prefs;
    return prefs;
}
