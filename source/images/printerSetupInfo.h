#pragma once
// The printer settings of a document: the printer's driver settings and its
// names as the print system handed them over. Empty when the document has
// chosen no printer, and then the default printer serves.
#include <cstdint>
#include <vector>

#include "model/lobject.h"

class printerSetupInfo : public lobject {
public:
    static constexpr const char* kClassName = "printerSetupInfo";
    static constexpr int16_t kType = 264;

    printerSetupInfo() = default;
    printerSetupInfo(const printerSetupInfo& other)
        : lobject(other), mDeviceMode(other.mDeviceMode), mDeviceNames(other.mDeviceNames)
    {
    }
    printerSetupInfo& operator=(const printerSetupInfo& other)
    {
        mDeviceMode = other.mDeviceMode;
        mDeviceNames = other.mDeviceNames;
        return *this;
    }
    ~printerSetupInfo() override = default;

    bool accept(BaseVisitor& visitor) const override;
    bool accept(BaseVisitor& visitor) override;

    // The lobject part, then each block as its int32 size and its bytes (size
    // 0 for none). A size below 0 or beyond the data that follows is refused
    // as damage before anything is taken, and the set-up keeps its blocks.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }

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
