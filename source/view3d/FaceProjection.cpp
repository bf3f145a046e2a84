// Projecting faces into a 3D view: projected vertices, plane and bounds,
// and the turning of flat picture faces towards the viewer.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <memory>

#include <immintrin.h>

#include "foundation/Angles.h"
#include "foundation/Vector2.h"
#include "foundation/devTrans3.h"
#include "foundation/pvector.h"
#include "foundation/transform3.h"
#include "view3d/Face.h"
#include "view3d/FaceProjectionKernel.h"
#include "view3d/camera.h"

namespace {

// Two doubles side by side (the compiler's vector extension): x and y, or
// z and w, of one image, or one coordinate of two images.
using Pair = double __attribute__((vector_size(16)));

// The matrix by columns, two rows to a pair: the x and y rows in one, the
// z and w rows in the other, so that one product serves two rows. The sums
// keep the order of transform3::mapHomogeneous (x term, y term, z term,
// then the translation), so every image is the one transformPoint gives.
struct ProjectionColumns {
    Pair xy[4];
    Pair zw[4];
    explicit ProjectionColumns(const transform3& t)
    {
        for (int c = 0; c < 4; ++c) {
            xy[c] = Pair{t.get(0, c), t.get(1, c)};
            zw[c] = Pair{t.get(2, c), t.get(3, c)};
        }
    }
    void map(const Location3& p, Pair& xyImage, Pair& zwImage) const
    {
        const Pair px = {p.x, p.x};
        const Pair py = {p.y, p.y};
        const Pair pz = {p.z, p.z};
        xyImage = xy[0] * px + xy[1] * py + xy[2] * pz + xy[3];
        zwImage = zw[0] * px + zw[1] * py + zw[2] * pz + zw[3];
    }
};

// The running minimum and maximum of projected points, x and y as a pair;
// a NaN coordinate never enters them (as with std::min and std::max).
struct ProjectedBounds {
    Pair loXY = {DBL_MAX, DBL_MAX};
    Pair hiXY = {-DBL_MAX, -DBL_MAX};
    double loZ = DBL_MAX;
    double hiZ = -DBL_MAX;
    void add(Pair xy, double z)
    {
        loXY = xy < loXY ? xy : loXY;
        hiXY = hiXY < xy ? xy : hiXY;
        loZ = z < loZ ? z : loZ;
        hiZ = hiZ < z ? z : hiZ;
    }
    void store(double* bounds) const
    {
        bounds[0] = hiXY[0];
        bounds[1] = hiXY[1];
        bounds[2] = hiZ;
        bounds[3] = loXY[0];
        bounds[4] = loXY[1];
        bounds[5] = loZ;
    }
};

// Newell's sums over the edges of a projected outline, taken edge by edge in
// the outline's order: x and y of the normal as a pair, z apart.
struct NewellSum {
    Pair xy = {0.0, 0.0};
    double z = 0.0;
    // The edge from a to b.
    void add(Pair aXY, double aZ, Pair bXY, double bZ)
    {
        const Pair dXY = aXY - bXY;
        const Pair sXY = aXY + bXY;
        xy += Pair{dXY[1], aZ - bZ} * Pair{aZ + bZ, sXY[0]};
        z += dXY[0] * sXY[1];
    }
    // The unit normal into plane; a sum of no length leaves it as it was.
    void store(double* plane) const
    {
        const double squared = xy[0] * xy[0] + xy[1] * xy[1] + z * z;
        if (squared > 0.0) {
            const double length = std::sqrt(squared);
            const Pair unit = xy / Pair{length, length};
            plane[0] = unit[0];
            plane[1] = unit[1];
            plane[2] = z / length;
        }
    }
};

Pair pairOf(const Location3& p)
{
    return Pair{p.x, p.y};
}

void storePoint(Location3& target, Pair xy, double z)
{
    target.x = xy[0];
    target.y = xy[1];
    target.z = z;
}

// The image of one vertex; a w of exactly 0 gives the zero point.
[[gnu::always_inline]] inline void projectOne(const ProjectionColumns& columns, const Location3& source, Pair& xy, double& z)
{
    Pair zw;
    columns.map(source, xy, zw);
    const double w = zw[1];
    if (w == 0.0) {
        xy = Pair{0.0, 0.0};
        z = 0.0;
        return;
    }
    xy = xy / Pair{w, w};
    z = zw[0] / w;
}

// The images of two vertices, whose two z / w quotients share one
// division; a w of exactly 0 gives the zero point and is never divided by.
[[gnu::always_inline]] inline void projectTwo(const ProjectionColumns& columns, const Location3* source, Pair& xyA,
                                              double& zA, Pair& xyB, double& zB)
{
    using Mask = long long __attribute__((vector_size(16)));
    const Pair zero = {0.0, 0.0};
    Pair zwA;
    Pair zwB;
    columns.map(source[0], xyA, zwA);
    columns.map(source[1], xyB, zwB);
    const Pair w = {zwA[1], zwB[1]};
    const Mask atInfinity = w == zero;
    const Pair divisor = atInfinity ? Pair{1.0, 1.0} : w;
    const Mask keep = ~atInfinity;
    const Pair z = (Pair)((Mask)(Pair{zwA[0], zwB[0]} / divisor) & keep);
    xyA = (Pair)((Mask)(xyA / Pair{divisor[0], divisor[0]}) & Mask{keep[0], keep[0]});
    xyB = (Pair)((Mask)(xyB / Pair{divisor[1], divisor[1]}) & Mask{keep[1], keep[1]});
    zA = z[0];
    zB = z[1];
}

// A face below the threaded size, two coordinates at a time (what every
// x86-64 processor has): the images, and the bounds and plane taken from
// them while they are at hand, in the outline's order.
[[gnu::noinline]] void projectSmallTwoWide(const transform3& points, const Location3* source, Location3* target, int32_t count,
                         double* plane, double* boundsOut)
{
    const ProjectionColumns columns(points);
    ProjectedBounds bounds;
    if (count > 0) {
        NewellSum normal;
        Pair firstXY = {0.0, 0.0};
        double firstZ = 0.0;
        Pair lastXY = {0.0, 0.0};
        double lastZ = 0.0;
        const auto take = [&](int32_t k, Pair xy, double z) {
            storePoint(target[k], xy, z);
            bounds.add(xy, z);
            if (k == 0) {
                firstXY = xy;
                firstZ = z;
            } else {
                normal.add(lastXY, lastZ, xy, z);
            }
            lastXY = xy;
            lastZ = z;
        };
        int32_t i = 0;
        for (; i + 1 < count; i += 2) {
            Pair xyA;
            double zA;
            Pair xyB;
            double zB;
            projectTwo(columns, source + i, xyA, zA, xyB, zB);
            take(i, xyA, zA);
            take(i + 1, xyB, zB);
        }
        if (i < count) {
            Pair xy;
            double z;
            projectOne(columns, source[i], xy, z);
            take(i, xy, z);
        }
        normal.add(lastXY, lastZ, firstXY, firstZ);
        normal.store(plane);
    }
    bounds.store(boundsOut);
}

// The four-wide loads and stores take a run of points as doubles in a row.
static_assert(sizeof(Location3) == 3 * sizeof(double), "a point is three doubles, side by side");

// One coordinate of four consecutive images.
struct QuadImages {
    __m256d x;
    __m256d y;
    __m256d z;
};

// Row r of the matrix applied to four points, in transform3's order: the
// x term, the y term, the z term, then the translation.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d mapRow(const transform3& points, int r, __m256d px,
                                                                 __m256d py, __m256d pz)
{
    const __m256d x = _mm256_mul_pd(_mm256_set1_pd(points.get(r, 0)), px);
    const __m256d y = _mm256_mul_pd(_mm256_set1_pd(points.get(r, 1)), py);
    const __m256d z = _mm256_mul_pd(_mm256_set1_pd(points.get(r, 2)), pz);
    return _mm256_add_pd(_mm256_add_pd(_mm256_add_pd(x, y), z), _mm256_set1_pd(points.get(r, 3)));
}

