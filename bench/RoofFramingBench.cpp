// Automatic roof framing over a document of many roofs.
//
// BM_RoofFraming/N: N roof planes, as hip roofs of four planes each (two
// trapezoids and two triangles over a 360 by 240 house) on a grid, framed
// once per iteration: the edge analysis with its joint members, the rafter
// layout, fascia, the ends of level ridges and the finish of the floor,
// which fits every member end to the member it meets.
//
// Its anchor BM_MeetingMemberRtree/N takes the members that framing laid
// (about fifteen a plane), builds a Boost.Geometry R-tree of their centre
// lines' boxes and answers, for every member end, the member that end meets
// by the same rule (the nearest by distance across plus distance past its
// end, within 6 in); "agree" is the share of ends for which it names the
// member the framing's own search names.
//
// Each reports the planes ("planes") and the members ("members").
#include <iterator>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "HipRoofHouses.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"
#include "platform/MemberMeeting.h"
#include "platform/frameBox.h"
#include "roof/RoofBuild.h"
#include "roof/roofParms.h"

namespace {

std::unique_ptr<Document> framedHipRoofs(int64_t count)
{
    std::unique_ptr<Document> document = bench_roofs::hipRoofDocument(count, true);
    document->getRoofParms().setRoofFramingDue(1);
    return document;
}

std::vector<frameBox*> benchMembers(Document& document)
{
    std::vector<frameBox*> members;
    auto& objects = document.getFloorPlan(1)->getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        if (auto* m = dynamic_cast<frameBox*>(objects.getAt(i))) {
            members.push_back(m);
        }
    }
    return members;
}

void BM_RoofFraming(benchmark::State& state)
{
    std::unique_ptr<Document> document = framedHipRoofs(state.range(0));
    for (auto _ : state) {
        buildRoofFraming(*document);
    }
    state.counters["planes"] = double(state.range(0));
    state.counters["members"] = double(benchMembers(*document).size());
}

void BM_MeetingMemberRtree(benchmark::State& state)
{
    namespace bg = boost::geometry;
    namespace bgi = boost::geometry::index;
    using Point = bg::model::point<double, 2, bg::cs::cartesian>;
    using Box = bg::model::box<Point>;
    using Entry = std::pair<Box, size_t>;
    std::unique_ptr<Document> document = framedHipRoofs(state.range(0));
    buildRoofFraming(*document);
    const std::vector<frameBox*> members = benchMembers(*document);
    const double reach = 6.0;
    // The end points asked about, and what the framing's search answers.
    std::vector<std::pair<Location2, size_t>> ends;
    std::vector<const frameBox*> expected;
    for (size_t k = 0; k < members.size(); ++k) {
        for (const int16_t end : {STARTV, ENDV}) {
            ends.emplace_back(members[k]->getAxis().getEndPoint(end), k);
            expected.push_back(member_meeting::findMeetingMember(
                ends.back().first, document->getFloorPlan(1)->getPicture(), {}, members[k], {}));
        }
    }
    size_t agree = 0;
    for (auto _ : state) {
        std::vector<Entry> entries;
        entries.reserve(members.size());
        for (size_t k = 0; k < members.size(); ++k) {
            const pvector& a = members[k]->getAxis();
            const Location2 s = a.getStart();
            const Location2 e = a.getEndPoint(ENDV);
            entries.emplace_back(Box(Point(std::min(s.x, e.x) - reach, std::min(s.y, e.y) - reach),
                                     Point(std::max(s.x, e.x) + reach, std::max(s.y, e.y) + reach)),
                                 k);
        }
        bgi::rtree<Entry, bgi::rstar<16>> tree(entries.begin(), entries.end());
        agree = 0;
        std::vector<Entry> hits;
        for (size_t q = 0; q < ends.size(); ++q) {
            const auto& [p, self] = ends[q];
            hits.clear();
            tree.query(bgi::intersects(Point(p.x, p.y)), std::back_inserter(hits));
            const frameBox& reference = *members[self];
            const double limit = std::max(reach, reference.getWidth());
            double best = 32766.0;
            const frameBox* winner = nullptr;
            size_t winnerIndex = 0;
            for (const Entry& hit : hits) {
                const frameBox* c = members[hit.second];
                if (c == &reference || !(c->getLength() > 0.0) ||
                    c->getAxis().getDirection(STARTV).isParallelTo(reference.getAxis().getDirection(STARTV), 0.0001)) {
                    continue;
                }
                const pvector& axis = c->getAxis();
                const Vector2 d = axis.getDirection(STARTV);
                const double across = std::fabs(d.dx * (p.y - axis.getStart().y) - d.dy * (p.x - axis.getStart().x));
                int16_t nearEnd = STARTV;
                const double beyond = c->signedEndDistance(p, nearEnd);
                const double fascia = c->getKind(frameBox::Kind::isFascia) ? 4.1 : limit;
                if (beyond < fascia) {
                    const double score = beyond <= 0.0 ? across : across + beyond;
                    // Ties go to the first in the list, as in the search.
                    if (score < best || (score == best && hit.second < winnerIndex)) {
                        best = score;
                        winner = c;
                        winnerIndex = hit.second;
                    }
                }
            }
            if (winner != nullptr && !(best < std::max(limit, winner->getWidth()))) {
                winner = nullptr;
            }
            agree += winner == expected[q] ? 1 : 0;
        }
        benchmark::DoNotOptimize(agree);
    }
    state.counters["planes"] = double(state.range(0));
    state.counters["members"] = double(members.size());
    state.counters["agree"] = ends.empty() ? 1.0 : double(agree) / double(ends.size());
}

} // namespace

BENCHMARK(BM_RoofFraming)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MeetingMemberRtree)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
