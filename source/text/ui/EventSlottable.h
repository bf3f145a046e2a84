#pragma once
// Connects events of the window that owns it to handlers, for any control id,
// and takes every connection down again when it goes, before the window's
// own part is destroyed.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <wx/event.h>

class EventSlottable {
public:
    explicit EventSlottable(wxEvtHandler* owner) : mOwner(owner) {}
    virtual ~EventSlottable() { disconnectAll(); }
    EventSlottable(const EventSlottable&) = delete;
    EventSlottable& operator=(const EventSlottable&) = delete;

    template <class Event>
    void connect(const wxEventTypeTag<Event>& type, std::function<void(Event&)> handler)
    {
        auto slot = std::make_unique<Slot>([handler = std::move(handler)](wxEvent& event) {
            handler(static_cast<Event&>(event));
        });
        Slot* bound = slot.get();
        wxEvtHandler* owner = mOwner;
        owner->Bind(type, &Slot::call, bound, wxID_ANY, wxID_ANY);
        slot->unbind = [owner, type, bound] { owner->Unbind(type, &Slot::call, bound, wxID_ANY, wxID_ANY); };
        mSlots.push_back(std::move(slot));
    }

    void disconnectAll()
    {
        for (const auto& slot : mSlots) {
            slot->unbind();
        }
        mSlots.clear();
    }
    size_t connectionCount() const { return mSlots.size(); }

private:
    struct Slot : wxEvtHandler {
        explicit Slot(std::function<void(wxEvent&)> function) : handler(std::move(function)) {}
        void call(wxEvent& event) { handler(event); }
        std::function<void(wxEvent&)> handler;
        std::function<void()> unbind;
    };

    wxEvtHandler* mOwner;
    std::vector<std::unique_ptr<Slot>> mSlots;
};
