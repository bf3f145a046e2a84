// The wall types of a document from the wall-layer definition files that
// come with the program: two text forms and a binary form, merged into the
// table by name; and the guarantee that the table is never empty in use.
#include <cctype>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/FileVersions.h"
#include "document/StepTrace.h"
#include "document/WallType.h"
#include "document/fileIOStream.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/StrUtils.h"
#include "foundation/Units.h"
#include "materials/matDesc.h"
#include "shell/AppPaths.h"
#include "shell/fileString.h"

namespace {

constexpr int kNoHeader = 272004705;
constexpr int kBadLine = 272005010;
constexpr int kWrongMagic = 272030116;
constexpr int kNewerFile = 272032132;
constexpr int kUnreadable = 272032133;
constexpr int kMaterialsCut = 272032151;

constexpr int16_t kBinaryMagic = 0x1A7E;
// Limits the text forms only: lines after the 256th type are not read, and no warning is given.
constexpr size_t kMostLoadedTypes = 256;
// The configuration-line reader keeps 95 characters of a line.
constexpr int32_t kLineBuffer = 96;
// The least a stored wall type takes: its name and counts.
constexpr size_t kLeastStoredWallType = 6;

// Reports and returns, no more; a caller that wants to stop has to return by itself.
void warnInGenPlanInfoWallLayers(int line, int code, const MessageValues& values = {})
{
    getMessagingSystem().report("GenPlanInfo", line, kWarning, code, nullptr, {}, values);
}

// Compares the first 10 characters without regard to case, so text may follow the header. A
// shorter line fails, as its piece cannot equal the whole header.
bool startsWithHeader(const char* line)
{
    const std::string header = "Wall Lines";
    return equalNoCase(std::string(line).substr(0, header.size()), header);
}

// The fields of one normalised line, separated by ';'.
class FieldReader {
public:
    // Keeps a copy of the line, because the callers reuse their buffer for the next one.
    explicit FieldReader(const char* line) : mText(line) {}

    // The text before the first ';' (all of it without one).
    std::string firstField()
    {
        // Also places the reader behind the name. In "Brick-6;3;1;" the name ends at the first
        // ';', number() then gives 3 and 1, and the next call returns false because the last ';'
        // ends the text.
        const size_t end = mText.find(';');
        std::string field = mText.substr(0, end);
        mAt = end == std::string::npos ? mText.size() : end + 1;
        return field;
    }
    // The next field as a number: leading blanks, then decimal digits up to
    // the first other character; none gives 0. False when the line has no
    // further field.
    bool number(int32_t& value)
    {
        if (mAt >= mText.size()) {
            return false;
        }
        // Two separators in a row enclose an empty field, which counts as present and gives 0.
        const size_t end = mText.find(';', mAt);
        const std::string field = mText.substr(mAt, end == std::string::npos ? std::string::npos : end - mAt);
        mAt = end == std::string::npos ? mText.size() : end + 1;
        size_t i = 0;
        while (i < field.size() && field[i] == ' ') {
            ++i;
        }
        // Summed in 64 bits and cut to INT32_MAX after each digit, so a long run of digits cannot
        // overflow. A minus sign is no digit and ends the number at 0, hence no value is negative.
        int64_t result = 0;
        for (; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])) != 0; ++i) {
            result = result * 10 + (field[i] - '0');
            if (result > INT32_MAX) {
                result = INT32_MAX;
            }
        }
        value = static_cast<int32_t>(result);
        return true;
    }

private:
    std::string mText;
    size_t mAt = 0;
};

// The path of a reader: the one given, or the program's file of the unit
// system in force.
std::string wallLayerPath(const std::string& path)
{
    if (!path.empty()) {
        return path;
    }
    return getProgramFolder() + (gUseMetric != 0 ? "mwalllay.dat" : "iwalllay.dat");
}

byLayerColor colourOf(int32_t flag, int32_t red, int32_t green, int32_t blue)
{
    // Of the flag only the lowest bit counts, so 2 acts like 0 and 3 like 1.
    return byLayerColor(rgbColor(static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue)),
                        (flag & 1) != 0);
}

} // namespace

