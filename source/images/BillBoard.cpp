#include "images/BillBoard.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "cad/cadBlock.h"
#include "cad/cadBlockInst.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "dimensions/dimenLine.h"
#include "document/plan.h"
#include "draw/ProgramResources.h"
#include "draw/drawingContext.h"
#include "draw/windContext.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Location3.h"
#include "foundation/TextEncoding.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "foundation/transform.h"
#include "host/DrawDevice.h"
#include "images/ImagePathLookup.h"
#include "images/TextRecord.h"
#include "images/imageFiles.h"
#include "images/imageObj.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "materials/MaterialImageCollector.h"
#include "materials/MaterialMoves.h"
#include "model/FindInfo.h"
#include "model/Object3DBounds.h"
#include "model/TaggedObjectStream.h"
#include "shell/TovelView.h"
#include "edit/BoxEditSurfaceData.h"
#include "edit/edit.h"
#include "foundation/Vector3.h"
#include "shape/Surface.h"
#include "rooms/room.h"
#include "shape/ManufacturerTable.h"
#include "shape/OrientedBox3.h"
#include "shell/StringTable.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

constexpr double kBillboardPi = Vector2::kPi;
// The 13 style names.
constexpr int kStyleNamesString = 2622;
// The picture of an aspect ratio cannot be loaded.
constexpr int kAspectPictureUnreadable = 272032174;
// Face kinds: a picture turning toward the camera, and a fixed one.
constexpr int32_t kTurningPictureFace = 90;
constexpr int32_t kFixedPictureFace = 113;

// Fine units per plan unit of the current setting, and one fine unit.
double fineDivisions() { return gLengthSubdivisions; }

// The default size: 10 feet (300 cm), in plan units.
double defaultWidth() { return 10.0 * gUnitsPerFoot; }

int32_t defaultHeight() { return static_cast<int32_t>(std::lround(10.0 * gUnitsPerFoot * fineDivisions())); }

// A record ended before its data: the stream's error.
[[noreturn]] void refuseBillboardData(const char* what)
{
    throw baseIOStream::exception(baseIOStream::kBadData, what);
}

double checkedDouble(double value)
{
    if (!std::isfinite(value)) {
        refuseBillboardData("A picture object holds a value out of range.");
    }
    return value;
}

std::string lowerCopy(const std::string& text)
{
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Title case: leading spaces dropped, runs of spaces made one, each word's
// first letter (after a space, "-" or "/") upper case, the others lower.
std::string titleCase(const std::string& text)
{
    std::string out;
    bool wordStart = true;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ') {
            if (!out.empty() && out.back() != ' ') {
                out.push_back(' ');
            }
            wordStart = true;
            continue;
        }
        out.push_back(static_cast<char>(wordStart ? std::toupper(c) : std::tolower(c)));
        wordStart = c == '-' || c == '/';
    }
    return out;
}

// The outline tables: points as (angle step in degrees, radius in 256ths of
// the half width), bulges in 256ths, and the most arcs drawn.
struct OutlineTable {
    int maxArcs;
    std::vector<std::pair<int, int>> points;
    std::vector<int> bulges;
};

std::vector<std::pair<int, int>> repeated(std::pair<int, int> first, std::vector<std::pair<int, int>> group, int times)
{
    std::vector<std::pair<int, int>> points{first};
    for (int i = 0; i < times; ++i) {
        points.insert(points.end(), group.begin(), group.end());
    }
    return points;
}

const OutlineTable& outlineTable(char name)
{
    static const OutlineTable a{
        56,
        {{0, 208},  {6, 213},  {4, 210},  {4, 200},  {7, 194},  {5, 180},  {10, 181}, {7, 176},  {5, 180},  {6, 184},
         {6, 198},  {4, 212},  {7, 185},  {5, 210},  {10, 213}, {7, 208},  {5, 196},  {6, 200},  {4, 197},  {14, 200},
         {7, 201},  {5, 200},  {10, 197}, {7, 198},  {5, 196},  {6, 200},  {4, 210},  {4, 181},  {7, 196},  {5, 200},
         {10, 197}, {7, 192},  {5, 181},  {15, 160}, {7, 148},  {2, 144},  {5, 148},  {5, 166},  {10, 176}, {7, 195},
         {5, 192},  {6, 199},  {4, 194},  {4, 169},  {7, 192},  {5, 197},  {10, 197}, {7, 192},  {7, 196},  {6, 200},
         {4, 210},  {4, 208},  {7, 201},  {5, 200},  {14, 197}, {10, 208}, {7, 209}},
        {8, 21, 18, 50, 8, 25, 16, 19}};
    static const OutlineTable b{
        8, {{0, 208}, {60, 213}, {40, 210}, {57, 200}, {62, 194}, {21, 196}, {43, 201}, {77, 208}},
        {120, 101, 98, 82, 88, 105, 112}};
    static const OutlineTable c{12, repeated({0, 255}, {{30, 48}, {30, 255}}, 6), {255, 255, 255, 255}};
    static const OutlineTable d{
        9,
        {{0, 224}, {43, 224}, {33, 226}, {31, 103}, {22, 98}, {30, 130}, {50, 216}, {45, 167}, {70, 162}, {36, 224}},
        {160, 128, 128, -128, 224, 144, 112, -1024}};
    static const OutlineTable e{24, repeated({0, 255}, {{15, 48}, {15, 255}}, 12), {511, 511, 511, 511}};
    static const OutlineTable f{18,
                                {{0, 255},
                                 {15, 48},
                                 {20, 221},
                                 {25, 48},
                                 {20, 255},
                                 {18, 50},
                                 {22, 238},
                                 {20, 48},
                                 {22, 255},
                                 {24, 48},
                                 {16, 221},
                                 {20, 40},
                                 {18, 255},
                                 {15, 48},
                                 {20, 238},
                                 {25, 48},
                                 {20, 255},
                                 {20, 50},
                                 {20, 255}},
                                {511, 443, 426, 511, 477, 460, 477, 443}};
    static const OutlineTable g{6, repeated({0, 170}, {{60, 170}}, 6), {0, 0, 0, 0}};
    static const OutlineTable h{2, {{0, 224}, {180, 224}, {180, 224}}, {0, 0}};
    switch (name) {
    case 'A':
        return a;
    case 'B':
        return b;
    case 'C':
        return c;
    case 'D':
        return d;
    case 'E':
        return e;
    case 'F':
        return f;
    case 'G':
        return g;
    default:
        return h;
    }
}

// The table of a style: 1 A, 2 and 8 B, 3 C, 4 D, 10 E, 11 F, 12 G, the
// others H.
char tableOfStyle(int16_t style)
{
    switch (style) {
    case 1:
        return 'A';
    case 2:
    case 8:
        return 'B';
    case 3:
        return 'C';
    case 4:
        return 'D';
    case 10:
        return 'E';
    case 11:
        return 'F';
    case 12:
        return 'G';
    default:
        return 'H';
    }
}