// The images of the four vertices from source on (lanes past valid repeat
// the last vertex, so that they never move a bound); a w of exactly 0
// gives the zero point and is never divided by. Each image is the one
// projectOne gives: the same products, sums and quotients.
[[gnu::target("avx2"), gnu::always_inline]] inline QuadImages projectFour(const transform3& points, const Location3* source,
                                                                         int valid)
{
    __m256d px;
    __m256d py;
    __m256d pz;
    if (valid == 4) {
        // The four points are twelve doubles in a row: three loads, then
        // each coordinate gathered into its lanes.
        const double* at = &source[0].x;
        const __m256d m0 = _mm256_loadu_pd(at);     // x0 y0 z0 x1
        const __m256d m1 = _mm256_loadu_pd(at + 4); // y1 z1 x2 y2
        const __m256d m2 = _mm256_loadu_pd(at + 8); // z2 x3 y3 z3
        const __m256d xy02 = _mm256_blend_pd(m0, m1, 0xC);        // x0 y0 x2 y2
        const __m256d zx = _mm256_permute2f128_pd(m0, m2, 0x21);  // z0 x1 z2 x3
        const __m256d yz13 = _mm256_blend_pd(m1, m2, 0xC);        // y1 z1 y3 z3
        px = _mm256_blend_pd(xy02, zx, 0xA);
        py = _mm256_shuffle_pd(xy02, yz13, 0x5);
        pz = _mm256_blend_pd(zx, yz13, 0xA);
    } else {
        const Location3& a = source[0];
        const Location3& b = source[valid > 1 ? 1 : 0];
        const Location3& c = source[valid > 2 ? 2 : valid - 1];
        const Location3& d = source[valid - 1];
        px = _mm256_set_pd(d.x, c.x, b.x, a.x);
        py = _mm256_set_pd(d.y, c.y, b.y, a.y);
        pz = _mm256_set_pd(d.z, c.z, b.z, a.z);
    }
    const __m256d hx = mapRow(points, 0, px, py, pz);
    const __m256d hy = mapRow(points, 1, px, py, pz);
    const __m256d hz = mapRow(points, 2, px, py, pz);
    const __m256d hw = mapRow(points, 3, px, py, pz);
    // A parallel view leaves w exactly 1, and a quotient by 1 is its
    // dividend bit for bit: the divisions are skipped where every lane
    // has it.
    if (_mm256_movemask_pd(_mm256_cmp_pd(hw, _mm256_set1_pd(1.0), _CMP_EQ_OQ)) == 0xF) {
        return {hx, hy, hz};
    }
    const __m256d atInfinity = _mm256_cmp_pd(hw, _mm256_setzero_pd(), _CMP_EQ_OQ);
    const __m256d divisor = _mm256_blendv_pd(hw, _mm256_set1_pd(1.0), atInfinity);
    return {_mm256_andnot_pd(atInfinity, _mm256_div_pd(hx, divisor)),
            _mm256_andnot_pd(atInfinity, _mm256_div_pd(hy, divisor)),
            _mm256_andnot_pd(atInfinity, _mm256_div_pd(hz, divisor))};
}

