#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "Core/Array.h"

// Typed publish and subscribe. A publisher owns a signal (Signal_0 .. Signal_7 on the
// types of its arguments); a subscriber creates a slot object for one of its member
// functions (Slot_N_MemFunc) or a free function (Slot_N_Func), hands it to the signal's
// connect and keeps the returned Slot handle, normally in its own SlotContainer. Emitting
// calls the connected slots at once, on the emitting thread, newest connection first.
//
//     Slot slot = m_stats.reloaded.connect(
//         new Slot_0_MemFunc<LayoutManager>(&m_stats.reloaded, this, &LayoutManager::reload));
//     m_slots.addSlot(slot);

class SlotBase;
class Slot;

// What every signal can do for its slots.
class Signal
{
public:
    virtual ~Signal() = default;
    // Removes the slot object from this signal's list; the slot object is neither
    // deleted nor told. A slot that is not listed changes nothing.
    virtual void disconnect(SlotBase* slot) = 0;
};

// One connection's slot object. It remembers its signal from creation on; the field is
// cleared when the slot is detached (by its handle or by the death of the signal) and
// stays clear.
class SlotBase
{
public:
    explicit SlotBase(Signal* signal)
        : m_signal(signal)
    {
    }
    virtual ~SlotBase();
    SlotBase(const SlotBase&) = delete;
    SlotBase& operator=(const SlotBase&) = delete;

    // Detaches the slot object from its signal, if any.
    void disconnect();

    // The signal this slot belongs to; null once detached.
    Signal* getSignal() const { return m_signal; }

private:
    friend class SignalCore;
    Signal* m_signal;
    // Order of connection on its signal (larger is newer); lets an emission find its
    // place again after the list changed under it.
    uint64_t m_serial = 0;
};

// The shared handle of one connection. Copies share one record with an atomic count;
// the record owns the slot object. Releasing the last handle disconnects the slot (when
// its signal still lives) and deletes it.
class Slot
{
public:
    Slot() = default;
    explicit Slot(SlotBase* slot);
    Slot(const Slot& other);
    Slot(Slot&& other) noexcept
        : m_record(other.m_record)
    {
        other.m_record = nullptr;
    }
    ~Slot() { disconnect(); }
    Slot& operator=(const Slot& other);
    Slot& operator=(Slot&& other) noexcept;

    // Releases this handle; only the last handle of a connection cuts it.
    void disconnect();

    bool isEmpty() const { return m_record == nullptr; }

private:
    struct Record
    {
        std::atomic<int32_t> count;
        SlotBase* slot;
    };
    Record* m_record = nullptr;
};

// A subscriber's handles; cuts all of the subscriber's connections when it goes or when
// told to. Lock order: a container's mutex comes before any signal's mutex.
class SlotContainer
{
public:
    SlotContainer() = default;
    ~SlotContainer();
    SlotContainer(const SlotContainer&) = delete;
    SlotContainer& operator=(const SlotContainer&) = delete;

    void addSlot(const Slot& slot);
    // Releases every handle (the last reference of each disconnects and deletes its slot
    // object) and leaves the container empty and usable again.
    void disconnectAll();

private:
    std::recursive_mutex m_mutex;
    Array<Slot> m_slots;
};

// The list and the lock every signal shares, whatever its argument types.
//
// Changes during an emission: the signal's mutex is recursive, so a slot may connect or
// disconnect (itself or others) on the emitting thread while the emission runs. Such an
// emission calls exactly the slots that were connected when it began and are still
// connected when their turn comes, each once, newest first. Slots connected during the
// emission wait for the next one; slots disconnected (or deleted) before their turn are
// skipped. The list is always ordered by connection serial, newest first, so after a
// change the emission goes on with the first slot older than the one it just called.
class SignalCore : public Signal
{
public:
    SignalCore() = default;
    ~SignalCore() override;
    SignalCore(const SignalCore&) = delete;
    SignalCore& operator=(const SignalCore&) = delete;

    void disconnect(SlotBase* slot) final;

protected:
    // Lists the slot first and returns the handle that owns it.
    Slot connectSlot(SlotBase* slot);
    // The position of the first listed slot connected before the given serial.
    int positionAfter(uint64_t serial) const;

    template <typename SlotType, typename... Args>
    void emitTo(Args&... args)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        int pos = 0;
        while (pos < m_slots.getCount())
        {
            SlotBase* slot = m_slots[pos];
            const uint64_t serial = slot->m_serial;
            const uint64_t changes = m_changes;
            static_cast<SlotType*>(slot)->call(args...);
            // The slot may have changed the list (and even deleted itself): only the
            // serial read before the call is used afterwards.
            pos = m_changes == changes ? pos + 1 : positionAfter(serial);
        }
    }

    std::recursive_mutex m_mutex;
    // Non-owning, newest first; the handles own the slot objects.
    Array<SlotBase*> m_slots;
    // Bumped by every connect and every effective disconnect; also the serial source.
    uint64_t m_changes = 0;
};

// The slot object of a signal with these argument types.
template <typename... Args>
class SlotT_Base : public SlotBase
{
public:
    using SlotBase::SlotBase;
    virtual void call(Args... args) = 0;
};

// Calls a member function of a target object (virtual functions dispatch as usual). Does
// nothing without target or member.
template <typename Target, typename... Args>
class SlotT_MemFunc : public SlotT_Base<Args...>
{
public:
    using Method = void (Target::*)(Args...);
    SlotT_MemFunc(Signal* signal, Target* target, Method method)
        : SlotT_Base<Args...>(signal)
        , m_target(target)
        , m_method(method)
    {
    }
    void call(Args... args) override
    {
        if (m_target && m_method)
            (m_target->*m_method)(args...);
    }

private:
    Target* m_target;
    Method m_method;
};

