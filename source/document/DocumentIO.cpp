// The plan and layout file: a short header, then the document body.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/LegacyPlanFile.h"
#include "document/StreamContext.h"
#include "document/baseIOStream.h"
#include "document/cadPlan.h"
#include "document/fileIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "model/TaggedObjectStream.h"
#include "model/idManager.h"
#include "terrain/RoadPolyLine.h"

namespace {

// "This file was made by a newer version of the program."
constexpr int kFileTooNew = 272011613;
// "This file is too old to be read by this program."
constexpr int kFileTooOld = 272011608;
// "This file was written by a test version of the program."
constexpr int kTestVersionFile = 272011626;
// "This is not a plan file."
constexpr int kNotAPlanFileMessage = 272030116;
// A reference read whose holder is gone or cannot hold it any more.
constexpr int kLostReferenceHolder = 272032273;

// The versions that released programs wrote.
constexpr int32_t kReleasedVersions[] = {152, 153, 186, 233, 234, 387, 388, 696, 821, 1104, 1370, 1374, 1537};

bool isReleasedVersion(int32_t version)
{
    return std::find(std::begin(kReleasedVersions), std::end(kReleasedVersions), version) !=
           std::end(kReleasedVersions);
}

bool hasSaneScales(const devTrans& transform)
{
    const double x = transform.getScaleX();
    const double y = transform.getScaleY();
    return !std::isnan(x) && !std::isnan(y) && x >= 0.0 && y <= 0.0;
}

} // namespace

bool Document::checkVersion(int32_t version)
{
    if (version > kCurrentFileVersion) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kFileTooNew);
        return false;
    }
    if (version < kVersionOldestPlanFile) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kFileTooOld);
        return false;
    }
    if (!isReleasedVersion(version) && mWarnTestVersion) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation, kTestVersionFile);
    }
    mWarnTestVersion = false;
    mFileVersion = version;
    return true;
}

baseIOStream& Document::write(baseIOStream& stream)
{
    const StreamContextGuard context(stream, this, nullptr, nullptr);

    stream.writeInt16(kPlanFileMagic);
    stream.writeInt32(kCurrentFileVersion);
    if (mIsLayout) {
        stream.writeInt32(kPlanFileKindLayout);
        stream.writeInt16(1);
    } else {
        stream.writeInt32(kPlanFileKindPlan);
    }

    stream.writeUInt8(mGenInfo ? 1 : 0);
    if (mGenInfo) {
        mGenInfo->writeObject(stream, true);
    }
    mDeviceTransform.write(stream);

    std::map<int32_t, plan*> floors;
    for (int32_t i = 0; i < getFloorCount(); ++i) {
        if (plan* floor = getFloorPlan(i)) {
            floors[i] = floor;
        }
    }
    stream.writeInt32(static_cast<int32_t>(floors.size()));
    for (const auto& [number, floor] : floors) {
        stream.writeInt32(number);
        stream.writeUInt8(1);
        floor->writeObject(stream, true);
    }

    stream.writeInt32(getNextCadPlanId());
    // An unsaved CAD plan stores itself as no object, except in undo
    // snapshots.
    stream.writeInt32(static_cast<int32_t>(getCadPlans().size()));
    for (const auto& held : getCadPlans()) {
        stream.writeUInt8(1);
        held->writeObject(stream, true);
    }
    stream.writeInt32(mReservedValue);
    stream.writeUInt32(mDocFlags);
    return stream;
}