// Four images written out as points.
[[gnu::target("avx2"), gnu::always_inline]] inline void storeFour(const QuadImages& images, Location3* target,
                                                                 int valid)
{
    if (valid == 4) {
        // Twelve doubles in a row: the lanes gathered back into points,
        // then three stores.
        const __m256d xy02 = _mm256_unpacklo_pd(images.x, images.y);      // x0 y0 x2 y2
        const __m256d yz13 = _mm256_unpackhi_pd(images.y, images.z);      // y1 z1 y3 z3
        const __m256d zx = _mm256_shuffle_pd(images.z, images.x, 0xA);    // z0 x1 z2 x3
        double* at = &target[0].x;
        _mm256_storeu_pd(at, _mm256_permute2f128_pd(xy02, zx, 0x20));     // x0 y0 z0 x1
        _mm256_storeu_pd(at + 4, _mm256_blend_pd(xy02, yz13, 0x3));       // y1 z1 x2 y2
        _mm256_storeu_pd(at + 8, _mm256_permute2f128_pd(zx, yz13, 0x31)); // z2 x3 y3 z3
        return;
    }
    const __m256d xy02 = _mm256_unpacklo_pd(images.x, images.y);
    const __m256d xy13 = _mm256_unpackhi_pd(images.x, images.y);
    const __m128d z01 = _mm256_castpd256_pd128(images.z);
    const __m128d z23 = _mm256_extractf128_pd(images.z, 1);
    _mm_storeu_pd(&target[0].x, _mm256_castpd256_pd128(xy02));
    _mm_storel_pd(&target[0].z, z01);
    if (valid > 1) {
        _mm_storeu_pd(&target[1].x, _mm256_castpd256_pd128(xy13));
        _mm_storeh_pd(&target[1].z, z01);
    }
    if (valid > 2) {
        _mm_storeu_pd(&target[2].x, _mm256_extractf128_pd(xy02, 1));
        _mm_storel_pd(&target[2].z, z23);
    }
    if (valid > 3) {
        _mm_storeu_pd(&target[3].x, _mm256_extractf128_pd(xy13, 1));
        _mm_storeh_pd(&target[3].z, z23);
    }
}

// Newell's terms of the edges from a's lanes to b's, lane by lane.
[[gnu::target("avx2"), gnu::always_inline]] inline void edgeTerms(const QuadImages& a, const QuadImages& b,
                                                                 __m256d& tx, __m256d& ty, __m256d& tz)
{
    tx = _mm256_mul_pd(_mm256_sub_pd(a.y, b.y), _mm256_add_pd(a.z, b.z));
    ty = _mm256_mul_pd(_mm256_sub_pd(a.z, b.z), _mm256_add_pd(a.x, b.x));
    tz = _mm256_mul_pd(_mm256_sub_pd(a.x, b.x), _mm256_add_pd(a.y, b.y));
}

// The lanes of images turned by the permutation turn.
template <int turn>
[[gnu::target("avx2"), gnu::always_inline]] inline QuadImages turnedLanes(const QuadImages& images)
{
    return {_mm256_permute4x64_pd(images.x, turn), _mm256_permute4x64_pd(images.y, turn),
            _mm256_permute4x64_pd(images.z, turn)};
}

// Adds Newell's terms of the first edges from a's lanes to b's, one edge
// after the other in the outline's order, x and y as a pair and z apart.
[[gnu::target("avx2"), gnu::always_inline]] inline void addEdges(const QuadImages& a, const QuadImages& b, int edges,
                                                                __m128d& normalXY, double& normalZ)
{
    __m256d tx;
    __m256d ty;
    __m256d tz;
    edgeTerms(a, b, tx, ty, tz);
    const __m256d xy02 = _mm256_unpacklo_pd(tx, ty);
    const __m256d xy13 = _mm256_unpackhi_pd(tx, ty);
    const __m128d z01 = _mm256_castpd256_pd128(tz);
    const __m128d z23 = _mm256_extractf128_pd(tz, 1);
    normalXY = _mm_add_pd(normalXY, _mm256_castpd256_pd128(xy02));
    normalZ += _mm_cvtsd_f64(z01);
    if (edges > 1) {
        normalXY = _mm_add_pd(normalXY, _mm256_castpd256_pd128(xy13));
        normalZ += _mm_cvtsd_f64(_mm_unpackhi_pd(z01, z01));
    }
    if (edges > 2) {
        normalXY = _mm_add_pd(normalXY, _mm256_extractf128_pd(xy02, 1));
        normalZ += _mm_cvtsd_f64(z23);
    }
    if (edges > 3) {
        normalXY = _mm_add_pd(normalXY, _mm256_extractf128_pd(xy13, 1));
        normalZ += _mm_cvtsd_f64(_mm_unpackhi_pd(z23, z23));
    }
}

// Lanes 1, 2 and 3 of p, then lane 0 of c: where the edges from p's
// vertices end when c holds the next four.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d nextLanes(__m256d p, __m256d c)
{
    return _mm256_blend_pd(_mm256_permute4x64_pd(p, 0x39), _mm256_permute4x64_pd(c, 0x00), 0x8);
}

// Lanes 1, 2, 3 (and 3 again) of p, lane 0 of f where closing is set: where
// the edges of the last vertices end, the last closing on the first vertex.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d closingLanes(__m256d p, __m256d f, __m256d closing)
{
    return _mm256_blendv_pd(_mm256_permute4x64_pd(p, 0xF9), _mm256_permute4x64_pd(f, 0x00), closing);
}

