// setimpl: the member definitions of Set<T>.
#pragma once

template <typename T>
Set<T>::Set() = default;

template <typename T>
Set<T>::Set(const Set& src) = default;

template <typename T>
Set<T>::~Set() = default;

template <typename T>
int Set<T>::size() const {
    return map.size();
}

template <typename T>
bool Set<T>::isEmpty() const {
    return map.isEmpty();
}

template <typename T>
void Set<T>::add(const T& v) {
    map.put(v, true);
}

template <typename T>
bool Set<T>::contains(const T& v) const {
    return map.containsKey(v);
}

template <typename T>
Set<T>& Set<T>::operator+=(const T& v) {
    add(v);
    return *this;
}

template <typename T>
Set<T>& Set<T>::operator=(const Set& src) {
    map = src.map;
    return *this;
}
