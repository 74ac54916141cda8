#pragma once

// The matcher's run loop, shared by both directions. Internal to the engine:
// callers use BNFarticle::Parse and BNFarticle::Compose.
//
// Instead of copying the state at every step, a choice point keeps marks (pos
// or next, the length of values or output, the register undo height), and a
// failure restores them. A nonterminal runs its target in place on the same
// context, with its own base on the shared choice stack: entries below the base
// are invisible to it (never resumed, never "the top entry").

#include "grammar/BNFarticle.h"
#include "grammar/BNFcode.h"
#include "grammar/BNFsplitter.h"
#include "grammar/BNFterminal.h"
#include "grammar/BNFunitor.h"
#include "grammar/ComposeContext.h"
#include "grammar/FieldRun.h"
#include "grammar/ParseContext.h"
#include "grammar/SimpleLoop.h"
#include "grammar/actions/ChecksumActions.h"
#include "grammar/actions/IntegerFields.h"
#include "grammar/actions/RepetitionActions.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

namespace baudrill::detail {

// Choices the stack holds before pushing one more looks at the memory held
// (fewer hold less than the free amount, FreeFootprint).
inline constexpr std::size_t ChoicesHeldFreely = 4096;

// Turns of a counted loop of one field run at once, at most (the memory they
// take is then paid for before the next ones).
inline constexpr std::size_t TurnsAtOnce = 4096;

struct ParseDirection {
    using Context = ParseContext;
    using Mark = ParseMark;
    static bool Run(const BNFelement& e, ParseContext& ctx) { return e.Parse(ctx); }
    static ParseAction Action(const BNFcode& code) { return code.id.ParseFunction(); }
    static constexpr ParseAction CountDown = ParseRep;
    template <IntegerField F>
    static bool RunField(ParseContext& ctx)
    {
        return ReadField<F>(ctx);
    }
    template <IntegerField F>
    static std::size_t RunFields(ParseContext& ctx, std::size_t most)
    {
        return ReadFields<F>(ctx, most);
    }
    static bool Stopped(const ParseContext& ctx) { return ctx.stop; }
    static bool StartValid(const ParseContext& ctx) { return ctx.PosValid(); }
    static std::size_t ProducedBytes(const ParseContext& ctx) { return ctx.ValueCount() * sizeof(Value); }
    // Progress of a loop iteration: the position moved or a register changed.
    static bool Moved(const ParseMark& m, const ParseContext& ctx) { return ctx.state.pos != m.pos; }
};

struct ComposeDirection {
    using Context = ComposeContext;
    using Mark = ComposeMark;
    static bool Run(const BNFelement& e, ComposeContext& ctx) { return e.Compose(ctx); }
    static ComposeAction Action(const BNFcode& code) { return code.id.ComposeFunction(); }
    static constexpr ComposeAction CountDown = ComposeRep;
    template <IntegerField F>
    static bool RunField(ComposeContext& ctx)
    {
        return WriteField<F>(ctx);
    }
    template <IntegerField F>
    static std::size_t RunFields(ComposeContext& ctx, std::size_t most)
    {
        return WriteFields<F>(ctx, most);
    }
    static bool Stopped(const ComposeContext&) { return false; }
    static bool StartValid(const ComposeContext& ctx)
    {
        return ctx.state.next >= 0 && static_cast<std::size_t>(ctx.state.next) <= ctx.values.size();
    }
    static std::size_t ProducedBytes(const ComposeContext& ctx)
    {
        return ctx.state.output.size() + ctx.state.escapes.size() * sizeof(std::size_t);
    }
    // Progress of a loop iteration: `next` moved or a register changed. Output
    // alone is no progress: a loop of literals composes nothing rather than forever.
    static bool Moved(const ComposeMark& m, const ComposeContext& ctx) { return ctx.state.next != m.next; }
};

inline bool IsUpSplitter(const BNFelement* e)
{
    return e->type == SplitterType && static_cast<const BNFsplitter*>(e)->up;
}

// Register changes the undo log may hold before a commit point drops it.
inline constexpr std::size_t UndoKept = 32;

// Steps a turn of a counted loop costs when the loop runs as a whole: the count
// and the item, two action calls' worth (the elements between them cost next
// to nothing then).
inline constexpr std::int64_t CountedTurnSteps = 2;
// The counter stack of "rep" (see actions/ActionRegisters.h).
inline constexpr int CountedRegister = 9;

// Register changes an iteration's progress test compares for free; each one
// more costs a step (see IterationProgressed).
inline constexpr std::size_t FreeComparedChanges = 16;

// How far a counted loop that ran out of input looks before it claims that the
// run fails until its count's bytes have come (see ClaimShortfall): the open
// choices it reads, and the elements of the way out of the loop.
inline constexpr std::size_t ShortfallChoicesLooked = 64;
inline constexpr int ShortfallExitLooked = 64;

template <class D>
class Matcher {
public:
    using Context = typename D::Context;
    using Mark = typename D::Mark;