// Drops blanks at both ends and reduces runs inside to one: "  Brick   6 " becomes "Brick 6". A
// blank is only noted when met and written before the next other character, which is why trailing
// ones vanish. Tabs are left as they are.
std::string normalizeBlanks(const std::string& text)
{
    std::string result;
    bool blank = false;
    for (const char c : text) {
        if (c == ' ') {
            blank = !result.empty();
            continue;
        }
        if (blank) {
            result += ' ';
            blank = false;
        }
        result += c;
    }
    return result;
}

// Looks at the first line to choose the reader: the header means the first text form, "V;2;" the
// second, and anything else is tried as binary. A file that cannot be opened or has no line is
// passed over without a warning.
void genPlanInfo::readWallLayerFile(const std::string& path, bool replace)
{
    const std::string file = wallLayerPath(path);
    std::string first;
    {
        pictIO probe;
        if (probe.open(file, 0) < 0) {
            return;
        }
        char buffer[kLineBuffer];
        int16_t lineNumber = 0;
        const char* line = probe.readConfigLine(buffer, sizeof buffer, lineNumber);
        if (line == nullptr) {
            return;
        }
        // Copied because the buffer ends with this block, as does the probe, before the chosen
        // reader opens the file anew.
        first = line;
    }
    if (startsWithHeader(first.c_str())) {
        readWallLayerText1(file, replace);
    } else if (first == "V;2;") {
        readWallLayerText2(file, replace);
    } else {
        readWallLayerBinary(file, replace);
    }
}

void genPlanInfo::readWallLayerText1(const std::string& path, bool replace)
{
    readWallLayerText(wallLayerPath(path), replace, 1);
}

void genPlanInfo::readWallLayerText2(const std::string& path, bool replace)
{
    readWallLayerText(wallLayerPath(path), replace, 2);
}

// Reads the whole file into a local list and merges it only at the end. A bad line anywhere gives
// up the file, including the types already read, and the table stays as it was.
void genPlanInfo::readWallLayerText(const std::string& path, bool replace, int form)
{
    pictIO file;
    if (file.open(path, 0) < 0) {
        return;
    }
    char buffer[kLineBuffer];
    int16_t lineNumber = 0;
    const char* line = file.readConfigLine(buffer, sizeof buffer, lineNumber);
    // The second form has its version line ahead of the header, so one more line is taken.
    if (form == 2 && line != nullptr) {
        line = file.readConfigLine(buffer, sizeof buffer, lineNumber);
    }
    if (line == nullptr || !startsWithHeader(line)) {
        warnInGenPlanInfoWallLayers(__LINE__, kNoHeader);
        return;
    }
    // Both forms begin with offset, material, line style and weight. The first adds a colour
    // index, a pattern and a fill colour index, 7 in all; the second adds a pattern and two
    // colours of four numbers each, 13 in all.
    const int fieldCount = form == 1 ? 7 : 13;
    const int16_t materialCount = static_cast<int16_t>(getMaterialCount());
    std::vector<WallType> loaded;
    while (loaded.size() < kMostLoadedTypes && (line = file.readConfigLine(buffer, sizeof buffer, lineNumber))) {
        FieldReader typeLine(line);
        WallType type(typeLine.firstField());
        int32_t lineCount = 0;
        int32_t mainIndex = 0;
        // The results are not tested: a missing number leaves its variable at 0. A type without a
        // line count is thus accepted with no layers.
        typeLine.number(lineCount);
        typeLine.number(mainIndex);
        type.clearLines();
        bool complete = true;
        for (int32_t n = 0; n < lineCount && complete; ++n) {
            line = file.readConfigLine(buffer, sizeof buffer, lineNumber);
            if (line == nullptr) {
                complete = false;
                break;
            }
            FieldReader layerLine(line);
            int32_t f[13] = {};
            for (int i = 0; i < fieldCount && complete; ++i) {
                complete = layerLine.number(f[i]);
            }
            if (!complete) {
                break;
            }
            WallTypeLayer layer;
            // The file gives offsets as whole multiples of gHalfFineIncrement.
            layer.wloOffset = f[0] * gHalfFineIncrement;
            // A material number the plan does not have is replaced by 0.
            layer.wloMaterialID = static_cast<int16_t>(f[1] < materialCount ? f[1] : 0);
            layer.wloLineStyle = static_cast<int16_t>(f[2]);
            layer.wloLineWeight = static_cast<int16_t>(f[3]);
            // This is a copy, so the changes below reach the layer only through the setFill call
            // at the end.
            fillStyle fill = layer.getFill();
            if (form == 1) {
                layer.wloColor.setFromColorIndex(f[4], false);
                fill.setPattern(static_cast<int16_t>(f[5]));
                byLayerColor fillColour;
                fillColour.setFromColorIndex(f[6], false);
                fill.setColor(fillColour);
            } else {
                fill.setPattern(static_cast<int16_t>(f[4]));
                layer.wloColor = colourOf(f[5], f[6], f[7], f[8]);
                fill.setColor(colourOf(f[9], f[10], f[11], f[12]));
            }
            layer.setFill(fill);
            type.addLine(layer);
        }
        // A main layer beyond the lines would make a type no file can hold.
        if (complete && lineCount > 0 && mainIndex >= lineCount) {
            complete = false;
        }
        if (!complete) {
            warnInGenPlanInfoWallLayers(__LINE__, kBadLine, {std::to_string(lineNumber)});
            return;
        }
        if (lineCount > 0) {
            type.setMain(mainIndex);
        }
        loaded.push_back(std::move(type));
    }
    mergeWallTypes(loaded, replace);
}

