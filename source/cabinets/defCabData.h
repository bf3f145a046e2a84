#pragma once
// The default cabinet settings: the rules for sizing new cabinets and the
// display of their module lines.
#include <cstdint>

#include "model/Visitor.h"
#include "model/lobject.h"

class pictIO;

class defCabData : public lobject {
public:
    static constexpr const char* kClassName = "defCabData";
    static constexpr int16_t kType = 268;

    // The sizes of the current unit system: 9, 3 and 3 inches, or 200, 50
    // and 30 mm.
    defCabData();
    defCabData(const defCabData& other) = default;
    defCabData& operator=(const defCabData&) = delete;
    ~defCabData() override = default;

    // A copy with all six settings.
    lobject* clone() const override { return new defCabData(*this); }
    defCabData* getPolyLine() const { return new defCabData(*this); }

    VISITABLE_AS(defCabData, lobject)

    // Reads every form the files have held, by the stream's version; today's
    // form (the lobject part, the two widths, the two switches, the size
    // increment) only from a record that carries data.
    baseIOStream& read(baseIOStream& stream) override;
    // Today's form: the lobject part, the smallest width and the width
    // increment (int16), the two switches (a byte each), the size increment.
    baseIOStream& write(baseIOStream& stream) override;
    // Files older than version 300 that flag a symbol keep a library symbol
    // in the record after this one; it is stepped over (nothing uses it)
    // and the flag is cleared.
    void convertAfterRead(pictIO& file) override;

    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }

    // In integer length units.
    int16_t getMinimumWidth() const { return mMinimumWidth; }
    int16_t getWidthIncrement() const { return mWidthIncrement; }
    int16_t getSizeIncrement() const { return mSizeIncrement; }
    bool snapsWidths() const { return mSnapWidths != 0; }
    bool showsModuleLines() const { return mShowModuleLines != 0; }
    // Set only by files older than version 300: a symbol record follows.
    int32_t getLegacySymbolFlag() const { return mLegacySymbolFlag; }
    void clearLegacySymbolFlag() { mLegacySymbolFlag = 0; }

    void setMinimumWidth(int16_t width) { mMinimumWidth = width; }
    void setWidthIncrement(int16_t increment) { mWidthIncrement = increment; }
    void setSizeIncrement(int16_t increment) { mSizeIncrement = increment; }
    void setSnapWidths(bool on) { mSnapWidths = on ? 1 : 0; }
    void setShowModuleLines(bool on) { mShowModuleLines = on ? 1 : 0; }

private:
    int16_t mMinimumWidth;
    int16_t mWidthIncrement;
    int16_t mSizeIncrement;
    uint8_t mSnapWidths = 1;
    uint8_t mShowModuleLines = 1;
    int32_t mLegacySymbolFlag = 0;
};