    static bool RunArticle(const BNFarticle& article, Context& ctx)
    {
        if (!article.begin || article.elements.empty())
            return true;
        if (!D::StartValid(ctx) || ctx.run.aborted)
            return false;
        const std::size_t base = ctx.run.choices.size();
        const std::uint32_t iteration = ctx.run.iteration;
        if (!ctx.run.started) {
            ctx.run.started = true;
            PlanFootprintCheck(ctx);
        }
        ctx.state.current = article.begin;
        bool matched = Walk(ctx, base);
        // This run's choices end with it: nothing can resume them any more.
        ctx.run.choices.resize(base);
        ctx.run.iteration = iteration;
        ReleaseUndo(ctx);
        if constexpr (std::is_same_v<Context, ParseContext>) {
            if (matched)  // a claim that the run fails holds no more
                ctx.claimed_ = ParseContext::NoChange;
        }
        return matched;
    }

    // Runs the target of a nonterminal in place; on failure the context is as before.
    static bool RunNonterminal(const BNFarticle* target, Context& ctx)
    {
        if (!target)
            return true;  // a missing target matches the empty text
        if (ctx.run.depth >= MaxNonterminalNesting) {
            ctx.run.nestingExceeded = true;
            return false;
        }
        const Mark mark = ctx.Snapshot();
        ++ctx.run.depth;
        ++ctx.run.heldMarks;
        bool matched = RunWithOwnStop(*target, ctx);
        --ctx.run.depth;
        --ctx.run.heldMarks;
        if (!matched)
            ctx.Restore(mark);
        else
            CheckFootprint(ctx);
        return matched;
    }

    // Runs a code element: calls its action, and when the action fails puts
    // back everything it changed (the parse input view included); an action
    // name that is not registered fails.
    static bool RunCode(const BNFcode& code, Context& ctx)
    {
        const auto action = D::Action(code);
        if (!action)
            return false;
        if (code.v.IsString())  // the action gets a copy of its argument
            ctx.Charge(code.v.GetString().size());
        const Mark mark = ctx.Snapshot();
        ++ctx.run.heldMarks;
        bool matched = false;
        if constexpr (std::is_same_v<Context, ParseContext>) {
            const InputView input = ctx.input;
            matched = action(ctx, code.v);
            if (!matched)
                ctx.input = input;
        } else {
            matched = action(ctx, code.v);
        }
        --ctx.run.heldMarks;
        if (!matched)
            ctx.Restore(mark);
        else
            CheckFootprint(ctx);
        return matched;
    }

private:
    using Choice = ChoicePoint<Mark>;

    static bool RunWithOwnStop(const BNFarticle& target, Context& ctx)
    {
        if constexpr (std::is_same_v<Context, ParseContext>) {
            // The target's stop flag ends only the target's run.
            const bool callerStop = ctx.stop;
            ctx.stop = false;
            bool matched = RunArticle(target, ctx);
            ctx.stop = callerStop;
            return matched;
        } else {
            return RunArticle(target, ctx);
        }
    }

