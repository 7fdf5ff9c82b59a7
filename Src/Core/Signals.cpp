#include "Core/Signals.h"

#include <utility>

// ---- SlotBase ----

SlotBase::~SlotBase()
{
    disconnect();
}

void SlotBase::disconnect()
{
    if (Signal* signal = m_signal)
    {
        signal->disconnect(this);
        m_signal = nullptr;
    }
}

// ---- Slot ----

Slot::Slot(SlotBase* slot)
    : m_record(new Record{{1}, slot})
{
}

Slot::Slot(const Slot& other)
    : m_record(other.m_record)
{
    if (m_record)
        m_record->count.fetch_add(1, std::memory_order_relaxed);
}

Slot& Slot::operator=(const Slot& other)
{
    // Share the other record before letting go of ours, so that assigning a handle to
    // itself (or to another handle of the same connection) cannot drop the last count.
    Record* record = other.m_record;
    if (record)
        record->count.fetch_add(1, std::memory_order_relaxed);
    disconnect();
    m_record = record;
    return *this;
}

Slot& Slot::operator=(Slot&& other) noexcept
{
    if (this != &other)
    {
        Record* record = std::exchange(other.m_record, nullptr);
        disconnect();
        m_record = record;
    }
    return *this;
}

void Slot::disconnect()
{
    Record* record = std::exchange(m_record, nullptr);
    if (record && record->count.fetch_sub(1, std::memory_order_acq_rel) == 1)
    {
        if (record->slot)
        {
            record->slot->disconnect();
            delete record->slot;
        }
        delete record;
    }
}

// ---- SlotContainer ----

SlotContainer::~SlotContainer()
{
    // Our array is never shared, so its handles go here, last first.
    for (int i = m_slots.getCount() - 1; i >= 0; --i)
        m_slots[i].disconnect();
    m_slots.release();
}

void SlotContainer::addSlot(const Slot& slot)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_slots.add(slot);
}

void SlotContainer::disconnectAll()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Take the handles out first: deleting a slot object may run code that adds a new
    // handle to this container, which then lands in a fresh array.
    Array<Slot> taken(std::move(m_slots));
    for (int i = 0; i < taken.getCount(); ++i)
        taken[i].disconnect();
    taken.release();
}

// ---- SignalCore ----

SignalCore::~SignalCore()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Array<SlotBase*> taken(std::move(m_slots));
    // The slot objects survive, owned by their handles; they only forget this signal,
    // so a later release deletes them without calling in here.
    for (int i = 0; i < taken.getCount(); ++i)
        taken[i]->m_signal = nullptr;
}

Slot SignalCore::connectSlot(SlotBase* slot)
{
    if (!slot)
        return Slot();
    // A slot is listed by one signal at most: the one its own field names.
    if (slot->m_signal && slot->m_signal != this)
        slot->disconnect();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    slot->m_signal = this;
    slot->m_serial = ++m_changes;
    m_slots.insert(slot, 0);
    return Slot(slot);
}

void SignalCore::disconnect(SlotBase* slot)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const int count = m_slots.getCount();
    for (int i = 0; i < count; ++i)
    {
        if (m_slots[i] == slot)
        {
            m_slots.removeAt(i);
            ++m_changes;
            return;
        }
    }
}

int SignalCore::positionAfter(uint64_t serial) const
{
    const int count = m_slots.getCount();
    for (int i = 0; i < count; ++i)
    {
        if (m_slots[i]->m_serial < serial)
            return i;
    }
    return count;
}
