// The dense solvers of the terrain interpolators, against LAPACK on the same
// matrices: random systems, singular ones, the overflow-safe hypotenuse,
// progress on a stepping clock and cancellation through the terrain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/progressDlg.h"
#include "host/TickCount.h"
#include "terrain/LuMatrix.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainCancelled.h"

extern "C" {
// LAPACK takes each argument by pointer and matrices column by column. dgesv_ overwrites a with
// its LU factors and b with the solution, so callers pass copies.
void dgesv_(const int* n, const int* nrhs, double* a, const int* lda, int* ipiv, double* b, const int* ldb,
            int* info);
// With both jobs "N" only the singular values are computed. An lwork of -1 makes the call return
// the best workspace size in work[0] instead of decomposing.
void dgesvd_(const char* jobu, const char* jobvt, const int* m, const int* n, double* a, const int* lda, double* s,
             double* u, const int* ldu, double* vt, const int* ldvt, double* work, const int* lwork, int* info);
// Least squares by SVD: singular values at most rcond times the largest count as zero, and b
// receives the solution of least norm.
void dgelss_(const int* m, const int* n, const int* nrhs, double* a, const int* lda, double* b, const int* ldb,
             double* s, const double* rcond, int* rank, double* work, const int* lwork, int* info);
}

namespace {

using TerrainSpace::SolverMatrix;

// A dense system with its column-major copy for LAPACK.
struct System {
    // Matrix and right-hand side are indexed from 1 to n, so b has one extra element and b[0]
    // stays unused.
    explicit System(int n) : order(n), a(n), b(size_t(n) + 1, 0.0) {}

    // Element (i, j) lands at (j - 1) * order + i - 1: for order 3, a[2][3] goes to 2 * 3 + 1 = 7.
    // The result is a new vector, which LAPACK may overwrite while the system stays intact.
    std::vector<double> columnMajor() const
    {
        std::vector<double> out(size_t(order) * size_t(order));
        for (int i = 1; i <= order; ++i) {
            for (int j = 1; j <= order; ++j) {
                out[size_t(j - 1) * size_t(order) + size_t(i - 1)] = a[i][j];
            }
        }
        return out;
    }
    std::vector<double> rightSide() const { return std::vector<double>(b.begin() + 1, b.end()); }

    int order;
    SolverMatrix a;
    std::vector<double> b;
};

// The same n and seed repeat the same system. Each row draws its n coefficients and then its
// right-hand side; another order would change the matrices the tests run on.
System randomSystem(int n, unsigned seed)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    System system(n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            system.a[i][j] = value(random);
        }
        system.b[i] = value(random);
    }
    return system;
}

std::vector<double> lapackSolve(const System& system)
{
    std::vector<double> a = system.columnMajor();
    std::vector<double> b = system.rightSide();
    std::vector<int> pivots(static_cast<size_t>(system.order));
    const int n = system.order;
    const int one = 1;
    // Starts nonzero, so the check below passes only if LAPACK has written a success code.
    int info = -1;
    dgesv_(&n, &one, a.data(), &n, pivots.data(), b.data(), &n, &info);
    EXPECT_EQ(info, 0);
    return b;
}

// The reference for singular systems: they may have many solutions, but the one of least norm is
// unique and so can be compared.
std::vector<double> lapackMinimumNorm(const System& system, double rcond)
{
    std::vector<double> a = system.columnMajor();
    std::vector<double> b = system.rightSide();
    const int n = system.order;
    const int one = 1;
    std::vector<double> s(static_cast<size_t>(n));
    int rank = 0;
    int info = -1;
    int lwork = -1;
    double size = 0.0;
    // Workspace query: a and b keep their contents for the real call below.
    dgelss_(&n, &n, &one, a.data(), &n, b.data(), &n, s.data(), &rcond, &rank, &size, &lwork, &info);
    lwork = int(size);
    std::vector<double> work(static_cast<size_t>(lwork));
    dgelss_(&n, &n, &one, a.data(), &n, b.data(), &n, s.data(), &rcond, &rank, work.data(), &lwork, &info);
    EXPECT_EQ(info, 0);
    return b;
}

std::vector<double> lapackSingularValues(const System& system)
{
    std::vector<double> a = system.columnMajor();
    const int n = system.order;
    std::vector<double> s(static_cast<size_t>(n));
    double unused = 0.0;
    const int one = 1;
    int info = -1;
    int lwork = -1;
    double size = 0.0;
    // No factors are wanted, but their leading dimensions must still be at least 1, hence one
    // beside the unused pointers.
    dgesvd_("N", "N", &n, &n, a.data(), &n, s.data(), &unused, &one, &unused, &one, &size, &lwork, &info);
    lwork = int(size);
    std::vector<double> work(static_cast<size_t>(lwork));
    dgesvd_("N", "N", &n, &n, a.data(), &n, s.data(), &unused, &one, &unused, &one, work.data(), &lwork, &info);
    EXPECT_EQ(info, 0);
    return s;
}