// The least (or greatest) of a bound's four lanes, the earlier lane
// winning between equals: neighbours first, then the two halves.
[[gnu::target("avx2"), gnu::always_inline]] inline void storeLaneBounds(__m256d x, __m256d y, __m256d z,
                                                                       bool least, double* bounds)
{
    const __m256d xyLater = _mm256_unpackhi_pd(x, y);
    const __m256d xyEarlier = _mm256_unpacklo_pd(x, y);
    const __m256d zLater = _mm256_permute_pd(z, 0x5);
    const __m256d xy = least ? _mm256_min_pd(xyLater, xyEarlier) : _mm256_max_pd(xyLater, xyEarlier);
    const __m256d zz = least ? _mm256_min_pd(zLater, z) : _mm256_max_pd(zLater, z);
    const __m128d xyHalf = _mm256_extractf128_pd(xy, 1);
    const __m128d zHalf = _mm256_extractf128_pd(zz, 1);
    const __m128d xyLow = _mm256_castpd256_pd128(xy);
    const __m128d zLow = _mm256_castpd256_pd128(zz);
    _mm_storeu_pd(bounds, least ? _mm_min_pd(xyHalf, xyLow) : _mm_max_pd(xyHalf, xyLow));
    _mm_store_sd(bounds + 2, least ? _mm_min_sd(zHalf, zLow) : _mm_max_sd(zHalf, zLow));
}

// Newell's sum made unit into plane, as NewellSum::store does; a sum of
// no length leaves the plane as it was.
[[gnu::target("avx2"), gnu::always_inline]] inline void storeUnitNormal(__m128d normalXY, double normalZ,
                                                                       double* plane)
{
    const double x = _mm_cvtsd_f64(normalXY);
    const double y = _mm_cvtsd_f64(_mm_unpackhi_pd(normalXY, normalXY));
    const double squared = x * x + y * y + normalZ * normalZ;
    if (squared > 0.0) {
        // The instruction itself: the value is positive, so std::sqrt's
        // error path (and the call it keeps) is never needed.
        const __m128d squaredPair = _mm_set_sd(squared);
        const double length = _mm_cvtsd_f64(_mm_sqrt_sd(squaredPair, squaredPair));
        _mm_storeu_pd(plane, _mm_div_pd(normalXY, _mm_set1_pd(length)));
        plane[2] = normalZ / length;
    }
}

// Two faces' sums made unit at once, each as storeUnitNormal makes it: one
// square root instruction for both lengths and two quotients for the six
// coordinates, so that the pair waits on the divider half as often.
[[gnu::target("avx2"), gnu::always_inline]] inline void storeTwoUnitNormals(__m128d normalXYA, double normalZA,
                                                                           __m128d normalXYB, double normalZB,
                                                                           double* planeA, double* planeB)
{
    const double xA = _mm_cvtsd_f64(normalXYA);
    const double yA = _mm_cvtsd_f64(_mm_unpackhi_pd(normalXYA, normalXYA));
    const double xB = _mm_cvtsd_f64(normalXYB);
    const double yB = _mm_cvtsd_f64(_mm_unpackhi_pd(normalXYB, normalXYB));
    const double squaredA = xA * xA + yA * yA + normalZA * normalZA;
    const double squaredB = xB * xB + yB * yB + normalZB * normalZB;
    if (!(squaredA > 0.0) || !(squaredB > 0.0)) {
        storeUnitNormal(normalXYA, normalZA, planeA);
        storeUnitNormal(normalXYB, normalZB, planeB);
        return;
    }
    const __m128d lengths = _mm_sqrt_pd(_mm_set_pd(squaredB, squaredA));
    const __m256d lengthPairs = _mm256_permute4x64_pd(_mm256_castpd128_pd256(lengths), 0x50);
    const __m256d unitXY = _mm256_div_pd(_mm256_insertf128_pd(_mm256_castpd128_pd256(normalXYA), normalXYB, 1),
                                         lengthPairs);
    const __m128d unitZ = _mm_div_pd(_mm_set_pd(normalZB, normalZA), lengths);
    _mm_storeu_pd(planeA, _mm256_castpd256_pd128(unitXY));
    _mm_store_sd(planeA + 2, unitZ);
    _mm_storeu_pd(planeB, _mm256_extractf128_pd(unitXY, 1));
    _mm_storeh_pd(planeB + 2, unitZ);
}

// Where the edges of a face of N vertices, N from 1 to 4, in one group of
// four lanes end: at the lanes turned by one, the last closing on lane 0.
template <int N>
constexpr int closingTurn = N == 4 ? 0x39 : N == 3 ? 0x09 : N == 2 ? 0x01 : 0x00;

// Newell's sum of a face of N vertices, N from 1 to 4, in one group of four
// lanes.
template <int N>
[[gnu::target("avx2"), gnu::always_inline]] inline void fewNormal(const QuadImages& images, __m128d& normalXY,
                                                                 double& normalZ)
{
    normalXY = _mm_setzero_pd();
    normalZ = 0.0;
    addEdges(images, turnedLanes<closingTurn<N>>(images), N, normalXY, normalZ);
}

// The images and bounds of a face of N vertices, N from 1 to 4, written
// out. Nothing is read from memory here, so that the stores of one face
// never hold back the loads of another projected beside it.
template <int N>
[[gnu::target("avx2"), gnu::always_inline]] inline void storeFewImagesAndBounds(const QuadImages& images,
                                                                               Location3* target,
                                                                               double* boundsOut)
{
    storeFour(images, target, N);
    // A NaN lane gives way to the extreme start of its bound, so that it
    // never enters the bound.
    const __m256d least = _mm256_set1_pd(DBL_MAX);
    const __m256d greatest = _mm256_set1_pd(-DBL_MAX);
    storeLaneBounds(_mm256_max_pd(images.x, greatest), _mm256_max_pd(images.y, greatest),
                    _mm256_max_pd(images.z, greatest), false, boundsOut);
    storeLaneBounds(_mm256_min_pd(images.x, least), _mm256_min_pd(images.y, least), _mm256_min_pd(images.z, least),
                    true, boundsOut + 3);
}

// A face of N vertices, N from 1 to 4, in one group of four lanes.
template <int N>
[[gnu::target("avx2"), gnu::always_inline]] inline void projectFewFourWide(const transform3& points,
                                                                          const Location3* source,
                                                                          Location3* target, double* plane,
                                                                          double* boundsOut)
{
    const QuadImages images = projectFour(points, source, N);
    __m128d normalXY;
    double normalZ;
    fewNormal<N>(images, normalXY, normalZ);
    storeFewImagesAndBounds<N>(images, target, boundsOut);
    storeUnitNormal(normalXY, normalZ, plane);
}

