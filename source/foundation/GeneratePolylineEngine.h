#pragma once
// Joins loose lines into polylines where their ends meet.
//
// The engine is a point-adjacency search over the two ends of every line of a
// list: ends that lie within the tolerance of each other, on lines that look
// alike (line weight, layer, colour and line style), are joined, building,
// extending, closing or merging polylines. generatePolylines wraps it: it
// consumes a list of lines and answers independent polylines, closed, oriented
// and cleaned as asked.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/PointAdjacentEngine.h"

class Line;
class polyLineS;

class GeneratePolylineEngine : public PointAdjacentEngine {
public:
    // The join tolerance of loose lines.
    static constexpr double kLineEndTolerance = 0.0001;

    // A plain-distance engine over the caller's lines; the records' index is a
    // position in the list. The list must outlive the engine and hold no
    // null entries.
    GeneratePolylineEngine(std::vector<Line*>& lines, double tolerance);
    ~GeneratePolylineEngine() override;

    // Adds the records of both ends of every line, in list order: record 2i
    // for the start of line i and 2i + 1 for its end.
    void addLineEnds();

    // True when the lines of the two records must not be joined: the same
    // line, or different stored line weights, effective layers, colour
    // settings or line styles. Distances are left to the sweep and the handler.
    bool areApart(int32_t i, int32_t j) const override;
    // Joins the two lines at the first pair of their ends, in the order
    // start-start, start-end, end-start, end-end, that lies within the
    // tolerance and whose ends are both still free. Never asks for a restart.
    void handlePair(int32_t i, int32_t j, const int32_t* window) override;

protected:
    // Fetches the line of the record, and the list entry of a record further
    // on, into the caches: the lines lie scattered in memory, and the tests
    // and joins of the pairs read them.
    void prefetchRecord(int32_t record) const override;

private:
    Line* lineOf(int32_t record) const;

    std::vector<Line*>& mLines;
};

// Joins the lines of the list (tolerance 0.0001; null entries are passed
// over) and answers the polylines they form as independent copies. The list is emptied and its lines are
// consumed: lines left unjoined are deleted when closedOnly is set and
// otherwise become one-edge polylines. With closedOnly only closed polylines
// are answered; an open chain of at least two edges is closed by a new line
// from its end to its start when closeOpen is set, and dropped otherwise.
// Closed results are turned to positive signed area; with clean, redundant
// edges (collinear neighbours, edges below 0.0001) are removed. The results
// come in the order of the first line of the list that each one holds.
std::vector<std::shared_ptr<polyLineS>> generatePolylines(std::vector<Line*>& lines, bool closeOpen,
                                                          bool closedOnly, bool clean);
