#include "terrain/LuMatrix.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <Eigen/Core>

#include "error/MessagingSystem.h"
#include "host/TickCount.h"

namespace TerrainSpace {

SolverMatrix::SolverMatrix(int32_t order)
    : mOrder(order > 0 ? order : 0), mBlock(size_t(mOrder) * size_t(mOrder) + 1, 0.0)
{
    pointRows();
}

SolverMatrix::SolverMatrix(const SolverMatrix& other) : mOrder(other.mOrder), mBlock(other.mBlock)
{
    pointRows();
}

SolverMatrix& SolverMatrix::operator=(const SolverMatrix& other)
{
    if (this != &other) {
        mOrder = other.mOrder;
        mBlock = other.mBlock;
        pointRows();
    }
    return *this;
}

void SolverMatrix::pointRows()
{
    // Row i starts one element before its first column, so that column j of
    // row i is element (i - 1)·N + j of the block (element 0 is unused).
    mRows.assign(size_t(mOrder) + 1, nullptr);
    for (int32_t i = 1; i <= mOrder; ++i) {
        mRows[i] = mBlock.data() + size_t(i - 1) * size_t(mOrder);
    }
}

double hypotenuse(double a, double b)
{
    const double absA = std::fabs(a);
    const double absB = std::fabs(b);
    if (absA > absB) {
        const double ratio = absB / absA;
        return absA * std::sqrt(1.0 + ratio * ratio);
    }
    if (absB == 0.0) {
        return 0.0;
    }
    const double ratio = absA / absB;
    return absB * std::sqrt(1.0 + ratio * ratio);
}

namespace {

// A pivot that is exactly zero is replaced by this, so that a singular
// matrix never divides by zero.
constexpr double kTinyPivot = 1.0e-20;
// Progress is reported when strictly more than this many milliseconds passed.
constexpr int32_t kProgressInterval = 1000;
constexpr int kMostSvdIterations = 30;
// Columns factored together before the rest of the matrix is updated.
constexpr int32_t kBand = 64;

} // namespace

void luDecompose(SolverProgress* progress, SolverMatrix& a, int32_t n, std::vector<int32_t>& permutation,
                 double& parity)
{
    std::vector<double> scale(size_t(n) + 1, 0.0);
    permutation.assign(size_t(n) + 1, 0);
    for (int32_t i = 1; i <= n; ++i) {
        double big = 0.0;
        for (int32_t j = 1; j <= n; ++j) {
            big = std::max(big, std::fabs(a[i][j]));
        }
        if (big == 0.0) {
            // A zero row makes the matrix singular. It is reported and the
            // work goes on; its scale is taken as 1, as 1/0 would make every
            // pivot measure of the row NaN and leave its column without a
            // pivot row.
            VIX_ASSERT(false);
            scale[i] = 1.0;
        } else {
            scale[i] = 1.0 / big;
        }
    }
    parity = 1.0;
    if (n <= 0) {
        return;
    }
    // The factors are worked out a band of kBand columns at a time: the band
    // is factored column by column (the pivot of each column chosen on its
    // fully updated values, as a column-by-column decomposition chooses it),
    // then the rows of U right of the band are solved and the rest of the
    // matrix loses the band's product in one matrix product. The product is
    // where the time goes, and it runs at the speed of the machine's
    // matrix multiplication rather than of one dot product at a time.
    using RowMajorMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
    Eigen::Map<RowMajorMatrix, 0, Eigen::OuterStride<>> m(a[1] + 1, n, n, Eigen::OuterStride<>(a.order()));
    uint32_t lastReport = host::getTickCount();
    const double step = 100.0 / double(n);
    for (int32_t first = 0; first < n; first += kBand) {
        const int32_t band = std::min(kBand, n - first);
        const int32_t end = first + band;
        for (int32_t j = first; j < end; ++j) {
            if (progress != nullptr) {
                const uint32_t now = host::getTickCount();
                if (static_cast<int32_t>(now - lastReport) > kProgressInterval) {
                    lastReport = now;
                    progress->setProgress(static_cast<int32_t>(std::lround(double(j + 1) * step)));
                }
            }
            double big = 0.0;
            // The diagonal row is the pivot unless a later one measures at
            // least as large, so a column whose measures are all NaN still
            // has one.
            int32_t imax = j;
            for (int32_t i = j; i < n; ++i) {
                const double measure = scale[size_t(i) + 1] * std::fabs(m(i, j));
                if (measure >= big) {
                    big = measure;
                    imax = i;
                }
            }
            if (imax != j) {
                m.row(imax).swap(m.row(j));
                parity = -parity;
                scale[size_t(imax) + 1] = scale[size_t(j) + 1];
            }
            permutation[size_t(j) + 1] = imax + 1;
            if (m(j, j) == 0.0) {
                m(j, j) = kTinyPivot;
            }
            const int32_t below = n - j - 1;
            if (below > 0) {
                m.col(j).tail(below) *= 1.0 / m(j, j);
                const int32_t right = end - j - 1;
                if (right > 0) {
                    m.block(j + 1, j + 1, below, right).noalias() -=
                        m.col(j).tail(below) * m.row(j).segment(j + 1, right);
                }
            }
        }
        const int32_t rest = n - end;
        if (rest > 0) {
            m.block(first, first, band, band)
                .triangularView<Eigen::UnitLower>()
                .solveInPlace(m.block(first, end, band, rest));
            m.block(end, end, rest, rest).noalias() -= m.block(end, first, rest, band) * m.block(first, end, band, rest);
        }
    }
}

void luBackSubstitute(const SolverMatrix& a, int32_t n, const std::vector<int32_t>& permutation, double* b)
{
    int32_t first = 0;
    for (int32_t i = 1; i <= n; ++i) {
        const int32_t p = permutation[i];
        double sum = b[p];
        b[p] = b[i];
        if (first != 0) {
            for (int32_t k = first; k < i; ++k) {
                sum -= a[i][k] * b[k];
            }
        } else if (sum != 0.0) {
            first = i;
        }
        b[i] = sum;
    }
    for (int32_t i = n; i >= 1; --i) {
        double sum = b[i];
        for (int32_t k = i + 1; k <= n; ++k) {
            sum -= a[i][k] * b[k];
        }
        b[i] = sum / a[i][i];
    }
}

void solveByLu(SolverProgress* progress, SolverMatrix& a, double* x, const double* b, int32_t n)
{
    for (int32_t i = 1; i <= n; ++i) {
        x[i] = b[i];
    }
    std::vector<int32_t> permutation;
    double parity = 1.0;
    luDecompose(progress, a, n, permutation, parity);
    if (progress != nullptr) {
        progress->checkCancelled();
    }
    luBackSubstitute(a, n, permutation, x);
}

namespace {

double withSignOf(double magnitude, double sign)
{
    return sign >= 0.0 ? std::fabs(magnitude) : -std::fabs(magnitude);
}

} // namespace

void svdDecompose(SolverMatrix& a, int32_t m, int32_t n, double* w, SolverMatrix& v)
{
    std::vector<double> rv1(size_t(n) + 1, 0.0);
    double g = 0.0;
    double scale = 0.0;
    double anorm = 0.0;
    int32_t l = 1;
    // Householder reduction to bidiagonal form.
    for (int32_t i = 1; i <= n; ++i) {
        l = i + 1;
        rv1[i] = scale * g;
        g = 0.0;
        double s = 0.0;
        scale = 0.0;
        if (i <= m) {
            for (int32_t k = i; k <= m; ++k) {
                scale += std::fabs(a[k][i]);
            }
            if (scale != 0.0) {
                for (int32_t k = i; k <= m; ++k) {
                    a[k][i] /= scale;
                    s += a[k][i] * a[k][i];
                }
                double f = a[i][i];
                g = -withSignOf(std::sqrt(s), f);
                const double h = f * g - s;
                a[i][i] = f - g;
                for (int32_t j = l; j <= n; ++j) {
                    s = 0.0;
                    for (int32_t k = i; k <= m; ++k) {
                        s += a[k][i] * a[k][j];
                    }
                    f = s / h;
                    for (int32_t k = i; k <= m; ++k) {
                        a[k][j] += f * a[k][i];
                    }
                }
                for (int32_t k = i; k <= m; ++k) {
                    a[k][i] *= scale;
                }
            }
        }
        w[i] = scale * g;
        g = 0.0;
        s = 0.0;
        scale = 0.0;
        if (i <= m && i != n) {
            for (int32_t k = l; k <= n; ++k) {
                scale += std::fabs(a[i][k]);
            }
            if (scale != 0.0) {
                for (int32_t k = l; k <= n; ++k) {
                    a[i][k] /= scale;
                    s += a[i][k] * a[i][k];
                }
                const double f = a[i][l];
                g = -withSignOf(std::sqrt(s), f);
                const double h = f * g - s;
                a[i][l] = f - g;
                for (int32_t k = l; k <= n; ++k) {
                    rv1[k] = a[i][k] / h;
                }
                for (int32_t j = l; j <= m; ++j) {
                    s = 0.0;
                    for (int32_t k = l; k <= n; ++k) {
                        s += a[j][k] * a[i][k];
                    }
                    for (int32_t k = l; k <= n; ++k) {
                        a[j][k] += s * rv1[k];
                    }
                }
                for (int32_t k = l; k <= n; ++k) {
                    a[i][k] *= scale;
                }
            }
        }
        anorm = std::max(anorm, std::fabs(w[i]) + std::fabs(rv1[i]));
    }
    // Accumulation of the right-hand transformations into V.
    for (int32_t i = n; i >= 1; --i) {
        if (i < n) {
            if (g != 0.0) {
                for (int32_t j = l; j <= n; ++j) {
                    // Divided twice to avoid a possible underflow.
                    v[j][i] = (a[i][j] / a[i][l]) / g;
                }
                for (int32_t j = l; j <= n; ++j) {
                    double s = 0.0;
                    for (int32_t k = l; k <= n; ++k) {
                        s += a[i][k] * v[k][j];
                    }
                    for (int32_t k = l; k <= n; ++k) {
                        v[k][j] += s * v[k][i];
                    }
                }
            }
            for (int32_t j = l; j <= n; ++j) {
                v[i][j] = 0.0;
                v[j][i] = 0.0;
            }
        }
        v[i][i] = 1.0;
        g = rv1[i];
        l = i;
    }
    // Accumulation of the left-hand transformations into U (in a).
    for (int32_t i = std::min(m, n); i >= 1; --i) {
        l = i + 1;
        g = w[i];
        for (int32_t j = l; j <= n; ++j) {
            a[i][j] = 0.0;
        }
        if (g != 0.0) {
            g = 1.0 / g;
            for (int32_t j = l; j <= n; ++j) {
                double s = 0.0;
                for (int32_t k = l; k <= m; ++k) {
                    s += a[k][i] * a[k][j];
                }
                const double f = (s / a[i][i]) * g;
                for (int32_t k = i; k <= m; ++k) {
                    a[k][j] += f * a[k][i];
                }
            }
            for (int32_t j = i; j <= m; ++j) {
                a[j][i] *= g;
            }
        } else {
            for (int32_t j = i; j <= m; ++j) {
                a[j][i] = 0.0;
            }
        }
        a[i][i] += 1.0;
    }
    // Diagonalisation of the bidiagonal form by implicit-shift QR sweeps.
    for (int32_t k = n; k >= 1; --k) {
        for (int iteration = 1; iteration <= kMostSvdIterations; ++iteration) {
            bool split = true;
            int32_t nm = 0;
            for (l = k; l >= 1; --l) {
                nm = l - 1;
                // rv1[1] is always zero, so the search stops at l = 1.
                if (std::fabs(rv1[l]) + anorm == anorm) {
                    split = false;
                    break;
                }
                if (std::fabs(w[nm]) + anorm == anorm) {
                    break;
                }
            }
            if (split) {
                // Cancellation of rv1[l] when w[nm] is negligible.
                double c = 0.0;
                double s = 1.0;
                for (int32_t i = l; i <= k; ++i) {
                    const double f = s * rv1[i];
                    rv1[i] = c * rv1[i];
                    if (std::fabs(f) + anorm == anorm) {
                        break;
                    }
                    g = w[i];
                    double h = hypotenuse(f, g);
                    w[i] = h;
                    h = 1.0 / h;
                    c = g * h;
                    s = -f * h;
                    for (int32_t j = 1; j <= m; ++j) {
                        const double y = a[j][nm];
                        const double z = a[j][i];
                        a[j][nm] = y * c + z * s;
                        a[j][i] = z * c - y * s;
                    }
                }
            }
            double z = w[k];
            if (l == k) {
                // Converged: the singular value is made non-negative.
                if (z < 0.0) {
                    w[k] = -z;
                    for (int32_t j = 1; j <= n; ++j) {
                        v[j][k] = -v[j][k];
                    }
                }
                break;
            }
            if (iteration == kMostSvdIterations) {
                // No convergence: reported, and this sweep's result stands.
                VIX_ASSERT(false);
            }
            double x = w[l];
            nm = k - 1;
            double y = w[nm];
            g = rv1[nm];
            double h = rv1[k];
            double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
            g = hypotenuse(f, 1.0);
            f = ((x - z) * (x + z) + h * ((y / (f + withSignOf(g, f))) - h)) / x;
            double c = 1.0;
            double s = 1.0;
            for (int32_t j = l; j <= nm; ++j) {
                const int32_t i = j + 1;
                g = rv1[i];
                y = w[i];
                h = s * g;
                g = c * g;
                z = hypotenuse(f, h);
                rv1[j] = z;
                c = f / z;
                s = h / z;
                f = x * c + g * s;
                g = g * c - x * s;
                h = y * s;
                y *= c;
                for (int32_t jj = 1; jj <= n; ++jj) {
                    x = v[jj][j];
                    z = v[jj][i];
                    v[jj][j] = x * c + z * s;
                    v[jj][i] = z * c - x * s;
                }
                z = hypotenuse(f, h);
                w[j] = z;
                if (z != 0.0) {
                    z = 1.0 / z;
                    c = f * z;
                    s = h * z;
                }
                f = c * g + s * y;
                x = c * y - s * g;
                for (int32_t jj = 1; jj <= m; ++jj) {
                    y = a[jj][j];
                    z = a[jj][i];
                    a[jj][j] = y * c + z * s;
                    a[jj][i] = z * c - y * s;
                }
            }
            rv1[l] = 0.0;
            rv1[k] = f;
            w[k] = x;
            if (iteration == kMostSvdIterations) {
                break;
            }
        }
    }
}

void svdBackSubstitute(const SolverMatrix& u, const double* w, const SolverMatrix& v, int32_t m, int32_t n,
                       const double* b, double* x)
{
    std::vector<double> t(size_t(n) + 1, 0.0);
    for (int32_t j = 1; j <= n; ++j) {
        double s = 0.0;
        if (w[j] != 0.0) {
            for (int32_t i = 1; i <= m; ++i) {
                s += u[i][j] * b[i];
            }
            s /= w[j];
        }
        t[j] = s;
    }
    for (int32_t j = 1; j <= n; ++j) {
        double s = 0.0;
        for (int32_t k = 1; k <= n; ++k) {
            s += v[j][k] * t[k];
        }
        x[j] = s;
    }
}

void solveBySvd(SolverMatrix& a, double* x, const double* b, int32_t n)
{
    std::vector<double> w(size_t(n) + 1, 0.0);
    SolverMatrix v(n);
    svdDecompose(a, n, n, w.data(), v);
    double wmax = 0.0;
    for (int32_t j = 1; j <= n; ++j) {
        wmax = std::max(wmax, w[j]);
    }
    const double threshold = wmax * 1.0e-6;
    for (int32_t j = 1; j <= n; ++j) {
        if (threshold > w[j]) {
            w[j] = 0.0;
        }
    }
    svdBackSubstitute(a, w.data(), v, n, n, b, x);
}

} // namespace TerrainSpace
