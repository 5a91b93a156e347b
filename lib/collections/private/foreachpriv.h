// foreachpriv: the _fe machinery behind FOR_EACH.
#pragma once

#include <concepts>
#include <type_traits>
#include <utility>

namespace _fe {

/// The type-erased range a loop walks; owned by its State.
struct Range {
    virtual ~Range() = default;
};

/// What FOR_EACH can walk: a copyable collection with `begin()` and `end()`.
template <typename CType>
concept Walkable = std::copy_constructible<CType> && requires(CType& c) {
    c.begin() == c.end();
    *c.begin();
};

/// The iterator type of a collection's `begin()` (its `iterator`, or a
/// `const_iterator` where that is all `begin()` gives).
template <typename CType>
using IteratorOf = decltype(std::declval<CType&>().begin());

/// A copy of the walked collection and the loop's position in it.
template <typename CType>
struct CRange : Range {
    explicit CRange(const CType& c)
        : collection(c), current(collection.begin()), finish(collection.end()) {}

    CType collection;
    IteratorOf<CType> current;
    IteratorOf<CType> finish;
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
using ElementOf = std::remove_cvref_t<decltype(*std::declval<IteratorOf<CType>&>())>;

/// Starts the walk over a copy of `collection`.
template <typename CType>
CRange<CType>* Init(State& state, const CType& collection) {
    static_assert(Walkable<CType>, "FOR_EACH walks a collection that has begin() and end()");
    if constexpr (Walkable<CType>) {
        auto* range = new CRange<CType>(collection);
        state.range = range;
        return range;
    } else {
        return nullptr;
    }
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

/// Stands for the element of a collection that cannot be walked, so that
/// Init's check is the only error the loop reports.
struct NotAnElement {
    template <typename T>
    operator T() const {
        return T();
    }
};

/// Delivers the next element; the range pointer only carries the type.
template <typename CType>
auto Hook(State& state, CRange<CType>*) {
    if constexpr (Walkable<CType>) {
        return HookImpl<CRange<CType>, ElementOf<CType>>(state);
    } else {
        return NotAnElement();
    }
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