Location2 polar(const Location2& centre, double angle, double radius)
{
    return Location2(centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius);
}

// The points of an arc, start to end, for filling.
void appendArcPoints(std::vector<Location2>& points, const BillBoard::OutlineArc& arc)
{
    const double a0 = std::atan2(arc.start.y - arc.centre.y, arc.start.x - arc.centre.x);
    double a1 = std::atan2(arc.end.y - arc.centre.y, arc.end.x - arc.centre.x);
    // Counter-clockwise unless reversed.
    if (!arc.reversed) {
        while (a1 <= a0) {
            a1 += 2.0 * kBillboardPi;
        }
    } else {
        while (a1 >= a0) {
            a1 -= 2.0 * kBillboardPi;
        }
    }
    constexpr int kSteps = 12;
    for (int i = 0; i < kSteps; ++i) {
        points.push_back(polar(arc.centre, a0 + (a1 - a0) * i / kSteps, arc.radius));
    }
}

} // namespace

// --- Construction -----------------------------------------------------------------------------

BillBoard::BillBoard(Document*)
    : mAxis(Location2(0.0, 0.0), Vector2(0.0, 1.0, defaultWidth() / 2.0)), mHeight(defaultHeight())
{
}

BillBoard::BillBoard(const BillBoard& other)
    : lobject(other), privilegedObject(other), mImageFile(other.mImageFile),
      mHasLegacyPicture(other.mHasLegacyPicture), mPlan(other.mPlan), mAxis(other.mAxis),
      mAspectRatio(other.mAspectRatio), mLayer(other.mLayer),
      mSymbolBlock(other.mSymbolBlock ? static_cast<cadBlock*>(other.mSymbolBlock->clone()) : nullptr),
      mSymbolIndex(other.mSymbolIndex), mHeight(other.mHeight), mElevation(other.mElevation),
      mBaseElevation(other.mBaseElevation), mFixedOrientation(other.mFixedOrientation),
      mReverseImage(other.mReverseImage), mTransparent(other.mTransparent),
      mUseBlockSettings(other.mUseBlockSettings), mTransparentColor(other.mTransparentColor),
      mTolerance(other.mTolerance), mSymbolStyle(other.mSymbolStyle),
      mManufacturer(other.mManufacturer ? std::make_unique<ManufacturerRef>(*other.mManufacturer) : nullptr),
      mExtraRecord(other.mExtraRecord ? std::make_unique<SegmentSet3>(*other.mExtraRecord) : nullptr),
      mFillStyle(other.mFillStyle), mListComponent(other.mListComponent)
{
}

BillBoard::~BillBoard()
{
    if (mPlan != nullptr) {
        std::erase(mPlan->getBillboards(), this);
    }
}

// --- Plan ---------------------------------------------------------------------------------------

void BillBoard::joinPlan(basePlan* target)
{
    lobject::joinPlan(target);
    mPlan = dynamic_cast<plan*>(target);
}

basePlan* BillBoard::getBasePlanPtr() const
{
    return mPlan;
}

// --- Picture -------------------------------------------------------------------------------------

void BillBoard::setImagePath(const std::string& path)
{
    mImageFile.setFile(path, kImageFileKind);
    reloadImage();
}

void BillBoard::reloadImage()
{
    const std::string path = getImagePath();
    if (path.empty()) {
        return;
    }
    const std::string found = resolveImagePath(path, false);
    if (found != path) {
        mImageFile.setFile(found, kImageFileKind);
    }
}

void BillBoard::collectMaterialImages(MaterialImageCollector& collector, int32_t) const
{
    if (const std::string path = getImagePath(); !path.empty()) {
        collector.addImageFile(path);
    }
}

std::string BillBoard::getRelativeImagePath() const
{
    const std::string path = getImagePath();
    const std::string lower = lowerCopy(path);
    for (const char* folder : {"\\images\\", "\\textures\\"}) {
        if (const size_t at = lower.find(folder); at != std::string::npos) {
            return path.substr(at);
        }
    }
    return path;
}

// --- Size and place --------------------------------------------------------------------------------

void BillBoard::setHalfWidth(double halfWidth)
{
    Vector2 v = mAxis.getVector();
    if (halfWidth < 0.0) {
        v = Vector2(-v.dx, -v.dy, -halfWidth);
    } else {
        v.length = halfWidth;
    }
    mAxis = pvector(mAxis.getStart(), v);
}

void BillBoard::setAxis(const pvector& axis)
{
    mAxis = axis;
    setHalfWidth(axis.getLength());
}

void BillBoard::setHeight(int32_t fineUnits)
{
    mHeight = fineUnits;
    setHalfWidth(static_cast<double>(std::lround(fineUnits * mAspectRatio)) * gFineIncrement / 2.0);
}

void BillBoard::setWidth(int32_t fineUnits)
{
    setHalfWidth(fineUnits * gFineIncrement / 2.0);
}

void BillBoard::setDirectionDegrees(double degrees)
{
    Vector2 v = mAxis.getVector();
    v.setAngleDegrees(degrees);
    mAxis = pvector(mAxis.getStart(), v);
}

double BillBoard::getBaseElevation() const
{
    const double e = mElevation * gFineIncrement;
    if (mPlan == nullptr) {
        return e;
    }
    // On the floor of the room it stands in, when that room has a floor.
    const Location2 c = mAxis.getStart();
    if (const room* under = room::findAt(*mPlan, c);
        under != nullptr && under->getRoomType() != RoomType::kOpenBelow &&
        (under->containsPoint(c, nullptr, 0, 0) || under->contains(c))) {
        return under->getFloorElevation() + e;
    }
    return mPlan->getTerrainElevation(c) + e;
}

void BillBoard::convertToMetric(bool toMetric)
{
    setHalfWidth(convertPlanLength(toMetric, mAxis.getLength()));
    mHeight = convertLength32(toMetric, mHeight);
    mElevation = convertLength32(toMetric, mElevation);
    const Location2 c = mAxis.getStart();
    mAxis = pvector(Location2(convertPlanLength(toMetric, c.x), convertPlanLength(toMetric, c.y)), mAxis.getVector());
}

void BillBoard::setSizeIndex(int16_t index)
{
    // Only the sizes: the library element places it at the click.
    const bool toMetric = index == 1;
    setHalfWidth(convertPlanLength(toMetric, mAxis.getLength()));
    mHeight = convertLength32(toMetric, mHeight);
    mElevation = convertLength32(toMetric, mElevation);
}

void BillBoard::move(const Location3& offset)
{
    const Location2 c = mAxis.getStart();
    mAxis = pvector(Location2(c.x + offset.x, c.y + offset.y), mAxis.getVector());
    mOutline.clear();
    if (mPlan != nullptr && offset.z != 0.0) {
        const Document* document = mPlan->getDocument();
        const double divisions = document != nullptr && document->isMetric() ? 10.0 : 16.0;
        mElevation += static_cast<int32_t>(std::lround(offset.z * divisions));
    }
}

