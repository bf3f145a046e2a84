#pragma once
// The base of the containers of CAD plans (documents and floor plans): the
// number given to the next CAD plan, and how CAD plans are found, added and
// removed. The deriving class holds the CAD plans themselves, in a vector of
// owning pointers that the helpers below work on.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class baseIOStream;
class cadPlan;

class CadPlanOwner {
public:
    using CadPlanList = std::vector<std::unique_ptr<cadPlan>>;

    CadPlanOwner() = default;
    virtual ~CadPlanOwner();
    CadPlanOwner(const CadPlanOwner&) = delete;
    CadPlanOwner& operator=(const CadPlanOwner&) = delete;

    // The first held CAD plan of the number; empty when none has it.
    virtual std::optional<cadPlan*> findCadPlan(int32_t number) const = 0;
    // The running number: read from streams after version 1482 (older ones
    // leave it for the plan reader to derive), always written.
    virtual baseIOStream& read(baseIOStream& stream);
    virtual baseIOStream& write(baseIOStream& stream);
    // Takes the CAD plan in, numbering it first when asked; answers it. A
    // null CAD plan throws VixException (272000004, "addItem.get()").
    virtual cadPlan* addCadPlan(std::unique_ptr<cadPlan> addItem, bool assignNumber) = 0;
    // Takes the CAD plan out without deleting it; empty when it is not held.
    virtual std::unique_ptr<cadPlan> removeCadPlan(cadPlan* item) = 0;

    // Makes this the owner of a CAD plan that has none, then adds it. A null
    // CAD plan throws VixException (272000004, "cp.get()"); one with an owner
    // throws the failed-expression error of "cp->getOwner() == NULL". The CAD
    // plan is deleted when the exception leaves.
    cadPlan* adoptCadPlan(std::unique_ptr<cadPlan> cp, bool assignNumber);

    int32_t getNextCadPlanId() const { return mNextCadPlanId; }
    void setNextCadPlanId(int32_t id) { mNextCadPlanId = id; }

protected:
    // The behaviour every container shares, on its own list.
    static std::optional<cadPlan*> findIn(const CadPlanList& list, int32_t number);
    cadPlan* addTo(CadPlanList& list, std::unique_ptr<cadPlan> addItem, bool assignNumber, const char* file,
                   int line);
    static std::unique_ptr<cadPlan> removeFrom(CadPlanList& list, cadPlan* item);

private:
    int32_t mNextCadPlanId = 1;
};

// A container that keeps its CAD plans in list order (documents and floors).
class CadPlanHolder : public CadPlanOwner {
public:
    CadPlanHolder();
    ~CadPlanHolder() override;
    std::optional<cadPlan*> findCadPlan(int32_t number) const override;
    cadPlan* addCadPlan(std::unique_ptr<cadPlan> addItem, bool assignNumber) override;
    std::unique_ptr<cadPlan> removeCadPlan(cadPlan* item) override;
    const CadPlanList& getCadPlans() const { return mCadPlans; }

protected:
    // Deletes every CAD plan held.
    void deleteCadPlans();

private:
    CadPlanList mCadPlans;
};