// The binary form holds a magic number, a version, a count, all the types, and then one material
// for each line of each type in the same order. Failures are reported as warnings here and do not
// reach the caller as stream exceptions.
void genPlanInfo::readWallLayerBinary(const std::string& path, bool replace)
{
    try {
        fileIOStream stream(path, kVersionNewest, baseIOStream::kAccessRead, false);
        if (!stream.isOk()) {
            warnInGenPlanInfoWallLayers(__LINE__, kUnreadable);
            return;
        }
        if (stream.readInt16() != kBinaryMagic) {
            warnInGenPlanInfoWallLayers(__LINE__, kWrongMagic, {path});
            return;
        }
        const int32_t version = stream.readInt32();
        if (version > kVersionNewest) {
            warnInGenPlanInfoWallLayers(__LINE__, kNewerFile);
            return;
        }
        // Must be set before the types are read. The stream was opened with the newest version
        // only because the file's own was not yet known.
        stream.setVersion(version);
        const int32_t count = stream.readInt32();
        // Checked before the vector is made, so a damaged count cannot ask for a huge allocation.
        stream.checkCount(count, kLeastStoredWallType);
        std::vector<WallType> loaded(static_cast<size_t>(count));
        for (WallType& type : loaded) {
            type.read(stream);
        }
        // The materials of the lines, in order, as plan materials.
        try {
            for (WallType& type : loaded) {
                for (int32_t i = 0; i < type.getLineCount(); ++i) {
                    matDesc material;
                    material.read(stream);
                    // The material number stored in the file gives way to the number addMaterial
                    // returns for this plan.
                    type.getLine(i).wloMaterialID = addMaterial(material);
                }
            }
        } catch (const baseIOStream::exception& error) {
            // Only running out of data is tolerated, and only among the materials: the types are
            // complete by then and are still merged. Other errors go on to the outer handler,
            // which merges nothing.
            if (error.getCode() != baseIOStream::kReadPastEnd) {
                throw;
            }
            warnInGenPlanInfoWallLayers(__LINE__, kMaterialsCut);
        }
        mergeWallTypes(loaded, replace);
    } catch (const baseIOStream::exception&) {
        warnInGenPlanInfoWallLayers(__LINE__, kUnreadable);
    }
}

// Compares names without regard to case. With A and B in the table and b and C loaded, C is
// appended; B stays as it is, or takes over the loaded b when replace is set. The loaded list is
// used up, as matched types lose their names.
void genPlanInfo::mergeWallTypes(std::vector<WallType>& loaded, bool replace)
{
    for (const auto& type : gpiWallTypes) {
        type->setName(normalizeBlanks(type->getName()));
    }
    for (WallType& load : loaded) {
        for (const auto& existing : gpiWallTypes) {
            if (!equalNoCase(existing->getName(), load.getName())) {
                continue;
            }
            if (replace) {
                *existing = load;
            }
            // The empty name marks the type as dealt with, so the second loop passes it over. It
            // must come after the copy, or the table's type would lose its name too.
            load.setName("");
            break;
        }
    }
    // Appending waits until the comparisons are done, so loaded types are compared with the
    // earlier table and not with each other.
    for (WallType& load : loaded) {
        if (!load.getName().empty()) {
            gpiWallTypes.push_back(std::make_shared<WallType>(load));
        }
    }
}