// The largest difference relative to the largest magnitude of the reference.
double relativeDifference(const std::vector<double>& oneBased, const std::vector<double>& reference)
{
    double largest = 0.0;
    double difference = 0.0;
    for (size_t i = 0; i < reference.size(); ++i) {
        largest = std::max(largest, std::fabs(reference[i]));
        difference = std::max(difference, std::fabs(oneBased[i + 1] - reference[i]));
    }
    // For a reference of {2, -4} and a solution of 2.001 and -4 this is 0.001 / 4 = 0.00025. The
    // reference must have a nonzero element.
    return difference / largest;
}

bool allFinite(const std::vector<double>& values)
{
    for (double v : values) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

TEST(LuMatrix, RandomSystemsAgreeWithLapack)
{
    for (int n : {10, 52, 53, 200}) {
        const System system = randomSystem(n, 1000u + unsigned(n));
        const std::vector<double> reference = lapackSolve(system);

        // LU works in place, so it gets a copy; the SVD below must start from the same system that
        // LAPACK solved.
        System byLu = system;
        std::vector<double> x(size_t(n) + 1, 0.0);
        TerrainSpace::solveByLu(nullptr, byLu.a, x.data(), byLu.b.data(), n);
        EXPECT_LT(relativeDifference(x, reference), 1e-10) << "LU, N = " << n;

        System bySvd = system;
        std::vector<double> y(size_t(n) + 1, 0.0);
        TerrainSpace::solveBySvd(bySvd.a, y.data(), bySvd.b.data(), n);
        EXPECT_LT(relativeDifference(y, reference), 1e-10) << "SVD, N = " << n;
    }
}

TEST(LuMatrix, SingularValuesAndFactorsMatchLapack)
{
    const int n = 30;
    const System system = randomSystem(n, 7u);
    std::vector<double> expected = lapackSingularValues(system);

    SolverMatrix u = system.a;
    SolverMatrix v(n);
    std::vector<double> w(size_t(n) + 1, 0.0);
    TerrainSpace::svdDecompose(u, n, n, w.data(), v);
    std::vector<double> found(w.begin() + 1, w.end());
    // LAPACK's values come sorted from the largest down. Only a copy is sorted, because w must
    // stay aligned with the columns of u and v for the product below.
    std::sort(found.begin(), found.end(), std::greater<>());
    for (int k = 0; k < n; ++k) {
        EXPECT_NEAR(found[size_t(k)], expected[size_t(k)], 1e-12 * expected[0]) << k;
        EXPECT_GE(w[size_t(k) + 1], 0.0);
    }
    // U·diag(w)·Vᵀ gives the matrix back.
    double worst = 0.0;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            double sum = 0.0;
            for (int k = 1; k <= n; ++k) {
                // v holds V itself, not its transpose, so the matrix column j selects a row of v.
                sum += u[i][k] * w[size_t(k)] * v[j][k];
            }
            worst = std::max(worst, std::fabs(sum - system.a[i][j]));
        }
    }
    EXPECT_LT(worst, 1e-12);
}

// Rows 1 and 2 the same, with the same right-hand side: consistent, singular.
// They lead column 1 with a power of two, so that the elimination of one by
// the other leaves an exact zero row and the last pivot vanishes.
System twoIdenticalRows(int n)
{
    System system = randomSystem(n, 99u);
    for (int i = 3; i <= n; ++i) {
        // Shrinks the rest of column 1 to at most 0.1 in magnitude, far under the 2.0 of rows 1
        // and 2, so that one of those two becomes the pivot.
        system.a[i][1] *= 0.1;
        // The column stays within 2 to n and so spares column 1: for n = 8, row 3 gets its 1.0 in
        // column 5 and row 7 in column 2.
        system.a[i][2 + i % (n - 1)] = 1.0;
    }
    // Must precede the copy into row 2, so that both rows start with 2.0 and the elimination
    // factor is exactly 1.
    system.a[1][1] = 2.0;
    for (int j = 1; j <= n; ++j) {
        system.a[2][j] = system.a[1][j];
    }
    // With different right-hand sides the two equal rows would contradict each other and no exact
    // solution would exist.
    system.b[2] = system.b[1];
    return system;
}

