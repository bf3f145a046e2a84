#pragma once
// The printer settings of a document: the printer's driver settings and its
// names as the print system handed them over. Empty when the document has
// chosen no printer, and then the default printer serves.
#include <cstdint>
#include <vector>

#include "model/PendingObject.h"

class printerSetupInfo : public PendingObject<printerSetupInfo, "printerSetupInfo", 264> {
public:
    const std::vector<uint8_t>& getDeviceMode() const { return mDeviceMode; }
    void setDeviceMode(std::vector<uint8_t> settings) { mDeviceMode = std::move(settings); }
    const std::vector<uint8_t>& getDeviceNames() const { return mDeviceNames; }
    void setDeviceNames(std::vector<uint8_t> names) { mDeviceNames = std::move(names); }
    bool hasPrinterInfo() const { return !mDeviceMode.empty() || !mDeviceNames.empty(); }
    // Forgets the chosen printer.
    void clearPrinterInfo()
    {
        mDeviceMode.clear();
        mDeviceNames.clear();
    }

private:
    std::vector<uint8_t> mDeviceMode;
    std::vector<uint8_t> mDeviceNames;
};
