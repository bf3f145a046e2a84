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
    // Drawing: a white plan background, full line weights, printing in
    // colour, pens at least one pixel wide, double buffering.
    mValues.setInt(kPrefBackgroundColor, 0x00FFFFFF);
    setFlag(kPrefThickLines, true);
    mValues.setInt(kPrefPrintInColor, 1);
    mValues.setInt(kPrefMinimumDisplayLineWeight, 1);
    setFlag(kPrefDoubleBuffer2D, true);
    setFlag(kPrefDoubleBuffer3D, true);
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
