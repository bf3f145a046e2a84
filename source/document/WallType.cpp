#include "document/WallType.h"
#include "document/FileVersions.h"

#include <algorithm>
#include <cstring>

#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "materials/matDesc.h"

namespace {

const char* const kDefaultWallTypeName = " Adjustable Thickness Wall";

constexpr double kDegenerateThickness = 0.00001;

// A line record of old files takes at least this many bytes.
constexpr size_t kSmallestLine = 3;

} // namespace

void WallTypeLayer::write(baseIOStream& stream) const
{
    stream.writeDouble(wloOffset);
    stream.writeInt16(wloMaterialID);
    stream.writeInt16(wloLineStyle);
    stream.writeInt16(wloLineWeight);
    wloColor.write(stream);
    stream.writeUInt8(wloFlag1);
    stream.writeUInt8(wloFlag2);
    wloFill.write(stream);
    stream.writeDouble(wloExtraValue);
    stream.writeUInt8(wloExtraFlag1);
    stream.writeUInt8(wloExtraFlag2);
}

void WallTypeLayer::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    if (v >= kVersionWallTypeDoubleOffsets) {
        wloOffset = stream.readDouble();
    } else {
        // Older files count the offset in half steps.
        wloOffset = stream.readInt16() * gHalfFineIncrement;
    }
    wloMaterialID = v >= kVersionWallTypeMaterialWord ? stream.readInt16() : int16_t(stream.readUInt8());
    wloLineStyle = v >= kVersionWallTypeWideLineValues ? stream.readInt16() : int16_t(stream.readUInt8());
    if (v <= kVersionWallTypeLastStyleZeroByLayer && wloLineStyle == 0) {
        wloLineStyle = -1;
    }
    wloLineWeight = v >= kVersionWallTypeWideLineValues ? stream.readInt16() : int16_t(stream.readUInt8());
    if (v <= kVersionWallTypeLastStyleZeroByLayer && wloLineWeight == 255) {
        wloLineWeight = -1;
    }
    int lineColorIndex = 0;
    if (v < kVersionWallTypeColors) {
        lineColorIndex = stream.readUInt8();
    }
    if (v < kVersionWallTypeFillRecord) {
        int16_t pattern = 0;
        if (v >= kVersionWallTypeWideLineValues) {
            pattern = stream.readInt16();
        } else {
            const uint8_t byte = stream.readUInt8();
            pattern = byte == 255 ? 0 : byte;
        }
        wloFill.setPattern(pattern);
        if (v < kVersionWallTypeColors) {
            const int fillColorIndex = stream.readUInt8();
            wloColor.setFromColorIndex(lineColorIndex, false);
            byLayerColor fillColor;
            fillColor.setFromColorIndex(fillColorIndex, false);
            wloFill.setColor(fillColor);
        } else {
            wloColor.read(stream);
            byLayerColor fillColor;
            fillColor.read(stream);
            wloFill.setColor(fillColor);
        }
    } else {
        wloColor.read(stream);
    }
    if (v >= kVersionWallTypeCountedLines) {
        wloFlag1 = stream.readUInt8();
    }
    if (v >= kVersionWallTypeLineFlag2) {
        wloFlag2 = stream.readUInt8();
    }
    if (v < kVersionWallTypeByLayerLines) {
        wloColor.setByLayer(false);
        if (wloLineWeight == -1) {
            wloLineWeight = 0;
        }
    }
    if (v >= kVersionWallTypeFillRecord) {
        wloFill.read(stream);
    }
    if (v >= kVersionWallTypeExtraLineValues) {
        wloExtraValue = stream.readDouble();
        wloExtraFlag1 = stream.readUInt8();
        wloExtraFlag2 = stream.readUInt8();
    }
}

WallType::WallType() : WallType(kDefaultWallTypeName) {}

WallType::WallType(const std::string& text)
{
    setName(text);
    resetToDefaultLines();
}

void WallType::setName(const std::string& text)
{
    name = text.substr(0, std::min(text.size(), kMaxNameLength));
}

WallTypeLayer& WallType::getLine(int32_t i)
{
    static WallTypeLayer defaultLine;
    if (i < 0 || i >= getLineCount()) {
        return defaultLine;
    }
    return wallTypeLayers[static_cast<size_t>(i)];
}