// Two faces' Newell's sums, not yet made unit, and where each face's plane
// goes.
struct PairSums {
    __m128d normalXYA;
    double normalZA;
    __m128d normalXYB;
    double normalZB;
    double* planeA;
    double* planeB;
};

// Four faces' sums (two pairs) made unit at once, each as storeUnitNormal
// makes it: one square root instruction for the four lengths and one
// quotient for each coordinate of the four, the lanes in the order A, C,
// B, D of the faces. The same products, sums and quotients as one face
// alone gives, so every plane is the same bit for bit.
[[gnu::target("avx2"), gnu::always_inline]] inline void storeFourUnitNormals(const PairSums& first,
                                                                            const PairSums& second)
{
    const __m256d ab = _mm256_insertf128_pd(_mm256_castpd128_pd256(first.normalXYA), first.normalXYB, 1);
    const __m256d cd = _mm256_insertf128_pd(_mm256_castpd128_pd256(second.normalXYA), second.normalXYB, 1);
    const __m256d x = _mm256_unpacklo_pd(ab, cd);
    const __m256d y = _mm256_unpackhi_pd(ab, cd);
    const __m256d z = _mm256_set_pd(second.normalZB, first.normalZB, second.normalZA, first.normalZA);
    const __m256d squared = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(x, x), _mm256_mul_pd(y, y)),
                                          _mm256_mul_pd(z, z));
    if (_mm256_movemask_pd(_mm256_cmp_pd(squared, _mm256_setzero_pd(), _CMP_GT_OQ)) != 0xF) {
        // A sum of no length leaves its plane as it was.
        storeUnitNormal(first.normalXYA, first.normalZA, first.planeA);
        storeUnitNormal(first.normalXYB, first.normalZB, first.planeB);
        storeUnitNormal(second.normalXYA, second.normalZA, second.planeA);
        storeUnitNormal(second.normalXYB, second.normalZB, second.planeB);
        return;
    }
    const __m256d length = _mm256_sqrt_pd(squared);
    const __m256d unitX = _mm256_div_pd(x, length);
    const __m256d unitY = _mm256_div_pd(y, length);
    const __m256d unitZ = _mm256_div_pd(z, length);
    const __m256d unitAB = _mm256_unpacklo_pd(unitX, unitY); // xA yA xB yB
    const __m256d unitCD = _mm256_unpackhi_pd(unitX, unitY); // xC yC xD yD
    const __m128d zAC = _mm256_castpd256_pd128(unitZ);
    const __m128d zBD = _mm256_extractf128_pd(unitZ, 1);
    _mm_storeu_pd(first.planeA, _mm256_castpd256_pd128(unitAB));
    _mm_store_sd(first.planeA + 2, zAC);
    _mm_storeu_pd(first.planeB, _mm256_extractf128_pd(unitAB, 1));
    _mm_store_sd(first.planeB + 2, zBD);
    _mm_storeu_pd(second.planeA, _mm256_castpd256_pd128(unitCD));
    _mm_storeh_pd(second.planeA + 2, zAC);
    _mm_storeu_pd(second.planeB, _mm256_extractf128_pd(unitCD, 1));
    _mm_storeh_pd(second.planeB + 2, zBD);
}

// Newell's sums of two faces of N vertices each, N from 1 to 4, taken
// together: the x and y terms of one edge of both faces in one group of four
// lanes, the z terms in a pair, so that one sum serves both faces. Each
// face's sums start from zero and take its edges one after the other in the
// outline's order, as fewNormal takes them, so every sum is the same bit for
// bit.
template <int N>
[[gnu::target("avx2"), gnu::always_inline]] inline void pairNormals(const QuadImages& a, const QuadImages& b,
                                                                   PairSums& sums)
{
    constexpr int turn = closingTurn<N>;
    __m256d txA, tyA, tzA, txB, tyB, tzB;
    edgeTerms(a, turnedLanes<turn>(a), txA, tyA, tzA);
    edgeTerms(b, turnedLanes<turn>(b), txB, tyB, tzB);
    // Edges 0 and 2, and 1 and 3, of each face as x, y pairs; then edge k of
    // both faces side by side: x and y of A, then of B.
    const __m256d evenA = _mm256_unpacklo_pd(txA, tyA);
    const __m256d oddA = _mm256_unpackhi_pd(txA, tyA);
    const __m256d evenB = _mm256_unpacklo_pd(txB, tyB);
    const __m256d oddB = _mm256_unpackhi_pd(txB, tyB);
    __m256d xy = _mm256_add_pd(_mm256_setzero_pd(), _mm256_permute2f128_pd(evenA, evenB, 0x20));
    // The z terms of edges 0 and 2, and 1 and 3, of A and B side by side.
    const __m256d zEven = _mm256_unpacklo_pd(tzA, tzB);
    const __m256d zOdd = _mm256_unpackhi_pd(tzA, tzB);
    __m128d z = _mm_add_pd(_mm_setzero_pd(), _mm256_castpd256_pd128(zEven));
    if constexpr (N > 1) {
        xy = _mm256_add_pd(xy, _mm256_permute2f128_pd(oddA, oddB, 0x20));
        z = _mm_add_pd(z, _mm256_castpd256_pd128(zOdd));
    }
    if constexpr (N > 2) {
        xy = _mm256_add_pd(xy, _mm256_permute2f128_pd(evenA, evenB, 0x31));
        z = _mm_add_pd(z, _mm256_extractf128_pd(zEven, 1));
    }
    if constexpr (N > 3) {
        xy = _mm256_add_pd(xy, _mm256_permute2f128_pd(oddA, oddB, 0x31));
        z = _mm_add_pd(z, _mm256_extractf128_pd(zOdd, 1));
    }
    sums.normalXYA = _mm256_castpd256_pd128(xy);
    sums.normalXYB = _mm256_extractf128_pd(xy, 1);
    sums.normalZA = _mm_cvtsd_f64(z);
    sums.normalZB = _mm_cvtsd_f64(_mm_unpackhi_pd(z, z));
}

