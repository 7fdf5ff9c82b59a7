/*
 * Keeps an object and a separately allocated count as a pair of pointers that are either both set
 * or both null. Raw pointers enter through reset, which starts a new count at 1, while copies and
 * casts add 1 to the existing count. Moves hand the pair over without adding to it, and release is
 * the one place where deletion happens.
 */
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

// The program's reference-counted owning pointer. Copies share the object and one
// atomic count; the last release deletes the object. There is no weak pointer.
template <typename T>
class SmartPointer
{
public:
    SmartPointer() = default;
    // Starts a count of its own, so a raw pointer that already has an owner must not come in here:
    // each count would delete it.
    SmartPointer(T* object) { reset(object); }
    SmartPointer(const SmartPointer& other) { share(other.m_count, other.m_object); }
    template <typename U>
    SmartPointer(const SmartPointer<U>& other) { share(other.m_count, other.m_object); }
    SmartPointer(SmartPointer&& other) noexcept
        : m_count(std::exchange(other.m_count, nullptr))
        , m_object(std::exchange(other.m_object, nullptr))
    {
    }
    ~SmartPointer() { release(); }

    SmartPointer& operator=(T* object)
    {
        // reset releases before it stores, so reassigning the held pointer could delete the object
        // and keep its address.
        if (object != m_object)
            reset(object);
        return *this;
    }
    SmartPointer& operator=(const SmartPointer& other)
    {
        if (other.m_count != m_count)
        {
            // other may live inside the object released below, as in node = node->next, so it is
            // read and its share taken first.
            std::atomic<int32_t>* count = other.m_count;
            T* object = other.m_object;
            if (count)
                count->fetch_add(1, std::memory_order_relaxed);
            release();
            m_count = count;
            m_object = object;
        }
        return *this;
    }
    SmartPointer& operator=(SmartPointer&& other) noexcept
    {
        if (this != &other)
        {
            if (other.m_count == m_count)
                other.release();
            else
            {
                release();
                m_count = std::exchange(other.m_count, nullptr);
                m_object = std::exchange(other.m_object, nullptr);
            }
        }
        return *this;
    }

    // Drops this pointer's share; the last one deletes the object.
    void release()
    {
        // Cleared before the delete, so a destructor that reaches this pointer again finds it
        // empty.
        std::atomic<int32_t>* count = std::exchange(m_count, nullptr);
        T* object = std::exchange(m_object, nullptr);
        // fetch_sub returns the old value: of two sharers, the first gets 2 and leaves, the second
        // gets 1 and deletes.
        if (count && count->fetch_sub(1, std::memory_order_acq_rel) == 1)
        {
            // Deletes through the last holder's type, so classes converted into each other need a
            // virtual destructor.
            delete object;
            delete count;
        }
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    bool isNull() const { return m_object == nullptr; }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(const SmartPointer& other) const { return m_object == other.m_object; }
    bool operator==(const T* other) const { return m_object == other; }

    // The number of sharers (for diagnostics and tests).
    int useCount() const { return m_count ? m_count->load(std::memory_order_relaxed) : 0; }

    // A pointer of a derived or base class sharing this one's object; null when the
    // object is not of that class.
    template <typename U>
    SmartPointer<U> cast() const
    {
        SmartPointer<U> result;
        if (U* p = dynamic_cast<U*>(m_object))
            result.share(m_count, p);
        return result;
    }

private:
    template <typename U>
    friend class SmartPointer;

    void reset(T* object)
    {
        release();
        if (object)
        {
            m_count = new std::atomic<int32_t>(1);
            m_object = object;
        }
    }
    template <typename U>
    void share(std::atomic<int32_t>* count, U* object)
    {
        release();
        if (count && object)
        {
            count->fetch_add(1, std::memory_order_relaxed);
            m_count = count;
            m_object = object;
        }
    }

    std::atomic<int32_t>* m_count = nullptr;
    T* m_object = nullptr;
};
