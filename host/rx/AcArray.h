#pragma once
#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

// The host's ordered growable array. Indices are int as in the host's interfaces; out-of-range
// access is a caller error (asserted in debug builds).
template <typename T> class AcArray
{
  public:
    AcArray() = default;
    // The host takes an initial physical length and a grow length; only the first is a hint here.
    explicit AcArray(int physicalLength, int growLength = 8)
    {
        (void)growLength;
        if (physicalLength > 0)
            m_items.reserve(static_cast<size_t>(physicalLength));
    }

    int length() const { return static_cast<int>(m_items.size()); }
    int logicalLength() const { return length(); }
    // The number of elements the array holds room for.
    int physicalLength() const { return static_cast<int>(m_items.capacity()); }
    bool isEmpty() const { return m_items.empty(); }
    void setLogicalLength(int n) { m_items.resize(n > 0 ? static_cast<size_t>(n) : 0); }
    void setPhysicalLength(int n)
    {
        if (n > 0)
            m_items.reserve(static_cast<size_t>(n));
    }

    // Appends and returns the new element's index.
    int append(const T& item)
    {
        m_items.push_back(item);
        return length() - 1;
    }
    int append(T&& item)
    {
        m_items.push_back(std::move(item));
        return length() - 1;
    }
    void removeAll() { m_items.clear(); }
    void removeLast() { m_items.pop_back(); }

    T& at(int i) { return (*this)[i]; }
    const T& at(int i) const { return (*this)[i]; }
    T& operator[](int i)
    {
        assert(i >= 0 && i < length());
        return m_items[static_cast<size_t>(i)];
    }
    const T& operator[](int i) const
    {
        assert(i >= 0 && i < length());
        return m_items[static_cast<size_t>(i)];
    }
    T& first() { return m_items.front(); }
    T& last() { return m_items.back(); }
    const T& first() const { return m_items.front(); }
    const T& last() const { return m_items.back(); }

    bool contains(const T& item) const { return find(item) >= 0; }
    // Index of the first equal element, or -1.
    int find(const T& item) const
    {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i] == item)
                return static_cast<int>(i);
        return -1;
    }

    const T* asArrayPtr() const { return m_items.data(); }
    T* asArrayPtr() { return m_items.data(); }
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

  private:
    std::vector<T> m_items;
};