// Two faces of N vertices each, N from 1 to 4, side by side: both are read
// before either is written, and their chains of sums are independent, so
// that the processor works on the two at once. Their images and bounds are
// written; their sums are handed back to be made unit later.
template <int N>
[[gnu::target("avx2"), gnu::always_inline]] inline PairSums projectTwoFewFourWide(const transform3& points, Face& a,
                                                                                 Face& b)
{
    const QuadImages imagesA = projectFour(points, a.getVertices().data(), N);
    const QuadImages imagesB = projectFour(points, b.getVertices().data(), N);
    PairSums sums{};
    pairNormals<N>(imagesA, imagesB, sums);
    storeFewImagesAndBounds<N>(imagesA, a.getProjected().data(), a.mProjectedBounds);
    storeFewImagesAndBounds<N>(imagesB, b.getProjected().data(), b.mProjectedBounds);
    sums.planeA = a.mProjectedPlane;
    sums.planeB = b.mProjectedPlane;
    return sums;
}

[[gnu::target("avx2"), gnu::always_inline]] inline PairSums projectTwoSmallFourWide(const transform3& points, Face& a,
                                                                                   Face& b, size_t count)
{
    switch (count) {
    case 1:
        return projectTwoFewFourWide<1>(points, a, b);
    case 2:
        return projectTwoFewFourWide<2>(points, a, b);
    case 3:
        return projectTwoFewFourWide<3>(points, a, b);
    default:
        return projectTwoFewFourWide<4>(points, a, b);
    }
}

// A face below the threaded size, four vertices at a time, for processors
// with AVX2. Every image, bound and plane is the one the two-wide code
// gives, bit for bit: the same products and quotients, Newell's sums taken
// edge by edge in the outline's order, and the bounds taken so that the
// first of equal extremes wins, as there.
[[gnu::target("avx2"), gnu::noinline]] void projectFourWide(const transform3& points,
                                                                        const Location3* source, Location3* target,
                                                                        int32_t count, double* plane,
                                                                        double* boundsOut)
{
    if (count <= 0) {
        ProjectedBounds().store(boundsOut);
        return;
    }
    // Per lane: lane k sees vertices k, k + 4, k + 8, ..., from the extreme
    // start of its bound, so that a NaN never enters it.
    const int firstValid = count < 4 ? count : 4;
    const QuadImages first = projectFour(points, source, firstValid);
    storeFour(first, target, firstValid);
    const __m256d least = _mm256_set1_pd(DBL_MAX);
    const __m256d greatest = _mm256_set1_pd(-DBL_MAX);
    __m256d loX = _mm256_min_pd(first.x, least);
    __m256d loY = _mm256_min_pd(first.y, least);
    __m256d loZ = _mm256_min_pd(first.z, least);
    __m256d hiX = _mm256_max_pd(first.x, greatest);
    __m256d hiY = _mm256_max_pd(first.y, greatest);
    __m256d hiZ = _mm256_max_pd(first.z, greatest);
    __m128d normalXY = _mm_setzero_pd();
    double normalZ = 0.0;
    QuadImages previous = first;
    int32_t at = 4;
    for (; at < count; at += 4) {
        const int valid = count - at < 4 ? static_cast<int>(count - at) : 4;
        const QuadImages current = projectFour(points, source + at, valid);
        storeFour(current, target + at, valid);
        loX = _mm256_min_pd(current.x, loX);
        loY = _mm256_min_pd(current.y, loY);
        loZ = _mm256_min_pd(current.z, loZ);
        hiX = _mm256_max_pd(current.x, hiX);
        hiY = _mm256_max_pd(current.y, hiY);
        hiZ = _mm256_max_pd(current.z, hiZ);
        // The previous four's edges end at its next lanes, the last at the
        // first of these.
        addEdges(previous,
                 {nextLanes(previous.x, current.x), nextLanes(previous.y, current.y),
                  nextLanes(previous.z, current.z)},
                 4, normalXY, normalZ);
        previous = current;
    }
    // The last vertices' edges; the last of all closes on vertex 0.
    const int last = static_cast<int>(count - (at - 4));
    const __m256i lane = _mm256_set_epi64x(3, 2, 1, 0);
    const __m256d closing = _mm256_castsi256_pd(_mm256_cmpeq_epi64(lane, _mm256_set1_epi64x(last - 1)));
    addEdges(previous,
             {closingLanes(previous.x, first.x, closing), closingLanes(previous.y, first.y, closing),
              closingLanes(previous.z, first.z, closing)},
             last, normalXY, normalZ);
    storeUnitNormal(normalXY, normalZ, plane);
    storeLaneBounds(hiX, hiY, hiZ, false, boundsOut);
    storeLaneBounds(loX, loY, loZ, true, boundsOut + 3);
    // Beyond four vertices the lanes meet out of order, which only tells
    // where equal extremes differ: in the sign of a zero. Such a face
    // takes its bounds again in the outline's order.
    if (count > 4) {
        for (int b = 0; b < 6; ++b) {
            if (boundsOut[b] == 0.0) {
                ProjectedBounds ordered;
                for (int32_t k = 0; k < count; ++k) {
                    ordered.add(pairOf(target[k]), target[k].z);
                }
                ordered.store(boundsOut);
                break;
            }
        }
    }
}