// Calls a free function. Does nothing without one.
template <typename... Args>
class SlotT_Func : public SlotT_Base<Args...>
{
public:
    using Function = void (*)(Args...);
    SlotT_Func(Signal* signal, Function function)
        : SlotT_Base<Args...>(signal)
        , m_function(function)
    {
    }
    void call(Args... args) override
    {
        if (m_function)
            m_function(args...);
    }

private:
    Function m_function;
};

// A signal with these argument types. The arguments reach every slot unchanged
// (references through which slots answer stay references).
template <typename... Args>
class SignalT : public SignalCore
{
public:
    using SlotType = SlotT_Base<Args...>;

    // Connects the new slot object (created for this signal) in front of all others
    // and returns the handle that owns it. A null slot gives an empty handle.
    Slot connect(SlotType* slot) { return connectSlot(slot); }

    // Calls every connected slot, newest first. An exception leaving a slot releases the
    // mutex and reaches the caller; later slots are not called in this emission.
    void emit(Args... args) { emitTo<SlotType>(args...); }
};

using Signal_0 = SignalT<>;
template <typename A1>
using Signal_1 = SignalT<A1>;
template <typename A1, typename A2>
using Signal_2 = SignalT<A1, A2>;
template <typename A1, typename A2, typename A3>
using Signal_3 = SignalT<A1, A2, A3>;
template <typename A1, typename A2, typename A3, typename A4>
using Signal_4 = SignalT<A1, A2, A3, A4>;
template <typename A1, typename A2, typename A3, typename A4, typename A5>
using Signal_5 = SignalT<A1, A2, A3, A4, A5>;
template <typename A1, typename A2, typename A3, typename A4, typename A5, typename A6>
using Signal_6 = SignalT<A1, A2, A3, A4, A5, A6>;
template <typename A1, typename A2, typename A3, typename A4, typename A5, typename A6, typename A7>
using Signal_7 = SignalT<A1, A2, A3, A4, A5, A6, A7>;

using Slot_0_Base = SlotT_Base<>;
template <typename A1>
using Slot_1_Base = SlotT_Base<A1>;
template <typename A1, typename A2>
using Slot_2_Base = SlotT_Base<A1, A2>;
template <typename A1, typename A2, typename A3>
using Slot_3_Base = SlotT_Base<A1, A2, A3>;
template <typename A1, typename A2, typename A3, typename A4>
using Slot_4_Base = SlotT_Base<A1, A2, A3, A4>;
template <typename A1, typename A2, typename A3, typename A4, typename A5>
using Slot_5_Base = SlotT_Base<A1, A2, A3, A4, A5>;
template <typename A1, typename A2, typename A3, typename A4, typename A5, typename A6>
using Slot_6_Base = SlotT_Base<A1, A2, A3, A4, A5, A6>;
template <typename A1, typename A2, typename A3, typename A4, typename A5, typename A6, typename A7>
using Slot_7_Base = SlotT_Base<A1, A2, A3, A4, A5, A6, A7>;

template <typename T>
using Slot_0_MemFunc = SlotT_MemFunc<T>;
template <typename T, typename A1>
using Slot_1_MemFunc = SlotT_MemFunc<T, A1>;
template <typename T, typename A1, typename A2>
using Slot_2_MemFunc = SlotT_MemFunc<T, A1, A2>;
template <typename T, typename A1, typename A2, typename A3>
using Slot_3_MemFunc = SlotT_MemFunc<T, A1, A2, A3>;
template <typename T, typename A1, typename A2, typename A3, typename A4>
using Slot_4_MemFunc = SlotT_MemFunc<T, A1, A2, A3, A4>;
template <typename T, typename A1, typename A2, typename A3, typename A4, typename A5>
using Slot_5_MemFunc = SlotT_MemFunc<T, A1, A2, A3, A4, A5>;
template <typename T, typename A1, typename A2, typename A3, typename A4, typename A5, typename A6>
using Slot_6_MemFunc = SlotT_MemFunc<T, A1, A2, A3, A4, A5, A6>;
template <typename T, typename A1, typename A2, typename A3, typename A4, typename A5, typename A6, typename A7>
using Slot_7_MemFunc = SlotT_MemFunc<T, A1, A2, A3, A4, A5, A6, A7>;

using Slot_0_Func = SlotT_Func<>;
template <typename A1>
using Slot_1_Func = SlotT_Func<A1>;
template <typename A1, typename A2>
using Slot_2_Func = SlotT_Func<A1, A2>;
template <typename A1, typename A2, typename A3>
using Slot_3_Func = SlotT_Func<A1, A2, A3>;
template <typename A1, typename A2, typename A3, typename A4>
using Slot_4_Func = SlotT_Func<A1, A2, A3, A4>;
template <typename A1, typename A2, typename A3, typename A4, typename A5>
using Slot_5_Func = SlotT_Func<A1, A2, A3, A4, A5>;
template <typename A1, typename A2, typename A3, typename A4, typename A5, typename A6>
using Slot_6_Func = SlotT_Func<A1, A2, A3, A4, A5, A6>;
template <typename A1, typename A2, typename A3, typename A4, typename A5, typename A6, typename A7>
using Slot_7_Func = SlotT_Func<A1, A2, A3, A4, A5, A6, A7>;
