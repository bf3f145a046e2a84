// The bay window's record: the opening part, the side angle, the three walls
// (each with its openings), the mitre factor, the windows again as tagged
// objects and the option word, read in every layout since the oldest files.
#include <memory>

#include "document/FileVersions.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "model/TaggedObjectStream.h"
#include "document/pictIO.h"
#include "openings/OpeningLegacyRecords.h"
#include "openings/bayWindow.h"
#include "openings/nwindow.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"
#include "document/baseIOStream.h"

baseIOStream& bayWindow::write(baseIOStream& stream)
{
    opening::write(stream);
    stream.writeDouble(getSideCos());
    stream.writeDouble(getSideSin());
    for (std::unique_ptr<Wall>& wall : mWalls) {
        wall->write(stream);
    }
    stream.writeDouble(mMitreFactor);
    stream.writeDouble(mReserved);
    for (int i = 0; i < kElementCount; ++i) {
        // A missing window takes its slot as the object that is not
        // stored, so that the reader keeps its place.
        if (nwindow* window = getElement(i)) {
            window->writeObject(stream);
        } else {
            getNullObject().writeObject(stream);
        }
    }
    stream.writeInt32(static_cast<int32_t>(getBumpOutFlags()));
    return stream;
}

baseIOStream& bayWindow::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    opening::read(stream);
    if (version < kVersionOpeningLongHeights && getTopHeight() < 48 * gStepsPerInch) {
        setTopHeight(96 * gStepsPerInch);
    }
    setSideCos(stream.readDouble());
    setSideSin(stream.readDouble());
    // Every layout of the wall record is read by the wall's own reader.
    for (std::unique_ptr<Wall>& wall : mWalls) {
        wall->setOwnerObject(this);
        wall->read(stream);
        if (WallVertex* first = wall->getEndVertex(0)) {
            first->setLocation(wall->getEndPoint(0));
        }
        if (WallVertex* last = wall->getEndVertex(1)) {
            last->setLocation(wall->getEndPoint(1));
        }
    }
    mMitreFactor = stream.readDouble();
    mReserved = stream.readDouble();
    std::array<std::unique_ptr<nwindow>, kElementCount> windows;
    if (version <= kVersionBumpOutUntaggedWindows) {
        for (std::unique_ptr<nwindow>& window : windows) {
            window = std::make_unique<nwindow>(nullptr);
            window->read(stream);
        }
    } else if (version >= kVersionBumpOutTaggedWindows) {
        for (std::unique_ptr<nwindow>& window : windows) {
            lobject* read = readObject(stream);
            if (read == nullptr || isNullObject(read)) {
                continue;
            }
            if (auto* typed = dynamic_cast<nwindow*>(read)) {
                window.reset(typed);
            } else {
                getMessagingSystem().assertionFailed("lobject", __LINE__, -1, "tobj != NULL");
                delete read;
            }
        }
    }
    for (int i = 0; i < kElementCount; ++i) {
        if (windows[size_t(i)]) {
            setWindow(i, std::move(windows[size_t(i)]));
        }
    }
    if (version >= kVersionBumpOutFlagsWide) {
        setBumpOutFlags(static_cast<uint32_t>(stream.readInt32()));
    } else {
        setBumpOutFlags(static_cast<uint32_t>(static_cast<int32_t>(stream.readInt16())));
    }
    if (version < kVersionOpeningLongHeights) {
        setSymbolPtr(nullptr);
    }
    adoptWalls();
    if (version < kVersionBayEndWallOutward) {
        // The end side wall ran from the host wall to the front: it is
        // turned round, so that the chain runs start wall, front, end wall.
        mWalls[ENDV]->flip();
    }
    makeVertexChain();
    if (version < kVersionBayEndWallOutward) {
        synchronise();
    }
    refreshFootprint();
    return stream;
}

namespace {

constexpr int16_t kWindowRecordType = 10;
// The last version whose bays may name another kind for a window's record.
constexpr int32_t kLastVersionOfLooseWindowRecords = 366;
constexpr long long kBayWindowRecordMissing = 314003957;

} // namespace

void bayWindow::convertAfterRead(pictIO& file)
{
    const int32_t version = file.getVersion();
    if (version > kVersionBumpOutUntaggedWindows && version < kVersionBumpOutTaggedWindows) {
        for (int i = 0; i < kElementCount; ++i) {
            bool met = false;
            std::unique_ptr<opening> read =
                legacy_openings::readFollowingOpening(file, {kWindowRecordType}, mWalls[size_t(i)].get(),
                                                      file.getDocument(), met);
            std::unique_ptr<nwindow> window(dynamic_cast<nwindow*>(read.get()));
            if (window) {
                read.release();
            }
            if (!met) {
                if (version <= kLastVersionOfLooseWindowRecords) {
                    reportInternalError(__FILE_NAME__, __LINE__, kBayWindowRecordMissing);
                } else {
                    getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "header->objectType == WINDOW");
                }
            }
            // A window missing or damaged leaves an empty one in its place.
            if (!window) {
                window = std::make_unique<nwindow>(file.getDocument());
            }
            setWindow(i, std::move(window));
        }
        adoptWalls();
    }
    opening::convertAfterRead(file);
}