[[gnu::target("avx2")]] void projectSmallFourWide(const transform3& points, const Location3* source,
                                                  Location3* target, int32_t count, double* plane,
                                                  double* boundsOut)
{
    switch (count) {
    case 1:
        projectFewFourWide<1>(points, source, target, plane, boundsOut);
        return;
    case 2:
        projectFewFourWide<2>(points, source, target, plane, boundsOut);
        return;
    case 3:
        projectFewFourWide<3>(points, source, target, plane, boundsOut);
        return;
    case 4:
        projectFewFourWide<4>(points, source, target, plane, boundsOut);
        return;
    default:
        projectFourWide(points, source, target, count, plane, boundsOut);
    }
}

// Whether this processor has AVX2, and which small-face code runs: the
// four-wide one where it has, unless a test asked for the other.
const bool gFourWideAvailable = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
ProjectionKernel gKernel = ProjectionKernel::Automatic;

bool useFourWide()
{
    return gKernel == ProjectionKernel::FourWide || (gKernel == ProjectionKernel::Automatic && gFourWideAvailable);
}

} // namespace

bool fourWideProjectionAvailable()
{
    return gFourWideAvailable;
}

void setProjectionKernel(ProjectionKernel kernel)
{
    gKernel = kernel;
}

namespace {

// Room for a face's images, and the transform's generation taken.
void prepareImages(Face& face, const devTrans3& view)
{
    std::vector<Location3>& images = face.getProjected();
    if (images.size() != face.getVertices().size()) {
        images.resize(face.getVertices().size());
    }
    face.mProjectionStamp = view.getGeneration();
}

} // namespace

void projectFaceInOnePass(Face& face, const devTrans3& view, const transform3& points)
{
    prepareImages(face, view);
    const Location3* source = face.getVertices().data();
    Location3* target = face.getProjected().data();
    const int32_t count = face.getVertexCount();
    if (useFourWide()) {
        projectSmallFourWide(points, source, target, count, face.mProjectedPlane, face.mProjectedBounds);
    } else {
        projectSmallTwoWide(points, source, target, count, face.mProjectedPlane, face.mProjectedBounds);
    }
}

void projectFaceThreaded(Face& face, const devTrans3& view, const transform3& points)
{
    prepareImages(face, view);
    const Location3* source = face.getVertices().data();
    Location3* target = face.getProjected().data();
    const int32_t count = face.getVertexCount();
    const ProjectionColumns columns(points);
#pragma omp parallel for schedule(static)
    for (int32_t i = 0; i < count; ++i) {
        Pair xy;
        double z;
        projectOne(columns, source[i], xy, z);
        storePoint(target[i], xy, z);
    }
    face.updateProjectedBounds();
}

void Face::projectParallel(const devTrans3& view, const transform3& points)
{
    // The common case kept short: a small face whose images have their room.
    const size_t count = mVertices.size();
    if (count < size_t(kParallelProjectionVertices) && mProjected.size() == count && useFourWide()) {
        mProjectionStamp = view.getGeneration();
        projectSmallFourWide(points, mVertices.data(), mProjected.data(), static_cast<int32_t>(count),
                             mProjectedPlane, mProjectedBounds);
        return;
    }
    // Forking threads costs more than a small face's products (see the
    // projection benchmark), so only large faces are spread.
    if (count < size_t(kParallelProjectionVertices)) {
        projectFaceInOnePass(*this, view, points);
    } else {
        projectFaceThreaded(*this, view, points);
    }
}

namespace {

// Faces projected together on a processor with AVX2. A face of one to four
// vertices whose images have their room waits for the next such face of as
// many vertices; the two go together. A pair's square root and quotients
// (the long end of its chain of work) wait for the next pair, and the four
// faces' are taken together, in one square root and three quotients of
// four lanes. Every face gets
// what it would get alone: a face listed twice gets the same plane from
// either projection.
template <bool OnlyDue, class Entry>
[[gnu::target("avx2"), gnu::always_inline]] inline void projectFacesFourWide(const Entry* faces, size_t count,
                                                                            const devTrans3& view,
                                                                            const transform3& points)
{
    const uint8_t generation = view.getGeneration();
    Face* waiting = nullptr;
    PairSums pending{};
    bool havePending = false;
    for (size_t i = 0; i < count; ++i) {
        Face* entry = &*faces[i];
        if constexpr (OnlyDue) {
            if (entry == nullptr || entry->mProjectionStamp == generation) {
                continue;
            }
        }
        Face& face = *entry;
        const size_t vertices = face.getVertices().size();
        if (vertices == 0 || vertices > 4 || face.getProjected().size() != vertices) {
            face.projectParallel(view, points);
            continue;
        }
        if (waiting != nullptr && waiting->getVertices().size() == vertices) {
            waiting->mProjectionStamp = generation;
            face.mProjectionStamp = generation;
            const PairSums sums = projectTwoSmallFourWide(points, *waiting, face, vertices);
            if (havePending) {
                storeFourUnitNormals(pending, sums);
                havePending = false;
            } else {
                pending = sums;
                havePending = true;
            }
            waiting = nullptr;
            continue;
        }
        if (waiting != nullptr) {
            waiting->projectParallel(view, points);
        }
        waiting = &face;
    }
    if (havePending) {
        storeTwoUnitNormals(pending.normalXYA, pending.normalZA, pending.normalXYB, pending.normalZB, pending.planeA,
                            pending.planeB);
    }
    if (waiting != nullptr) {
        waiting->projectParallel(view, points);
    }
}

[[gnu::target("avx2"), gnu::noinline]] void projectListFourWide(Face* const* faces, size_t count,
                                                                const devTrans3& view, const transform3& points)
{
    projectFacesFourWide<false>(faces, count, view, points);
}

[[gnu::target("avx2"), gnu::noinline]] void projectDueFourWide(const std::unique_ptr<Face>* faces, size_t count,
                                                               const devTrans3& view, const transform3& points)
{
    projectFacesFourWide<true>(faces, count, view, points);
}

} // namespace

