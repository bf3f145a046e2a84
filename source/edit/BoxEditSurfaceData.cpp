/*
 * Keeps one shared record for each of the six box faces and finds it by face number or by face
 * code; boxFaceKind reads the code back from a record.
 */
#include "edit/BoxEditSurfaceData.h"

#include <array>


namespace {

// Indexed by face number: face 2 has code 3 and face 3 has code 2, so the two numbers cannot be
// exchanged.
constexpr std::array<int32_t, 6> kFaceCodes{0, 1, 3, 2, 7, 8};

const std::array<std::shared_ptr<FindInfoData>, 6>& faceRecords()
{
    static const std::array<std::shared_ptr<FindInfoData>, 6> records = [] {
        std::array<std::shared_ptr<FindInfoData>, 6> made;
        for (size_t i = 0; i < made.size(); ++i) {
            made[i] = std::make_shared<BoxEditSurfaceData>(kFaceCodes[i]);
        }
        return made;
    }();
    return records;
}

} // namespace

std::shared_ptr<FindInfoData> getBoxEditSurfaceData(int face)
{
    if (face < 0 || face >= static_cast<int>(kFaceCodes.size())) {
        return FindInfoData::sharedDefault();
    }
    return faceRecords()[static_cast<size_t>(face)];
}

std::shared_ptr<FindInfoData> getBoxEditSurfaceDataOfKind(int32_t kind)
{
    for (size_t i = 0; i < kFaceCodes.size(); ++i) {
        if (kFaceCodes[i] == kind) {
            return faceRecords()[i];
        }
    }
    return FindInfoData::sharedDefault();
}

int32_t boxFaceKind(const std::shared_ptr<FindInfoData>& params)
{
    // The cast of an empty pointer gives null, so empty parameters also yield -1.
    const auto* face = dynamic_cast<const BoxEditSurfaceData*>(params.get());
    return face != nullptr ? face->getFaceCode() : -1;
}
