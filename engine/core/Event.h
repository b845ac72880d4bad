#pragma once

#include "engine/core/ObjectTable.h"

#include <cassert>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

// A multicast list of callbacks of one signature.
//
//   Event<bool> OnWordChecked;
//   OnWordChecked.Subscribe(this, &Display::HandleWordChecked);   // compared by (object, method)
//   auto id = OnWordChecked.Subscribe([](bool ok) { ... });      // compared by the returned id
//   OnWordChecked.Subscribe(*this, [this](bool ok) { ... });     // the same, ending with *this
//   OnWordChecked.Invoke(true);
//   OnWordChecked.Unsubscribe(this, &Display::HandleWordChecked);
//
// Contracts:
// - Subscribe appends; the same handler may be subscribed several times and then runs that often.
// - Unsubscribe removes the last occurrence of the handler; removing one that is not there does nothing.
// - Invoke calls the handlers synchronously, in subscription order.
// - Handlers may subscribe and unsubscribe (on this or any event) while the event is being raised:
//   handlers added during a raise first run on the next raise; a handler removed during a raise is
//   not called later in that raise (its object may be about to go away). Nested raises are allowed.
// - A handler bound to an engine Object (a member of a component, say, or a callable subscribed with
//   its owner) ends with that object: once the object is destroyed it is skipped, and dropped after
//   the raise, so nobody has to unsubscribe in OnDestroy. Other targets must outlive their
//   subscription or unsubscribe.
// - Raising allocates nothing; subscribing may.
template <typename... Args>
class Event {
    // Engine Objects (anything holding an ObjectTable handle) are recognised by their handle().
    template <typename T>
    static constexpr bool HasObjectHandle = requires(const T& t) {
        { t.handle() } -> std::same_as<ObjectTable::Handle>;
    };

public:
    using Id = std::uint64_t;

    Event() = default;
    // Subscriptions belong to the event's owner; copying them would call every handler twice.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    // Moving takes the subscriptions along (ids returned by Subscribe stay valid on the new event)
    // and leaves the source empty; assigning drops the target's own subscriptions first. Not while
    // either event is being raised.
    Event(Event&& other) noexcept
        : _slots(std::move(other._slots)), _pending(std::move(other._pending)),
          _dead(std::exchange(other._dead, 0)) {
        assert(other._raising == 0 && "an event cannot be moved while it is being raised");
        other._slots.clear();
        other._pending.clear();
    }
    Event& operator=(Event&& other) noexcept {
        assert(_raising == 0 && other._raising == 0 && "an event cannot be moved while it is being raised");
        if (this != &other) {
            _slots = std::move(other._slots);
            _pending = std::move(other._pending);
            _dead = std::exchange(other._dead, 0);
            other._slots.clear();
            other._pending.clear();
        }
        return *this;
    }

    template <typename T>
    void Subscribe(T* target, void (T::*method)(Args...)) {
        Slot slot;
        slot.key = MemberKey(target, method);
        slot.owner = OwnerHandle(target);
        slot.member = &CallMember<T, void (T::*)(Args...)>;
        Append(std::move(slot));
    }

    template <typename T>
    void Unsubscribe(T* target, void (T::*method)(Args...)) {
        RemoveLast(MemberKey(target, method));
    }

    void Subscribe(void (*function)(Args...)) {
        Slot slot;
        slot.key = FunctionKey(function);
        slot.call = function;
        Append(std::move(slot));
    }

    void Unsubscribe(void (*function)(Args...)) { RemoveLast(FunctionKey(function)); }

    // Any other callable; it can only be removed through the id returned here.
    template <typename F, typename = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                                      !std::is_convertible_v<F, void (*)(Args...)>>>
    Id Subscribe(F&& callable) {
        Slot slot;
        slot.key.kind = Key::Kind::Callable;
        slot.key.id = ++s_nextId;
        slot.call = std::forward<F>(callable);
        Id id = slot.key.id;
        Append(std::move(slot));
        return id;
    }

    // A callable that ends with `owner`, an engine Object: the way to give a lambda that captures
    // the object the object's lifetime.
    template <typename O, typename F,
              typename = std::enable_if_t<std::is_invocable_v<F&, Args...> && HasObjectHandle<O>>>
    Id Subscribe(const O& owner, F&& callable) {
        Slot slot;
        slot.key.kind = Key::Kind::Callable;
        slot.key.id = ++s_nextId;
        slot.owner = owner.handle();
        slot.call = std::forward<F>(callable);
        Id id = slot.key.id;
        Append(std::move(slot));
        return id;
    }

    void Unsubscribe(Id id) {
        Key key;
        key.kind = Key::Kind::Callable;
        key.id = id;
        RemoveLast(key);
    }