    // The newest choice above the base, or null.
    static Choice* Top(Context& ctx, std::size_t base)
    {
        auto& choices = ctx.run.choices;
        return choices.size() > base ? &choices.back() : nullptr;
    }

    // Memory grows only where actions run and choices are pushed: there the
    // run looks at it every so many steps.
    static void CheckFootprint(Context& ctx)
    {
        if (ctx.stepsLeft < ctx.run.footprintCheckAt)
            ChargeFootprint(ctx);
    }

    // Pays for the memory the run holds beyond what it paid for already (past a
    // free amount), and plans the next look.
    [[gnu::noinline]] static void ChargeFootprint(Context& ctx)
    {
        const std::size_t held =
            D::ProducedBytes(ctx) + ctx.state.registers.Footprint() + ctx.run.choices.size() * sizeof(Choice);
        if (held > ctx.run.footprintPaid) {
            ctx.stepsLeft -= static_cast<std::int64_t>(held - ctx.run.footprintPaid) * StepsPerFootprintByte;
            ctx.run.footprintPaid = held;
        }
        PlanFootprintCheck(ctx);
    }

    static void PlanFootprintCheck(Context& ctx)
    {
        ctx.run.footprintCheckAt = std::max<std::int64_t>(ctx.stepsLeft - FootprintCheckSteps, 0);
    }

    // Drops the undo log once no mark can need it: no open choice, no mark held
    // by a code element or nonterminal, none taken by the caller. A short log
    // is kept: clearing it after every committed iteration costs more than the
    // memory it frees.
    static void ReleaseUndo(Context& ctx)
    {
        if (ctx.state.registers.UndoHeight() >= UndoKept && ctx.run.choices.empty() && ctx.run.heldMarks == 0 &&
            !ctx.run.callerMarked)
            ctx.state.registers.ForgetUndo();
    }

    // Goes back to the newest choice point above the base whose other successor
    // is untried and returns its splitter; null when there is none.
    static const BNFelement* Backtrack(Context& ctx, std::size_t base)
    {
        auto& choices = ctx.run.choices;
        while (choices.size() > base && !choices.back().retry)
            choices.pop_back();
        if (choices.size() == base)
            return nullptr;
        Choice& resumed = choices.back();
        resumed.retry = false;
        ctx.Restore(resumed.mark);
        ctx.state.retry = false;
        // A resumed loop entry leaves its loop; a resumed fork goes on inside
        // the iteration that was under way when it was reached.
        ctx.run.iteration = resumed.outer;
        return resumed.splitter;
    }

    // A splitter reached afresh pushes its choice point and takes its preferred
    // successor; one whose entry is on top (just resumed, or left by a finished
    // loop) takes the other successor once the run has backtracked.
    static const BNFelement* StepSplitter(const BNFelement* e, bool fresh, Context& ctx)
    {
        bool stepRetry = ctx.state.retry;
        const bool up = static_cast<const BNFsplitter*>(e)->up;
        if (fresh) {
            auto& choices = ctx.run.choices;
            choices.push_back(Choice{e, true, ctx.run.iteration, ctx.Snapshot()});
            if (up)  // a loop's splitter reached afresh starts an iteration
                ctx.run.iteration = static_cast<std::uint32_t>(choices.size() - 1);
            stepRetry = true;
            if (choices.size() > ChoicesHeldFreely)  // a long stack: what it holds is paid for
                CheckFootprint(ctx);
        }
        bool second = up;
        if (!stepRetry)
            second = !second;
        return second ? e->link1 : e->link0;
    }

