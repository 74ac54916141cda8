#pragma once

#include "grammar/BNFcode.h"
#include "grammar/BNFelement.h"
#include "grammar/actions/IntegerFields.h"

#include <cstdint>
#include <memory>

namespace baudrill::detail {

// A run of integer fields: code elements whose parse action reads one fixed
// field ("byte", "word_be", "any"...), one after another with only connectors
// between them (`byte byte byte`, `any any`). The matcher reads such a run as
// one field when the input holds all of it and the step budget all its steps
// (see Matcher::RunFieldRun): nothing runs between the fields that could tell.

// Elements a run is looked for along, at most: runs are short, and a graph
// made by hand may hold a ring of connectors.
inline constexpr int MostLooked = 1024;

// The values a field of this shape makes, made and read; null for one that keeps none.
template <IntegerField F>
BNFcode::FieldRun::Group GroupOf(std::size_t count)
{
    if constexpr (F.keepsValue)
        return {&InsertFieldValues<F>, &FieldValueAt<F>, F.width, count};
    else
        return {nullptr, nullptr, F.width, count};
}

inline BNFcode::FieldRun::Group GroupOf(IntegerField f)
{
    constexpr ByteOrder Little = ByteOrder::Little;
    constexpr ByteOrder Big = ByteOrder::Big;
    if (f.width == 1)
        return f.keepsValue ? GroupOf<IntegerField{1, Little, true}>(1) : GroupOf<IntegerField{1, Little, false}>(1);
    if (f.width == 2)
        return f.order == Big ? GroupOf<IntegerField{2, Big, true}>(1) : GroupOf<IntegerField{2, Little, true}>(1);
    return f.order == Big ? GroupOf<IntegerField{4, Big, true}>(1) : GroupOf<IntegerField{4, Little, true}>(1);
}

// The run that begins at `code`: its fields grouped by kind (at most MostGroups
// groups; a field of a further kind begins a run of its own), up to the first
// element that is neither a connector nor such a field; null when `code` is
// no such field. A field whose argument is a string ends the run: its action
// pays for the copy of the argument.
[[gnu::noinline]] inline std::unique_ptr<const BNFcode::FieldRun> FindFieldRun(const BNFcode& code)
{
    BNFcode::FieldRun run;
    std::int64_t passed = 0;  // elements since the last field
    int looked = 0;
    for (const BNFelement* e = &code; e && looked < MostLooked; e = e->link0, ++looked) {
        if (e->type == LinkType) {
            ++passed;
            continue;
        }
        if (e->type != CodeType)
            break;
        const auto& field = static_cast<const BNFcode&>(*e);
        const IntegerField f = FieldOf(field.id.ParseFunction());
        if (!f.width || field.v.IsString())
            break;
        const BNFcode::FieldRun::Group group = GroupOf(f);
        BNFcode::FieldRun::Group* lastGroup = run.groupCount ? &run.groups[run.groupCount - 1] : nullptr;
        if (lastGroup && lastGroup->make == group.make && lastGroup->width == group.width &&
            lastGroup->read == group.read) {
            ++lastGroup->count;
        } else {
            if (run.groupCount == BNFcode::FieldRun::MostGroups)
                break;
            run.groups[run.groupCount++] = group;
        }
        run.width += f.width;
        if (e != &code)
            run.steps += passed + 1;
        passed = 0;
        run.last = e;
        if (run.fieldCount < BNFcode::FieldRun::MostKept)
            run.fields[run.fieldCount] = &field;
        ++run.fieldCount;
    }
    if (!run.groupCount)
        return nullptr;
    if (run.fieldCount > BNFcode::FieldRun::MostKept)
        run.fieldCount = 0;
    return std::make_unique<const BNFcode::FieldRun>(run);
}

// The same, found out once per code element while the graphs and action names
// stay as they are; null when the element begins no run.
inline const BNFcode::FieldRun* FieldRunAt(const BNFcode& code)
{
    BNFcode::FoundFieldRun& found = code.fieldRun;
    if (found.madeUpTo != elementCounter || found.namesUpTo != actionNameChanges) [[unlikely]] {
        found.run = FindFieldRun(code);
        found.madeUpTo = elementCounter;
        found.namesUpTo = actionNameChanges;
    }
    return found.run.get();
}

}  // namespace baudrill::detail
