#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace baudrill::detail {

// A vector whose first N entries live in place: a run that makes a few values or
// opens a few choices, as a frame rule does, needs no heap memory for them, and
// an empty one costs a few words to make. Past N the entries move to the heap,
// all together, so they stay contiguous. It converts to and compares with a
// std::vector of its entries, for callers that keep what a run made.
template <class T, std::size_t N>
class SmallVector {
public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using pointer = T*;
    using const_pointer = const T*;
    using iterator = T*;
    using const_iterator = const T*;

    SmallVector() noexcept : data_(InPlace()) {}
    SmallVector(std::initializer_list<T> entries) : SmallVector() { append(entries.begin(), entries.end()); }
    SmallVector(const SmallVector& other) : SmallVector() { append(other.begin(), other.end()); }
    SmallVector(SmallVector&& other) noexcept : SmallVector() { TakeFrom(other); }
    SmallVector& operator=(const SmallVector& other)
    {
        if (this != &other) {
            clear();
            append(other.begin(), other.end());
        }
        return *this;
    }
    SmallVector& operator=(SmallVector&& other) noexcept
    {
        if (this != &other) {
            clear();
            FreeHeap();
            TakeFrom(other);
        }
        return *this;
    }
    ~SmallVector()
    {
        DestroyFrom(0);
        FreeHeap();
    }

    // What a std::vector holds of the same entries.
    operator std::vector<T>() const& { return std::vector<T>(begin(), end()); }
    operator std::vector<T>() &&
    {
        std::vector<T> entries(std::make_move_iterator(begin()), std::make_move_iterator(end()));
        clear();
        return entries;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t capacity() const { return capacity_; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T& front() { return data_[0]; }
    const T& front() const { return data_[0]; }
    T& back() { return data_[size_ - 1]; }
    const T& back() const { return data_[size_ - 1]; }

    void reserve(std::size_t count)
    {
        if (count > capacity_)
            MoveTo(count);
    }
    void push_back(const T& entry) { emplace_back(entry); }
    void push_back(T&& entry) { emplace_back(std::move(entry)); }
    template <class... Args>
    T& emplace_back(Args&&... args)
    {
        if (size_ == capacity_) [[unlikely]]
            MoveTo(Grown());
        T* made = ::new (static_cast<void*>(data_ + size_)) T(std::forward<Args>(args)...);
        ++size_;
        return *made;
    }
    // Appends [first, last): one capacity test for the lot.
    template <class ForwardIt>
    void append(ForwardIt first, ForwardIt last)
    {
        std::size_t count = 0;
        if constexpr (requires { last - first; })  // counted, without stepping through
            count = static_cast<std::size_t>(last - first);
        else
            count = static_cast<std::size_t>(std::distance(first, last));
        if (size_ + count > capacity_)
            MoveTo(std::max(size_ + count, Grown()));
        std::uninitialized_copy(first, last, data_ + size_);
        size_ += count;
    }
    // Requires !empty().
    void pop_back()
    {
        --size_;
        std::destroy_at(data_ + size_);
    }
    void resize(std::size_t count)
    {
        if (count < size_) {
            DestroyFrom(count);
            return;
        }
        reserve(count);
        std::uninitialized_value_construct(data_ + size_, data_ + count);
        size_ = count;
    }
    // Keeps the memory for the entries to come.
    void clear() { DestroyFrom(0); }

    friend bool operator==(const SmallVector& a, const SmallVector& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const SmallVector& a, const std::vector<T>& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    T* InPlace() { return std::launder(reinterpret_cast<T*>(inPlace_)); }
    // The capacity to grow to: twice as many entries, and at first, when a list
    // outgrows its place, room for a long one at once.
    std::size_t Grown() const { return std::max(2 * capacity_, 4 * N); }
    bool OnHeap() const { return capacity_ > N; }

    void DestroyFrom(std::size_t count)
    {
        std::destroy(data_ + count, data_ + size_);
        size_ = count;
    }
    void FreeHeap()
    {
        if (OnHeap()) {
            std::allocator<T>().deallocate(data_, capacity_);
            data_ = InPlace();
            capacity_ = N;
        }
    }
    // Moves the entries to heap memory for `count` entries.
    [[gnu::noinline]] void MoveTo(std::size_t count)
    {
        T* moved = std::allocator<T>().allocate(count);
        for (std::size_t i = 0; i < size_; ++i) {
            ::new (static_cast<void*>(moved + i)) T(std::move(data_[i]));
            std::destroy_at(data_ + i);
        }
        FreeHeap();
        data_ = moved;
        capacity_ = count;
    }
    // Takes the entries of `other` (this one is empty and in place), which is left empty.
    void TakeFrom(SmallVector& other) noexcept
    {
        if (other.OnHeap()) {
            data_ = other.data_;
            capacity_ = other.capacity_;
            size_ = other.size_;
            other.data_ = other.InPlace();
            other.capacity_ = N;
            other.size_ = 0;
            return;
        }
        std::uninitialized_move(other.begin(), other.end(), data_);
        size_ = other.size_;
        other.clear();
    }

    T* data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = N;
    alignas(T) unsigned char inPlace_[N * sizeof(T)];
};

}  // namespace baudrill::detail
