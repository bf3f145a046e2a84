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

    // The parts a header of the current version holds: today's builds write
    // both; earlier builds of this program wrote the set-up without the
    // text defaults, and before that neither (nor the dimension defaults).
    struct HeaderLayout {
        bool textDefaults = true;
        bool pageSetup = true;
    };
    // Reads a fresh owner's record from a scratch stream, its header in the
    // layout with (true) or without (false) the printer and sheet set-up; the
    // whole layout tried holds for every header read inside it.
    using ScratchReader = std::function<void(baseIOStream& scratch, bool withPageSetup)>;

protected:
    // Earlier builds of this program wrote headers at the current file
    // version in the earlier layouts. Called by an owner before it reads its
    // record; for a record of that version with a length the header read
    // decides: scratch copies of the record are read quietly, first in
    // today's layout, then without the text defaults (only when the bytes
    // where the set-up would begin hold one), then without either, and the
    // first that ends exactly at the record's end is taken; when none does,
    // today's layout is read and fails where the record does. Every other
    // stream holds today's layout. Inside a scratch read the layout being
    // tried holds.
    void chooseHeaderLayout(baseIOStream& stream, const ScratchReader& readScratch);
    void setHeaderWithPageSetup(bool with) { sdiHeaderLayout.pageSetup = with; }

private:
    std::unique_ptr<DefaultTextObject> sdiTextDefaults;
    std::unique_ptr<printerSetupInfo> sdiPrinterSetup;
    std::unique_ptr<sheetSetup> sdiSheetSetup;
    std::unique_ptr<DimensionDefaults> sdiDimensionDefaults;
    // The layout of the next header read (see chooseHeaderLayout).
    HeaderLayout sdiHeaderLayout;
    // The record whose layout the next header read decides: where it begins
    // and ends in the stream, and how a scratch copy of it is read.
    struct LayoutTrial {
        uint64_t start = 0;
        uint64_t end = 0;
        ScratchReader readScratch;
    };
    std::unique_ptr<LayoutTrial> sdiLayoutTrial;

    // Decides the layout where the text defaults would begin: see
    // chooseHeaderLayout.
    static HeaderLayout layoutOfRecord(baseIOStream& stream, const LayoutTrial& trial);
};