    // A unitor whose splitter's entry is on top commits the fork or iteration.
    // Reached through its branch, a loop's unitor ends an iteration, and one
    // that made no progress (compared with its splitter's newest entry) fails
    // like a failing iteration. Arriving on the forward path enters the loop:
    // nothing to check.
    static bool StepUnitor(const BNFelement* e, const BNFelement* from, Context& ctx, std::size_t base)
    {
        const BNFelement* splitter = static_cast<const BNFunitor*>(e)->splitter;
        Choice* top = Top(ctx, base);
        const bool onTop = top && top->splitter == splitter;
        if (from == e->input1 && splitter && IsUpSplitter(splitter)) {
            // The iteration's own entry, found in O(1): on top, or the iteration
            // under way. A search remains only for an iteration that began on an
            // older entry of the splitter (one left on top by a finished loop).
            auto& choices = ctx.run.choices;
            const std::uint32_t own = ctx.run.iteration;
            const bool underWay =
                onTop ? own == choices.size() - 1
                      : own != NoIteration && own >= base && own < choices.size() && choices[own].splitter == splitter;
            const Choice* entry = onTop ? top : underWay ? &choices[own] : Newest(splitter, ctx, base);
            if (entry && !IterationProgressed(entry->mark, ctx))
                return false;
            if (underWay)
                ctx.run.iteration = choices[own].outer;
        }
        if (onTop) {
            ctx.run.choices.pop_back();
            ReleaseUndo(ctx);
        }
        return true;
    }

    // Whether an iteration that began at the mark made progress. The register
    // test reads the changes made since the mark and never copies a stack; past
    // a few changes it is paid for from the step budget, so that nested loops
    // comparing the same changes again keep a step's cost bounded.
    static bool IterationProgressed(const Mark& mark, Context& ctx)
    {
        if (D::Moved(mark, ctx))
            return true;
        const std::size_t changes = ctx.state.registers.UndoHeight() - mark.undo;
        if (changes == 0)
            return false;
        if (changes > FreeComparedChanges)
            ctx.stepsLeft -= static_cast<std::int64_t>(changes - FreeComparedChanges);
        return ctx.state.registers.ChangedSince(mark.undo);
    }

    // Whether the splitter's entry is the newest choice above the base.
    static bool OnTop(const BNFelement* splitter, Context& ctx, std::size_t base)
    {
        const Choice* top = Top(ctx, base);
        return top && top->splitter == splitter;
    }

    enum class Turns { Spent, Left, Failed, Stopped, Aborted };

    // Runs the turns of a simple loop (see SimpleLoop.h) reached afresh at its
    // splitter, without going round its elements: each turn as the elements
    // would run it (the items in order, the progress test and the commit at
    // the unitor), its choice point pushed only when a turn fails, and its
    // steps counted as the elements would count them. Failed: a turn's item
    // failed or made no progress; its choice point is on the stack, to be
    // resumed as a failing element would resume it. Spent: the splitter is to
    // run as usual (after a counted loop whose count is spent). Left: the loop
    // is left, the run goes on at the splitter's way out (link0).
    [[gnu::noinline]] static Turns RunLoop(const BNFelement* splitter, const BNFsplitter::LoopShape& shape,
                                           Context& ctx)
    {
        if (shape.count && D::Action(static_cast<const BNFcode&>(*shape.count)) == D::CountDown &&
            shape.item->type == CodeType) {
            const IntegerField field = FieldOf(D::Action(static_cast<const BNFcode&>(*shape.item)));
            if (field.width) {
                const Turns end = RunFieldTurns(splitter, shape.item, field, ctx);
                return end == Turns::Spent && LeaveSpentLoop(splitter, shape, ctx) ? Turns::Left : end;
            }
        }
        return RunSimpleTurns(splitter, shape, ctx);
    }