TEST(LuMatrix, IdenticalRowsTakeTheTinyPivotAndTheMinimumNormSolution)
{
    const int n = 8;
    const System system = twoIdenticalRows(n);

    System byLu = system;
    std::vector<int32_t> permutation;
    double parity = 0.0;
    TerrainSpace::luDecompose(nullptr, byLu.a, n, permutation, parity);
    int tiny = 0;
    for (int j = 1; j <= n; ++j) {
        // The exact comparison works because the replacement is a fixed constant, not a computed
        // value.
        tiny += byLu.a[j][j] == 1e-20 ? 1 : 0;
    }
    EXPECT_EQ(tiny, 1) << "the vanishing pivot was not replaced";
    std::vector<double> x = system.b;
    TerrainSpace::luBackSubstitute(byLu.a, n, permutation, x.data());
    // Dividing by a pivot of 1e-20 may give huge values, so the LU answer need only be finite;
    // accuracy is asked of the SVD one.
    EXPECT_TRUE(allFinite(x));

    System bySvd = system;
    std::vector<double> y(size_t(n) + 1, 0.0);
    TerrainSpace::solveBySvd(bySvd.a, y.data(), bySvd.b.data(), n);
    const std::vector<double> reference = lapackMinimumNorm(system, 1e-6);
    EXPECT_LT(relativeDifference(y, reference), 1e-10);
    // It solves the system.
    for (int i = 1; i <= n; ++i) {
        double sum = 0.0;
        for (int j = 1; j <= n; ++j) {
            sum += system.a[i][j] * y[size_t(j)];
        }
        EXPECT_NEAR(sum, system.b[size_t(i)], 1e-10) << i;
    }
}

TEST(LuMatrix, AllSingularValuesZeroGiveZeros)
{
    const int n = 5;
    const System system = randomSystem(n, 3u);
    SolverMatrix u = system.a;
    SolverMatrix v(n);
    std::vector<double> w(size_t(n) + 1, 0.0);
    TerrainSpace::svdDecompose(u, n, n, w.data(), v);
    // Keeps the genuine factors but wipes the singular values: back substitution must not divide
    // by them.
    std::fill(w.begin(), w.end(), 0.0);
    // Filled with 7 so that the zeros found afterwards must have been written by the solver.
    std::vector<double> x(size_t(n) + 1, 7.0);
    TerrainSpace::svdBackSubstitute(u, w.data(), v, n, n, system.b.data(), x.data());
    for (int j = 1; j <= n; ++j) {
        EXPECT_EQ(x[size_t(j)], 0.0) << j;
    }

    // A zero matrix: every singular value is zero, so is the solution.
    System zero(n);
    for (int i = 1; i <= n; ++i) {
        zero.b[size_t(i)] = 1.0;
    }
    std::vector<double> z(size_t(n) + 1, 7.0);
    TerrainSpace::solveBySvd(zero.a, z.data(), zero.b.data(), n);
    for (int j = 1; j <= n; ++j) {
        EXPECT_EQ(z[size_t(j)], 0.0) << j;
    }
}

TEST(LuMatrix, HypotenuseNeitherOverflowsNorUnderflows)
{
    // Squaring directly would fail at both ends: 3e200 squared is 9e400, beyond the largest double
    // of about 1.8e308, and 3e-200 squared is 9e-400, which rounds to zero.
    EXPECT_DOUBLE_EQ(TerrainSpace::hypotenuse(3e200, 4e200), 5e200);
    EXPECT_DOUBLE_EQ(TerrainSpace::hypotenuse(-4e200, 3e200), 5e200);
    EXPECT_DOUBLE_EQ(TerrainSpace::hypotenuse(3e-200, 4e-200), 5e-200);
    EXPECT_EQ(TerrainSpace::hypotenuse(0.0, 0.0), 0.0);
    EXPECT_EQ(TerrainSpace::hypotenuse(-2.0, 0.0), 2.0);
}

TEST(LuMatrix, AZeroRowIsReportedAndGivesNoNaN)
{
    const int n = 4;
    System system = randomSystem(n, 11u);
    for (int j = 1; j <= n; ++j) {
        system.a[3][j] = 0.0;
    }
    system.b[3] = 0.0;
    testing_support::ReportWatch watch;
    std::vector<double> x(size_t(n) + 1, 0.0);
    TerrainSpace::solveByLu(nullptr, system.a, x.data(), system.b.data(), n);
    EXPECT_EQ(watch.count("Assertion failed:  false"), 1);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            EXPECT_FALSE(std::isnan(system.a[i][j])) << i << "," << j;
        }
    }
    EXPECT_TRUE(allFinite(x));
}

