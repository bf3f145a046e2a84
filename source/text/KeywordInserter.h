#pragma once
// Text macros: keywords beginning with "%" that a text shows as the
// client's and designer's details, the plan file's name, the time or date,
// or a special character. The table of macros is filled once from the
// string table, in increasing id order, which decides which keyword wins
// when one begins another ("%file.dir" before "%file").
#include <cstdint>
#include <map>
#include <string>

#include "foundation/Location2.h"

class basePlan;
namespace host {
class RichEditControl;
}
class drawingContext;

class KeywordInserter {
public:
    struct Macro {
        std::string mKeyword;
        int32_t mId = 0;
    };
    // The ids of the macros: the client's details, the designer's, then
    // the file, drawing, room, time and character macros.
    static constexpr int32_t kFirstClient = 16002;
    static constexpr int32_t kFirstDesigner = 16015;
    static constexpr int32_t kLastDesigner = 16027;
    static constexpr int32_t kFileDir = 16039;
    static constexpr int32_t kFileDrive = 16040;
    static constexpr int32_t kFileExt = 16041;
    static constexpr int32_t kFileName = 16042;
    static constexpr int32_t kFile = 16043;
    static constexpr int32_t kScale = 16044;
    static constexpr int32_t kSheetSize = 16045;
    static constexpr int32_t kRoomAreaInternal = 16046;
    static constexpr int32_t kPage = 16047;
    static constexpr int32_t kLivingArea = 16048;
    static constexpr int32_t kPageCount = 16049;
    static constexpr int32_t kRoomDimensions = 16050;
    static constexpr int32_t kRoomAreaStandard = 16051;
    static constexpr int32_t kPercent = 16060;
    static constexpr int32_t kTime24 = 16067;
    static constexpr int32_t kTime = 16068;
    static constexpr int32_t kDateLong = 16069;
    static constexpr int32_t kDateShort = 16070;
    static constexpr int32_t kRoomCeilingHeight = 16071;
    static constexpr int32_t kRoomLoweredCeilingHeight = 16072;
    static constexpr int32_t kRoomType = 16073;
    static constexpr int32_t kRoomName = 16074;
    static constexpr int32_t kLastMacro = 16074;

    // The context a text is drawn on and the plan it lies in (null: the
    // plan of the context's view), and its position in the plan.
    KeywordInserter(drawingContext* context, basePlan* plan, const Location2& position);

    static const std::map<int32_t, Macro>& getMacroTable();

    // The text one macro stands for; empty where its source is missing.
    std::string expandMacro(const Macro& macro) const;
    // The macro at the start of a text and the bytes it takes; a text that
    // begins with no keyword gives its first character.
    std::string expandAt(const std::string& text, size_t& consumed) const;
    // The text with every macro replaced.
    std::string expandAll(const std::string& text) const;
    // Replaces, keyword by keyword in id order, every macro in the
    // control's rich text; nothing without a "%" in it. True when
    // something was replaced.
    bool expandInRichEdit(host::RichEditControl& control) const;

private:
    drawingContext* mContext;
    basePlan* mPlan;
    Location2 mPosition;
};
