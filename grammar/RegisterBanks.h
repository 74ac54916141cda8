#pragma once

#include "grammar/SmallStack.h"
#include "grammar/Value.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace baudrill {

class BNFelement;

// Registers per bank; the banks are ints, strings, values and element references.
inline constexpr int RegisterCount = 16;

namespace detail {

enum class RegisterOp : std::uint8_t { Push, Pop, SetTop };

struct RegisterUndo {
    std::uint8_t bank;
    std::uint8_t reg;
    RegisterOp op;
};

// Entries a register holds in place before it needs heap memory.
inline constexpr std::size_t RegisterEntriesInPlace = 4;

// The undo log: one entry per register change, newest last.
using UndoLog = SmallStack<RegisterUndo, 64>;

// The 16 stacks of one bank, and the entries that pops and set-tops replaced,
// kept (newest last) until the undo log no longer needs them. Each stack holds
// its first entries in place; entries past those go to heap stacks made for the
// whole bank when the first of them needs one. So a bank costs its heights to
// make (plain entries in place are left as they are: only those below a height
// are read) and a test or two to destroy, whatever its stacks held.
template <class T>
class RegisterBank {
public:
    RegisterBank() : heights_{} {}
    RegisterBank(const RegisterBank& other) : heights_{} { CopyFrom(other); }
    RegisterBank& operator=(const RegisterBank& other)
    {
        if (this != &other) {
            Clear();
            CopyFrom(other);
        }
        return *this;
    }

    std::size_t Count(int reg) const { return heights_[static_cast<std::size_t>(reg)]; }
    const T& At(int reg, std::size_t i) const
    {
        const auto r = static_cast<std::size_t>(reg);
        return i < InPlace ? inPlace_[r][i] : (*spilled_)[r][i - InPlace];
    }
    T& At(int reg, std::size_t i)
    {
        const auto r = static_cast<std::size_t>(reg);
        return i < InPlace ? inPlace_[r][i] : (*spilled_)[r][i - InPlace];
    }
    // Requires Count(reg) > 0.
    T& Top(int reg) { return At(reg, Count(reg) - 1); }

    [[gnu::always_inline]] void Push(int reg, T entry)
    {
        const auto r = static_cast<std::size_t>(reg);
        std::uint32_t& height = heights_[r];
        if (height < InPlace) [[likely]]
            inPlace_[r][height] = std::move(entry);
        else
            PushSpilled(r, std::move(entry));
        ++height;
    }
    // Drops the top entry; requires Count(reg) > 0.
    [[gnu::always_inline]] void Drop(int reg)
    {
        const auto r = static_cast<std::size_t>(reg);
        std::uint32_t& height = heights_[r];
        --height;
        if (height >= InPlace) [[unlikely]]
            (*spilled_)[r].pop_back();
        else
            Release(inPlace_[r][height]);
    }
    // Empties every stack and `replaced`, keeping the heap memory.
    void Clear()
    {
        if constexpr (!std::is_trivially_copyable_v<T>)
            for (std::size_t r = 0; r < RegisterCount; ++r)
                for (std::size_t i = 0; i < heights_[r] && i < InPlace; ++i)
                    Release(inPlace_[r][i]);
        heights_ = {};
        if (spilled_)
            for (auto& stack : *spilled_)
                stack.clear();
        replaced.clear();
    }

    SmallStack<T, 32> replaced;

private:
    static constexpr std::size_t InPlace = RegisterEntriesInPlace;