// Records the percentages the solver reports.
class RecordedProgress : public TerrainSpace::SolverProgress {
public:
    void setProgress(int32_t percent) override { reported.push_back(percent); }
    void checkCancelled() override { ++checks; }

    std::vector<int32_t> reported;
    int checks = 0;
};

TEST(LuMatrix, ProgressRisesWithTheColumnOnceASecondHasPassed)
{
    uint32_t now = 0;
    // Each reading moves the clock on by 1,001 ms, just past the limit, so every column reports.
    // The lambda refers to now, which is declared first and so outlives the guard.
    testing_support::HookGuard<host::TickSource> clock{host::setTickSource, [&now] { return now += 1001; }};
    const int n = 8;
    System system = randomSystem(n, 5u);
    RecordedProgress progress;
    std::vector<double> x(size_t(n) + 1, 0.0);
    TerrainSpace::solveByLu(&progress, system.a, x.data(), system.b.data(), n);
    // j × 12.5 rounded half away from zero.
    EXPECT_EQ(progress.reported, (std::vector<int32_t>{13, 25, 38, 50, 63, 75, 88, 100}));
    // One solve asks about cancellation once, even with eight columns reported.
    EXPECT_EQ(progress.checks, 1);
}

TEST(LuMatrix, ProgressWaitsForMoreThanASecondSinceTheLastReport)
{
    uint32_t now = 0;
    // Column 1 finds exactly 1,000 ms elapsed and stays silent; column 2 finds 2,000 and reports 2
    // / 6 as 33, which restarts the wait.
    testing_support::HookGuard<host::TickSource> clock{host::setTickSource, [&now] { return now += 1000; }};
    System system = randomSystem(6, 5u);
    RecordedProgress progress;
    std::vector<double> x(7, 0.0);
    TerrainSpace::solveByLu(&progress, system.a, x.data(), system.b.data(), 6);
    // Exactly 1,000 ms is not enough: every second column reports.
    EXPECT_EQ(progress.reported, (std::vector<int32_t>{33, 67, 100}));
}

// A progress dialog the test cancels as the user's Cancel button would.
class CancellableProgress : public progressDlg {
public:
    CancellableProgress() : progressDlg(nullptr, -1, 0) {}
    void cancel() { cancelDialog(0); }
};

// The interpolator's share of the terrain's progress, as the interpolators
// report it.
class TerrainShare : public TerrainSpace::SolverProgress {
public:
    explicit TerrainShare(TerrainSpace::Terrain& terrain) : mTerrain(terrain) {}
    void setProgress(int32_t percent) override { mTerrain.reportProgress(percent); }
    void checkCancelled() override { mTerrain.checkCancelled(); }

private:
    TerrainSpace::Terrain& mTerrain;
};

TEST(LuMatrix, ACancelledDialogEndsTheDecomposition)
{
    testing_support::ensureGui();
    uint32_t now = 0;
    testing_support::HookGuard<host::TickSource> clock{host::setTickSource, [&now] { return now += 1001; }};
    TerrainSpace::Terrain terrain;
    // Declared after the terrain and hence destroyed first; the test detaches it before then, so
    // the terrain is not left pointing to it.
    CancellableProgress dialog;
    terrain.setProgressDialog(&dialog);
    terrain.setStage(1);
    TerrainShare share(terrain);

    const int n = 60;
    System system = randomSystem(n, 8u);
    std::vector<int32_t> permutation;
    double parity = 0.0;
    {
        // A copy, because the decomposition overwrites its matrix and the cancelled run below
        // needs system.a intact.
        SolverMatrix a = system.a;
        TerrainSpace::luDecompose(&share, a, n, permutation, parity);
    }
    // The last report: stage 1 of four, the stage complete.
    EXPECT_EQ(dialog.getProgress(), 25 + 100 / 4);
    // The second bar shows the solver's own percentage, while the first maps it onto the stage's
    // quarter: 25 + 25 = 50.
    EXPECT_EQ(dialog.getSecondProgress(), 100);

    dialog.cancel();
    // The solver knows the dialog only through the share, so the cancellation comes by way of the
    // terrain and must pass out of the solver uncaught.
    EXPECT_THROW(TerrainSpace::luDecompose(&share, system.a, n, permutation, parity), TerrainSpace::TerrainCancelled);

    // Without a dialog the build cannot go on either.
    terrain.setProgressDialog(nullptr);
    System again = randomSystem(n, 8u);
    std::vector<double> x(size_t(n) + 1, 0.0);
    EXPECT_THROW(TerrainSpace::solveByLu(&share, again.a, x.data(), again.b.data(), n),
                 TerrainSpace::TerrainCancelled);
}

} // namespace
