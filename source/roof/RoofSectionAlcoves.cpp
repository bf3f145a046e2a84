// Small notches in a section's outline (alcoves narrower than the roof
// defaults' least alcove size) are filled, so that the roof runs straight
// over them instead of folding into them.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/Line.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"

namespace {

constexpr double kAlcoveRightTurn = -0.0001;
constexpr double kAlcoveParallel = 0.01;
// Lines of the two sides closer than this (units) are one line.
constexpr double kAlcoveSameLine = 3.0;
// The most further pieces of one section whose alcoves are filled.
constexpr int32_t kMostAlcovePieces = 32;
constexpr long long kTooManyAlcovePieces = 314004926;
// The margin (units) a further piece's alcoves may have over the overhang.
constexpr double kPieceAlcoveMargin = 4.0;
// The marks of edges that no alcove may hold: vertical and connector.
constexpr uint32_t kAlcoveBarred = roofSurf::kVertical | roofSurf::kBreakSurface;

double alcoveTurn(const Line& a, const Line& b)
{
    const Vector2& da = a.getPvector().getVector();
    const Vector2& db = b.getPvector().getVector();
    return da.dx * db.dy - da.dy * db.dx;
}

} // namespace

bool roofSec::findAlcove(double size, int32_t& first, int32_t& last) const
{
    const int32_t n = numEdges();
    if (n < 4) {
        return false;
    }
    for (int32_t i = 0; i < n; ++i) {
        if (isEdgeSlotEmpty(i)) {
            return false;
        }
    }
    bool found = false;
    double bestLongest = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t before = prevIndex(i);
        if (alcoveTurn(getLine(before), getLine(i)) >= kAlcoveRightTurn) {
            continue;
        }
        // The edges from i on, each shorter than size, up to the next
        // right turn.
        int32_t end = -1;
        int32_t count = 0;
        double longest = 0.0;
        bool barred = false;
        for (int32_t j = i; count < n - 2; j = nextIndex(j)) {
            const double length = getLine(j).getPvector().getLength();
            if (length >= size) {
                break;
            }
            const roofSurf* s = surfaceOrNull(j);
            barred = barred || s == nullptr || (s->getSurfFlags() & kAlcoveBarred) != 0;
            longest = std::max(longest, length);
            ++count;
            end = j;
            if (alcoveTurn(getLine(j), getLine(nextIndex(j))) < kAlcoveRightTurn) {
                break;
            }
        }
        // An alcove closes with a right turn; a run of short edges that
        // meets a long one is a step, not a notch.
        if (end < 0 || alcoveTurn(getLine(end), getLine(nextIndex(end))) >= kAlcoveRightTurn) {
            continue;
        }
        const roofSurf* a = surfaceOrNull(before);
        const roofSurf* b = surfaceOrNull(nextIndex(end));
        barred = barred || a == nullptr || b == nullptr || (a->getSurfFlags() & kAlcoveBarred) != 0 ||
                 (a->isVertical() && b->isVertical());
        if (barred || (found && longest >= bestLongest)) {
            continue;
        }
        found = true;
        bestLongest = longest;
        first = i;
        last = end;
    }
    return found;
}

void roofSec::fillAlcoves(double overhang, double size)
{
    const double reach = 2.0 * overhang;
    const double u = gRoundUnitsPerInch;
    for (int32_t round = 0, most = 2 * numEdges(); round < most; ++round) {
        int32_t first = -1;
        int32_t last = -1;
        if (!findAlcove(size, first, last)) {
            return;
        }
        Line* a = &getLine(prevIndex(first));
        Line* b = &getLine(nextIndex(last));
        std::vector<Line*> alcove;
        for (int32_t j = first;; j = nextIndex(j)) {
            alcove.push_back(&getLine(j));
            if (j == last) {
                break;
            }
        }
        Line* kept = alcove.back();
        alcove.pop_back();
        for (Line* gone : alcove) {
            deleteEdge(gone);
        }
        const pvector al = a->getPvector();
        const pvector bl = b->getPvector();
        bool parallel = false;
        const Location2 x = al.intersect(bl, parallel, kAlcoveParallel);
        if (!parallel) {
            const double pastA = al.distanceAlong(ENDV, x);
            const double beforeB = bl.distanceAlong(STARTV, x);
            const bool accepted = pastA > -reach && pastA <= 0.0 && beforeB > -reach && beforeB <= 0.0;
            if (accepted && alcoveTurn(*a, *b) <= 0.0) {
                deleteEdge(kept);
                a->setPvector(pvector(al.getStart(), x));
                b->setPvector(pvector(x, bl.getEndPoint(ENDV)));
            } else {
                kept->setPvector(pvector(al.getEndPoint(ENDV), bl.getStart()));
            }
        } else {
            const double g = rightOfLine(al, bl.getStart());
            if (g < -kAlcoveSameLine * u) {
                // The edge square to a from its end across to b's line.
                const Location2 foot = bl.projectPoint(al.getEndPoint(ENDV));
                kept->setPvector(pvector(al.getEndPoint(ENDV), foot));
                b->setPvector(pvector(foot, bl.getEndPoint(ENDV)));
            } else if (g > kAlcoveSameLine * u) {
                const Location2 foot = al.projectPoint(bl.getStart());
                kept->setPvector(pvector(foot, bl.getStart()));
                a->setPvector(pvector(al.getStart(), foot));
            } else {
                Line* before = a->next(STARTV);
                if (before == nullptr || before == b || numEdges() < 5) {
                    return;
                }
                deleteEdge(kept);
                deleteEdge(a);
                const pvector pl = before->getPvector();
                bool apart = false;
                const Location2 meet = pl.intersect(bl, apart, kAlcoveParallel);
                if (!apart) {
                    before->setPvector(pvector(pl.getStart(), meet));
                    b->setPvector(pvector(meet, bl.getEndPoint(ENDV)));
                } else {
                    b->setPvector(pvector(pl.getEndPoint(ENDV), bl.getEndPoint(ENDV)));
                }
            }
        }
        clearCache();
        recalculate();
    }
}

void roofSec::fillChainAlcoves(double overhang, double size)
{
    fillAlcoves(overhang, size);
    const double pieceSize = std::min(size, overhang + kPieceAlcoveMargin * gRoundUnitsPerInch);
    int32_t pieces = 0;
    for (polyLineS* loop = getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        auto* piece = dynamic_cast<roofSec*>(loop);
        if (piece == nullptr || piece->isHole()) {
            continue;
        }
        if (++pieces > kMostAlcovePieces) {
            reportInternalError(__FILE_NAME__, __LINE__, kTooManyAlcovePieces);
            return;
        }
        piece->fillAlcoves(overhang, pieceSize);
    }
}