void BillBoard::transform(const ::transform& matrix)
{
    if (mFixedOrientation && !mTurnUnlocked) {
        return;
    }
    setAxis(matrix.mapSegment(mAxis));
    mOutline.clear();
}

void BillBoard::scaleAndRotate(const Location2& centre, double factor, double radians)
{
    const Location2 c = mAxis.getStart();
    const double cs = std::cos(radians);
    const double sn = std::sin(radians);
    const double dx = (c.x - centre.x) * factor;
    const double dy = (c.y - centre.y) * factor;
    const Location2 moved(centre.x + dx * cs - dy * sn, centre.y + dx * sn + dy * cs);
    Vector2 direction = mAxis.getVector();
    direction.rotate(radians);
    mAxis = pvector(moved, direction);
    setHalfWidth(direction.length * factor);
    mHeight = static_cast<int32_t>(std::lround(mHeight * std::fabs(factor)));
    if (mHeight < 1) {
        mHeight = 1;
    }
    // The edit tools draw it again without an update: the symbol follows.
    mOutline.clear();
}

void BillBoard::scale(const Location2& centre, double sx, double)
{
    scaleAndRotate(centre, sx, 0.0);
}

void BillBoard::mirror(const pvector& line)
{
    const Vector2 along = line.getVector();
    const double ux = along.dx;
    const double uy = along.dy;
    const double n = std::hypot(ux, uy);
    if (!(n > 0.0)) {
        return;
    }
    const double ax = ux / n;
    const double ay = uy / n;
    const Location2 o = line.getStart();
    const Location2 c = mAxis.getStart();
    // The centre's reflection about the line through o along (ax, ay).
    const double px = c.x - o.x;
    const double py = c.y - o.y;
    const double t = px * ax + py * ay;
    const Location2 reflected(o.x + 2.0 * t * ax - px, o.y + 2.0 * t * ay - py);
    // The direction's reflection about the line's direction.
    const Vector2 d = mAxis.getVector();
    const double dt = d.dx * ax + d.dy * ay;
    Vector2 direction(2.0 * dt * ax - d.dx, 2.0 * dt * ay - d.dy, d.length);
    mAxis = pvector(reflected, direction);
    mOutline.clear();
}

// --- Symbol block ------------------------------------------------------------------------------------

cadBlock* BillBoard::getSymbolBlock() const
{
    if (mSymbolBlock) {
        return mSymbolBlock.get();
    }
    if (mSymbolIndex < 0 || mPlan == nullptr) {
        return nullptr;
    }
    const Document* document = mPlan->getDocument();
    genPlanInfo* info = document != nullptr ? document->getGenInfo() : nullptr;
    if (info == nullptr || mSymbolIndex >= info->getCadBlocks().size()) {
        return nullptr;
    }
    return info->getCadBlocks().getAt(mSymbolIndex);
}

void BillBoard::setPrivateSymbolBlock(std::unique_ptr<cadBlock> block)
{
    mSymbolBlock = std::move(block);
}

void BillBoard::releaseSymbolBlock()
{
    mSymbolBlock.reset();
    mSymbolIndex = -1;
}

void BillBoard::takeOverSymbolBlock(basePlan& target)
{
    if (!mSymbolBlock) {
        return;
    }
    Document* document = target.getDocument();
    genPlanInfo* info = document != nullptr ? document->getGenInfo() : nullptr;
    if (info == nullptr) {
        return;
    }
    auto* copy = static_cast<cadBlock*>(mSymbolBlock->clone());
    if (info->addCadBlock(copy, true)) {
        mSymbolIndex = copy->getPictureIndex();
    } else {
        // An equal block was there already: the copy only learnt its index.
        mSymbolIndex = copy->getPictureIndex();
        delete copy;
    }
    mSymbolBlock.reset();
}

void BillBoard::markUsedBlocks(std::vector<int16_t>& usage, int16_t mark) const
{
    if (mSymbolIndex >= 0 && static_cast<size_t>(mSymbolIndex) < usage.size()) {
        usage[static_cast<size_t>(mSymbolIndex)] = static_cast<int16_t>(usage[static_cast<size_t>(mSymbolIndex)] | mark);
    }
}

// --- Manufacturer and extra record ------------------------------------------------------------------

void BillBoard::setManufacturerRef(int32_t manufacturerId)
{
    mManufacturer = std::make_unique<ManufacturerRef>(manufacturerId);
}

void BillBoard::setExtraRecord(const SegmentSet3* record)
{
    mExtraRecord = record != nullptr ? std::make_unique<SegmentSet3>(*record) : nullptr;
}

// --- Stored form ------------------------------------------------------------------------------------

baseIOStream& BillBoard::write(baseIOStream& stream)
{
    mAxis.write(stream);
    mListComponent.write(stream);
    writePrivileged(stream);
    stream.writeInt32(mHeight);
    stream.writeInt32(mElevation);
    stream.writeInt16(mSymbolStyle);
    stream.writeInt32(mSymbolIndex);
    stream.writeString(getImagePath());
    stream.writeDouble(mAspectRatio);
    mLayer.write(stream);
    stream.writeUInt8(mSymbolBlock ? 1 : 0);
    if (mSymbolBlock) {
        mSymbolBlock->writeObject(stream);
    }
    stream.writeUInt8(mFixedOrientation ? 1 : 0);
    stream.writeUInt8(mTransparent ? 1 : 0);
    stream.writeUInt8(mTransparentColor.red);
    stream.writeUInt8(mTransparentColor.green);
    stream.writeUInt8(mTransparentColor.blue);
    stream.writeInt32(mTolerance);
    stream.writeUInt8(mManufacturer ? 1 : 0);
    if (mManufacturer) {
        stream.writeInt32(mManufacturer->getId());
    }
    stream.writeUInt8(mExtraRecord ? 1 : 0);
    if (mExtraRecord) {
        mExtraRecord->write(stream);
    }
    mFillStyle.write(stream);
    stream.writeUInt8(mUseBlockSettings ? 1 : 0);
    stream.writeUInt8(mReverseImage ? 1 : 0);
    return stream;
}