baseIOStream& Document::read(baseIOStream& stream)
{
    const StreamContextGuard context(stream, this, nullptr, nullptr);

    replaceGenInfo(nullptr);

    if (stream.readInt16() != kPlanFileMagic) {
        // The message names the file the user chose, or the plan for a copy in memory.
        const auto* file = dynamic_cast<const fileIOStream*>(&stream);
        const std::string name = file != nullptr ? file->getPath() : getTitle(true);
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kNotAPlanFileMessage, nullptr, {}, {name});
        throw baseIOStream::exception(baseIOStream::kNotAPlanFile, "The file is not a plan file.");
    }
    const int32_t version = stream.readInt32();
    if (!checkVersion(version)) {
        throw baseIOStream::exception(baseIOStream::kVersionRefused, "The file's version is not read.");
    }
    stream.setVersion(version);

    if (version >= kVersionPlanFileKind) {
        const int32_t kind = stream.readInt32();
        if (mIsLayout && kind != kPlanFileKindLayout) {
            mIsLayout = false;
        } else if (!mIsLayout && kind != kPlanFileKindPlan) {
            mIsLayout = true;
        }
        if (mIsLayout) {
            stream.readInt16();
        }
    }

    if (stream.readUInt8() != 0) {
        replaceGenInfo(std::unique_ptr<genPlanInfo>(readTypedObject<genPlanInfo>(stream)));
    }
    setMetricUnits(mGenInfo && mGenInfo->hasDisplayOption(genPlanInfo::kOptionMetric));
    // The document's objects are read in its unit system.
    stream.setReadUnitsMetric(gUseMetric != 0);

    mDeviceTransform.read(stream);
    if (version <= kVersionDevTransChecked && !hasSaneScales(mDeviceTransform)) {
        resetDeviceTransform();
    }
    checkDeviceTransform(version);

    // The floors, by number; a number met twice keeps the first floor.
    std::map<int32_t, std::unique_ptr<plan>> floors;
    FloorsRead floorsRead;
    floorsRead.roadsMadeBefore = TerrainSpace::RoadPolyLine::madeCount();
    const int32_t floorCount = stream.readInt32();
    stream.checkCount(floorCount, 5);
    for (int32_t i = 0; i < floorCount; ++i) {
        const int32_t number = stream.readInt32();
        if (stream.readUInt8() == 0) {
            continue;
        }
        // The floor knows its number while it reads: the first floor's old
        // settings speak for the document.
        lobject* header = readObjectHeader(stream);
        if (auto* typed = dynamic_cast<plan*>(header)) {
            typed->setFloorNumber(static_cast<int16_t>(number));
        }
        lobject* object = completeObjectRead(stream, header);
        if (object == nullptr || isNullObject(object)) {
            continue;
        }
        std::unique_ptr<plan> floor(dynamic_cast<plan*>(object));
        if (!floor) {
            tagged::rejectUnexpectedClass(object);
            continue;
        }
        if (number < 0 || number > INT16_MAX || floors.count(number) != 0) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "false");
            continue;
        }
        // A floor body that brought no room defaults (a damaged or foreign
        // file) takes those of a new floor: its heights, and every floor
        // built from it, need some.
        giveMissingRoomDefaults(*floor);
        floors[number] = std::move(floor);
    }

    if (version >= kVersionNextCadPlanId) {
        setNextCadPlanId(stream.readInt32());
    }
    if (version >= kVersionDocumentCadPlans) {
        const int32_t count = stream.readInt32();
        stream.checkCount(count, 1);
        for (int32_t i = 0; i < count; ++i) {
            if (stream.readUInt8() == 0) {
                continue;
            }
            if (cadPlan* item = readTypedObject<cadPlan>(stream)) {
                adoptCadPlan(std::unique_ptr<cadPlan>(item), false);
            }
        }
    }
    if (version < kVersionNextCadPlanId) {
        // Every CAD plan of the document and its floors counts.
        std::vector<cadPlan*> all;
        for (const auto& held : getCadPlans()) {
            all.push_back(held.get());
        }
        for (const auto& [number, floor] : floors) {
            for (const auto& held : floor->getCadPlans()) {
                all.push_back(held.get());
            }
        }
        int32_t largest = 0;
        for (cadPlan* item : all) {
            largest = std::max(largest, item->getNumber());
        }
        if (version >= kVersionCadPlanIdsUnique) {
            std::set<int32_t> seen;
            int32_t next = std::max(largest, 0);
            for (cadPlan* item : all) {
                if (!seen.insert(item->getNumber()).second) {
                    item->setNumber(std::max(++next, 1));
                    next = item->getNumber();
                }
            }
            setNextCadPlanId(std::max(next, 0) + 1);
        } else {
            setNextCadPlanId(largest + 1);
        }
    }

    mReservedValue = version >= kVersionReservedValue ? stream.readInt32() : 0;
    if (version >= kVersionDocFlags) {
        mDocFlags = stream.readUInt32();
    }

    resolveReadReferences(version);

    for (auto& [number, floor] : floors) {
        floorsRead.floors.push_back(floor.get());
        setFloorPlan(number, std::move(floor));
    }
    afterRead(version, isWritingUndo(), stream.getProgress(), &floorsRead);
    return stream;
}

bool Document::isPlanFile(const std::string& path)
{
    try {
        fileIOStream stream(path, kCurrentFileVersion, baseIOStream::kAccessRead, false);
        return stream.isOk() && stream.readInt16() == kPlanFileMagic;
    } catch (...) {
        return false;
    }
}

int32_t peekPlanFileVersion(const std::string& path)
{
    try {
        fileIOStream stream(path, Document::kCurrentFileVersion, baseIOStream::kAccessRead, false);
        if (!stream.isOk() || stream.readInt16() != Document::kPlanFileMagic) {
            return -1;
        }
        return stream.readInt32();
    } catch (...) {
        return -1;
    }
}

void Document::resolveReadReferences(int32_t version)
{
    // References whose holder is gone are dropped all the same.
    const error::implementation::SuppressErrorOptional quiet(kLostReferenceHolder,
                                                             version < kVersionMessage2273Shown);
    getIDManager().finishRemapAll();
    rebuildReferenceOwners();
}
