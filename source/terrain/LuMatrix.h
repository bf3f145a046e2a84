#pragma once
// Dense square systems A·x = b of the radial-basis interpolators: LU
// decomposition with implicit partial pivoting for the large ones (with
// progress and cancellation) and singular value decomposition for the small
// ones, which tolerates singular matrices. Matrices and vectors are one-based:
// rows and columns 1..N, vectors 1..N (element 0 unused).
#include <cstdint>
#include <vector>

namespace TerrainSpace {

// An N × N matrix of float64 in one zero-filled block, reached through row
// pointers: matrix[i][j] for i, j in 1..N.
class SolverMatrix {
public:
    explicit SolverMatrix(int32_t order);
    SolverMatrix(const SolverMatrix& other);
    SolverMatrix& operator=(const SolverMatrix& other);

    int32_t order() const { return mOrder; }
    double* operator[](int32_t row) { return mRows[row]; }
    const double* operator[](int32_t row) const { return mRows[row]; }

private:
    void pointRows();

    int32_t mOrder;
    std::vector<double> mBlock;
    std::vector<double*> mRows;
};

// What a long decomposition reports to: the interpolator, which maps its
// percentage into its share of the terrain's progress bar. Either call may
// throw TerrainCancelled.
class SolverProgress {
public:
    virtual void setProgress(int32_t percent) = 0;
    virtual void checkCancelled() = 0;

protected:
    ~SolverProgress() = default;
};

// The order from which systems are solved by LU (below it by SVD).
constexpr int32_t kLuSolveOrder = 53;

// √(a² + b²) without destructive overflow or underflow.
double hypotenuse(double a, double b);

// Crout's LU decomposition in place: a holds L (below the diagonal) and U;
// permutation[1..N] records the row exchanges and parity their sign. Reports
// progress at most about once per second when progress is given.
void luDecompose(SolverProgress* progress, SolverMatrix& a, int32_t n, std::vector<int32_t>& permutation,
                 double& parity);
// Forward and back substitution with the factors of luDecompose; b[1..N]
// becomes the solution.
void luBackSubstitute(const SolverMatrix& a, int32_t n, const std::vector<int32_t>& permutation, double* b);
// x[1..N] := the solution of a·x = b by LU; a is overwritten by its factors.
void solveByLu(SolverProgress* progress, SolverMatrix& a, double* x, const double* b, int32_t n);

// a (m × n, here square) = U·diag(w)·Vᵀ; U replaces a. w[1..n] unsorted.
void svdDecompose(SolverMatrix& a, int32_t m, int32_t n, double* w, SolverMatrix& v);
// x := V·diag(1/w)·Uᵀ·b, a zero w contributing nothing.
void svdBackSubstitute(const SolverMatrix& u, const double* w, const SolverMatrix& v, int32_t m, int32_t n,
                       const double* b, double* x);
// x[1..N] := the least-squares solution of a·x = b by SVD, singular values
// below 1e-6 of the largest discarded; a is overwritten by U.
void solveBySvd(SolverMatrix& a, double* x, const double* b, int32_t n);

} // namespace TerrainSpace