baseIOStream& BillBoard::read(baseIOStream& stream)
{
    attachToPlan(stream.getCurrentPlan());
    // Earlier builds of this program stored billboards without their data:
    // such a record holds nothing to read, and the billboard keeps its
    // defaults.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    const int32_t v = stream.getVersion();
    const double fine = gFineIncrement;
    // 1: the centre, and from 1242 on the direction and half width.
    if (v >= kVersionBillboardAxis) {
        pvector axis;
        axis.read(stream);
        checkedDouble(axis.getStart().x);
        checkedDouble(axis.getStart().y);
        checkedDouble(axis.getVector().dx);
        checkedDouble(axis.getVector().dy);
        checkedDouble(axis.getLength());
        mAxis = axis;
    } else {
        Location2 centre;
        centre.read(stream);
        checkedDouble(centre.x);
        checkedDouble(centre.y);
        mAxis = pvector(centre, mAxis.getVector());
    }
    {
        const Vector2& d = mAxis.getVector();
        if (d.length * d.dx == 0.0 && d.length * d.dy == 0.0) {
            mAxis = pvector(mAxis.getStart(), d.length < 0.0 ? Vector2(0.0, -1.0, -d.length) : Vector2(0.0, 1.0, d.length));
        }
    }
    // 2: the materials-list part and the library part.
    if (v >= kVersionBillboardListComponent) {
        mListComponent.read(stream);
    }
    if (v >= kVersionBillboardPrivileged) {
        readPrivileged(stream);
    }
    // 3: width (before 1242), height and elevation.
    if (v >= kVersionBillboardWideSizes) {
        if (v < kVersionBillboardAxis) {
            setHalfWidth(stream.readInt32() * fine / 2.0);
        }
        mHeight = stream.readInt32();
        mElevation = stream.readInt32();
    } else {
        setHalfWidth(stream.readInt16() * fine / 2.0);
        mHeight = stream.readInt16();
        mElevation = stream.readInt16();
    }
    if (mAxis.getLength() <= 0.0) {
        setHalfWidth(1.0);
    }
    if (mHeight < 1) {
        mHeight = 1;
    }
    // 4: values older files kept and this one drops.
    if (v < kVersionBillboardOldSkipA) {
        stream.skip(v >= kVersionBillboardOldSkipAWide ? 4 : 2);
    }
    if (v < kVersionBillboardOldSkipB) {
        stream.skip(6);
    }
    // 5, 6: symbol style and index.
    if (v == kVersionBillboardStyleShifted) {
        mSymbolStyle = static_cast<int16_t>(stream.readInt16() + 1);
    } else if (v < kVersionBillboardStyle) {
        mSymbolStyle = 0;
    } else {
        mSymbolStyle = stream.readInt16();
    }
    if (mSymbolStyle < 0 || mSymbolStyle >= kStyleCount) {
        mSymbolStyle = kStyleOther;
    }
    if (v == kVersionBillboardStyleShifted) {
        mAspectRatio = checkedDouble(stream.readFloat());
    }
    mSymbolIndex = v >= kVersionBillboardWideSymbolIndex ? stream.readInt32() : stream.readInt16();
    // 7: older padding.
    if (v < kVersionBillboardOldRecord) {
        stream.skip(6);
    }
    if (v < kVersionBillboardOldBlock) {
        stream.skip(48);
    }
    if (v < kVersionBillboardOldSkipC) {
        stream.skip(3);
    }
    if (v < kVersionBillboardOldRecord) {
        stream.skip(3);
    }
    // 8: the picture's path, or whether the next record holds it.
    if (v > kVersionBillboardLegacyPicture) {
        const std::string path = stream.readString();
        mImageFile.setFile(path, kImageFileKind);
        reloadImage();
    } else {
        mHasLegacyPicture = stream.readInt32() != 0;
    }
    if (v < kVersionBillboardOldBlock) {
        stream.skip(6);
    }
    // 10: the aspect ratio.
    if (v >= kVersionBillboardStyle) {
        mAspectRatio = checkedDouble(v >= kVersionBillboardDoubleRatio ? stream.readDouble() : stream.readFloat());
    } else if (v != kVersionBillboardStyleShifted) {
        mAspectRatio = 1.0;
    }
    // 11: the layer.
    if (v < kVersionBillboardOldRecord) {
        stream.skip(4);
    }
    if (v >= kVersionBillboardLayer) {
        mLayer.read(stream);
    }
    // 12: a private symbol block.
    if (v >= kVersionBillboardSymbolBlock && stream.readUInt8() != 0) {
        lobject* object = readObject(stream);
        if (object != nullptr && object->which() != kNullObjectType && dynamic_cast<cadBlock*>(object) == nullptr) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "tobj != NULL");
            delete object;
            object = nullptr;
        }
        mSymbolBlock.reset(object != nullptr && object->which() != kNullObjectType ? static_cast<cadBlock*>(object)
                                                                                    : nullptr);
    }
    // 13: fixed orientation, and from 1061 to 1241 the direction and half
    // width as a vector.
    if (v < kVersionBillboardFixedOrientation) {
        mFixedOrientation = false;
        setDirectionDegrees(90.0);
    } else {
        mFixedOrientation = stream.readUInt8() != 0;
        if (v < kVersionBillboardAxis) {
            Vector2 direction;
            direction.read(stream);
            checkedDouble(direction.dx);
            checkedDouble(direction.dy);
            checkedDouble(direction.length);
            mAxis = pvector(mAxis.getStart(), direction);
            setHalfWidth(direction.length);
        }
        if (v < kVersionBillboardFixedTurned && mFixedOrientation) {
            setDirectionDegrees(mAxis.getVector().getAngleDegrees() - 180.0);
        }
    }
    // 14: transparency.
    if (v >= kVersionBillboardTransparency) {
        mTransparent = stream.readUInt8() != 0;
        mTransparentColor.red = stream.readUInt8();
        mTransparentColor.green = stream.readUInt8();
        mTransparentColor.blue = stream.readUInt8();
        mTolerance = stream.readInt32();
    } else {
        mTransparent = false;
        mTransparentColor = rgbColor();
        mTolerance = 0;
    }
    // 15: manufacturer and extra record.
    if (v >= kVersionBillboardManufacturer) {
        if (stream.readUInt8() != 0) {
            mManufacturer = std::make_unique<ManufacturerRef>(stream.readInt32());
        } else {
            mManufacturer.reset();
        }
    }
    if (v >= kVersionBillboardSegmentSet) {
        if (stream.readUInt8() != 0) {
            auto record = std::make_unique<SegmentSet3>();
            record->read(stream);
            mExtraRecord = std::move(record);
        } else {
            mExtraRecord.reset();
        }
    }
    // 16: fill, block settings and mirror.
    if (v >= kVersionBillboardFill) {
        mFillStyle.read(stream);
    }
    mUseBlockSettings = v >= kVersionBillboardUseBlockSettings ? stream.readUInt8() != 0 : true;
    if (v >= kVersionBillboardReverse) {
        mReverseImage = stream.readUInt8() != 0;
    }
    mOutline.clear();
    return stream;
}

BillBoard* BillBoard::readRecord(pictIO& file, plan& floor, bool keepWidth)
{
    auto board = std::make_unique<BillBoard>(floor.getDocument());
    board->attachToPlan(&floor);
    if (!file.readObject(*board)) {
        // The reader has told the user; the damaged picture is left out.
        board->joinPlan(nullptr);
        return nullptr;
    }
    const int32_t version = file.getVersion();
    if (version <= kVersionBillboardLegacyPicture && board->mHasLegacyPicture) {
        const std::string stored = readTextRecord(file, false);
        if (!stored.empty()) {
            board->setImagePath(resolveImagePath(stored, true));
        }
    }
    board->mHasLegacyPicture = false;
    if (!keepWidth && version < kVersionBillboardStyle) {
        const std::string path = board->getImagePath();
        std::error_code error;
        if (!path.empty() && std::filesystem::is_regular_file(path, error)) {
            board->mAspectRatio = getImageAspectRatio(path);
            board->setWidth(static_cast<int32_t>(std::lround(board->mAspectRatio * board->mHeight)));
        }
    }
    BillBoard* placed = board.release();
    floor.addBillboard(placed);
    return placed;
}