    void Invoke(Args... args) {
        // The slot array never grows during a raise (new slots wait in _pending), so a running
        // callable stays where it is.
        const std::size_t count = _slots.size();
        ++_raising;
        for (std::size_t i = 0; i < count; ++i) {
            Slot& slot = _slots[i];
            if (!slot.alive) continue;
            if (!slot.OwnerLives()) {
                Kill(slot);
                continue;
            }
            if (slot.member)
                slot.member(slot.key, args...);
            else
                slot.call(args...);
        }
        if (--_raising == 0) Settle();
    }

    // Number of live subscriptions (those of destroyed objects do not count).
    std::size_t Count() const {
        std::size_t count = 0;
        for (const Slot& slot : _slots)
            count += slot.alive && slot.OwnerLives();
        for (const Slot& slot : _pending)
            count += slot.OwnerLives();
        return count;
    }
    bool Empty() const { return Count() == 0; }

    void Clear() {
        if (_raising > 0) {
            for (Slot& slot : _slots)
                Kill(slot);
        } else {
            _slots.clear();
            _dead = 0;
        }
    }

private:
    template <typename T>
    static ObjectTable::Handle OwnerHandle(const T* target) {
        if constexpr (HasObjectHandle<T>) {
            return target ? target->handle() : ObjectTable::Handle{};
        } else {
            return {};
        }
    }

    struct Key {
        enum class Kind : std::uint8_t { Member, Function, Callable } kind = Kind::Callable;
        const void* target = nullptr;
        // Member function pointers are up to two words on the ABIs we build for; compared bytewise.
        unsigned char method[2 * sizeof(void*)] = {};
        Id id = 0;

        bool operator==(const Key& other) const {
            return kind == other.kind && target == other.target && id == other.id &&
                   std::memcmp(method, other.method, sizeof(method)) == 0;
        }
    };

    struct Slot {
        Key key;
        // A member handler is called through its key (target and member pointer) by one plain
        // function per class: a callable object per class and method signature cost the browser
        // download more.
        void (*member)(const Key& key, Args... args) = nullptr;
        std::function<void(Args...)> call;
        // The engine Object the handler belongs to; generation 0 when it belongs to none.
        ObjectTable::Handle owner;
        bool alive = true;

        bool OwnerLives() const { return owner.generation == 0 || ObjectTable::Find(owner) != nullptr; }
    };

    template <typename T, typename M>
    static Key MemberKey(T* target, M method) {
        static_assert(sizeof(M) <= sizeof(Key::method), "member function pointer larger than expected");
        Key key;
        key.kind = Key::Kind::Member;
        key.target = target;
        std::memcpy(key.method, &method, sizeof(M));
        return key;
    }

    template <typename T, typename M>
    static void CallMember(const Key& key, Args... args) {
        M method;
        std::memcpy(&method, key.method, sizeof(M));
        (static_cast<T*>(const_cast<void*>(key.target))->*method)(std::forward<Args>(args)...);
    }

    static Key FunctionKey(void (*function)(Args...)) {
        Key key;
        key.kind = Key::Kind::Function;
        static_assert(sizeof(function) <= sizeof(Key::method));
        std::memcpy(key.method, &function, sizeof(function));
        return key;
    }

    void Append(Slot&& slot) {
        if (_raising > 0) {
            _pending.push_back(std::move(slot));
        } else {
            _slots.push_back(std::move(slot));
        }
    }

    void RemoveLast(const Key& key) {
        // The latest subscriptions are the pending ones.
        for (std::size_t i = _pending.size(); i-- > 0;) {
            if (_pending[i].key == key && _pending[i].OwnerLives()) {
                _pending.erase(_pending.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
        for (std::size_t i = _slots.size(); i-- > 0;) {
            Slot& slot = _slots[i];
            if (slot.alive && slot.key == key && slot.OwnerLives()) {
                if (_raising > 0) {
                    Kill(slot);
                } else {
                    _slots.erase(_slots.begin() + static_cast<std::ptrdiff_t>(i));
                }
                return;
            }
        }
    }

    // While raising, a slot is only marked: erasing would shift the slot that is running.
    void Kill(Slot& slot) {
        if (!slot.alive) return;
        slot.alive = false;
        ++_dead;
    }

    // After the outermost raise: drop removed slots, then take in the ones added meanwhile.
    void Settle() {
        if (_dead > 0) Compact();
        if (!_pending.empty()) {
            for (Slot& slot : _pending)
                _slots.push_back(std::move(slot));
            _pending.clear();
        }
    }

    void Compact() {
        std::size_t out = 0;
        for (std::size_t i = 0; i < _slots.size(); ++i) {
            if (!_slots[i].alive) continue;
            if (out != i) _slots[out] = std::move(_slots[i]);
            ++out;
        }
        _slots.resize(out);
        _dead = 0;
    }

    std::vector<Slot> _slots;
    std::vector<Slot> _pending;
    std::size_t _dead = 0;
    int _raising = 0;
    // Shared by every event of this signature, so that an id never names a subscription of another
    // event that was moved into this one.
    static inline Id s_nextId = 0;
};

} // namespace Engine