void projectFacesParallel(Face* const* faces, size_t count, const devTrans3& view, const transform3& points)
{
    if (!useFourWide()) {
        for (size_t i = 0; i < count; ++i) {
            faces[i]->projectParallel(view, points);
        }
        return;
    }
    projectListFourWide(faces, count, view, points);
}

void projectDueFaces(const std::unique_ptr<Face>* faces, size_t count, const devTrans3& view,
                     const transform3& points)
{
    if (!useFourWide()) {
        const uint8_t generation = view.getGeneration();
        for (size_t i = 0; i < count; ++i) {
            if (faces[i] != nullptr && faces[i]->mProjectionStamp != generation) {
                faces[i]->projectParallel(view, points);
            }
        }
        return;
    }
    projectDueFourWide(faces, count, view, points);
}

void Face::projectPerspective(const devTrans3& view)
{
    if (mProjectionStamp == view.getGeneration()) {
        return;
    }
    if (mProjected.size() != mVertices.size()) {
        mProjected.resize(mVertices.size());
    }
    const transform3& matrix = view.getComposite();
    const bool perspective = view.isPerspective();
    double lo[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
    double hi[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
    bool anyBehind = false;
    bool anyInFront = false;
    for (size_t i = 0; i < mVertices.size(); ++i) {
        const std::array<double, 4> h = matrix.mapHomogeneous(mVertices[i]);
        if (perspective && h[3] <= 0.0) {
            anyBehind = true;
            continue;
        }
        anyInFront = true;
        const Location3 p = h[3] == 0.0 ? Location3() : Location3(h[0] / h[3], h[1] / h[3], h[2] / h[3]);
        mProjected[i] = p;
        const double c[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], c[k]);
            hi[k] = std::max(hi[k], c[k]);
        }
    }
    if (anyBehind) {
        for (int k = 0; k < 3; ++k) {
            lo[k] = anyInFront ? -DBL_MAX : DBL_MAX;
            hi[k] = anyInFront ? DBL_MAX : -DBL_MAX;
        }
    }
    for (int k = 0; k < 3; ++k) {
        mProjectedBounds[k] = hi[k];
        mProjectedBounds[3 + k] = lo[k];
        mProjectedPlane[k] = 0.0;
    }
    mProjectionStamp = view.getGeneration();
}

void Face::updateProjectedPlane()
{
    const size_t n = mProjected.size();
    if (n == 0) {
        return;
    }
    NewellSum normal;
    for (size_t i = 0; i < n; ++i) {
        const Location3& a = mProjected[i];
        const Location3& b = mProjected[i + 1 == n ? 0 : i + 1];
        normal.add(pairOf(a), a.z, pairOf(b), b.z);
    }
    normal.store(mProjectedPlane);
}

void Face::updateProjectedBounds()
{
    updateProjectedPlane();
    ProjectedBounds bounds;
    for (const Location3& p : mProjected) {
        bounds.add(pairOf(p), p.z);
    }
    bounds.store(mProjectedBounds);
}

Face* Face::rotateTowards(const pvector& direction, int mode)
{
    double cx = 0.0;
    double cy = 0.0;
    if (!mVertices.empty()) {
        for (const Location3& p : mVertices) {
            cx += p.x;
            cy += p.y;
        }
        cx /= static_cast<double>(mVertices.size());
        cy /= static_cast<double>(mVertices.size());
    }
    const Vector2 facing(mNormal.dx, mNormal.dy);
    const double degrees = signedAngleBetween(facing, direction.getVector());
    const transform3 turn =
        makeRotationAbout3(Location3(cx, cy, 0.0), Location3(0.0, 0.0, 1.0), degrees * (3.141592653589793 / 180.0));
    Face* result = mode == 2 ? this : new Face(*this);
    for (Location3& p : result->mVertices) {
        p = turn.transformPoint(p);
    }
    result->updateBounds();
    if (result != this) {
        result->mListIndex = -1;
        result->mProjectionStamp = 0;
        for (int k = 0; k < 3; ++k) {
            result->mProjectedPlane[k] = 0.0;
        }
        for (double& bound : result->mProjectedBounds) {
            bound = 0.0;
        }
        result->clearViewBits();
        result->mSwitchedEdge = kNoSwitchedEdge;
        result->mAdjacency.reset();
        for (Location3& p : result->mProjected) {
            p = Location3();
        }
        for (int32_t& neighbour : result->mAdjacent) {
            neighbour = -1;
        }
    }
    result->setFlag(kTextureSet, 0);
    result->setFlag(kTextureValid, 0);
    return result;
}

Face* Face::turnTowardsView(int mode, const devTrans3& view)
{
    const Location3 eye = view.getEyePoint();
    // From the target back to the eye: against the eye-to-target offset.
    const Location3 back = view.getViewDirection();
    const pvector towardsEye(Location2(eye.x, eye.y), Vector2(-back.x, -back.y));
    return rotateTowards(towardsEye, mode);
}

Face* Face::turnTowardsCamera(const camera* eye, double extraDegrees)
{
    if (eye == nullptr) {
        return this;
    }
    const Location2 at = eye->getPosition();
    const Vector2& looking = eye->getDirection();
    double dx = looking.dx;
    double dy = looking.dy;
    if (std::fabs(extraDegrees) > 0.0001) {
        const double turn = extraDegrees * (3.141592653589793 / 180.0);
        const double c = std::cos(turn);
        const double s = std::sin(turn);
        const double x = dx * c - dy * s;
        dy = dx * s + dy * c;
        dx = x;
    }
    return rotateTowards(pvector(at, Vector2(dx, dy)), 0);
}