// --- Equality ---------------------------------------------------------------------------------------

bool BillBoard::isSameAs(const lobject* other) const
{
    if (other == this) {
        return true;
    }
    if (!lobject::isSameAs(other)) {
        return false;
    }
    const auto* o = dynamic_cast<const BillBoard*>(other);
    if (o == nullptr) {
        return false;
    }
    const auto fineWidth = [](const BillBoard& b) {
        return std::lround(2.0 * b.getHalfWidth() * fineDivisions());
    };
    const bool sameManufacturer = (mManufacturer == nullptr) == (o->mManufacturer == nullptr) &&
                                  (mManufacturer == nullptr || *mManufacturer == *o->mManufacturer);
    const bool sameExtra = (mExtraRecord == nullptr) == (o->mExtraRecord == nullptr) &&
                           (mExtraRecord == nullptr || *mExtraRecord == *o->mExtraRecord);
    return getImagePath() == o->getImagePath() && fineWidth(*this) == fineWidth(*o) && mHeight == o->mHeight &&
           mSymbolStyle == o->mSymbolStyle && mSymbolIndex == o->mSymbolIndex && sameManufacturer && sameExtra;
}

void BillBoard::collectSameObjects(std::vector<BillBoard*>& same, bool inSameRoom) const
{
    if (mPlan == nullptr) {
        return;
    }
    const int32_t ownRoom = inSameRoom ? findRoom(mPlan) : -1;
    for (BillBoard* other : mPlan->getBillboards()) {
        if (other == nullptr || !other->isSameAs(this)) {
            continue;
        }
        if (inSameRoom && other->findRoom(mPlan) != ownRoom) {
            continue;
        }
        same.push_back(other);
    }
}

bool BillBoard::isSameDefinition(const BillBoard& o) const
{
    const auto manufacturerId = [](const BillBoard& b) {
        return b.mManufacturer ? b.mManufacturer->getId() : ManufacturerRef().getId();
    };
    const bool sameExtra = (mExtraRecord == nullptr) == (o.mExtraRecord == nullptr) &&
                           (mExtraRecord == nullptr || *mExtraRecord == *o.mExtraRecord);
    return privilegedObject::operator==(o) && getImagePath() == o.getImagePath() && mHeight == o.mHeight &&
           getBaseElevation() == o.getBaseElevation() && mAspectRatio == o.mAspectRatio &&
           mAxis.getStart() == o.mAxis.getStart() && mAxis.getVector().dx == o.mAxis.getVector().dx &&
           mAxis.getVector().dy == o.mAxis.getVector().dy && mAxis.getLength() == o.mAxis.getLength() &&
           mLayer == o.mLayer && mSymbolIndex == o.mSymbolIndex && mFixedOrientation == o.mFixedOrientation &&
           mReverseImage == o.mReverseImage && mTransparent == o.mTransparent &&
           mUseBlockSettings == o.mUseBlockSettings && mTransparentColor == o.mTransparentColor &&
           mTolerance == o.mTolerance && mSymbolStyle == o.mSymbolStyle && manufacturerId(*this) == manufacturerId(o) &&
           sameExtra && mFillStyle == o.mFillStyle;
}

// --- Bounds and picking -------------------------------------------------------------------------------

void BillBoard::addToBounds(TovelView*, BoundingBox& box) const
{
    const double r = mAxis.getLength();
    if (r > 0.0) {
        box.extendCircle(mAxis.getStart(), r);
    }
}

double BillBoard::getPickDistance(const Location2& point, double tolerance) const
{
    const double d = point.distanceTo(mAxis.getStart());
    if (d < mAxis.getLength() && d >= tolerance && d > 2.220446e-16) {
        return tolerance - tolerance / d;
    }
    return d;
}

void BillBoard::findHit(FindInfo& info, FindInfoResult& result)
{
    result.mDistance = getPickDistance(info.mPoint, info.mTolerance);
    result.mPart = 0;
}

// --- 3D ------------------------------------------------------------------------------------------------

void BillBoard::build3DFaces(plan3D& model)
{
    const double b = getBaseElevation();
    mBaseElevation = b;
    const double t = b + mHeight * gFineIncrement;
    int32_t index = -1;
    if (mPlan != nullptr) {
        const auto& list = mPlan->getBillboards();
        if (const auto it = std::find(list.begin(), list.end(), this); it != list.end()) {
            index = static_cast<int32_t>(it - list.begin());
        }
    }
    Vector2 side = mAxis.getVector();
    side.rotate(-kBillboardPi / 2.0);
    const Location2 c = mAxis.getStart();
    const double r = mAxis.getLength();
    const Location2 a(c.x + side.dx * r, c.y + side.dy * r);
    const Location2 bb(c.x - side.dx * r, c.y - side.dy * r);
    const std::array<Location3, 4> corners{Location3(a.x, a.y, b), Location3(bb.x, bb.y, b),
                                           Location3(bb.x, bb.y, t), Location3(a.x, a.y, t)};
    const std::array<uint8_t, 4> hidden{0, 0, 0, 0};
    Face* face = model.addPolygonFace(corners.data(), hidden.data(), 4, false, index,
                                      mFixedOrientation ? kFixedPictureFace : kTurningPictureFace, 0, this, true);
    if (face != nullptr) {
        // Seen and picked from both sides, as flat pictures are.
        face->setFlag(Face::kTwoSided, 1);
        face->setFlag(Face::kPickBothSides, 1);
    }
}

void BillBoard::setFacesValid(bool valid)
{
    if (!valid) {
        clearFaces();
        invalidatePlanCache();
    }
    lobject::setFacesValid(valid);
}

void BillBoard::checkGroundChange()
{
    if (!areFacesValid() || mPlan == nullptr) {
        return;
    }
    if (getBaseElevation() != mBaseElevation) {
        mPlan->invalidateObject(this, 0, true);
    }
}

void BillBoard::checkAllGroundChanges(plan& floor)
{
    // A copy: drawing again may change the list.
    const std::vector<BillBoard*> boards = floor.getBillboards();
    for (BillBoard* board : boards) {
        if (board != nullptr) {
            board->checkGroundChange();
        }
    }
}

// --- Moving between plans and documents -------------------------------------------------------------