    // A counted loop whose count is spent is left as its next turn would leave
    // it: the splitter pushes its choice point, the turn's count fails at once,
    // and the run resumes that choice point and takes the way out, the entry
    // staying on the stack marked as tried. Done here without the elements when
    // nothing on the way could tell: the count pays for no argument, the budget
    // holds the steps, and the stack stays short of a look at the memory held.
    static bool LeaveSpentLoop(const BNFelement* splitter, const BNFsplitter::LoopShape& shape, Context& ctx)
    {
        const std::int32_t* counter = ctx.state.intRegs(CountedRegister).Top();
        if (counter && *counter > 0)
            return false;                                 // the budget ended the turns, not the count
        const std::int64_t steps = shape.countSteps + 1;  // then the splitter once more
        if (static_cast<const BNFcode&>(*shape.count).v.IsString() || ctx.stepsLeft < steps ||
            ctx.run.choices.size() + 1 > ChoicesHeldFreely)
            return false;
        ctx.stepsLeft -= steps;
        ctx.run.choices.push_back(Choice{splitter, false, ctx.run.iteration, ctx.Snapshot()});
        ctx.state.retry = false;
        ctx.state.current = shape.count;  // the element that failed last
        return true;
    }

    static Turns RunSimpleTurns(const BNFelement* splitter, const BNFsplitter::LoopShape& shape, Context& ctx)
    {
        std::int64_t pending = 0;  // elements passed and not counted yet (the splitter was)
        for (;;) {
            const Mark mark = ctx.Snapshot();
            for (const BNFelement* e = splitter->link1; e != shape.unitor; e = e->link0) {
                ++pending;
                if (e->type == LinkType)
                    continue;
                if (!CountSteps(ctx, pending))
                    return Turns::Aborted;
                pending = 0;
                ctx.state.current = e;
                const bool ok = e->type == CodeType ? RunCode(static_cast<const BNFcode&>(*e), ctx) : D::Run(*e, ctx);
                if (ctx.run.aborted)
                    return Turns::Aborted;
                if (D::Stopped(ctx))
                    return Turns::Stopped;
                if (!ok)
                    return FailTurn(splitter, mark, ctx);
            }
            if (!CountSteps(ctx, pending + 1))  // the unitor
                return Turns::Aborted;
            if (!IterationProgressed(mark, ctx)) {
                ctx.state.current = shape.unitor;
                return FailTurn(splitter, mark, ctx);
            }
            ReleaseUndo(ctx);               // the turn is committed
            pending = shape.tailSteps + 1;  // and the run is back at the splitter
        }
    }

    // Counts `n` steps at once, ending the run where counting them one by one
    // would have ended it.
    static bool CountSteps(Context& ctx, std::int64_t n)
    {
        if (ctx.stepsLeft >= n) {
            ctx.stepsLeft -= n;
            return true;
        }
        ctx.stepsLeft = ctx.stepsLeft < 0 ? ctx.stepsLeft - 1 : -1;
        ctx.run.aborted = true;
        return false;
    }

    // The failed turn's choice point, as its splitter would have pushed it.
    static Turns FailTurn(const BNFelement* splitter, const Mark& mark, Context& ctx)
    {
        auto& choices = ctx.run.choices;
        choices.push_back(Choice{splitter, true, ctx.run.iteration, mark});
        ctx.run.iteration = static_cast<std::uint32_t>(choices.size() - 1);
        return Turns::Failed;
    }

    // The turns of a counted loop whose item is an integer field. A field moves
    // pos (or next) and changes no register, so every turn that reads it makes
    // progress, and the count is all a turn changes in the registers: it is
    // logged once, before the first turn, and counted down in place. Undoing a
    // mark from before the loop gives it back; a turn that fails puts back its
    // own count (the field changed nothing). A turn costs two steps, its two
    // actions' worth (its connectors cost next to nothing here). Each field runs
    // a loop of its own, its width and byte order fixed.
    static Turns RunFieldTurns(const BNFelement* splitter, const BNFelement* item, IntegerField f, Context& ctx)
    {
        constexpr ByteOrder Little = ByteOrder::Little;
        constexpr ByteOrder Big = ByteOrder::Big;
        if (f.width == 1)
            return f.keepsValue ? FieldTurns<IntegerField{1, Little, true}>(splitter, item, ctx)
                                : FieldTurns<IntegerField{1, Little, false}>(splitter, item, ctx);
        if (f.width == 2)
            return f.order == Big ? FieldTurns<IntegerField{2, Big, true}>(splitter, item, ctx)
                                  : FieldTurns<IntegerField{2, Little, true}>(splitter, item, ctx);
        return f.order == Big ? FieldTurns<IntegerField{4, Big, true}>(splitter, item, ctx)
                              : FieldTurns<IntegerField{4, Little, true}>(splitter, item, ctx);
    }

