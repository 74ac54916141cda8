#include "grammar/SmallVector.h"
#include "grammar/Value.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace baudrill {
namespace {

using Values = detail::SmallVector<Value, 3>;

Values Counted(int count)
{
    Values values;
    for (int i = 0; i < count; ++i)
        values.push_back(i % 2 ? Value(std::string(30, static_cast<char>('a' + i))) : Value(i));
    return values;
}

// Entries keep their order and values as they move from the in-place part to the heap, and
// copies and moves take them along from either place.
TEST(SmallVectorTest, EntriesSurviveTheMoveToTheHeapCopiesAndMoves)
{
    for (const int count : {0, 2, 3, 4, 9}) {
        SCOPED_TRACE(count);
        const Values made = Counted(count);
        ASSERT_EQ(made.size(), static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(made[static_cast<std::size_t>(i)], Counted(count)[static_cast<std::size_t>(i)]);

        Values copy = made;
        EXPECT_EQ(copy, made);
        Values moved = std::move(copy);
        EXPECT_EQ(moved, made);
        EXPECT_TRUE(copy.empty());  // a list moved from is left empty
        Values assigned = Counted(5);
        assigned = std::move(moved);
        EXPECT_EQ(assigned, made);
        assigned = made;
        EXPECT_EQ(assigned, made);

        const std::vector<Value> list = made;  // what a caller keeps
        EXPECT_EQ(made, list);
        std::vector<Value> taken = Values(made);
        EXPECT_EQ(taken, list);
    }
}

TEST(SmallVectorTest, CuttingBackAndAppendingKeepTheRest)
{
    Values values = Counted(7);
    values.resize(2);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values.back(), Counted(2).back());
    const Value more[] = {Value(7), Value("x"), Value(2.5)};
    values.append(std::begin(more), std::end(more));
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(values[2], Value(7));
    EXPECT_EQ(values[4], Value(2.5));
    values.pop_back();
    EXPECT_EQ(values.back(), Value("x"));
    values.clear();
    EXPECT_TRUE(values.empty());
    values.emplace_back(3);
    EXPECT_EQ(values.front(), Value(3));
}

}  // namespace
}  // namespace baudrill
