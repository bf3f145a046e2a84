#include "shape/ShapeTextCheck.h"

#include <Geom2d_Curve.hxx>
#include <GeomTools_Curve2dSet.hxx>
#include <GeomTools_CurveSet.hxx>
#include <GeomTools_SurfaceSet.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>
#include <TopLoc_IndexedMapOfLocation.hxx>
#include <TopLoc_Location.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <locale>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

// The kernel reads words into buffers of 255 characters and lines into
// buffers of 256; nothing it writes comes near either.
constexpr size_t kLongestWord = 200;
constexpr size_t kLongestLine = 250;
// A trimmed or offset curve over a trimmed curve over ...: the kernel reads
// such chains by recursion, and the program's shapes never nest deeper than
// two.
constexpr int kDeepestBasis = 8;
// The kernel's spline curves and surfaces go up to degree 25.
constexpr int kHighestDegree = 25;
// A location raised to a power is built by as many multiplications (by
// recursion for a location of several parts).
constexpr int kHighestPower = 1000;
// A location made of others holds a chain of all their parts, which the
// kernel multiplies by recursion: locations each made of the one before
// twice would double the chain each time.
constexpr uint64_t kMostLocationParts = 256;

// The only text version the program writes (without meshes); the kernel's
// other versions add fields that this check does not read.
constexpr std::string_view kHeader = "CASCADE Topology V1, (c) Matra-Datavision";

struct TextFault {
    std::string what;
};

[[noreturn]] void fault(const std::string& what) { throw TextFault{what}; }

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A word of the text as the user may read it in a message: quoted, cut
// short when long; a word of other than printable characters is not shown.
std::string shown(std::string_view word)
{
    for (char c : word) {
        if (c < 0x20 || c > 0x7e) {
            return "unreadable characters";
        }
    }
    constexpr size_t kLongestShown = 24;
    if (word.size() > kLongestShown) {
        return "\"" + std::string(word.substr(0, kLongestShown)) + "...\"";
    }
    return "\"" + std::string(word) + "\"";
}

// What the tables read so far hold, for the indices of the shapes.
struct Tables {
    int locations = 0;
    int curves2d = 0;
    int curves = 0;
    int polygons3d = 0;
    std::vector<int> polygonOnTriangulationTopNode; // the highest node each names
    int surfaces = 0;
    std::vector<int> triangulationNodes;           // each one's node count
};

class ShapeTextChecker {
public:
    explicit ShapeTextChecker(const std::string& text) : mText(text) {}

    void check()
    {
        header();
        locations();
        curves2d();
        curves();
        polygons3d();
        polygonsOnTriangulations();
        surfaces();
        triangulations();
        shapes();
    }

private:
    const std::string& mText;
    size_t mAt = 0;
    Tables mTables;

    // --- words and numbers -------------------------------------------------

    void skipSpaces()
    {
        while (mAt < mText.size() && isSpace(mText[mAt])) {
            ++mAt;
        }
    }

    std::string_view word(const char* what)
    {
        skipSpaces();
        if (mAt >= mText.size()) {
            fault(std::string("the text ends before ") + what);
        }
        const size_t start = mAt;
        while (mAt < mText.size() && !isSpace(mText[mAt])) {
            ++mAt;
        }
        if (mAt - start > kLongestWord) {
            fault(std::string("a word too long where ") + what + " should be");
        }
        return std::string_view(mText).substr(start, mAt - start);
    }