    template <IntegerField F>
    static Turns FieldTurns(const BNFelement* splitter, const BNFelement* item, Context& ctx)
    {
        auto counters = ctx.state.intRegs(CountedRegister);
        const std::int32_t* top = counters.Top();
        if (!top || *top <= 0 || ctx.stepsLeft <= CountedTurnSteps)
            return Turns::Spent;
        counters.SetTop(*top);
        ReleaseUndo(ctx);
        std::int32_t& counter = *ctx.state.registers.IntTopInPlace(CountedRegister);
        ctx.state.current = item;
        for (;;) {
            // As many turns at once as the count, the budget (a turn needs more
            // than its steps left) and the input or values allow: nothing runs
            // between them that could tell.
            const auto affordable = static_cast<std::size_t>((ctx.stepsLeft - 1) / CountedTurnSteps);
            const std::size_t most = std::min({static_cast<std::size_t>(counter), affordable, TurnsAtOnce});
            const std::size_t done = D::template RunFields<F>(ctx, most);
            counter -= static_cast<std::int32_t>(done);
            ctx.stepsLeft -= CountedTurnSteps * static_cast<std::int64_t>(done);
            CheckFootprint(ctx);
            if (counter <= 0 || ctx.stepsLeft <= CountedTurnSteps)
                return Turns::Spent;  // the counter is spent, or the budget nearly so
            if (done == most)
                continue;
            // The next field is not there: its turn runs as one and fails.
            ctx.stepsLeft -= CountedTurnSteps;
            --counter;
            std::size_t looked = 0;  // where the run could go otherwise before this turn
            if constexpr (std::is_same_v<Context, ParseContext>)
                looked = ctx.changesAt_;
            if (!D::template RunField<F>(ctx)) {
                ++counter;
                if constexpr (std::is_same_v<Context, ParseContext>)
                    ClaimShortfall(splitter, F.width, counter, looked, ctx);
                return FailTurn(splitter, ctx.Snapshot(), ctx);
            }
        }
    }

    // A counted loop of fields that ran out of input with `turns` turns left
    // leaves at the input's end (less than a field's bytes after it), and does so
    // on every longer input that still cuts it short; on one that holds the
    // whole count it leaves at the count's end. When the way out then fails for
    // want of bytes whatever else it is given (ExitNeeds) and nothing is left to
    // resume (no open choice; no action runs this run within its own), the run
    // fails the same way on each of those inputs, up to the one that holds the
    // count and the way out's bytes: it may claim so. The tests made from here
    // on, which would say the run changes with the next byte, are then beside
    // the point; those made before still count (`looked`).
    static void ClaimShortfall(const BNFelement* splitter, std::size_t width, std::int32_t turns, std::size_t looked,
                               ParseContext& ctx)
    {
        if (turns <= 0 || !ctx.PosValid() || ctx.run.heldMarks != ctx.run.depth ||
            ctx.run.choices.size() > ShortfallChoicesLooked)
            return;
        for (const Choice& choice : ctx.run.choices)
            if (choice.retry)
                return;
        const std::size_t needs = ExitNeedsAt(static_cast<const BNFsplitter&>(*splitter));
        if (needs < width)
            return;
        const std::size_t whole =
            static_cast<std::size_t>(ctx.state.pos) + static_cast<std::size_t>(turns) * width + needs;
        ctx.claimed_ = std::min(ctx.claimed_, whole);
        ctx.claimBase_ = std::min(ctx.claimBase_, looked);
    }