double WallType::getLayerThickness(int32_t i) const
{
    // The count is compared as the 8-bit count it is stored in.
    const auto count = static_cast<uint8_t>(getLineCount());
    if (i < 0 || i + 1 >= count) {
        return 0.0;
    }
    return wallTypeLayers[static_cast<size_t>(i) + 1].wloOffset - wallTypeLayers[static_cast<size_t>(i)].wloOffset;
}

int32_t WallType::getRealLayerCount() const
{
    if (wallTypeLayers.empty()) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "!wallTypeLayers.empty()");
        return 0;
    }
    return getLineCount() - 1;
}

int16_t WallType::getLayerMaterial(int32_t i) const
{
    if (i >= getLineCount() - 1) {
        --i;
    }
    if (i < 0 || i >= getLineCount()) {
        return static_cast<int16_t>(0x8000);
    }
    return wallTypeLayers[static_cast<size_t>(i)].wloMaterialID;
}

bool WallType::addLayer(const WallTypeLayer& line)
{
    if (getLineCount() >= MAXWALLLINE) {
        reportInternalError(__FILE__, __LINE__, 314007835);
        return false;
    }
    wallTypeLayers.push_back(line);
    return true;
}

void WallType::setDefault()
{
    setName(kDefaultWallTypeName);
    resetToDefaultLines();
}

bool WallType::isSymmetric() const
{
    const int32_t n = getLineCount();
    if (n % 2 != 0 || _main + 1 != n / 2) {
        return false;
    }
    if (_main == 0) {
        return true;
    }
    for (int32_t k = 1; _main - k >= 0; ++k) {
        const int32_t below = _main - k;
        const int32_t above = _main + k;
        if (getLayerThickness(below) != getLayerThickness(above) ||
            getLine(below).wloMaterialID != getLine(above).wloMaterialID) {
            return false;
        }
    }
    return true;
}

bool WallType::layersEqual(const WallType& other, const genPlanInfo& mine, const genPlanInfo& theirs) const
{
    if (getLineCount() != other.getLineCount()) {
        return false;
    }
    for (int32_t i = 0; i < getLineCount(); ++i) {
        const WallTypeLayer& left = getLine(i);
        WallTypeLayer right = other.getLine(i);
        const matDesc* leftMaterial = mine.getMatDesc(left.wloMaterialID);
        const matDesc* rightMaterial = theirs.getMatDesc(right.wloMaterialID);
        if ((leftMaterial == nullptr) != (rightMaterial == nullptr) ||
            (leftMaterial != nullptr && !leftMaterial->isEqual(*rightMaterial))) {
            return false;
        }
        if (leftMaterial == nullptr && left.wloMaterialID != right.wloMaterialID) {
            return false;
        }
        right.wloMaterialID = left.wloMaterialID;
        if (!(left == right)) {
            return false;
        }
    }
    return true;
}

bool WallType::equals(const WallType& other, const genPlanInfo& mine, const genPlanInfo& theirs) const
{
    return typeSetting1 == other.typeSetting1 && typeSetting2 == other.typeSetting2 && _main == other._main &&
           layersEqual(other, mine, theirs);
}

bool WallType::equalsWithName(const WallType& other, const genPlanInfo& mine, const genPlanInfo& theirs) const
{
    return name == other.name && equals(other, mine, theirs);
}

bool WallType::hasThickMainLayer() const
{
    return _main != 0 && _main != getLineCount() && getMainLayerThickness() >= gRoundUnitsPerInch;
}

void WallType::setMain(int32_t i)
{
    const auto index = static_cast<uint8_t>(i);
    if (index >= getLineCount()) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "_main >= 0 && _main < getLineCount()");
    }
    _main = index;
}

void WallType::resetToDefaultLines()
{
    wallTypeLayers.assign(2, WallTypeLayer());
    wallTypeLayers[1].wloOffset = 4.0 * gRoundUnitsPerInch;
    _main = 0;
    typeSetting1 = 0;
    typeSetting2 = 0;
}