    static bool parseInteger(std::string_view text, long long& value)
    {
        if (text.empty() || text.size() > 12) {
            return false;
        }
        size_t i = 0;
        bool negative = false;
        if (text[0] == '+' || text[0] == '-') {
            negative = text[0] == '-';
            i = 1;
        }
        if (i == text.size()) {
            return false;
        }
        long long result = 0;
        for (; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9') {
                return false;
            }
            result = result * 10 + (text[i] - '0');
        }
        value = negative ? -result : result;
        return value >= INT_MIN && value <= INT_MAX;
    }

    // An integer as the kernel's stream takes it: a sign and the digits
    // after it, ending at the first other character (a regularity follows
    // the number of a 2D curve with no space between, as in "3CN").
    int integer(const char* what)
    {
        skipSpaces();
        if (mAt >= mText.size()) {
            fault(std::string("the text ends before ") + what);
        }
        size_t end = mAt;
        if (mText[end] == '+' || mText[end] == '-') {
            ++end;
        }
        while (end < mText.size() && mText[end] >= '0' && mText[end] <= '9') {
            ++end;
        }
        long long value = 0;
        if (!parseInteger(std::string_view(mText).substr(mAt, end - mAt), value)) {
            const size_t word = std::max(end, std::min(mText.find_first_of(" \t\n\r\v\f", mAt), mText.size()));
            fault(shown(std::string_view(mText).substr(mAt, word - mAt)) + " where " + what + " should be");
        }
        mAt = end;
        return static_cast<int>(value);
    }

    // An integer from low to high.
    int integerIn(const char* what, int low, int high)
    {
        const int value = integer(what);
        if (value < low || value > high) {
            fault(std::string(what) + " " + std::to_string(value) + " beyond " + std::to_string(low) + " to " +
                  std::to_string(high));
        }
        return value;
    }

    // A count of things each written with at least two characters: no more
    // than what is left of the text can hold.
    int count(const char* what, int least = 0)
    {
        const int value = integer(what);
        if (value < least) {
            fault(std::string(what) + " " + std::to_string(value) + " below " + std::to_string(least));
        }
        if (static_cast<uint64_t>(value) * 2 > mText.size() - mAt + 1) {
            fault(std::string(what) + " " + std::to_string(value) + " beyond what the text holds");
        }
        return value;
    }

    bool flag(const char* what) { return integerIn(what, 0, 1) == 1; }

    // A real as the kernel takes it: a whole word, read in the C locale
    // whatever the program's.
    double real(const char* what)
    {
        std::string_view text = word(what);
        if (!text.empty() && text[0] == '+') {
            text.remove_prefix(1);
        }
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
            fault(shown(text) + " where " + what + " should be");
        }
        return value;
    }

    void reals(int n, const char* what)
    {
        for (int i = 0; i < n; ++i) {
            real(what);
        }
    }

    void nonNegative(const char* what)
    {
        if (real(what) < 0) {
            fault(std::string(what) + " below zero");
        }
    }

    struct Vector {
        double x = 0, y = 0, z = 0;
    };

    Vector direction(int dimensions, const char* what)
    {
        Vector v;
        v.x = real(what);
        v.y = real(what);
        if (dimensions == 3) {
            v.z = real(what);
        }
        const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        if (!(length > 1e-12) || !std::isfinite(length)) {
            fault(std::string(what) + " of no length");
        }
        v.x /= length;
        v.y /= length;
        v.z /= length;
        return v;
    }

    // A place and its frame: a point, the main direction, the X and Y
    // directions (the kernel builds the frame from the first two).
    void frame3()
    {
        reals(3, "a point");
        const Vector main = direction(3, "a direction");
        const Vector x = direction(3, "a direction");
        direction(3, "a direction");
        const double cx = main.y * x.z - main.z * x.y;
        const double cy = main.z * x.x - main.x * x.z;
        const double cz = main.x * x.y - main.y * x.x;
        if (!(std::sqrt(cx * cx + cy * cy + cz * cz) > 1e-9)) {
            fault("a frame whose directions are parallel");
        }
    }

    void frame2()
    {
        reals(2, "a point");
        const Vector x = direction(2, "a direction");
        const Vector y = direction(2, "a direction");
        if (!(std::fabs(x.x * y.y - x.y * y.x) > 1e-9)) {
            fault("a frame whose directions are parallel");
        }
    }

    void expect(std::string_view name)
    {
        const std::string_view found = word(std::string(name).c_str());
        if (found != name) {
            fault(shown(found) + " where \"" + std::string(name) + "\" should be");
        }
    }

    // --- header and locations ----------------------------------------------

    void header()
    {
        // Blank lines, then the version line.
        while (true) {
            if (mAt >= mText.size()) {
                fault("no version line");
            }
            const size_t end = std::min(mText.find('\n', mAt), mText.size());
            std::string_view line = std::string_view(mText).substr(mAt, end - mAt);
            mAt = end < mText.size() ? end + 1 : end;
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
                line.remove_suffix(1);
            }
            if (line.empty()) {
                continue;
            }
            if (line != kHeader) {
                fault("the text is not of a version the program writes");
            }
            return;
        }
    }

    void locations()
    {
        expect("Locations");
        const int n = count("the count of locations");
        // The kernel keeps only locations that move something, so that a
        // location's number may be below its place in the text.
        TopLoc_IndexedMapOfLocation kept;
        std::vector<uint64_t> parts; // of each kept location, at most
        for (int i = 0; i < n; ++i) {
            TopLoc_Location location;
            uint64_t length = 1;
            const int kind = integer("the kind of a location");
            if (kind == 1) {
                double m[12];
                for (double& value : m) {
                    value = real("a value of a transformation");
                }
                const double det = m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
                                   m[2] * (m[4] * m[9] - m[5] * m[8]);
                if (!(std::fabs(det) > 1e-12)) {
                    fault("a transformation that flattens space");
                }
                try {
                    gp_Trsf move;
                    move.SetValues(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11]);
                    location = TopLoc_Location(move);
                } catch (const Standard_Failure&) {
                    fault("a transformation the kernel refuses");
                }
            } else if (kind == 2) {
                length = 0;
                int part = integerIn("a location's part", 0, kept.Extent());
                while (part != 0) {
                    const int power = integerIn("a location's power", -kHighestPower, kHighestPower);
                    const uint64_t own = parts[size_t(part - 1)];
                    length += own == 1 ? 1 : own * uint64_t(std::max(1, std::abs(power)));
                    if (length > kMostLocationParts) {
                        fault("a location made of too many parts");
                    }
                    try {
                        location = kept.FindKey(part).Powered(power) * location;
                    } catch (const Standard_Failure&) {
                        fault("a location the kernel refuses");
                    }
                    part = integerIn("a location's part", 0, kept.Extent());
                }
            } else {
                fault("a location of an unknown kind (" + std::to_string(kind) + ")");
            }
            if (!location.IsIdentity() && kept.Add(location) > int(parts.size())) {
                parts.push_back(length);
            }
        }
        mTables.locations = kept.Extent();
    }

    // --- curves and surfaces -------------------------------------------------

    // Has the kernel build the entry of the text from start to here on its
    // own; an entry it cannot build would be a null basis to the curve or
    // surface over it.
    enum class Entry { Curve2d, Curve, Surface };

    void build(Entry entry, size_t start) const
    {
        std::istringstream input(mText.substr(start, mAt - start));
        input.imbue(std::locale::classic());
        bool built = false;
        try {
            switch (entry) {
            case Entry::Curve2d:
                built = !GeomTools_Curve2dSet::ReadCurve2d(input).IsNull();
                break;
            case Entry::Curve:
                built = !GeomTools_CurveSet::ReadCurve(input).IsNull();
                break;
            case Entry::Surface:
                built = !GeomTools_SurfaceSet::ReadSurface(input).IsNull();
                break;
            }
        } catch (const Standard_Failure&) {
            built = false;
        }
        if (!built) {
            fault(entry == Entry::Surface ? "a surface the kernel cannot build" : "a curve the kernel cannot build");
        }
    }

    int degree(const char* what) { return integerIn(what, 1, kHighestDegree); }

    // The knots of a spline: value and multiplicity.
    void knots(int n)
    {
        for (int i = 0; i < n; ++i) {
            real("a knot");
            integerIn("a knot's multiplicity", 1, kHighestDegree + 1);
        }
    }

    void poles(uint64_t n, int dimensions, bool rational)
    {
        if (n * 2 > mText.size() - mAt + 1) {
            fault("more poles than the text holds");
        }
        for (uint64_t i = 0; i < n; ++i) {
            reals(dimensions, "a pole");
            if (rational && !(real("a weight") > 0)) {
                fault("a weight not above zero");
            }
        }
    }

    void curve(int dimensions, int depth)
    {
        if (depth > kDeepestBasis) {
            fault("curves nested too deep");
        }
        const size_t start = mAt;
        const int kind = integer("the kind of a curve");
        const bool flat = dimensions == 2;
        switch (kind) {
        case 1: // line
            reals(dimensions, "a point");
            direction(dimensions, "a direction");
            break;
        case 2: // circle
        case 4: // parabola
            flat ? frame2() : frame3();
            nonNegative("a radius");
            break;
        case 3: // ellipse
        case 5: // hyperbola
            flat ? frame2() : frame3();
            nonNegative("a radius");
            nonNegative("a radius");
            break;
        case 6: { // Bezier curve
            const bool rational = flag("whether a curve is rational");
            poles(uint64_t(degree("a curve's degree")) + 1, dimensions, rational);
            break;
        }
        case 7: { // spline
            const bool rational = flag("whether a curve is rational");
            flag("whether a curve is periodic");
            degree("a curve's degree");
            const int poleCount = count("a count of poles", 2);
            const int knotCount = count("a count of knots", 2);
            poles(uint64_t(poleCount), dimensions, rational);
            knots(knotCount);
            break;
        }
        case 8: // trimmed
            reals(2, "a parameter");
            curve(dimensions, depth + 1);
            break;
        case 9: // offset
            real("an offset");
            if (!flat) {
                direction(3, "a direction");
            }
            curve(dimensions, depth + 1);
            break;
        default:
            fault("a curve of an unknown kind (type " + std::to_string(kind) + ")");
        }
        build(flat ? Entry::Curve2d : Entry::Curve, start);
    }

    void surface(int depth)
    {
        if (depth > kDeepestBasis) {
            fault("surfaces nested too deep");
        }
        const size_t start = mAt;
        const int kind = integer("the kind of a surface");
        switch (kind) {
        case 1: // plane
            frame3();
            break;
        case 2: // cylinder
        case 4: // sphere
            frame3();
            nonNegative("a radius");
            break;
        case 3: // cone
            frame3();
            nonNegative("a radius");
            real("an angle");
            break;
        case 5: // torus
            frame3();
            nonNegative("a radius");
            nonNegative("a radius");
            break;
        case 6: // extrusion
            direction(3, "a direction");
            curve(3, depth + 1);
            break;
        case 7: // revolution
            reals(3, "a point");
            direction(3, "a direction");
            curve(3, depth + 1);
            break;
        case 8: { // Bezier surface
            const bool rationalU = flag("whether a surface is rational");
            const bool rationalV = flag("whether a surface is rational");
            const int degreeU = degree("a surface's degree");
            const int degreeV = degree("a surface's degree");
            poles(uint64_t(degreeU + 1) * uint64_t(degreeV + 1), 3, rationalU || rationalV);
            break;
        }
        case 9: { // spline surface
            const bool rationalU = flag("whether a surface is rational");
            const bool rationalV = flag("whether a surface is rational");
            flag("whether a surface is periodic");
            flag("whether a surface is periodic");
            degree("a surface's degree");
            degree("a surface's degree");
            const int polesU = count("a count of poles", 2);
            const int polesV = count("a count of poles", 2);
            const int knotsU = count("a count of knots", 2);
            const int knotsV = count("a count of knots", 2);
            poles(uint64_t(polesU) * uint64_t(polesV), 3, rationalU || rationalV);
            knots(knotsU);
            knots(knotsV);
            break;
        }
        case 10: // trimmed
            reals(4, "a parameter");
            surface(depth + 1);
            break;
        case 11: // offset
            real("an offset");
            surface(depth + 1);
            break;
        default:
            fault("a surface of an unknown kind (type " + std::to_string(kind) + ")");
        }
        build(Entry::Surface, start);
    }

    void curves2d()
    {
        expect("Curve2ds");
        mTables.curves2d = count("the count of 2D curves");
        for (int i = 0; i < mTables.curves2d; ++i) {
            curve(2, 0);
        }
    }

    void curves()
    {
        expect("Curves");
        mTables.curves = count("the count of curves");
        for (int i = 0; i < mTables.curves; ++i) {
            curve(3, 0);
        }
    }

    void surfaces()
    {
        expect("Surfaces");
        mTables.surfaces = count("the count of surfaces");
        for (int i = 0; i < mTables.surfaces; ++i) {
            surface(0);
        }
    }

    // --- meshes ----------------------------------------------------------------

    void polygons3d()
    {
        expect("Polygon3D");
        mTables.polygons3d = count("the count of polygons");
        for (int i = 0; i < mTables.polygons3d; ++i) {
            const int nodes = count("a polygon's node count", 1);
            const bool parameters = flag("whether a polygon has parameters");
            real("a deflection");
            for (int node = 0; node < nodes; ++node) {
                reals(3, "a node");
            }
            if (parameters) {
                reals(nodes, "a parameter");
            }
        }
    }

    void polygonsOnTriangulations()
    {
        expect("PolygonOnTriangulations");
        const int n = count("the count of polygons");
        for (int i = 0; i < n; ++i) {
            const int nodes = count("a polygon's node count", 1);
            int top = 0;
            for (int node = 0; node < nodes; ++node) {
                top = std::max(top, integerIn("a node", 1, INT_MAX));
            }
            expect("p");
            real("a deflection");
            if (flag("whether a polygon has parameters")) {
                reals(nodes, "a parameter");
            }
            mTables.polygonOnTriangulationTopNode.push_back(top);
        }
    }

    void triangulations()
    {
        expect("Triangulations");
        const int n = count("the count of triangulations");
        for (int i = 0; i < n; ++i) {
            const int nodes = count("a triangulation's node count", 1);
            const int triangles = count("a triangulation's triangle count");
            const bool uv = flag("whether a triangulation has surface points");
            real("a deflection");
            for (int node = 0; node < nodes; ++node) {
                reals(3, "a node");
            }
            if (uv) {
                for (int node = 0; node < nodes; ++node) {
                    reals(2, "a surface point");
                }
            }
            for (int triangle = 0; triangle < triangles; ++triangle) {
                for (int corner = 0; corner < 3; ++corner) {
                    integerIn("a triangle's node", 1, nodes);
                }
            }
            mTables.triangulationNodes.push_back(nodes);
        }
    }

    // --- shapes ------------------------------------------------------------------

    int location() { return integerIn("a location", 0, mTables.locations); }

    void regularity()
    {
        static const char* const kinds[] = {"C0", "C1", "C2", "C3", "CN", "G1", "G2"};
        const std::string_view found = word("a regularity");
        for (const char* kind : kinds) {
            if (found == kind) {
                return;
            }
        }
        fault(shown(found) + " where a regularity should be");
    }

    void vertex()
    {
        real("a tolerance");
        reals(3, "a point");
        while (true) {
            real("a parameter");
            const int kind = integer("the kind of a point's place");
            if (kind == 0) {
                return;
            }
            switch (kind) {
            case 1:
                integerIn("a curve", 1, mTables.curves);
                break;
            case 2:
                integerIn("a 2D curve", 1, mTables.curves2d);
                integerIn("a surface", 1, mTables.surfaces);
                break;
            case 3:
                real("a parameter");
                integerIn("a surface", 1, mTables.surfaces);
                break;
            default:
                fault("a point's place of an unknown kind (" + std::to_string(kind) + ")");
            }
            location();
        }
    }

    // A polygon on a triangulation names nodes the triangulation has.
    void polygonOnTriangulation(int polygon, int triangulation)
    {
        const size_t nodes = size_t(mTables.triangulationNodes[size_t(triangulation - 1)]);
        if (size_t(mTables.polygonOnTriangulationTopNode[size_t(polygon - 1)]) > nodes) {
            fault("a polygon naming nodes its triangulation does not have");
        }
    }

    void edge()
    {
        real("a tolerance");
        flag("an edge's flag");
        flag("an edge's flag");
        flag("an edge's flag");
        const int polygons = int(mTables.polygonOnTriangulationTopNode.size());
        const int triangulations = int(mTables.triangulationNodes.size());
        while (true) {
            const int kind = integer("the kind of an edge's curve");
            switch (kind) {
            case 0:
                return;
            case 1:
                integerIn("a curve", 1, mTables.curves);
                location();
                reals(2, "a parameter");
                break;
            case 2:
            case 3:
                integerIn("a 2D curve", 1, mTables.curves2d);
                if (kind == 3) {
                    integerIn("a 2D curve", 1, mTables.curves2d);
                    regularity();
                }
                integerIn("a surface", 1, mTables.surfaces);
                location();
                reals(2, "a parameter");
                break;
            case 4:
                regularity();
                integerIn("a surface", 1, mTables.surfaces);
                location();
                integerIn("a surface", 1, mTables.surfaces);
                location();
                break;
            case 5:
                integerIn("a polygon", 1, mTables.polygons3d);
                location();
                break;
            case 6:
            case 7: {
                const int first = integerIn("a polygon", 1, polygons);
                const int second = kind == 7 ? integerIn("a polygon", 1, polygons) : first;
                const int triangulation = integerIn("a triangulation", 1, triangulations);
                location();
                polygonOnTriangulation(first, triangulation);
                polygonOnTriangulation(second, triangulation);
                break;
            }
            default:
                fault("an edge's curve of an unknown kind (" + std::to_string(kind) + ")");
            }
        }
    }

    // The rest of the line, or the next line, as the kernel takes it.
    std::string_view line()
    {
        const size_t end = std::min(mText.find('\n', mAt), mText.size());
        if (end - mAt > kLongestLine) {
            fault("a line too long");
        }
        const std::string_view found = std::string_view(mText).substr(mAt, end - mAt);
        mAt = end < mText.size() ? end + 1 : end;
        return found;
    }

    static bool blank(std::string_view text)
    {
        for (char c : text) {
            if (!isSpace(c)) {
                return false;
            }
        }
        return true;
    }

    void face()
    {
        const int kind = integerIn("the kind of a face", 0, 2);
        const int triangulations = int(mTables.triangulationNodes.size());
        if (kind == 2) {
            integerIn("a triangulation", 1, triangulations);
            return;
        }
        real("a tolerance");
        integerIn("a surface", 1, mTables.surfaces);
        location();
        // The kernel then reads the rest of that line and the next one,
        // which names the face's triangulation when it starts with "2".
        if (!blank(line())) {
            fault("more after a face than the kernel reads");
        }
        const std::string_view next = line();
        if (blank(next)) {
            return;
        }
        long long triangulation = 0;
        if (next.size() < 3 || next[0] != '2' || !isSpace(next[1])) {
            fault("a face followed by a line the kernel would drop");
        }
        std::string_view rest = next.substr(2);
        while (!rest.empty() && isSpace(rest.front())) {
            rest.remove_prefix(1);
        }
        while (!rest.empty() && isSpace(rest.back())) {
            rest.remove_suffix(1);
        }
        if (!parseInteger(rest, triangulation) || triangulation < 1 || triangulation > triangulations) {
            fault("a face's triangulation beyond the table");
        }
    }

    // A reference to a shape read before: its orientation and its number
    // counted from the end of the table, then its location. False at the
    // list's end mark.
    bool reference(int shapes, int readSoFar, bool endAllowed)
    {
        const std::string_view found = word("a shape");
        if (found == "*" && endAllowed) {
            return false;
        }
        long long number = 0;
        if (found.size() < 2 || (found[0] != '+' && found[0] != '-' && found[0] != 'i' && found[0] != 'e') ||
            found[1] < '0' || found[1] > '9' || !parseInteger(found.substr(1), number)) {
            fault(shown(found) + " where a shape should be");
        }
        const long long index = shapes - number + 1;
        if (index < 1 || index > readSoFar) {
            fault("a shape referring to a shape not read before it");
        }
        location();
        return true;
    }

    void shapes()
    {
        expect("TShapes");
        const int n = count("the count of shapes");
        for (int i = 0; i < n; ++i) {
            const std::string_view kind = word("the kind of a shape");
            if (kind == "Ve") {
                vertex();
            } else if (kind == "Ed") {
                edge();
            } else if (kind == "Fa") {
                face();
            } else if (kind != "Wi" && kind != "Sh" && kind != "So" && kind != "CS" && kind != "Co") {
                fault("a shape of an unknown kind (" + shown(kind) + ")");
            }
            const std::string_view flags = word("a shape's flags");
            if (flags.size() != 7 || flags.find_first_not_of("01") != std::string_view::npos) {
                fault(shown(flags) + " where a shape's flags should be");
            }
            while (reference(n, i, true)) {
            }
        }
        // The shape itself, or none.
        const std::string_view whole = word("the shape");
        if (whole != "*") {
            mAt -= whole.size();
            reference(n, n, false);
        }
        skipSpaces();
        if (mAt != mText.size()) {
            fault("more after the shape than the kernel reads");
        }
    }
};

} // namespace

std::string findShapeTextFault(const std::string& text)
{
    try {
        ShapeTextChecker(text).check();
    } catch (const TextFault& found) {
        return found.what;
    }
    return std::string();
}
