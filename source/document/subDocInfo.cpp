#include "document/subDocInfo.h"
#include "document/FileVersions.h"

#include <optional>
#include <vector>

#include "dimensions/DimensionDefaults.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "images/printerSetupInfo.h"
#include "images/sheetSetup.h"
#include "text/DefaultTextObject.h"
#include "text/fontObj.h"

namespace {

// While a scratch copy of a record reads: the header layout it tries.
thread_local std::optional<subDocInfo::HeaderLayout> gScratchLayout;

// Keeps every message back while a scratch copy reads: what a layout that
// does not fit the record meets is no news for the user.
class QuietScratchRead : public error::implementation::MessageSuppressor {
public:
    QuietScratchRead() { enroll(); }
    ~QuietScratchRead() override { withdraw(); }
    bool suppresses(int) const override { return true; }
};

// The scratch copy reads in the layout without failing and ends exactly at
// the record's end.
bool readsExactly(const std::vector<uint8_t>& record, const baseIOStream& source,
                  const subDocInfo::HeaderLayout& layout, const subDocInfo::ScratchReader& readScratch)
{
    // The copy of the record, read as the file it came from; a stream of
    // the memory stream's own class reads its values straight from its bytes.
    memoryBufferIOStream scratch(record);
    scratch.setVersion(source.getVersion());
    scratch.setReadUnitsMetric(source.getReadUnitsMetric());
    scratch.setFileLike(true);
    scratch.pushRecordEnd(record.size());
    // Objects that belong to a document read into one of their own.
    Document document;
    if (const Document* owner = source.getDocument()) {
        document.setFileVersion(owner->getFileVersion());
        document.setLayout(owner->isLayout());
    }
    scratch.setDocument(&document);
    const std::optional<subDocInfo::HeaderLayout> outer = gScratchLayout;
    gScratchLayout = layout;
    bool fits = false;
    try {
        readScratch(scratch, layout.pageSetup);
        fits = scratch.tell() == record.size();
    } catch (...) {
        fits = false;
    }
    gScratchLayout = outer;
    return fits;
}

} // namespace

void subDocInfo::chooseHeaderLayout(baseIOStream& stream, const ScratchReader& readScratch)
{
    sdiLayoutTrial.reset();
    sdiHeaderLayout = HeaderLayout{};
    if (gScratchLayout) {
        sdiHeaderLayout = *gScratchLayout;
        return;
    }
    if (stream.getVersion() != kVersionSubDocWrittenWithoutPageSetup || !stream.isFileStream() ||
        !stream.hasRecordLength()) {
        return;
    }
    sdiLayoutTrial = std::make_unique<LayoutTrial>();
    sdiLayoutTrial->start = stream.tell();
    sdiLayoutTrial->end = sdiLayoutTrial->start + stream.bytesLeftInRecord();
    sdiLayoutTrial->readScratch = readScratch;
}

subDocInfo::HeaderLayout subDocInfo::layoutOfRecord(baseIOStream& stream, const LayoutTrial& trial)
{
    const HeaderLayout today;
    const HeaderLayout withoutTextDefaults{false, true};
    const HeaderLayout withNeither{false, false};
    const uint64_t here = stream.tell();
    if (here < trial.start || here > trial.end) {
        return today;
    }
    bool setUpFollows = true;
    try {
        printerSetupInfo printer;
        printer.read(stream);
        sheetSetup sheet;
        sheet.read(stream);
        setUpFollows = stream.tell() <= trial.end;
    } catch (const baseIOStream::exception&) {
        setUpFollows = false;
    }
    stream.seek(here);
    std::vector<uint8_t> record(static_cast<size_t>(trial.end - trial.start));
    stream.seek(trial.start);
    stream.readBytes(record.data(), record.size());
    stream.seek(here);
    const QuietScratchRead quiet;
    // A scratch read switches the unit system as a real read does.
    const UnitSystemGuard units(gUseMetric != 0);
    if (readsExactly(record, stream, today, trial.readScratch)) {
        return today;
    }
    if (setUpFollows && readsExactly(record, stream, withoutTextDefaults, trial.readScratch)) {
        return withoutTextDefaults;
    }
    if (readsExactly(record, stream, withNeither, trial.readScratch)) {
        return withNeither;
    }
    return today;
}