    // An entry left in place gives back what it holds (a string's memory).
    static void Release(T& entry)
    {
        if constexpr (!std::is_trivially_copyable_v<T>) {
            T empty{};
            std::swap(entry, empty);
        }
    }
    [[gnu::noinline]] void PushSpilled(std::size_t r, T entry)
    {
        if (!spilled_)
            spilled_ = std::make_unique<std::array<std::vector<T>, RegisterCount>>();
        (*spilled_)[r].push_back(std::move(entry));
    }
    void CopyFrom(const RegisterBank& other)
    {
        heights_ = other.heights_;
        for (std::size_t r = 0; r < RegisterCount; ++r)
            for (std::size_t i = 0; i < heights_[r] && i < InPlace; ++i)
                inPlace_[r][i] = other.inPlace_[r][i];
        if (other.spilled_)
            spilled_ = std::make_unique<std::array<std::vector<T>, RegisterCount>>(*other.spilled_);
        replaced = other.replaced;
    }

    std::array<std::uint32_t, RegisterCount> heights_;
    std::array<std::array<T, InPlace>, RegisterCount> inPlace_;
    std::unique_ptr<std::array<std::vector<T>, RegisterCount>> spilled_;
};

}  // namespace detail

// Read access to one register stack. Top(0) is the top entry, Top(1) the one
// below it, and so on; null when there is no such entry. A register index
// outside 0..15 reads as an empty stack.
template <class T>
class RegisterView {
public:
    std::size_t Count() const { return bank_ ? bank_->Count(reg_) : 0; }
    bool Empty() const { return Count() == 0; }
    const T* Top(std::size_t below = 0) const
    {
        const std::size_t count = Count();
        if (below >= count)
            return nullptr;
        return &bank_->At(reg_, count - 1 - below);
    }

protected:
    // `bank` null: no such register (an invalid index, a bank never used).
    RegisterView(const detail::RegisterBank<T>* bank, int reg)
        : bank_(reg >= 0 && reg < RegisterCount ? bank : nullptr), reg_(reg)
    {
    }
    friend class RegisterBanks;

    const detail::RegisterBank<T>* bank_;
    int reg_;
};

// Changes one register stack. Every change is written to the state's undo log,
// so a failing action, an abandoned choice or a failing nonterminal gives the
// registers back exactly as they were. This is the only way to change them.
template <class T>
class RegisterStack : public RegisterView<T> {
public:
    // All return false (and change nothing) when the register index is invalid;
    // Pop and SetTop also when the stack is empty.
    bool Push(T v);
    bool Pop();
    bool Pop(T& out);  // the popped entry is copied to out
    bool SetTop(T v);

private:
    RegisterStack(detail::RegisterBank<T>* bank, detail::UndoLog* log, std::uint8_t bankId, int reg)
        : RegisterView<T>(bank, reg), log_(log), bankId_(bankId)
    {
    }
    friend class RegisterBanks;

    // The bank changed, null for an invalid register (the view's, which is never const).
    detail::RegisterBank<T>* Bank() const { return const_cast<detail::RegisterBank<T>*>(this->bank_); }

    detail::UndoLog* log_;
    std::uint8_t bankId_;
};

// The four register banks of a run's state and their undo log. The int bank
// and the log live in place (protocol rules use int registers: counters and
// checksum bounds), each stack two words to make; the other banks, which only
// the rule compiler uses, are made on first use. So a state costs little to
// make and no heap memory until a register grows past a few entries.
class RegisterBanks {
public:
    RegisterBanks() = default;
    RegisterBanks(const RegisterBanks& other);
    RegisterBanks& operator=(const RegisterBanks& other);
    RegisterBanks(RegisterBanks&&) noexcept = default;
    RegisterBanks& operator=(RegisterBanks&&) noexcept = default;

    RegisterStack<std::int32_t> Ints(int reg) { return {&ints_, &log_, IntBank, reg}; }
    RegisterStack<std::string> Strings(int reg) { return {&Use(strings_), &log_, StringBank, reg}; }
    RegisterStack<Value> Values(int reg) { return {&Use(values_), &log_, ValueBank, reg}; }
    RegisterStack<BNFelement*> Elements(int reg) { return {&Use(elements_), &log_, ElementBank, reg}; }

