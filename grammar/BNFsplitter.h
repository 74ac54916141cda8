#pragma once

#include "grammar/BNFelement.h"

#include <cstddef>
#include <cstdint>

namespace baudrill {

// A choice point: the start of a fork (up false: link0 first) or the end of a
// loop's forward path (up true: the back edge link1 first).
class BNFsplitter final : public BNFpassElement {
public:
    explicit BNFsplitter(bool isUp) : up(isUp) { type = SplitterType; }
    bool IsUp() const override { return up; }

    bool up;

    // What the matcher found out about the loop this splitter ends (see
    // SimpleLoop.h), valid while no element has been made since: every change
    // to a graph makes one.
    struct LoopShape {
        std::int64_t madeUpTo = -1;  // elementCounter when it was found out
        bool simple = false;         // a plain sequence between splitter and unitor
        const BNFelement* unitor = nullptr;
        std::int64_t tailSteps = 0;         // the connectors from the unitor back to the splitter
        const BNFelement* count = nullptr;  // two items, the first a code element:
        const BNFelement* item = nullptr;   // maybe a count-down and a field
        std::int64_t countSteps = 0;        // the elements from the back edge to the count, the count included
        // The bytes the way out of the loop needs (see Matcher::ExitNeeds), found out
        // while the action names stay as they are; a way out with a literal is looked
        // at every time (a literal's text may change in place).
        std::uint64_t exitNamesUpTo = 0;
        bool exitKnown = false;
        std::size_t exitNeeds = 0;
    };
    mutable LoopShape loopShape;
};

}  // namespace baudrill
