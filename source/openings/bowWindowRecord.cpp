// The bow window's record: the opening part, the arc, the section walls
// (each with its window), the side angle and the option word, read in every
// layout since the oldest files. Files before the section walls were stored
// kept one wall, the master window and the section count: the sections are
// made again from the parameters.
#include <memory>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "model/TaggedObjectStream.h"
#include "document/pictIO.h"
#include "openings/OpeningLegacyRecords.h"
#include "openings/bowWindow.h"
#include "openings/nwindow.h"
#include "wall/Wall.h"

// Writes the newest layout, whatever layout the bow was read from: a 32-bit section count, the
// sections whole, and a 32-bit option word. The order of the calls is the record's format, so a
// change here needs the same change in read(), behind a version test.
baseIOStream& bowWindow::write(baseIOStream& stream)
{
    opening::write(stream);
    stream.writeDouble(mArcCenter.x);
    stream.writeDouble(mArcCenter.y);
    stream.writeDouble(mBowRadius);
    stream.writeDouble(mBowDepth);
    stream.writeInt32(static_cast<int32_t>(mSections.size()));
    for (std::unique_ptr<Wall>& section : mSections) {
        section->write(stream);
    }
    // The side's sine and cosine are not neighbours in the record: the section angle lies between
    // them, and read() takes them in this order.
    stream.writeDouble(getSideSin());
    stream.writeDouble(mSectionAngle);
    stream.writeDouble(getSideCos());
    stream.writeDouble(mMitreFactor);
    stream.writeDouble(mReserved);
    stream.writeInt32(static_cast<int32_t>(getBumpOutFlags()));
    return stream;
}

baseIOStream& bowWindow::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    opening::read(stream);
    // Bows were never lower than four feet: an older top is taken as eight.
    if (getTopHeight() < 48 * gStepsPerInch) {
        setTopHeight(96 * gStepsPerInch);
    }
    // Older records carry four more bytes after the opening part. Left unread, they would shift
    // every value that follows.
    if (version < kVersionObjectUnpadded) {
        stream.skip(4);
    }
    mArcCenter.x = stream.readDouble();
    mArcCenter.y = stream.readDouble();
    mBowRadius = stream.readDouble();
    mBowDepth = stream.readDouble();
    if (version >= kVersionBowSectionWalls) {
        const int32_t count = stream.readInt32();
        // Checked before a section is made, so a damaged count cannot start a long run of reads: 0
        // and 20 pass, -1 and 21 throw.
        if (count < 0 || count > kMostSections) {
            throw baseIOStream::exception(baseIOStream::kReadPastEnd, "A bow window holds more sections than it can.");
        }
        mSections.clear();
        for (int32_t i = 0; i < count; ++i) {
            auto section = std::make_unique<Wall>();
            section->setOwnerObject(this);
            section->read(stream);
            // A section joins the list once it is read in full; if its read throws, the local
            // pointer frees it.
            mSections.push_back(std::move(section));
        }
        makeVertexChain();
    } else {
        // The old layout stores a single wall. A bow constructed for reading has no sections, so
        // one is made to read into; setSectionCount() below brings the list up to the stored
        // count.
        if (mSections.empty()) {
            mSections.push_back(std::make_unique<Wall>());
        }
        mSections.front()->setOwnerObject(this);
        mSections.front()->read(stream);
    }
    setSideSin(stream.readDouble());
    // The version is tested a second time because the side's sine sits between the wall and the
    // master window in the old layout.
    if (version < kVersionBowSectionWalls) {
        std::unique_ptr<nwindow> master;
        // Three cases: the oldest records hold the window untagged, later ones as a tagged object,
        // and those between hold none here; convertAfterRead() fetches theirs from the record that
        // follows.
        if (version <= kVersionBumpOutUntaggedWindows) {
            master = std::make_unique<nwindow>(nullptr);
            master->read(stream);
        } else if (version >= kVersionBumpOutTaggedWindows) {
            lobject* read = readObject(stream);
            if (read != nullptr && !isNullObject(read)) {
                // The object read belongs to this function: a window passes to the master pointer,
                // another type is reported and deleted.
                if (auto* typed = dynamic_cast<nwindow*>(read)) {
                    master.reset(typed);
                } else {
                    getMessagingSystem().assertionFailed("lobject", __LINE__, -1, "tobj != NULL");
                    delete read;
                }
            }
        }
        if (master) {
            setMasterWindow(std::move(master));
        }
        const int16_t count = stream.readInt16();
        if (count < 0 || count > kMostSections) {
            throw baseIOStream::exception(baseIOStream::kReadPastEnd, "A bow window holds more sections than it can.");
        }
        setSectionCount(count);
    }
    adoptSections();
    mSectionAngle = stream.readDouble();
    setSideCos(stream.readDouble());
    mMitreFactor = stream.readDouble();
    mReserved = stream.readDouble();
    if (version >= kVersionBumpOutFlagsWide) {
        setBumpOutFlags(static_cast<uint32_t>(stream.readInt32()));
    } else {
        // The 16-bit word is widened with its sign, so a stored 0x8000 becomes 0xFFFF8000.
        setBumpOutFlags(static_cast<uint32_t>(static_cast<int32_t>(stream.readInt16())));
    }
    // Waits until the angle, the mitre factor and the options are in. Older records are rebuilt in
    // convertAfterRead() instead, and newer ones keep their sections as stored.
    if (version >= kVersionBumpOutTaggedWindows && version < kVersionBowSectionWalls) {
        rebuild();
    }
    refreshFootprint();
    return stream;
}

void bowWindow::convertAfterRead(pictIO& file)
{
    constexpr int16_t kWindowRecordType = 10;
    const int32_t version = file.getVersion();
    if (version > kVersionBumpOutUntaggedWindows && version < kVersionBumpOutTaggedWindows) {
        bool met = false;
        Wall* first = mSections.empty() ? nullptr : mSections.front().get();
        std::unique_ptr<opening> read =
            legacy_openings::readFollowingOpening(file, {kWindowRecordType}, first, file.getDocument(), met);
        // A missing window record is reported, but the conversion goes on without a master window
        // from the file.
        if (!met) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "header->objectType == WINDOW");
        }
        // Two pointers hold the window until the release below. If the cast fails, the first one
        // keeps the object and frees it.
        std::unique_ptr<nwindow> window(dynamic_cast<nwindow*>(read.get()));
        if (window) {
            read.release();
            setMasterWindow(std::move(window));
        }
    }
    // The sections and the master's copies come from the bow's values.
    if (version < kVersionBumpOutTaggedWindows && getWall() != nullptr) {
        rebuild();
    }
    opening::convertAfterRead(file);
}