void BillBoard::moveToPlan(basePlan* target, basePlan* source)
{
    plan* floor = target != nullptr ? target->getPlanPtr() : nullptr;
    if (floor == nullptr) {
        return;
    }
    takeOverSymbolBlock(*floor);
    if (mPlan != floor) {
        if (mPlan != nullptr) {
            std::erase(mPlan->getBillboards(), this);
        }
        auto& list = floor->getBillboards();
        if (std::find(list.begin(), list.end(), this) == list.end()) {
            list.push_back(this);
        }
    }
    attachToPlan(floor);
    moveMaterialsBetweenDocuments(*this, floor, source);
}

void BillBoard::releaseFromDocument()
{
    if (!mSymbolBlock) {
        if (const cadBlock* shared = getSymbolBlock()) {
            // The copy belongs to no document: it outlives this one.
            mSymbolBlock.reset(static_cast<cadBlock*>(shared->clone()));
            mSymbolBlock->releaseIdentity();
        }
    }
    mSymbolIndex = -1;
    if (mPlan != nullptr) {
        std::erase(mPlan->getBillboards(), this);
    }
    lobject::joinPlan(nullptr);
    mPlan = nullptr;
}

// --- Bounds in 3D and snapping ------------------------------------------------------------------------

void BillBoard::getAxes(OrientedBox3& frame) const
{
    const Location2 c = mAxis.getStart();
    const double r = mAxis.getLength();
    frame.origin = Location3(c.x - r, c.y - r, getBaseElevation());
    frame.x = Location3(2.0 * r, 0.0, 0.0);
    frame.y = Location3(0.0, 2.0 * r, 0.0);
    frame.z = Location3(0.0, 0.0, mHeight * gFineIncrement);
}

void BillBoard::get3DBoundsIn(TovelView& view, Object3DBounds& result, bool withCentre) const
{
    const Location2 c = mAxis.getStart();
    const double r = mAxis.getLength();
    const double bottom = getBaseElevation();
    const double top = bottom + mHeight * gFineIncrement;
    // The side across the line of sight; looking straight down, the
    // picture's own plane.
    Vector2 side(-mAxis.getVector().dy, mAxis.getVector().dx, 1.0);
    const Vector2 look = view.getViewDirection().toVector2();
    if (look.length > 1e-9 && std::hypot(look.dx, look.dy) > 0.0) {
        side = Vector2(-look.dy, look.dx, 1.0);
    }
    const double n = std::hypot(side.dx, side.dy);
    const double sx = side.dx / n * r;
    const double sy = side.dy / n * r;
    if (withCentre) {
        result.centre = Location3(c.x, c.y, bottom + mHeight * gFineIncrement / 2.0);
    }
    for (const double z : {bottom, top}) {
        result.points.emplace_back(c.x + sx, c.y + sy, z);
        result.points.emplace_back(c.x - sx, c.y - sy, z);
    }
}

void BillBoard::addSnapPoints(std::vector<Location2>& points) const
{
    points.push_back(mAxis.getStart());
}

// --- Plan symbol -----------------------------------------------------------------------------------------

std::vector<BillBoard::OutlineArc> BillBoard::makeOutline(int16_t style, const Location2& centre, double halfWidth,
                                                         double angle)
{
    const OutlineTable& table = outlineTable(tableOfStyle(style));
    std::vector<OutlineArc> arcs;
    const double r = halfWidth;
    double a = 0.0;
    double previousEnd = 0.0;
    const size_t pointCount = table.points.size();
    for (int i = 0; i < table.maxArcs && previousEnd + 0.00001 <= 2.0 * kBillboardPi && size_t(i) + 1 < pointCount; ++i) {
        a += table.points[size_t(i)].first * kBillboardPi / 180.0;
        const double endAngle = a + table.points[size_t(i) + 1].first * kBillboardPi / 180.0;
        const double rS = r * table.points[size_t(i)].second / 256.0;
        const double rE = r * table.points[size_t(i) + 1].second / 256.0;
        OutlineArc arc;
        arc.start = polar(centre, a + angle, rS);
        arc.end = polar(centre, endAngle + angle, rE);
        const Location2 m((arc.start.x + arc.end.x) / 2.0, (arc.start.y + arc.end.y) / 2.0);
        double nx = -(arc.end.y - arc.start.y);
        double ny = arc.end.x - arc.start.x;
        const double nl = std::hypot(nx, ny);
        if (nl > 0.0) {
            nx /= nl;
            ny /= nl;
        }
        const int bulge = table.bulges[size_t(i) % table.bulges.size()];
        const double offset = (rS + rE) / 2.0 * std::abs(bulge) / 256.0;
        const double sign = bulge < 0 ? -1.0 : 1.0;
        arc.centre = Location2(m.x + sign * nx * offset, m.y + sign * ny * offset);
        arc.reversed = bulge < 0;
        arc.radius = arc.start.distanceTo(arc.centre);
        arcs.push_back(arc);
        previousEnd = endAngle;
    }
    return arcs;
}

void BillBoard::drawOutline(drawingContext& context)
{
    std::vector<OutlineArc> arcs = mOutline;
    if (arcs.empty()) {
        arcs = makeOutline(mSymbolStyle, mAxis.getStart(), mAxis.getLength(), mAxis.getVector().getAngle());
    }
    if (mFillStyle.getPattern() != 0) {
        std::vector<Location2> points;
        for (const OutlineArc& arc : arcs) {
            appendArcPoints(points, arc);
        }
        context.fillPolygon(points, mFillStyle.getPattern(), mFillStyle.getSpacing(), mFillStyle.getAngle(),
                            mFillStyle.getColor(rgbColor(255, 255, 255)), 0.0, 0.0, 0);
    }
    for (const OutlineArc& arc : arcs) {
        // The arc turns clockwise from start to end when it is reversed.
        context.drawArc(arc.centre, arc.radius, arc.start, arc.end, arc.reversed);
    }
    if (!context.isSingleColorMode()) {
        mOutline = std::move(arcs);
    }
}

void BillBoard::drawBranchStar(drawingContext& context) const
{
    const double a = 2.0 * kBillboardPi / 11.0;
    const Location2 c = mAxis.getStart();
    const double r = mAxis.getLength();
    // The centre's x as a 16-bit value (wrapped, never converted out of
    // range), so that neighbouring trees are turned differently.
    const double xi = std::trunc(c.x);
    const int64_t wide = std::fabs(xi) < 9.2e18 ? static_cast<int64_t>(xi) : 0;
    const auto k16 = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(wide) & 0xFFFFu));
    const int k = k16 % 20;
    const double offset = a * k / 20.0;
    for (int j = 0; j < 11; ++j) {
        const double phi = a * j + offset;
        const Location2 p = polar(c, phi, r / 2.0);
        context.drawLine(c, p);
        for (int m = 0; m < 6; ++m) {
            context.drawLine(p, polar(p, phi - a + m * a / 3.0, r / 2.0));
        }
    }
}