subDocInfo::subDocInfo()
    : sdiTextDefaults(std::make_unique<DefaultTextObject>()),
      sdiPrinterSetup(std::make_unique<printerSetupInfo>()),
      sdiSheetSetup(std::make_unique<sheetSetup>()),
      sdiDimensionDefaults(std::make_unique<DimensionDefaults>())
{
}

subDocInfo::subDocInfo(const subDocInfo& other)
    : sdiTextDefaults(std::make_unique<DefaultTextObject>(*other.sdiTextDefaults)),
      sdiPrinterSetup(std::make_unique<printerSetupInfo>(*other.sdiPrinterSetup)),
      sdiSheetSetup(std::make_unique<sheetSetup>(*other.sdiSheetSetup)),
      sdiDimensionDefaults(std::make_unique<DimensionDefaults>(*other.sdiDimensionDefaults))
{
}

subDocInfo::~subDocInfo()
{
    sdiDimensionDefaults.reset();
    sdiSheetSetup.reset();
    sdiPrinterSetup.reset();
    sdiTextDefaults.reset();
}

void subDocInfo::assign(const subDocInfo& other)
{
    sdiTextDefaults->setValue(other.sdiTextDefaults->getValue());
    *sdiPrinterSetup = *other.sdiPrinterSetup;
    *sdiSheetSetup = *other.sdiSheetSetup;
    sdiDimensionDefaults->assign(*other.sdiDimensionDefaults);
}

void subDocInfo::setDimensionDefaults(const DimensionDefaults& defaults)
{
    sdiDimensionDefaults->assign(defaults);
}

void subDocInfo::write(baseIOStream& stream) const
{
    sdiTextDefaults->write(stream);
    sdiPrinterSetup->write(stream);
    sdiSheetSetup->write(stream);
    sdiDimensionDefaults->write(stream);
}

void subDocInfo::readPrinterAndSheet(baseIOStream& stream)
{
    // Both are read before either is taken: a damaged record changes neither.
    printerSetupInfo printer(*sdiPrinterSetup);
    printer.read(stream);
    sheetSetup sheet(*sdiSheetSetup);
    sheet.read(stream);
    *sdiPrinterSetup = printer;
    *sdiSheetSetup = sheet;
}

void subDocInfo::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    // The layout is the owner's choice, once; inside a scratch read the
    // layout being tried.
    const HeaderLayout chosen = gScratchLayout ? *gScratchLayout : sdiHeaderLayout;
    sdiHeaderLayout = HeaderLayout{};
    std::unique_ptr<LayoutTrial> trial = std::move(sdiLayoutTrial);
    DimensionDefaults& dimensions = *sdiDimensionDefaults;
    const bool oldDimensions = version < kVersionSubDocOwnDimensionForm;
    if (oldDimensions && version >= kVersionSubDocTwoDimensionLengths) {
        dimensions.setLength(0, stream.readDouble());
        dimensions.setLength(1, stream.readDouble());
    }
    if (oldDimensions && version >= kVersionSubDocFourDimensionLengths) {
        dimensions.setLength(2, stream.readDouble());
        dimensions.setFlag(0, stream.readUInt8());
        dimensions.setLength(3, stream.readDouble());
        dimensions.setFlag(1, stream.readUInt8());
    }
    const HeaderLayout layout = trial ? layoutOfRecord(stream, *trial) : chosen;
    if (version >= kVersionSubDocTextDefaults && layout.textDefaults) {
        sdiTextDefaults->read(stream);
    }
    const bool withPageSetup = version >= kVersionSubDocPageSetup && layout.pageSetup;
    if (withPageSetup) {
        readPrinterAndSheet(stream);
    }
    if (oldDimensions) {
        fontObj font;
        if (version >= kVersionSubDocDimensionFont) {
            font.read(stream);
        }
        dimensions.setFont(font);
    }
    // The earlier builds that left the set-up out wrote no dimension
    // defaults either.
    if (withPageSetup || version < kVersionSubDocPageSetup) {
        dimensions.read(stream);
    }
}
