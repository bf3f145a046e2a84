/*
 * Turns the numeric type codes of old electrical items into library paths, and such paths into
 * symbol elements of the open libraries. A code is matched against one constant table, which gives
 * a path with or without the compatibility library's prefix. The element lookup cuts that
 * library's name out, asks the library manager, and if this gives no element with a symbol, tries
 * the core library item that a second table names for the path. Failure shows as an empty string
 * or a null pointer, so callers have to test what they get.
 */
#include "electrical/LegacyElectricalPaths.h"

#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "library/CoreLibrary.h"
#include "library/LibraryDatabase.h"
#include "library/libSymbolElement.h"
#include "library/libraryManager.h"

namespace {

// This form, with its colon, is put before table paths and matched as a prefix. The form without
// the colon is what the element lookup cuts out, so there the colon stays at the front of the
// path.
constexpr const char* kPriorLibrary = "~7.0 & Prior Compatibility:";
constexpr const char* kPriorLibraryName = "~7.0 & Prior Compatibility";
constexpr const char* kLegacyPathsSource = "source/electricaldefaultinfo";
// The message that names a library item the libraries lack.
constexpr int kMissingLibraryItem = 272004608;
// The folder of the core library's electrical items.
constexpr const char* kCoreElectricalFolder = "Electrical";

// The old compatibility library's items that a core library item stands in
// for: each of the default kinds' items, and the old smoke detector.
struct StandInRow {
    const char* path;
    const char* coreItem;
};

constexpr StandInRow kStandIns[] = {
    {"Outlets/Wall Mounted/110V/Duplex (low res)", "Duplex Outlet"},
    {"Outlets/Wall Mounted/110V/Duplex (weatherproof)", "GFCI Outlet"},
    {"Outlets/Wall Mounted/110V/GFCI", "GFCI Outlet"},
    {"Outlets/Wall Mounted/220V/220V (low res)", "220V Outlet"},
    {"Outlets/Floor Mounted/110V/Duplex", "Floor Outlet"},
    {"Outlets/Floor Mounted/220V/220V", "Floor Outlet"},
    {"Switches/Wall Mounted/Single Pole", "Single Pole Switch"},
    {"Switches/Wall Mounted/Weatherproof", "Single Pole Switch"},
    {"Switches/Wall Mounted/Three Way", "Three Way Switch"},
    {"Switches/Wall Mounted/Four Way", "Four Way Switch"},
    {"Lighting/Wall Mounted/Half Cone", "Wall Light"},
    {"Lighting/Outdoor Lighting/Porch Lantern", "Wall Light"},
    {"Lighting/Ceiling Mounted/Half Dome", "Ceiling Light"},
    {"Smoke Detectors/Ceiling Mounted/Smoke Detector", "Smoke Detector"},
};

// The path's element from the open libraries, when it is a symbol's.
std::shared_ptr<libSymbolElement> loadSymbolElementAt(const std::string& path)
{
    LibraryDatabaseManager& manager = LibraryDatabaseManager::getInstance();
    const LibraryObjectReference found = manager.findByPath(path);
    // The id is optional and is dereferenced further down, so a path that was not found has to
    // leave at this point.
    if (!found.id) {
        return nullptr;
    }
    LibraryDatabase* database = manager.getDatabase(found.databasePath);
    if (database == nullptr) {
        return nullptr;
    }
    auto element = std::dynamic_pointer_cast<libSymbolElement>(database->loadLibraryElement(*found.id));
    return element != nullptr && element->getSymbol() != nullptr ? element : nullptr;
}

struct LegacyPathRow {
    int32_t index;
    const char* path;
    // Whether the path lies in the compatibility library.
    bool prior;
};

// The codes have gaps (4, 5 and 46 to 49, for example), so a row's position says nothing about its
// code. Two codes may share a path: 2 and 17 do, and so do 6 and 10. Code 62 is the one row
// outside the compatibility library.
constexpr LegacyPathRow kLegacyPaths[] = {
    {2, "Outlets/Wall Mounted/220V/220V (low res)", true},
    {3, "Lighting/Ceiling Mounted/Globe", true},
    {6, "Outlets/Wall Mounted/110V/Duplex (low res)", true},
    {10, "Outlets/Wall Mounted/110V/Duplex (low res)", true},
    {11, "Outlets/Wall Mounted/110V/GFCI", true},
    {12, "Outlets/Wall Mounted/110V/Duplex (weatherproof)", true},
    {13, "Outlets/Floor Mounted/110V/Duplex", true},
    {14, "Outlets/Floor Mounted/110V/Duplex (weatherproof)", true},
    {17, "Outlets/Wall Mounted/220V/220V (low res)", true},
    {18, "Outlets/Wall Mounted/220V/Three Phase", true},
    {19, "Outlets/Floor Mounted/220V/220V", true},
    {20, "Lighting/Outdoor Lighting/Porch Lantern", true},
    {21, "Lighting/Ceiling Mounted/Half Dome", true},
    {22, "Lighting/Ceiling Mounted/Recessed Down Light", true},
    {23, "Lighting/Ceiling Mounted/Dual Spotlight", true},
    {24, "Lighting/Pendants/Lower Ceiling Globe", true},
    {25, "Lighting/Pendants/Lower Ceiling Cone", true},
    {26, "Lighting/Pendants/High Ceiling Lantern", true},
    {27, "Lighting/Surface Mounted Flourescent/24\" Surface Mounted", true},
    {28, "Lighting/Surface Mounted Flourescent/48\" Surface Mounted", true},
    {29, "Lighting/Surface Mounted Flourescent/96\" Surface Mounted", true},
    {30, "Lighting/Surface Mounted Flourescent/24x48 Surface Mounted", true},
    {31, "Lighting/Recessed Flourescent/24\" Recessed", true},
    {32, "Lighting/Recessed Flourescent/48\" Recessed", true},
    {33, "Lighting/Recessed Flourescent/96\" Recessed", true},
    {34, "Lighting/Recessed Flourescent/24x48 Recessed", true},
    {35, "Lighting/Pendants/Lower Ceiling Chandelier", true},
    {36, "Lighting/Pendants/High Ceiling Globe", true},
    {37, "Lighting/Pendants/High Ceiling Cone", true},
    {38, "Lighting/Pendants/High Ceiling Chandelier", true},
    {39, "Lighting/Pendants/Lower Ceiling Lantern", true},
    {40, "Fans & Exhaust/Exhaust Fans/Exhaust", true},
    {41, "Fans & Exhaust/Exhaust Fans/Exhaust (heat lamp)", true},
    {42, "Fans & Exhaust/Exhaust Fans/Exhaust (light)", true},
    {43, "Fans & Exhaust/Exhaust Fans/Exhaust (light, heat lamp)", true},
    {44, "Fans & Exhaust/Ceiling Fans/Ceiling Fan", true},
    {45, "Lighting/Wall Mounted/Half Cone", true},
    {50, "Smoke Detectors/Ceiling Mounted/Smoke Detector", true},
    {55, "Switches/Wall Mounted/Single Pole", true},
    {56, "Switches/Wall Mounted/Three Way", true},
    {57, "Switches/Wall Mounted/Four Way", true},
    {59, "Switches/Wall Mounted/Single Pole (dimmer)", true},
    {60, "Switches/Wall Mounted/Weatherproof", true},
    {61, "Special Symbols/Electrical Panel", true},
    {62, "Mushroom", false},
    {65, "Jacks/Telephone/Telephone Jack", true},
    {66, "Jacks/Television/Television Jack", true},
    {67, "Special Symbols/Doorbell", true},
    {68, "Special Symbols/Thermostat", true},
    {69, "Lighting/Wall Mounted/Wall Globe", true},
    {70, "Smoke Detectors/Wall Mounted/Smoke Detector", true},
    {71, "Lighting/Wall Mounted/Dual Spotlight", true},
    {72, "Lighting/Wall Mounted/24\" Framed Backlight", true},
    {73, "Lighting/Wall Mounted/48\" Framed Backlight", true},
    {74, "Lighting/Wall Mounted/96\" Framed Backlight", true},
    {75, "Fans & Exhaust/Exhaust Fans/Exhaust (Wall mounted)", true},
};

} // namespace