void BillBoard::drawPlaneLine(drawingContext& context) const
{
    const Location2 c = mAxis.getStart();
    const Vector2 d = mAxis.getVector();
    const double r = mAxis.getLength();
    const Location2 p(-d.dy * r, d.dx * r);
    const Location2 t(d.dx * r / 4.0, d.dy * r / 4.0);
    const Location2 plus(c.x + p.x, c.y + p.y);
    const Location2 minus(c.x - p.x, c.y - p.y);
    context.drawLine(c, plus);
    context.drawLine(c, minus);
    for (const Location2& end : {plus, minus}) {
        context.drawLine(end, Location2(end.x - t.x, end.y - t.y));
        context.drawLine(end, Location2(end.x + t.x, end.y + t.y));
    }
}

void BillBoard::drawIMark(drawingContext& context) const
{
    const Location2 c = mAxis.getStart();
    const double r = mAxis.getLength();
    context.drawLine(Location2(c.x, c.y + r / 2.0), Location2(c.x, c.y - r / 2.0));
    for (const double y : {c.y + r / 2.0, c.y - r / 2.0}) {
        context.drawLine(Location2(c.x + r / 4.0, y), Location2(c.x - r / 4.0, y));
    }
}

void BillBoard::drawOrientationLine(drawingContext& context) const
{
    if (mSymbolStyle == kStyleLine || !mFixedOrientation || !context.isSingleColorMode()) {
        return;
    }
    const Location2 c = mAxis.getStart();
    const Vector2 d = mAxis.getVector();
    const double r = mAxis.getLength();
    context.drawLine(Location2(c.x - d.dy * r, c.y + d.dx * r), Location2(c.x + d.dy * r, c.y - d.dx * r));
}

void BillBoard::drawObject(drawingContext& context)
{
    const LayerID layer = getEffectiveLayerId();
    if (!context.isLayerDisplayed(layer) || !(mAxis.getLength() > 0.0)) {
        return;
    }
    drawingContext::layerSelector selected(context, layer);
    if (getSymbolBlock() != nullptr) {
        drawBlockSymbol(context);
    } else if (mSymbolStyle == kStyleTree1) {
        drawBranchStar(context);
    } else if (mSymbolStyle == kStyleLine) {
        drawPlaneLine(context);
    } else {
        drawOutline(context);
        if (tableOfStyle(mSymbolStyle) == 'H') {
            drawIMark(context);
        }
    }
    drawOrientationLine(context);
}

void BillBoard::drawSelected(drawingContext& context, edit& controller)
{
    const std::shared_ptr<FindInfoData> params = controller.getSurfaceParams();
    for (int face = 0; face < 6; ++face) {
        if (params != nullptr && params == getBoxEditSurfaceData(face)) {
            lobject::drawSelected(context, controller);
            return;
        }
    }
    if (getSymbolBlock() == nullptr) {
        lobject::drawSelected(context, controller);
        return;
    }
    static const std::shared_ptr<const Surface> planSurface = std::make_shared<Surface>();
    drawingContext::surfaceSelector onPlan(context, planSurface);
    drawingContext::flatDrawingScope notFlat(context, false);
    drawingContext::layerSelector selected(context, getEffectiveLayerId());
    drawBlockSymbol(context);
    drawOrientationLine(context);
}

void BillBoard::drawBlockSymbol(drawingContext& context)
{
    cadBlock* block = getSymbolBlock();
    if (block == nullptr) {
        return;
    }
    Document* document = mPlan != nullptr ? mPlan->getDocument() : nullptr;
    cadBlockInst instance(document);
    instance.setCachedBlock(block, true);
    const pvector box = instance.getAxis();
    const double length = box.getLength();
    const double depth = instance.getWidth();
    const double biggest = std::max(length, depth);
    if (!(biggest > 0.0)) {
        return;
    }
    // The middle of its length on the picture's centre, turned by the
    // picture's direction, scaled to the picture's width about that middle.
    Vector2 direction = box.getVector();
    direction.rotate(mAxis.getVector().getAngle());
    const double scale = 2.0 * mAxis.getLength() / biggest;
    const double scaledLength = std::fabs(length * scale);
    const Location2 c = mAxis.getStart();
    const Location2 origin(c.x - direction.dx * scaledLength / 2.0, c.y - direction.dy * scaledLength / 2.0);
    instance.setAxis(pvector(origin, Vector2(direction.dx, direction.dy, scaledLength)));
    instance.setWidth(std::fabs(depth * scale));
    uint16_t flags = instance.getInstanceFlags();
    if (mUseBlockSettings) {
        instance.setInstanceFlags(static_cast<uint16_t>(flags | cadBlockInst::kOwnAttributes));
        context.drawBlockInstance(instance);
        return;
    }
    instance.setInstanceFlags(static_cast<uint16_t>(flags & ~cadBlockInst::kOwnAttributes));
    instance.setLayerId(getEffectiveLayerId());
    instance.setFill(mFillStyle);
    context.drawBlockInstance(instance);
}

void BillBoard::update()
{
    lobject::update();
    mOutline.clear();
}

// --- Dimensions -------------------------------------------------------------------------------------

void BillBoard::addDimensionPoints(dimenLine& line, TovelView& view)
{
    // Display option 83: bit 19 of the third word.
    constexpr uint32_t kPictureCentreOption = 1u << 19;
    if (dynamic_cast<const plan*>(view.getBasePlanPtr()) == nullptr ||
        (view.getDisplayOptions()[2] & kPictureCentreOption) == 0) {
        return;
    }
    line.addDimensionPoint(view.getPickTolerance(), *this, kCentrePoint);
}

void BillBoard::getDimensionMarks(const dimenLine&, std::vector<dimenMark>& marks)
{
    marks.push_back(dimenLine::makeMark(this, kCentrePoint));
}

Location2 BillBoard::getDimensionPoint(int16_t) const
{
    return mAxis.getStart();
}

double BillBoard::distanceToDimensionPoint(const dimenLine& line, int16_t kind) const
{
    const double d = line.pointSide(getDimensionPoint(kind));
    const double r = mAxis.getLength();
    if (std::fabs(d) <= r) {
        return 0.0;
    }
    return d > 0.0 ? d - r : d + r;
}

// --- Previews ------------------------------------------------------------------------------------------

void BillBoard::drawSymbol(coreWindow& window, drawingContext& context, bool)
{
    windowPreviewContext preview(context, &window);
    host::Device* device = preview.getHDC();
    const std::string path = getImagePath();
    if (!preview.hasClient() || device == nullptr || path.empty()) {
        return;
    }
    PictureTransparency transparency;
    transparency.custom = mTransparent;
    transparency.colour = mTransparentColor;
    transparency.tolerance = mTolerance;
    drawImageFileFitted(*device, path, preview.getClient(), transparency, mReverseImage);
}

void BillBoard::drawPreview(drawingContext& context, const IntRect& rectangle)
{
    drawPreview(context, rectangle, false);
}

