#pragma once
// The lights an object owns (a fixture's bulbs, a symbol's lamps): the owner
// hands them out and takes copies in; it owns them and deletes them.
#include <cstdint>
#include <memory>
#include <vector>

class coreWindow;
class edit;
class plight;

class LightSourceOwner {
public:
    LightSourceOwner();
    // A copy owns copies of the lights.
    LightSourceOwner(const LightSourceOwner& other);
    LightSourceOwner& operator=(const LightSourceOwner& other);
    virtual ~LightSourceOwner();

    // The owner's lights, in order; not to be deleted by the caller.
    virtual std::vector<plight*> getLights() const;
    // The lights become copies of the given ones.
    virtual void setLights(const std::vector<plight>& lights);
    // The same from pointers; null entries are skipped.
    virtual void setLights(const std::vector<plight*>& lights);
    virtual void clearLights();
    bool hasLights() const { return !getLights().empty(); }

    // Opens the light dialog on the edit's selection, parented to the
    // window; the dialog's result (above 0 for OK).
    virtual int32_t editLights(edit& controller, coreWindow* parent);
    // The light dialog over every light owner the edit holds.
    static int32_t editSelectedLights(edit& controller, coreWindow* parent);
    int32_t lightCount() const { return static_cast<int32_t>(mLights.size()); }

protected:
    // Called after the lights changed: an owner places them for itself.
    virtual void placeLights() {}
    // Appends a copy of the light, as a reader does.
    void appendLight(const plight& light);

private:
    std::vector<std::unique_ptr<plight>> mLights;
};