void genPlanInfo::ensureWallTypes(int32_t version)
{
    noteStep("genPlanInfo::ensureWallTypes " + std::to_string(version));
    // Files before the wall types were stored kept at least six of their own.
    const bool oldFile = version >= 0 && version < kVersionDefaultsTables;
    const size_t least = oldFile ? 6 : 1;
    if (gpiWallTypes.size() < least) {
        // Types already in the table win over those of the same name in the file.
        readWallLayerFile(std::string(), false);
    }
    if (gpiWallTypes.empty()) {
        // The last resort when the program's file gave nothing. It also makes the front() call
        // below valid.
        gpiWallTypes.push_back(std::make_shared<WallType>());
    }
    gpiWallTypes.front()->fixForVersion(version, *this);
}

// Appends the types in stored order without comparing names, so unlike mergeWallTypes it can leave
// two types of one name.
int32_t genPlanInfo::appendWallTypesFromRecord(pictIO& file)
{
    // The least a stored wall type takes: its name's length word, its main
    // layer and its line count.
    constexpr int32_t kLeastWallTypeSize = 9;
    return file.readRecordArray(kLeastWallTypeSize, [this](baseIOStream& stream) {
        auto type = std::make_shared<WallType>();
        type->read(stream);
        gpiWallTypes.push_back(std::move(type));
    });
}

const WallType& genPlanInfo::getWallTypeBeyondTable(int32_t index)
{
    if (gpiWallTypes.empty()) {
        ensureWallTypes(-1);
    }
    // A negative index is taken by its size: with 5 types, -2 gives type 2, while 7 gives the
    // fallback. Widening to 64 bits first matters for the lowest 32-bit value, whose positive
    // counterpart does not fit in 32 bits.
    const int64_t at = std::llabs(static_cast<int64_t>(index));
    if (at < static_cast<int64_t>(gpiWallTypes.size())) {
        return *gpiWallTypes[static_cast<size_t>(at)];
    }
    // Static, so the returned reference stays valid after the call.
    static const WallType fallback;
    return fallback;
}

// Gives the index of an equal type in this plan, or adds a copy. Types are compared by content
// across the two plans, which is why both are passed along.
int32_t genPlanInfo::findOrAddWallType(genPlanInfo& other, const WallType& type)
{
    for (size_t i = 0; i < gpiWallTypes.size(); ++i) {
        if (gpiWallTypes[i]->equalsWithName(type, *this, other)) {
            return static_cast<int32_t>(i);
        }
    }
    // A second pass without the name, run only after no type matched in full, so that a type with
    // the same name is preferred to an equal one with another name.
    for (size_t i = 0; i < gpiWallTypes.size(); ++i) {
        if (gpiWallTypes[i]->equals(type, *this, other)) {
            return static_cast<int32_t>(i);
        }
    }
    auto copy = std::make_shared<WallType>(type);
    std::set<std::string> names;
    for (const auto& own : gpiWallTypes) {
        names.insert(own->getName());
    }
    std::string name = type.getName();
    // The name is changed only in the copy; the type of the other plan keeps its own.
    makeUniqueName(name, names);
    copy->setName(name);
    for (int32_t i = 0; i < copy->getLineCount(); ++i) {
        WallTypeLayer& line = copy->getLine(i);
        // Material and pattern numbers are positions in the other plan's tables. They are turned
        // into numbers of this plan before the copy enters the table, or the lines would show
        // unrelated materials and patterns.
        line.wloMaterialID = copyMaterialReference(line.wloMaterialID, *this, other);
        fillStyle fill = line.getFill();
        int16_t patternNumber = fill.getPattern();
        copyFilePatternReference(patternNumber, *this, other);
        fill.setPattern(patternNumber);
        line.setFill(fill);
    }
    gpiWallTypes.push_back(std::move(copy));
    return static_cast<int32_t>(gpiWallTypes.size()) - 1;
}