    static std::size_t ExitNeedsAt(const BNFsplitter& splitter)
    {
        LoopShapeAt(splitter);
        BNFsplitter::LoopShape& shape = splitter.loopShape;
        if (shape.exitKnown && shape.exitNamesUpTo == actionNameChanges)
            return shape.exitNeeds;
        bool literals = false;
        const std::size_t needs = ExitNeeds(&splitter, literals);
        shape.exitKnown = !literals;
        shape.exitNamesUpTo = actionNameChanges;
        shape.exitNeeds = needs;
        return needs;
    }

    // The bytes the way out of a loop needs after its splitter: a path on which
    // it fails whenever fewer are left. Only what is sure to hold is counted: the
    // straight path of connectors, literals, fields, checksum tests and actions
    // that leave the position alone, up to the first element of another kind.
    static std::size_t ExitNeeds(const BNFelement* splitter, bool& literals)
    {
        std::size_t taken = 0;  // bytes the elements before take
        std::size_t needs = 0;
        int passed = 0;
        for (const BNFelement* e = splitter->link0; e && passed < ShortfallExitLooked; e = e->link0, ++passed) {
            std::size_t takes = 0;
            std::size_t tests = 0;  // bytes it fails without
            if (e->type == LinkType) {
                continue;
            } else if (e->type == TerminalType) {
                takes = tests = static_cast<const BNFterminal&>(*e).value.size();
                literals = true;
            } else if (e->type == CodeType) {
                const auto& code = static_cast<const BNFcode&>(*e);
                const BNFcode::FieldRun* fields = FieldRunAt(code);
                const ParseAction action = code.id.ParseFunction();
                if (fields) {  // fields, each failing without its bytes
                    takes = tests = fields->width;
                    e = fields->last;
                } else if (action == ParseCrcModbus)
                    tests = 2;  // the received sum, left for the fields after it
                else if (action != ParseCrcStart && action != ParseCrcEnd && action != ParseSetRep &&
                         action != ParseRep && action != ParseCrcWake)
                    break;
            } else {
                break;
            }
            needs = std::max(needs, taken + tests);
            taken += takes;
        }
        return needs;
    }

    // A run of integer fields that begins at `code` (see FieldRun.h), read as
    // one field: when the input holds all of it, the budget all its steps, and
    // the run would not look at the memory it holds on the way, its elements one
    // by one would do just this (the same bytes looked at, values, steps). Its
    // last field, or null when the elements are to run one by one.
    static const BNFelement* RunFieldRun(const BNFcode& code, ParseContext& ctx)
    {
        const BNFcode::FieldRun* run = FieldRunAt(code);
        return run ? RunFoundFieldRun(code, *run, ctx) : nullptr;  // most code elements begin none
    }

    [[gnu::noinline]] static const BNFelement* RunFoundFieldRun(const BNFcode& code, const BNFcode::FieldRun& run,
                                                                ParseContext& ctx)
    {
        if (ctx.stepsLeft - run.steps < ctx.run.footprintCheckAt || !ctx.Holds(run.width))
            return nullptr;
        // An argument changed to a string since: its action pays for a copy of it.
        if (run.fieldCount) {
            for (std::size_t k = 0; k < run.fieldCount; ++k)
                if (run.fields[k]->v.IsString())
                    return nullptr;
        } else {
            for (const BNFelement* e = &code;; e = e->link0) {
                if (e->type == CodeType && static_cast<const BNFcode&>(*e).v.IsString())
                    return nullptr;
                if (e == run.last)
                    break;
            }
        }
        ctx.stepsLeft -= run.steps;
        ctx.Has(run.width);  // looked at as the fields look
        std::size_t at = static_cast<std::size_t>(ctx.state.pos);
        for (std::size_t g = 0; g < run.groupCount; ++g) {
            const BNFcode::FieldRun::Group& group = run.groups[g];
            if (group.make)
                ctx.AddFieldValues(group.make, group.read, group.width, at, group.count);
            at += group.width * group.count;
        }
        ctx.Advance(run.width);
        ctx.state.current = run.last;
        return run.last;
    }

