#pragma once

#include "grammar/ActionName.h"
#include "grammar/BNFelement.h"
#include "grammar/ParseState.h"
#include "grammar/Value.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace baudrill {

// A call of the named action with the argument v. The action functions are
// looked up once and remembered with the name (see ActionName), so a changed
// `id`, through SetText or assigned directly, is looked up again.
class BNFcode final : public BNFelement {
public:
    BNFcode(std::string name, Value argument);
    BNFcode(const BNFcode& other);  // keeps every base field, the id included

    bool Parse(ParseContext& ctx) const override;
    bool Compose(ComposeContext& ctx) const override;
    std::string GetText() const override { return id; }
    void SetText(const std::string& text) override { id = text; }

    ActionName id;
    Value v;

    // A run of integer fields that begins at this element (see FieldRun.h).
    struct FieldRun {
        // Fields of one kind in a row: how their values are made (null for
        // fields that keep none) and read, their width and number.
        struct Group {
            void (*make)(ParsedValues& values, const char* bytes, std::size_t count);
            std::int32_t (*read)(const char* bytes);
            std::size_t width;
            std::size_t count;
        };
        static constexpr std::size_t MostGroups = 4;
        std::array<Group, MostGroups> groups{};
        std::size_t groupCount = 0;
        // Its code elements, whose arguments the matcher looks at before each
        // run (a string argument costs its action a copy); none kept for a
        // longer run, whose elements are then walked.
        static constexpr std::size_t MostKept = 8;
        std::array<const BNFcode*, MostKept> fields{};
        std::size_t fieldCount = 0;
        std::size_t width = 0;             // the bytes of all its fields
        std::int64_t steps = 0;            // the elements after this one, up to the last field
        const BNFelement* last = nullptr;  // the last field
    };
    // What the matcher found out about it, valid while no element has been made
    // and no action name changed since. Kept apart: most code elements begin
    // no run, and a small element keeps a long rule's walk within the cache.
    struct FoundFieldRun {
        std::int64_t madeUpTo = -1;           // elementCounter when it was found out
        std::uint64_t namesUpTo = 0;          // actionNameChanges then
        std::unique_ptr<const FieldRun> run;  // null: this element begins no run
    };
    mutable FoundFieldRun fieldRun;
};

}  // namespace baudrill
