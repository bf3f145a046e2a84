#pragma once
// One set of truss framing settings: the sizes of the truss, its flags (bit 8
// marks a floor truss) and two further settings. A document keeps two, one
// for roof trusses and one for floor trusses.
#include <array>
#include <cstdint>

#include "model/TypedObject.h"

class genPlanInfo;
class pictIO;

class trussFrameSpec : public TypedObject<trussFrameSpec, "trussFrameSpec", 228> {
public:
    static constexpr int32_t kFloorTruss = 0x100;

    // Every value 0 but the seventh setting, four feet.
    trussFrameSpec();

    // The pair a document starts with: roof trusses, then floor trusses.
    static void setDocumentDefaults(trussFrameSpec& roof, trussFrameSpec& floor);

    // Stored form: the object part, five int16 sizes, the int32 flags and
    // the sixth and seventh settings (int16 each).
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    lobject* clone() const override { return new trussFrameSpec(*this); }

    std::array<int16_t, 5> mSizes{};
    int32_t mFlags = 0;
    int16_t mSixthSetting = 0;
    int16_t mSeventhSetting = 0;

    bool operator==(const trussFrameSpec& other) const
    {
        return mSizes == other.mSizes && mFlags == other.mFlags && mSixthSetting == other.mSixthSetting &&
               mSeventhSetting == other.mSeventhSetting;
    }
};

// The truss settings record of an old plan file goes into the plan's pair
// (made first when missing): into the floor truss entry when its flag bit 8
// is set, else into the roof truss entry. A damaged record (reported by the
// file) changes neither; answers whether the record was read whole.
bool readLegacyTrussRecord(pictIO& file, genPlanInfo& defaults);