void WallType::fixForVersion(int32_t version, const genPlanInfo& defaults)
{
    constexpr int kWallMaterialKind = 8;
    if (version < 0 || version >= kVersionWallTypeMainMaterialChecked || wallTypeLayers.empty()) {
        return;
    }
    if (version <= kVersionWallTypeLastLayerPens) {
        for (WallTypeLayer& line : wallTypeLayers) {
            line.wloLineStyle = -1;
            line.wloLineWeight = -1;
            line.wloColor.setByLayer(true);
        }
    }
    // A line carries the material of the layer after it; the last line,
    // with no layer after it, answers for the layer before.
    const size_t line = std::min<size_t>(_main, wallTypeLayers.size() > 1 ? wallTypeLayers.size() - 2 : 0);
    int16_t& material = wallTypeLayers[line].wloMaterialID;
    if (defaults.getMatDesc(material) == nullptr) {
        material = defaults.getDefaultMaterialNumber(kWallMaterialKind);
    }
}

void WallType::repairIfDegenerate()
{
    if (wallTypeLayers.empty() || wallTypeLayers.back().wloOffset <= kDegenerateThickness) {
        resetToDefaultLines();
    }
}

baseIOStream& WallType::write(baseIOStream& stream)
{
    repairIfDegenerate();
    lobject::write(stream);
    stream.writeString(name);
    stream.writeUInt8(_main);
    stream.writeInt32(getLineCount());
    for (const WallTypeLayer& line : wallTypeLayers) {
        line.write(stream);
    }
    stream.writeInt16(typeSetting1);
    stream.writeInt16(typeSetting2);
    return stream;
}

baseIOStream& WallType::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    lobject::read(stream);
    int usedLines = 0;
    if (v >= kVersionWallTypeCountedLines) {
        setName(stream.readString());
    } else {
        char bytes[kMaxNameLength];
        stream.readBytes(bytes, sizeof bytes);
        setName(std::string(bytes, strnlen(bytes, sizeof bytes)));
        usedLines = stream.readUInt8();
    }
    _main = stream.readUInt8();
    if (v < kVersionWallTypeMainUnpadded) {
        stream.skip(1);
    }
    std::vector<WallTypeLayer> lines;
    if (v >= kVersionWallTypeCountedLines) {
        const int32_t count = stream.readInt32();
        stream.checkCount(count, kSmallestLine);
        lines.resize(static_cast<size_t>(count));
        for (WallTypeLayer& line : lines) {
            line.read(stream);
        }
    } else {
        const int records = v >= kVersionWallTypeElevenLines ? 11 : 8;
        if (usedLines > records) {
            throw baseIOStream::exception(baseIOStream::kBadData, "A wall type uses more lines than it holds.");
        }
        for (int i = 0; i < records; ++i) {
            WallTypeLayer line;
            line.read(stream);
            if (i < usedLines) {
                lines.push_back(line);
            }
        }
    }
    wallTypeLayers = std::move(lines);
    if (v < kVersionWallTypeNoRepair) {
        repairIfDegenerate();
    }
    if (v >= kVersionWallTypeLineFlagBlock && v < kVersionWallTypeCountedLines) {
        for (int i = 0; i < 11; ++i) {
            const uint8_t flag = stream.readUInt8();
            if (i < getLineCount()) {
                wallTypeLayers[static_cast<size_t>(i)].wloFlag1 = flag;
            }
        }
    }
    if (v < kVersionWallTypeLineFlag2 && getLineCount() == 2) {
        wallTypeLayers[0].wloFlag2 = 1;
    }
    typeSetting1 = v >= kVersionWallTypeSetting1 ? stream.readInt16() : int16_t(0);
    typeSetting2 = v >= kVersionWallTypeSetting2 ? stream.readInt16() : int16_t(0);
    if (_main >= getLineCount()) {
        throw baseIOStream::exception(baseIOStream::kBadData, "A wall type names a main layer it does not hold.");
    }
    return stream;
}

int32_t WallType::getLastLayerIndex() const
{
    if (wallTypeLayers.empty()) {
        getMessagingSystem().assertionFailed("WallType.h", 107, -1, "!wallTypeLayers.empty()");
        return -1;
    }
    return getLineCount() - 1;
}
