#include "document/subDocInfo.h"

#include "dimensions/DimensionDefaults.h"
#include "document/baseIOStream.h"
#include "images/printerSetupInfo.h"
#include "images/sheetSetup.h"
#include "text/DefaultTextObject.h"
#include "text/fontObj.h"

namespace {

// Versions of the header's stored form.
constexpr int32_t kFirstWithTwoDimensionLengths = 553;
constexpr int32_t kFirstWithFourDimensionLengths = 559;
constexpr int32_t kFirstWithTextDefaults = 938;
constexpr int32_t kFirstWithPageSetup = 999;
constexpr int32_t kFirstWithStoredDimensionFont = 1047;
// From here on the dimension defaults store their own lengths, flags and font.
constexpr int32_t kFirstWithOwnDimensionForm = 1456;

} // namespace

subDocInfo::subDocInfo()
    : sdiTextDefaults(std::make_unique<DefaultTextObject>()),
      sdiPrinterSetup(std::make_unique<printerSetupInfo>()),
      sdiSheetSetup(std::make_unique<sheetSetup>()),
      sdiDimensionDefaults(std::make_unique<DimensionDefaults>())
{
}

subDocInfo::subDocInfo(const subDocInfo& other)
    : sdiTextDefaults(std::make_unique<DefaultTextObject>(*other.sdiTextDefaults)),
      sdiPrinterSetup(std::make_unique<printerSetupInfo>()),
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
    sdiPrinterSetup->read(stream);
    sdiSheetSetup->read(stream);
}

void subDocInfo::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    DimensionDefaults& dimensions = *sdiDimensionDefaults;
    const bool oldDimensions = version < kFirstWithOwnDimensionForm;
    if (oldDimensions && version >= kFirstWithTwoDimensionLengths) {
        dimensions.setLength(0, stream.readDouble());
        dimensions.setLength(1, stream.readDouble());
    }
    if (oldDimensions && version >= kFirstWithFourDimensionLengths) {
        dimensions.setLength(2, stream.readDouble());
        dimensions.setFlag(0, stream.readUInt8());
        dimensions.setLength(3, stream.readDouble());
        dimensions.setFlag(1, stream.readUInt8());
    }
    if (version >= kFirstWithTextDefaults) {
        sdiTextDefaults->read(stream);
    }
    if (version >= kFirstWithPageSetup) {
        readPrinterAndSheet(stream);
    }
    if (oldDimensions) {
        fontObj font;
        if (version >= kFirstWithStoredDimensionFont) {
            font.read(stream);
        }
        dimensions.setFont(font);
    }
    dimensions.read(stream);
}
