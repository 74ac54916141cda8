/*
 * Out-of-line parts of both match contexts: parse values made from fields held back as a count, a
 * parse context reset for new input, rollback to a mark in either direction, and reading a
 * recorded compose escape.
 */
#include "grammar/ComposeContext.h"
#include "grammar/ParseContext.h"

#include "grammar/NumberText.h"

namespace baudrill {

void ParseContext::MakeFieldValuesNow()
{
    // The count is cleared before the maker runs, which reads count fields from the input starting
    // at fieldAt_.
    const std::size_t count = fieldCount_;
    fieldCount_ = 0;
    fieldMaker_(state.values, input.data() + fieldAt_, count);
}

void ParseContext::CutValuesNow(std::size_t count)
{
    // A cut past the values made trims only the held-back fields: with 3 made and a cut to 5, 2
    // stay pending.
    if (count >= state.values.size()) {
        fieldCount_ = count - state.values.size();
        return;
    }
    state.values.resize(count);
    fieldCount_ = 0;
}

void ParseContext::Renew(InputView bytes)
{
    input = bytes;
    stop = false;
    state.pos = 0;
    state.values.clear();
    fieldCount_ = 0;
    state.registers.Clear();
    state.retry = true;
    state.current = nullptr;
    stepsLeft = DefaultStepBudget;
    run.Reset();
    reach_ = 0;
    changesAt_ = NoChange;
    claimed_ = NoChange;
    claimBase_ = NoChange;
}

void ParseContext::Restore(const ParseMark& mark)
{
    state.pos = mark.pos;
    CutValues(mark.values);
    state.registers.UndoTo(mark.undo);
    state.retry = mark.retry;
}

int ComposedEscapeByte(std::string_view output, std::size_t at)
{
    // Checking at against the size first keeps the subtraction from wrapping.
    if (at > output.size() || output.size() - at < 3 || output[at] != '\\')
        return -1;
    const int high = DigitValue(static_cast<unsigned char>(output[at + 1]));
    const int low = DigitValue(static_cast<unsigned char>(output[at + 2]));
    // Both digit values must be below 16: a high digit of 1 and a low digit of 15 give 31.
    return high < 16 && low < 16 ? high * 16 + low : -1;
}

void ComposeContext::Restore(const ComposeMark& mark)
{
    state.next = mark.next;
    if (state.output.size() > mark.output)
        state.output.resize(mark.output);
    // Escapes recorded at or past the cut end lie outside the output now, so they are dropped from
    // the back.
    while (!state.escapes.empty() && state.escapes.back() >= state.output.size())
        state.escapes.pop_back();
    state.registers.UndoTo(mark.undo);
    state.retry = mark.retry;
}

}  // namespace baudrill
