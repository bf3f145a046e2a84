#pragma once
// The preference manager: owns the numbered preference values.
#include "foundation/prefValueTable.h"

// Preference numbers read by the foundation.
constexpr int kPrefTextFont = 2;
constexpr int kPrefBackgroundColor = 8;
constexpr int kPrefCadSnapToEndPoints = 33;
constexpr int kPrefCadSnapToMidPoints = 34;
constexpr int kPrefCadSnapToCenter = 35;
constexpr int kPrefCadSnapToQuadrant = 36;
constexpr int kPrefCadSnapToObject = 37;
constexpr int kPrefCadSnapToTangents = 38;
constexpr int kPrefCadSnapToPerpendicular = 39;
constexpr int kPrefCadSnapToPoints = 40;
constexpr int kPrefCadSnapToIntersections = 41;
constexpr int kPrefCadSnapToOrthogonal = 42;
constexpr int kPrefCadRestricted = 43;
constexpr int kPrefThickLines = 63;
constexpr int kPrefDoubleBuffer2D = 88;
constexpr int kPrefDoubleBuffer3D = 89;
constexpr int kPrefPrintInColor = 121;
constexpr int kPrefShowDrawTime = 135;
constexpr int kPrefUserSettingsFolder = 146;
constexpr int kPrefLegacyPurgeUnusedLayers = 158;
constexpr int kPrefLegacyPrependLayerNumbers = 159;
constexpr int kPrefLegacyResetLayerNames = 160;
constexpr int kPrefMinimumDisplayLineWeight = 163;
constexpr int kPrefObjectSnappingEnabled = 169;
constexpr int kPrefDisplayInternalErrors = 200;
constexpr int kPrefColorOffIsGrayscale = 213;
constexpr int kPrefUseSpacePartitioning = 220;
constexpr int kPrefUseXorEditFeedback = 229;

class PrefMgr {
public:
    PrefMgr();

    prefValueTable& values() { return mValues; }

    // The flag preference, index checked.
    bool getFlag(int number);
    void setFlag(int number, bool on);

    // Back to the program's defaults.
    void setDefaults();

private:
    prefValueTable mValues;
};

// The process's preferences, created with their defaults on first use.
PrefMgr& getPrefMgr();