    // The splitter's newest entry above the base, or null.
    static const Choice* Newest(const BNFelement* splitter, const Context& ctx, std::size_t base)
    {
        const auto& choices = ctx.run.choices;
        for (std::size_t k = choices.size(); k-- > base;)
            if (choices[k].splitter == splitter)
                return &choices[k];
        return nullptr;
    }

    static bool Walk(Context& ctx, std::size_t base)
    {
        // The stop flag changes only in the elements that run code (below).
        if (D::Stopped(ctx))
            return true;
        const BNFelement* e = ctx.state.current;
        const BNFelement* previous = nullptr;  // the element run just before, null after a backtrack
        while (e) {
            if (e->type == LinkType) {
                // The most frequent elements, connectors, pass: run through them in a row.
                std::int64_t left = ctx.stepsLeft;
                do {
                    if (--left < 0) [[unlikely]] {
                        ctx.stepsLeft = left;
                        ctx.run.aborted = true;
                        return false;
                    }
                    previous = e;
                    e = e->link0;
                } while (e && e->type == LinkType);
                ctx.stepsLeft = left;
                if (!e)
                    break;
            }
            if (--ctx.stepsLeft < 0) [[unlikely]] {
                ctx.run.aborted = true;
                return false;
            }
            const BNFelement* from = previous;
            previous = e;
            const BNFelement* next = e->link0;
            bool ok = true;
            switch (e->type) {
            case SplitterType: {
                if (!e->link1)
                    break;
                const bool fresh = !OnTop(e, ctx, base);
                const auto& splitter = static_cast<const BNFsplitter&>(*e);
                if (fresh && splitter.up) {
                    const BNFsplitter::LoopShape& shape = LoopShapeAt(splitter);
                    if (shape.simple) {
                        const Turns end = RunLoop(e, shape, ctx);
                        if (end == Turns::Stopped)
                            return true;
                        if (end == Turns::Aborted)
                            return false;
                        if (end == Turns::Left)
                            break;  // on to link0
                        if (end == Turns::Failed) {
                            e = Backtrack(ctx, base);  // the last turn's choice point: the loop is left
                            if (!e)
                                return false;
                            previous = nullptr;
                            continue;
                        }
                    }
                }
                next = StepSplitter(e, fresh, ctx);
                break;
            }
            case UnitorType: ok = StepUnitor(e, from, ctx, base); break;
            case CodeType:
                ctx.state.current = e;  // the element whose action runs
                if constexpr (std::is_same_v<Context, ParseContext>) {
                    if (const BNFelement* last = RunFieldRun(static_cast<const BNFcode&>(*e), ctx)) {
                        previous = last;
                        next = last->link0;
                        break;
                    }
                }
                ok = RunCode(static_cast<const BNFcode&>(*e), ctx);
                if (ctx.run.aborted)
                    return false;
                if (D::Stopped(ctx))
                    return true;
                break;
            case TerminalType:
            case NonterminalType:
                ctx.state.current = e;
                ok = D::Run(*e, ctx);
                if (ctx.run.aborted)  // a nonterminal's run went over the budget
                    return false;
                break;
            default: break;  // connectors pass
            }
            if (ok) {
                e = next;  // null past the end element: the run matched
                continue;
            }
            ctx.state.current = e;
            e = Backtrack(ctx, base);
            if (!e)
                return false;
            previous = nullptr;
        }
        ctx.state.current = nullptr;
        return true;
    }
};

using ParseMatcher = Matcher<ParseDirection>;
using ComposeMatcher = Matcher<ComposeDirection>;

}  // namespace baudrill::detail
