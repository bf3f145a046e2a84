#pragma once
// The header every sub-document and the per-plan defaults carry: how text is
// made, how the sheet prints, how it is laid out and how dimensions look.
#include <memory>

class DefaultTextObject;
class DimensionDefaults;
class baseIOStream;
class printerSetupInfo;
class sheetSetup;

class subDocInfo {
public:
    subDocInfo();
    subDocInfo(const subDocInfo& other);
    subDocInfo& operator=(const subDocInfo&) = delete;
    virtual ~subDocInfo();

    // Takes the other header's settings; of the text defaults only their
    // value.
    void assign(const subDocInfo& other);
    void setDimensionDefaults(const DimensionDefaults& defaults);

    // The current layout: text defaults, printer setup, sheet setup and
    // dimension defaults, untagged.
    void write(baseIOStream& stream) const;
    // Any version: older ones carry the dimension lengths and flags (and
    // from 1047 the font) before the dimension defaults had a stored form of
    // their own, and no text defaults or page setup before they existed.
    void read(baseIOStream& stream);
    void readPrinterAndSheet(baseIOStream& stream);

    DefaultTextObject& getTextDefaults() const { return *sdiTextDefaults; }
    printerSetupInfo& getPrinterSetup() const { return *sdiPrinterSetup; }
    sheetSetup& getSheetSetup() const { return *sdiSheetSetup; }
    DimensionDefaults& getDimensionDefaults() const { return *sdiDimensionDefaults; }

private:
    std::unique_ptr<DefaultTextObject> sdiTextDefaults;
    std::unique_ptr<printerSetupInfo> sdiPrinterSetup;
    std::unique_ptr<sheetSetup> sdiSheetSetup;
    std::unique_ptr<DimensionDefaults> sdiDimensionDefaults;
};
