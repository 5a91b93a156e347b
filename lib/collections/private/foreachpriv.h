// foreachpriv: the _fe machinery behind FOR_EACH.
#pragma once

#include <type_traits>
#include <utility>

namespace _fe {

/// The type-erased range a loop walks; owned by its State.
struct Range {
    virtual ~Range() = default;
};

/// A copy of the walked collection and the loop's position in it.
template <typename CType>
struct CRange : Range {
    explicit CRange(const CType& c)
        : collection(c), current(collection.begin()), finish(collection.end()) {}

    CType collection;
    typename CType::iterator current;
    typename CType::iterator finish;
};

/// The loop's progress: 0 not started (or between elements), 1 an element was
/// delivered, 2 and above finished.
struct State {
    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() { delete range; }

    int status = 0;
    Range* range = nullptr;
};

template <typename CType>
using ElementOf = std::remove_cvref_t<decltype(*std::declval<typename CType::iterator&>())>;

/// Starts the walk over a copy of `collection`.
template <typename CType>
CRange<CType>* Init(State& state, const CType& collection) {
    auto* range = new CRange<CType>(collection);
    state.range = range;
    return range;
}

/// The next element, or a value-initialised one with status 2 at the end.
template <typename RangeType, typename ElemType>
ElemType HookImpl(State& state) {
    auto* range = static_cast<RangeType*>(state.range);
    if (range->current == range->finish) {
        state.status = 2;
        return ElemType();
    }
    state.status = 1;
    ElemType element = *range->current;
    ++range->current;
    return element;
}

/// Delivers the next element; the range pointer only carries the type.
template <typename CType>
ElementOf<CType> Hook(State& state, CRange<CType>*) {
    return HookImpl<CRange<CType>, ElementOf<CType>>(state);
}

}  // namespace _fe

#define NUVIK_FE_CONCAT(a, b) a##b
#define NUVIK_FE_NAME(prefix, line) NUVIK_FE_CONCAT(prefix, line)

// The outer loop runs once per element; the inner one turns status 1 into a
// single run of the body (status++ == 1) and then leaves (status 0 -> 1).
// A break leaves status at 2, which ends the outer loop too.
#define NUVIK_FE_LOOP(var, collection, st)                                              \
    for (_fe::State st; st.status < 2;)                                                 \
        for (var = _fe::Hook(st, st.status != 0 ? nullptr : _fe::Init(st, collection)); \
             st.status++ == 1; st.status = 0)
