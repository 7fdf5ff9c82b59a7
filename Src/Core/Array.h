#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include <wx/string.h>

#include "Core/Log.h"

// The program's reference-counted sequence. Copies, by-value arguments and assignment
// share one storage and its items: a change made through one copy is seen by all of them
// (there is no copy on write). The first addition makes room for 10 items; later growth
// doubles. Only the storage count is atomic: the items are guarded by their owner.

// std::vector<bool> packs bits and hands out proxies, so bool items are kept in a
// one-byte box; every other type is stored as itself.
struct ArrayBoolItem
{
    bool value = false;
    ArrayBoolItem() = default;
    ArrayBoolItem(bool v)
        : value(v)
    {
    }
};
static_assert(sizeof(ArrayBoolItem) == sizeof(bool));

template <typename T>
class Array
{
    using Item = std::conditional_t<std::is_same_v<T, bool>, ArrayBoolItem, T>;

public:
    Array() = default;
    Array(const Array& other)
        : m_storage(other.m_storage)
    {
        if (m_storage)
            m_storage->refs.fetch_add(1, std::memory_order_relaxed);
    }
    Array(Array&& other) noexcept
        : m_storage(std::exchange(other.m_storage, nullptr))
    {
    }
    ~Array() { release(); }

    Array& operator=(const Array& other)
    {
        if (this == &other || m_storage == other.m_storage)
            return *this;
        // Take the new reference first: `other` may live inside our own storage (an
        // item of an array of records), which the release could destroy.
        Storage* s = other.m_storage;
        if (s)
            s->refs.fetch_add(1, std::memory_order_relaxed);
        release();
        m_storage = s;
        return *this;
    }
    Array& operator=(Array&& other) noexcept
    {
        if (this != &other)
        {
            if (m_storage == other.m_storage)
                other.release();
            else
            {
                release();
                m_storage = std::exchange(other.m_storage, nullptr);
            }
        }
        return *this;
    }

    // Drops this array's reference; the last one destroys the items.
    void release()
    {
        Storage* s = std::exchange(m_storage, nullptr);
        if (s && s->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete s;
    }

    // Fresh storage of `count` default-made items with room for `reserve`. Other copies
    // keep the old storage. Large storages are logged, never refused.
    void allocate(int count, int reserve)
    {
        release();
        if (count <= 0 && reserve <= 0)
            return;
        if (count < 0)
            count = 0;
        const uint64_t bytes = static_cast<uint64_t>(count) * sizeof(T);
        if (bytes > 16777216ull)
            logMessage("Array (WARNING)", wxString::Format("Allocating large array: size: %u, bytes: %u",
                                                           static_cast<unsigned>(count), static_cast<unsigned>(bytes)));
        Storage* s = new Storage;
        if (reserve > 0)
            s->items.reserve(static_cast<size_t>(reserve));
        s->items.resize(static_cast<size_t>(count));
        m_storage = s;
    }

    // Appends a copy of the value.
    void add(const T& value)
    {
        if (!m_storage)
        {
            allocate(1, 10);
            m_storage->items[0] = value;
            return;
        }
        m_storage->items.push_back(value);
    }

    // Inserts a copy of the value before `index`. A full storage grows by exactly one.
    void insert(const T& value, int index)
    {
        if (!m_storage)
        {
            allocate(1, 10);
            m_storage->items[0] = value;
            return;
        }
        std::vector<Item>& v = m_storage->items;
        if (v.size() == v.capacity())
        {
            // The value may be one of our own items, which the move to the new room
            // would leave dangling.
            Item copy(value);
            v.reserve(v.size() + 1);
            v.insert(v.begin() + index, std::move(copy));
            return;
        }
        v.insert(v.begin() + index, value);
    }

    // The items of `first` followed by those of `second`, in a storage of its own.
    static Array concat(const Array& first, const Array& second)
    {
        Array result;
        if (first.m_storage)
        {
            result.allocate(first.getCount(), 10);
            for (int i = 0; i < first.getCount(); ++i)
                result.m_storage->items[static_cast<size_t>(i)] = first[i];
            result.m_storage->text = first.m_storage->text;
        }
        if (second.getCount() > 0)
        {
            if (result.m_storage)
            {
                for (int i = 0; i < second.getCount(); ++i)
                    result.m_storage->items.push_back(second[i]);
            }
            else
            {
                const int n = second.getCount();
                result.allocate(n, n > 10 ? n : 10);
                for (int i = 0; i < n; ++i)
                    result.m_storage->items[static_cast<size_t>(i)] = second[i];
            }
        }
        return result;
    }

    // Stops sharing: this array gets a storage of its own holding copies of the items
    // and the text (used where a record copied from another thread must stop sharing).
    void makePrivate()
    {
        if (!m_storage)
            return;
        Array source(*this);
        allocate(source.getCount(), 10);
        if (!m_storage)
            return;
        for (int i = 0; i < source.getCount(); ++i)
            m_storage->items[static_cast<size_t>(i)] = source[i];
        m_storage->text = source.m_storage->text;
    }

    int getCount() const { return m_storage ? static_cast<int>(m_storage->items.size()) : 0; }
    bool isEmpty() const { return getCount() == 0; }
    bool hasStorage() const { return m_storage != nullptr; }
    // Room of the storage (0 without one).
    int getCapacity() const { return m_storage ? static_cast<int>(m_storage->items.capacity()) : 0; }

    // Positions are not checked: callers keep them below the count.
    T& operator[](int index) { return itemRef(m_storage->items[static_cast<size_t>(index)]); }
    const T& operator[](int index) const { return itemRef(m_storage->items[static_cast<size_t>(index)]); }
    T& item(int index) { return (*this)[index]; }
    const T& item(int index) const { return (*this)[index]; }

    // Removes the item at `index`; later items move one place forward.
    void removeAt(int index) { m_storage->items.erase(m_storage->items.begin() + index); }

    // The text carried with the storage (empty without one).
    wxString getText() const { return m_storage ? m_storage->text : wxString(); }
    void setText(const wxString& text)
    {
        if (!m_storage)
            allocate(0, 10);
        m_storage->text = text;
    }

    // Whether both share one storage (or both have none).
    bool sharesWith(const Array& other) const { return m_storage == other.m_storage; }

    T* begin() { return m_storage ? itemPtr(m_storage->items.data()) : nullptr; }
    T* end() { return m_storage ? itemPtr(m_storage->items.data()) + m_storage->items.size() : nullptr; }
    const T* begin() const { return m_storage ? itemPtr(m_storage->items.data()) : nullptr; }
    const T* end() const { return m_storage ? itemPtr(m_storage->items.data()) + m_storage->items.size() : nullptr; }

private:
    static T& itemRef(Item& item)
    {
        if constexpr (std::is_same_v<T, bool>)
            return item.value;
        else
            return item;
    }
    static const T& itemRef(const Item& item)
    {
        if constexpr (std::is_same_v<T, bool>)
            return item.value;
        else
            return item;
    }
    static T* itemPtr(Item* items)
    {
        if constexpr (std::is_same_v<T, bool>)
            return reinterpret_cast<bool*>(items);
        else
            return items;
    }
    static const T* itemPtr(const Item* items)
    {
        if constexpr (std::is_same_v<T, bool>)
            return reinterpret_cast<const bool*>(items);
        else
            return items;
    }

    struct Storage
    {
        std::atomic<int32_t> refs{1};
        std::vector<Item> items;
        wxString text;
    };
    Storage* m_storage = nullptr;
};

using wxStringArray = Array<wxString>;