    RegisterView<std::int32_t> Ints(int reg) const { return View(&ints_, reg); }
    RegisterView<std::string> Strings(int reg) const { return View(strings_.get(), reg); }
    RegisterView<Value> Values(int reg) const { return View(values_.get(), reg); }
    RegisterView<BNFelement*> Elements(int reg) const { return View(elements_.get(), reg); }

    // The top entry of an int register, to be changed in place without a log
    // entry; null when the register is empty or its index invalid. Only for the
    // matcher's counted loops, which log the entry once before they count it
    // down (see Matcher::RunFieldTurns), so that undoing gives it back.
    std::int32_t* IntTopInPlace(int reg)
    {
        if (reg < 0 || reg >= RegisterCount || ints_.Count(reg) == 0)
            return nullptr;
        return &ints_.Top(reg);
    }

    // The undo log's height: a mark to come back to with UndoTo.
    std::size_t UndoHeight() const { return log_.size(); }
    // Takes back every change made since the log had that height.
    void UndoTo(std::size_t height)
    {
        if (log_.size() > height)  // mostly there is nothing to take back
            TakeBackTo(height);
    }
    // Whether a register holds other entries than when the log had that height
    // (a push and its pop, or setting the top to what it was, change nothing).
    bool ChangedSince(std::size_t height) const;
    // Drops the log when no mark below its top can be restored any more.
    void ForgetUndo();
    // Empties every register and the log, as a fresh state has them (the
    // memory they hold is kept for the next run).
    void Clear();
    // About the memory the registers and their undo log hold, in bytes (a
    // string's own text not counted).
    std::size_t Footprint() const;

private:
    static constexpr std::uint8_t IntBank = 0, StringBank = 1, ValueBank = 2, ElementBank = 3;

    void TakeBackTo(std::size_t height);

    template <class T>
    static detail::RegisterBank<T>& Use(std::unique_ptr<detail::RegisterBank<T>>& bank)
    {
        if (!bank)
            bank = std::make_unique<detail::RegisterBank<T>>();
        return *bank;
    }

    template <class T>
    static RegisterView<T> View(const detail::RegisterBank<T>* bank, int reg)
    {
        return RegisterView<T>(bank, reg);
    }

    detail::RegisterBank<std::int32_t> ints_;
    std::unique_ptr<detail::RegisterBank<std::string>> strings_;
    std::unique_ptr<detail::RegisterBank<Value>> values_;
    std::unique_ptr<detail::RegisterBank<BNFelement*>> elements_;
    detail::UndoLog log_;
};

// The changes are small and made on most steps of a frame rule: inline.
template <class T>
[[gnu::always_inline]] inline bool RegisterStack<T>::Push(T v)
{
    detail::RegisterBank<T>* bank = Bank();
    if (!bank)
        return false;
    bank->Push(this->reg_, std::move(v));
    log_->push_back({bankId_, static_cast<std::uint8_t>(this->reg_), detail::RegisterOp::Push});
    return true;
}

template <class T>
[[gnu::always_inline]] inline bool RegisterStack<T>::Pop()
{
    if (this->Empty())
        return false;
    detail::RegisterBank<T>* bank = Bank();
    bank->replaced.push_back(std::move(bank->Top(this->reg_)));
    bank->Drop(this->reg_);
    log_->push_back({bankId_, static_cast<std::uint8_t>(this->reg_), detail::RegisterOp::Pop});
    return true;
}

template <class T>
[[gnu::always_inline]] inline bool RegisterStack<T>::Pop(T& out)
{
    if (this->Empty())
        return false;
    out = Bank()->Top(this->reg_);
    return Pop();
}

template <class T>
[[gnu::always_inline]] inline bool RegisterStack<T>::SetTop(T v)
{
    if (this->Empty())
        return false;
    detail::RegisterBank<T>* bank = Bank();
    T& top = bank->Top(this->reg_);
    bank->replaced.push_back(std::move(top));
    top = std::move(v);
    log_->push_back({bankId_, static_cast<std::uint8_t>(this->reg_), detail::RegisterOp::SetTop});
    return true;
}

}  // namespace baudrill
