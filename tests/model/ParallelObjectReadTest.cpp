// Objects read on several threads at once: each read takes the unit system of
// its own stream and the legacy words its stream found, whatever the other
// threads read at the same time.
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/ByteBuilder.h"
#include "document/baseIOStream.h"
#include "draw/drawingContext.h"
#include "foundation/Units.h"
#include "model/CADObject.h"
#include "model/TaggedObjectStream.h"

namespace {

struct ParallelObjectReadBytes : testing_support::LittleEndianBytes<ParallelObjectReadBytes> {};

// What a reader of a derived class sees while its object is read.
struct SeenWhileRead {
    int16_t useMetric = -1;
    double fineIncrement = 0.0;
    int16_t stepsPerInch = 0;
    uint32_t legacyWord = 0;
    bool operator==(const SeenWhileRead&) const = default;
};

class UnitsProbe : public CADObject {
public:
    int16_t which() const override { return 31; }
    lobject* clone() const override { return new UnitsProbe(*this); }
    void drawObject(drawingContext&) override {}
    baseIOStream& read(baseIOStream& stream) override
    {
        CADObject::read(stream);
        seen.useMetric = gUseMetric;
        seen.fineIncrement = gFineIncrement;
        seen.stepsPerInch = gStepsPerInch;
        seen.legacyWord = stream.legacyWords().cadFlagWord;
        return stream;
    }
    SeenWhileRead seen;
};

// A CAD object of version 944, which still carries the legacy flag word.
std::vector<uint8_t> oldCadRecord(uint32_t legacyWord)
{
    return ParallelObjectReadBytes()
        .zeros(40)
        .i32(2)
        .i16(4)
        .u8(0x01)
        .u8(0)
        .u8(0)
        .u8(0)
        .u8(0)
        .i32(static_cast<int32_t>(legacyWord))
        .i16(6)
        .i16(12)
        .u8(0x20)
        .u8(0)
        .i32(0)
        .get();
}

struct ReadCase {
    bool metric;
    uint32_t legacyWord;
};

SeenWhileRead readOnce(const ReadCase& c)
{
    memoryBufferIOStream stream(oldCadRecord(c.legacyWord));
    stream.setVersion(944);
    stream.setReadUnitsMetric(c.metric);
    UnitsProbe probe;
    readTaggedObjectBody(stream, &probe, false);
    EXPECT_EQ(stream.remaining(), 0u);
    return probe.seen;
}

} // namespace

TEST(ParallelObjectRead, AnObjectIsReadInItsStreamsUnitSystemAndTheThreadsStaysAsItWas)
{
    const UnitSystemGuard imperial(false);
    const SeenWhileRead metric = readOnce({true, 0x12345678u});
    EXPECT_EQ(metric.useMetric, 1);
    EXPECT_EQ(metric.fineIncrement, 0.1);
    EXPECT_EQ(metric.stepsPerInch, 25);
    EXPECT_EQ(metric.legacyWord, 0x12345678u);
    EXPECT_EQ(gUseMetric, 0) << "the reading thread's own system comes back";
    EXPECT_EQ(gFineIncrement, 0.0625);

    const UnitSystemGuard metricCurrent(true);
    const SeenWhileRead inch = readOnce({false, 0x00010008u});
    EXPECT_EQ(inch.useMetric, 0);
    EXPECT_EQ(inch.stepsPerInch, 16);
    EXPECT_EQ(inch.legacyWord, 0x00010008u);
    EXPECT_EQ(gUseMetric, 1);

    // A stream without a unit system reads in the thread's current one.
    memoryBufferIOStream plain(oldCadRecord(0));
    plain.setVersion(944);
    UnitsProbe probe;
    readTaggedObjectBody(plain, &probe, false);
    EXPECT_EQ(probe.seen.useMetric, 1);
}

TEST(ParallelObjectRead, TwoThreadsReadingAtOnceSeeWhatEachSeesAlone)
{
    const ReadCase cases[] = {{true, 0x12345678u}, {false, 0x0BAD0F00u}};
    // One at a time first: what each stream's objects are read with.
    SeenWhileRead alone[2];
    for (int i = 0; i < 2; ++i) {
        alone[i] = readOnce(cases[i]);
    }
    ASSERT_NE(alone[0].useMetric, alone[1].useMetric);
    ASSERT_NE(alone[0].legacyWord, alone[1].legacyWord);

    constexpr int kReads = 3000;
    std::atomic<int> ready{0};
    int mismatches[2] = {0, 0};
    int16_t systemAfter[2] = {-1, -1};
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) {
        threads.emplace_back([&, i] {
            // Each thread reads in its own system between the reads, too.
            setMetricUnits(!cases[i].metric);
            ++ready;
            while (ready.load() < 2) {
                std::this_thread::yield();
            }
            for (int n = 0; n < kReads; ++n) {
                if (!(readOnce(cases[i]) == alone[i])) {
                    ++mismatches[i];
                }
            }
            systemAfter[i] = gUseMetric;
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(mismatches[i], 0) << "thread " << i;
        EXPECT_EQ(systemAfter[i], cases[i].metric ? 0 : 1) << "thread " << i;
    }
}
