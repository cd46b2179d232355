// The result of a costly pure function kept from its last call on this
// thread: a keystroke that leaves its inputs as they were finds it again.
#pragma once

#include <optional>
#include <utility>

namespace zentavo::circuit::detail {

// `compute()` for `key`, or what it gave the last time this thread asked with an
// equal key. One per thread, since the window's workers compute too.
template <class Key, class Value, class Compute>
const Value &keptFromLastCall(const Key &key, const Compute &compute)
{
    thread_local std::optional<std::pair<Key, Value>> last;
    if (!last || !(last->first == key))
        last.emplace(key, compute());
    return last->second;
}

}  // namespace zentavo::circuit::detail
