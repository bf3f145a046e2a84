#pragma once
// The header every sub-document and the per-plan defaults carry: how text is
// made, how the sheet prints, how it is laid out and how dimensions look.
#include <cstdint>
#include <functional>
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

    // Reads a fresh owner's record from a scratch stream, its header in the
    // layout with (true) or without (false) the printer and sheet set-up.
    using ScratchReader = std::function<void(baseIOStream& scratch, bool withPageSetup)>;

protected:
    // Earlier builds of this program wrote headers at the current file
    // version without the printer and sheet set-up. Called by an owner before
    // it reads its record; for a record of that version with a length the
    // header read decides: a scratch copy of the record is read quietly in
    // the earlier layout and, when that ends exactly at the record's end and
    // the bytes where the set-up would begin hold one, in the current one;
    // the earlier layout is taken only when it alone ends there. Every other
    // stream holds the current layout. Inside a scratch read the layout being
    // tried holds.
    void chooseHeaderLayout(baseIOStream& stream, const ScratchReader& readScratch);
    void setHeaderWithPageSetup(bool with) { sdiHeaderWithPageSetup = with; }

private:
    std::unique_ptr<DefaultTextObject> sdiTextDefaults;
    std::unique_ptr<printerSetupInfo> sdiPrinterSetup;
    std::unique_ptr<sheetSetup> sdiSheetSetup;
    std::unique_ptr<DimensionDefaults> sdiDimensionDefaults;
    // The layout of the next header read (see chooseHeaderLayout).
    bool sdiHeaderWithPageSetup = true;
    // The record whose layout the next header read decides: where it begins
    // and ends in the stream, and how a scratch copy of it is read.
    struct LayoutTrial {
        uint64_t start = 0;
        uint64_t end = 0;
        ScratchReader readScratch;
    };
    std::unique_ptr<LayoutTrial> sdiLayoutTrial;

    // Decides the layout where the set-up would begin: see
    // chooseHeaderLayout.
    static bool headerHoldsPageSetup(baseIOStream& stream, const LayoutTrial& trial);
};
