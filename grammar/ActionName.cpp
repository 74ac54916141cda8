/*
 * Finds an action name's functions in the parse and compose registries and keeps them; a null find
 * is repeated next call.
 */
#include "grammar/ActionName.h"

#include "grammar/ActionRegistry.h"

namespace baudrill {

std::uint64_t actionNameChanges = 0;

ParseAction ActionName::FindParseFunction() const
{
    parse_ = ParseActionRegistry::Instance().Find(name_);
    return parse_;
}

ComposeAction ActionName::FindComposeFunction() const
{
    compose_ = ComposeActionRegistry::Instance().Find(name_);
    return compose_;
}

}  // namespace baudrill