std::string legacyElectricalPath(int32_t index)
{
    // The code comes from a file: it is only ever compared, never used to
    // index the table.
    for (const LegacyPathRow& row : kLegacyPaths) {
        // Code 11 gives "~7.0 & Prior Compatibility:Outlets/Wall Mounted/110V/GFCI", while code 62
        // gives plain "Mushroom".
        if (row.index == index) {
            return row.prior ? std::string(kPriorLibrary) + row.path : std::string(row.path);
        }
    }
    return std::string();
}

std::string coreElectricalStandIn(const std::string& path)
{
    std::string plain = path;
    // With a start position of 0, rfind can match only at the very front, so this is a prefix
    // test. The name anywhere else in the path, or without its colon, stays in and no row will
    // match.
    if (plain.rfind(kPriorLibrary, 0) == 0) {
        plain.erase(0, std::string(kPriorLibrary).size());
    }
    for (const StandInRow& row : kStandIns) {
        if (plain == row.path) {
            return row.coreItem;
        }
    }
    return std::string();
}

std::shared_ptr<libSymbolElement> findLegacyLibraryElement(const std::string& path, bool report)
{
    std::shared_ptr<libSymbolElement> element;
    // Unit tests and tools that never opened the libraries are not made to
    // open them (and scan the user's folders) by a lookup.
    if (LibraryDatabaseManager::exists()) {
        std::string lookup = path;
        // Unlike the prefix test in coreElectricalStandIn, this removes the first occurrence
        // wherever it stands in the path. "~7.0 & Prior Compatibility:Jacks/Telephone/Telephone
        // Jack" is looked up as ":Jacks/Telephone/Telephone Jack".
        if (const size_t at = lookup.find(kPriorLibraryName); at != std::string::npos) {
            lookup.erase(at, std::string(kPriorLibraryName).size());
        }
        element = loadSymbolElementAt(lookup);
        if (element == nullptr) {
            if (const std::string standIn = coreElectricalStandIn(path); !standIn.empty()) {
                // For the old GFCI outlet this asks for the core library's title followed by
                // ":Electrical/GFCI Outlet". The item goes through the same symbol test as the
                // first lookup, so it too can come back null.
                element = loadSymbolElementAt(std::string(kCoreLibraryTitle) + ":" + kCoreElectricalFolder + "/" +
                                              standIn);
            }
        }
    }
    if (element == nullptr && report) {
        getMessagingSystem().report(kLegacyPathsSource, __LINE__, kWarning, kMissingLibraryItem, nullptr, {},
                                    MessageValues{MessageValue(path)});
    }
    return element;
}