void BillBoard::drawPreview(drawingContext& context, const IntRect& rectangle, bool framed)
{
    // A picture whose file has gone is looked for again.
    std::error_code error;
    if (!std::filesystem::is_regular_file(getImagePath(), error)) {
        reloadImage();
    }
    host::Device* device = context.getHDC();
    const std::string path = getImagePath();
    if (device == nullptr || path.empty()) {
        return;
    }
    if (framed && drawDescriptionText(context, rectangle)) {
        return;
    }
    constexpr int32_t kFrameInset = 5;
    IntRect inside = rectangle;
    std::string shown = path;
    if (framed) {
        inside = {rectangle.left + kFrameInset, rectangle.top + kFrameInset, rectangle.right - kFrameInset,
                  rectangle.bottom - kFrameInset};
    } else if (const std::string thumbnail = findThumbnailBeside(path); !thumbnail.empty()) {
        shown = thumbnail;
    }
    if (inside.right <= inside.left || inside.bottom <= inside.top) {
        return;
    }
    PictureTransparency transparency;
    transparency.opaque = !mTransparent;
    transparency.custom = mTransparent;
    transparency.colour = mTransparentColor;
    transparency.tolerance = mTolerance;
    if (!drawImageFileFitted(*device, shown, inside, transparency)) {
        reportInternalErrorCode("source/billboard", __LINE__, 314007703);
    }
}

std::string BillBoard::findDescriptionText(const std::string& picturePath)
{
    if (picturePath.empty() || !fileString(picturePath).getArchivePath().empty()) {
        return {};
    }
    for (const char* extension : {".TXT", ".txt"}) {
        std::filesystem::path text(picturePath);
        text.replace_extension(extension);
        std::error_code error;
        if (std::filesystem::is_regular_file(text, error)) {
            return text.string();
        }
    }
    return {};
}

std::vector<std::string> BillBoard::wrapDescriptionText(const std::string& text, int32_t width,
                                                        const std::function<int32_t(const std::string&)>& measure)
{
    std::vector<std::string> lines;
    // The length of the first character of a UTF-8 text.
    const auto firstCharacter = [](const std::string& s) {
        size_t n = 1;
        while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) {
            ++n;
        }
        return n;
    };
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find_first_of("\r\n", at);
        const bool lastLine = end == std::string::npos;
        if (lastLine) {
            end = text.size();
        }
        std::string rest = text.substr(at, end - at);
        if (rest.empty()) {
            lines.emplace_back();
        }
        while (!rest.empty()) {
            std::string line = rest;
            while (line.size() > firstCharacter(line) && measure(line) > width) {
                // One character off the end.
                size_t cut = line.size() - 1;
                while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) {
                    --cut;
                }
                line.resize(cut);
            }
            rest.erase(0, line.size());
            lines.push_back(std::move(line));
        }
        if (lastLine) {
            break;
        }
        // "\r\n" ends one line.
        at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

bool BillBoard::drawDescriptionText(drawingContext& context, const IntRect& rectangle) const
{
    const std::string file = findDescriptionText(getImagePath());
    host::Device* device = context.getHDC();
    if (file.empty() || device == nullptr) {
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    constexpr std::streamsize kMostBytes = 1024;
    std::string bytes(static_cast<size_t>(kMostBytes), '\0');
    in.read(bytes.data(), kMostBytes);
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    const std::string text = convertToUtf8(bytes);

    host::Font* font = createPlainFont(15, 5, host::kFontWeightNormal);
    host::DeviceObject* previous = device->select(font);
    device->fillRect(rectangle, *static_cast<host::Brush*>(host::getStockObject(host::StockObject::WhiteBrush)));
    host::TextMetrics metrics;
    device->getTextMetrics(metrics);
    const int32_t advance = metrics.height + metrics.externalLeading;
    const int32_t width = rectangle.right - rectangle.left - 10;
    const auto measure = [device](const std::string& line) {
        int32_t cx = 0;
        int32_t cy = 0;
        device->getTextExtent(line, cx, cy);
        return cx;
    };
    int32_t y = rectangle.top;
    for (const std::string& line : wrapDescriptionText(text, width, measure)) {
        if (!line.empty()) {
            device->extTextOut(rectangle.left + 5, y, line, nullptr);
        }
        y += advance;
    }
    if (previous != nullptr) {
        device->select(previous);
    }
    host::deleteObject(font);
    return true;
}

double BillBoard::getImageAspectRatio(const std::string& path)
{
    const std::shared_ptr<imageObj> picture = loadImageFile(path, nullptr);
    if (picture == nullptr || !picture->isOk()) {
        getMessagingSystem().report("source/billboard", __LINE__, kWarning, kAspectPictureUnreadable, nullptr, {},
                                    MessageValues{MessageValue(path)});
        return 1.0;
    }
    const int w = imageWidth(picture.get());
    const int h = imageHeight(picture.get());
    return w > 0 && h > 0 ? static_cast<double>(w) / h : 1.0;
}

// --- Materials list ----------------------------------------------------------------------------------------

bool BillBoard::isPlantStyle(int16_t style)
{
    return (style >= 0 && style <= 3) || style == 8 || (style >= 10 && style <= 12);
}

std::string BillBoard::getStyleName(int16_t style)
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        const std::string all = loadResourceString(kStyleNamesString);
        size_t from = 0;
        while (from <= all.size()) {
            const size_t comma = all.find(',', from);
            list.push_back(all.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
            if (comma == std::string::npos) {
                break;
            }
            from = comma + 1;
        }
        return list;
    }();
    return style >= 0 && static_cast<size_t>(style) < names.size() ? names[size_t(style)] : std::string();
}

int32_t BillBoard::getListedHeight(int32_t height, bool metric)
{
    const int32_t divisions = metric ? 10 : 16;
    int32_t value = height - height % divisions;
    if (!metric && value > 96 * 16) {
        value -= value % 192;
    }
    return value;
}

std::string BillBoard::getListSizeText() const
{
    const bool metric = gUseMetric != 0;
    const int32_t value = getListedHeight(mHeight, metric);
    const std::string style = getStyleName(mSymbolStyle);
    if (metric) {
        return std::to_string(value) + "mm " + style;
    }
    return formatLengthString(value, true, true) + " " + style;
}

void BillBoard::addMaterialListItems(matList& list)
{
    const std::string path = getImagePath();
    if (!isPlantStyle(mSymbolStyle) || path.empty()) {
        return;
    }
    if (const polyLineS* area = list.getAreaPolyline(); area != nullptr && !area->isInside(mAxis.getStart())) {
        return;
    }
    // The file's title: no folder (of either kind of separator), no extension.
    std::string title = path;
    if (const size_t slash = title.find_last_of("/\\"); slash != std::string::npos) {
        title = title.substr(slash + 1);
    }
    if (const size_t dot = title.find_last_of('.'); dot != std::string::npos && dot > 0) {
        title.resize(dot);
    }
    matRecord row;
    row.setDescription(titleCase(title));
    row.setSizeText(getListSizeText());
    int32_t count = 0;
    list.addRecord(row, kPlantListCategory, count, 1, false, false, false);
}
