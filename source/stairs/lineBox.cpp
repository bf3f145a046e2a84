#include "stairs/lineBox.h"

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "stairs/path.h"

namespace {

constexpr const char* kLineBoxSource = "lineBox";
// A line box was asked to draw itself.
constexpr long long kLineBoxDrawn = 314004445;
// An edge read shorter than this is given a usable length.
constexpr double kShortestReadEdge = 0.01;
constexpr double kReadEdgeUnitSteps = 10.0;

std::unique_ptr<polyLineS> copyOutline(const polyLineS* outline)
{
    return outline != nullptr ? std::make_unique<polyLineS>(*outline) : nullptr;
}

} // namespace

lineBox::lineBox() = default;

lineBox::lineBox(const lineBox& other)
    : utility(other), mReservedShort(other.mReservedShort), mReserved(other.mReserved),
      mNumTreads(other.mNumTreads), mOutline(copyOutline(other.mOutline.get())), mSideWall(other.mSideWall)
{
}

lineBox& lineBox::operator=(const lineBox& other)
{
    if (this != &other) {
        utility::operator=(other);
        copyFrom(other);
    }
    return *this;
}

lineBox::~lineBox() = default;

void lineBox::copyFrom(const utility& record)
{
    const auto* p = dynamic_cast<const lineBox*>(&record);
    VIX_ASSERT(p != NULL);
    if (p == nullptr || p == this) {
        return;
    }
    mReservedShort = p->mReservedShort;
    mReserved = p->mReserved;
    mNumTreads = p->mNumTreads;
    mOutline = copyOutline(p->mOutline.get());
    mSideWall = p->mSideWall;
}

void lineBox::setOutline(std::unique_ptr<polyLineS> outline)
{
    mOutline = std::move(outline);
}

baseIOStream& lineBox::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    utility::read(stream);
    mReservedShort = stream.readInt16();
    for (int32_t& value : mReserved) {
        value = version < kVersionStairWideElevations ? int32_t(stream.readInt16()) : stream.readInt32();
    }
    mNumTreads = stream.readInt16();
    if (version < kVersionStairUnpadded) {
        stream.skip(4);
    }
    for (int32_t& wall : mSideWall) {
        wall = version < kVersionStairIndexesWide ? int32_t(stream.readInt16()) : stream.readInt32();
    }
    if (Line* edge = getOwnerLine()) {
        lengthenShortEdge(*edge);
    }
    if (mNumTreads <= 0) {
        mNumTreads = 1;
    }
    return stream;
}

baseIOStream& lineBox::write(baseIOStream& stream)
{
    utility::write(stream);
    stream.writeInt16(mReservedShort);
    for (const int32_t value : mReserved) {
        stream.writeInt32(value);
    }
    stream.writeInt16(mNumTreads);
    for (const int32_t wall : mSideWall) {
        stream.writeInt32(wall);
    }
    return stream;
}

bool lineBox::lengthenShortEdge(Line& edge)
{
    if (edge.getLength() >= kShortestReadEdge) {
        return false;
    }
    const double length = kReadEdgeUnitSteps * gRoundUnitsPerInch;
    Vector2 direction = edge.getPvector().getVector();
    if (direction.length > 0.0) {
        direction.setLength(length);
    } else {
        direction = Vector2(1.0, 0.0);
        direction.setLength(length);
    }
    edge.setPvector(pvector(edge.getStart(), direction));
    return true;
}

void lineBox::drawObject(drawingContext&)
{
    reportInternalError(kLineBoxSource, __LINE__, kLineBoxDrawn);
}

void lineBox::scale(const Location2& centre, double sx, double sy)
{
    if (mOutline) {
        mOutline->scale(centre, sx, sy);
    }
}

void lineBox::mirror(const pvector& axis)
{
    if (mOutline) {
        mOutline->mirror(axis);
    }
}

std::unique_ptr<polyLineS> lineBox::makeOutline(double extra) const
{
    const Line* edge = getOwnerLine();
    const auto* owner = edge != nullptr ? dynamic_cast<const path*>(edge->getOwnerPolyLine()) : nullptr;
    return owner != nullptr ? owner->makeBandOutline(*edge, extra) : nullptr;
}
