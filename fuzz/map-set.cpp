// map-set fuzz target: operation sequences on Map and Set, checked against std::map and std::set,
// with every AVL balance factor checked after each insertion and removal.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "map-inspector.h"
#include "fuzz-support.h"
#include "map.h"
#include "set.h"

namespace {

// An AVL tree of n keys is at most about 1.44 log2(n + 2) high.
bool heightIsLogarithmic(int height, int keys) {
    // For 7 keys the bound is about 4.24, so a height of 4 passes and 5 fails. The 1e-9 absorbs
    // rounding in the logarithm.
    return height <= 1.4405 * std::log2(keys + 2.0) - 0.3277 + 1e-9;
}

template <typename K, typename V>
void checkTree(const Map<K, V>& m) {
    int height = MapInspector::checkedHeight(m);
    FUZZ_CHECK(height >= 0);  // every balance factor matches its subtrees and is in -1..+1
    FUZZ_CHECK(heightIsLogarithmic(height, m.size()));
}

// Equal sizes together with the presence of every model key mean that both hold the same keys. The
// map is not const because the lookup by index could insert.
template <typename K, typename V>
void checkSame(Map<K, V>& m, const std::map<K, V>& model) {
    FUZZ_CHECK(m.size() == static_cast<int>(model.size()));
    FUZZ_CHECK(m.isEmpty() == model.empty());
    for (const auto& [key, value] : model) {
        FUZZ_CHECK(m.containsKey(key));
        FUZZ_CHECK(m[key] == value);  // present, so nothing is inserted
    }
    // The size is compared again because an index lookup that wrongly inserted would have made the
    // map grow during the loop.
    FUZZ_CHECK(m.size() == static_cast<int>(model.size()));
}

// The walk, keys() and values() give the model's keys and values in order.
template <typename K, typename V>
void checkWalk(const Map<K, V>& m, const std::map<K, V>& model) {
    Vector<K> keys = m.keys();
    Vector<V> values = m.values();
    FUZZ_CHECK(keys.size() == static_cast<int>(model.size()));
    FUZZ_CHECK(values.size() == keys.size());
    auto walked = m.begin();
    int i = 0;
    for (const auto& [key, value] : model) {
        // The end is tested before the iterator is read, so a walk that is too short fails the
        // check instead of reading past the last key.
        FUZZ_CHECK(walked != m.end() && *walked == key);
        FUZZ_CHECK(keys[i] == key && values[i] == value);
        ++walked;
        i++;
    }
    // A walk that yields more keys than the model has would not be at its end here.
    FUZZ_CHECK(walked == m.end());
}

// Keeps the order of iteration, so comparing two results also catches members that are out of
// order or repeated.
std::vector<int> membersOf(const Set<int>& s) {
    return std::vector<int>(s.begin(), s.end());
}

std::vector<int> membersOf(const std::set<int>& s) {
    return std::vector<int>(s.begin(), s.end());
}

// The first key of `model` from `key` on (wrapping round to the smallest), so
// that removals hit present keys; `key` itself when the model is empty.
template <typename Model, typename Key>
Key presentNear(const Model& model, const Key& key) {
    // With keys 3 and 8, a wanted 5 gives 8, and a wanted 9 finds nothing above it and wraps round
    // to 3.
    auto present = model.lower_bound(key);
    if (present == model.end()) present = model.begin();
    if (present == model.end()) return key;
    // An element of a set is the key itself, while an element of a map is a pair. The choice is
    // made at compile time because neither return statement would compile for the other kind.
    if constexpr (std::is_same_v<Model, std::set<Key>>) {
        return *present;
    } else {
        return present->first;
    }
}

// Keys in a narrow range collide often; wide ones grow deep trees.
int pickKey(FuzzedDataProvider& in) {
    return in.ConsumeBool() ? in.ConsumeIntegralInRange(-40, 40) : in.ConsumeIntegral<int>();
}

std::string pickText(FuzzedDataProvider& in) {
    return in.ConsumeRandomLengthString(24);
}

// Applies one operation, chosen by the input, to the map and to its model, so that the two stay
// equal. The tree is checked after each step, but the full contents only in some cases and at the
// end of the run.
void intMapStep(FuzzedDataProvider& in, Map<int, std::string>& m,
                std::map<int, std::string>& model) {
    int key = pickKey(in);
    switch (in.ConsumeIntegralInRange(0, 10)) {
        case 0:
        case 1: {
            std::string value = pickText(in);
            m.put(key, value);
            model[key] = value;
            break;
        }
        case 2: {
            // Indexing an absent key inserts a value-initialised value.
            std::string& slot = m[key];
            // Indexing the model inserts the key there too, so both sides gain an absent key with
            // an empty string before "+" is appended.
            FUZZ_CHECK(slot == model[key]);
            slot += "+";
            model[key] += "+";
            break;
        }
        case 3:
            FUZZ_CHECK(m.containsKey(key) == (model.count(key) == 1));
            break;
        case 4:
            // Clearing happens for just one of eight drawn values, which gives the tree a chance
            // to grow large between clearings.
            if (in.ConsumeIntegralInRange(0, 7) == 0) {
                m.clear();
                model.clear();
            }
            break;
        case 5: {
            // Copies keep the shape and are independent of the source.
            Map<int, std::string> copy(m);
            // Preorder keys and balance factors are compared because equal contents alone could
            // also come from a tree of another shape.
            FUZZ_CHECK(MapInspector::preorderKeys(copy) == MapInspector::preorderKeys(m));
            FUZZ_CHECK(MapInspector::preorderBalance(copy) == MapInspector::preorderBalance(m));
            // The copy is changed before the source is assigned below, so a change that leaked
            // into the source would show up in the comparison with the model.
            copy.put(key, "copy only");
            Map<int, std::string> assigned;
            // The target starts with an entry of its own, so an assignment that failed to drop old
            // contents would leave a wrong value or an extra key.
            assigned.put(key, "replaced");
            assigned = m;
            checkSame(assigned, model);
            break;
        }
        case 6: {
            // put copies the value before inserting, so a value taken from the map survives.
            if (!model.empty()) {
                int existing = model.begin()->first;
                // The existing key is the model's smallest and so present in the map as well,
                // which means that indexing it inserts nothing.
                m.put(key, m[existing]);
                model[key] = model[existing];
            }
            break;
        }
        case 7:
        case 8: {
            // Removal of a present key, or of an absent one, which changes nothing.
            if (in.ConsumeBool()) key = presentNear(model, key);
            m.remove(key);
            model.erase(key);
            FUZZ_CHECK(!m.containsKey(key));
            break;
        }
        case 9: {
            // get never inserts.
            auto found = model.find(key);
            // An absent key must read as an empty string, and the size check after it shows that
            // the lookup left no entry behind.
            FUZZ_CHECK(m.get(key) == (found != model.end() ? found->second : std::string()));
            FUZZ_CHECK(m.size() == static_cast<int>(model.size()));
            break;
        }
        case 10: {
            checkWalk(m, model);
            Map<int, std::string> copy(m);
            FUZZ_CHECK(copy == m);
            // The appended "?" makes a difference in both cases: a present value gets longer, and
            // an absent key, read as empty, is added with "?".
            copy.put(key, copy.get(key) + "?");
            FUZZ_CHECK(copy != m);
            break;
        }
    }
    checkTree(m);
}

// The same scheme for text keys, which may be empty or hold arbitrary bytes. Counting up an absent
// key starts from 0 on both sides, so its first value is 1.
void textMapStep(FuzzedDataProvider& in, Map<std::string, int>& m,
                 std::map<std::string, int>& model) {
    std::string key = pickText(in);
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0:
            m[key] += 1;
            model[key] += 1;
            break;
        case 1:
            FUZZ_CHECK(m.containsKey(key) == (model.count(key) == 1));
            FUZZ_CHECK(m.get(key) == (model.count(key) ? model.at(key) : 0));
            break;
        case 2:
            if (in.ConsumeBool()) key = presentNear(model, key);
            m.remove(key);
            model.erase(key);
            break;
        case 3:
            checkWalk(m, model);
            break;
    }
    checkTree(m);
}

// A second set for the algebra: small, or as large as the fuzzed one.
void pickOther(FuzzedDataProvider& in, Set<int>& other, std::set<int>& model) {
    // The count is an upper limit: a member drawn twice is stored once, and the loop stops early
    // when the input runs out.
    int count = in.ConsumeIntegralInRange(0, in.ConsumeBool() ? 4 : 200);
    for (int i = 0; i < count && in.remaining_bytes() > 0; i++) {
        int member = pickKey(in);
        other.add(member);
        model.insert(member);
    }
}

// Every operator of the algebra between `s` and `other` against the standard algorithms.
void checkAlgebra(const Set<int>& s, const std::set<int>& model, const Set<int>& other,
                  const std::set<int>& otherModel) {
    std::vector<int> both, common, only;
    // The standard algorithms need sorted ranges, which std::set provides. For {1, 2} and {2, 3}
    // they give the union {1, 2, 3}, the intersection {2} and the difference {1}.
    std::set_union(model.begin(), model.end(), otherModel.begin(), otherModel.end(),
                   std::back_inserter(both));
    std::set_intersection(model.begin(), model.end(), otherModel.begin(), otherModel.end(),
                          std::back_inserter(common));
    std::set_difference(model.begin(), model.end(), otherModel.begin(), otherModel.end(),
                        std::back_inserter(only));
    Set<int> sum = s + other, product = s * other, rest = s - other;
    FUZZ_CHECK(membersOf(sum) == both);
    FUZZ_CHECK(membersOf(product) == common);
    // Intersection must not depend on which operand comes first, so the swapped order has to give
    // the same members.
    FUZZ_CHECK(membersOf(other * s) == common);
    FUZZ_CHECK(membersOf(rest) == only);
    for (const Set<int>* result : {&sum, &product, &rest})
        checkTree(MapInspector::mapOf(*result));
    // std::includes takes the containing range first, so the operands stand in the reverse order
    // of isSubsetOf.
    FUZZ_CHECK(s.isSubsetOf(other) ==
               std::includes(otherModel.begin(), otherModel.end(), model.begin(), model.end()));
    FUZZ_CHECK((s == other) == (model == otherModel));
    // The compound operators change their left side, so they work on copies, and s stays as it was
    // for the comparisons with the results above.
    Set<int> grown = s, kept = s, shrunk = s;
    grown += other;
    kept *= other;
    shrunk -= other;
    FUZZ_CHECK(grown == sum && kept == product && shrunk == rest);
    for (const Set<int>* result : {&grown, &kept, &shrunk})
        checkTree(MapInspector::mapOf(*result));
}

void setStep(FuzzedDataProvider& in, Set<int>& s, std::set<int>& model) {
    int member = pickKey(in);
    switch (in.ConsumeIntegralInRange(0, 9)) {
        case 0:
            s.add(member);
            model.insert(member);
            break;
        case 1:
            s += member;
            model.insert(member);
            break;
        case 2:
            FUZZ_CHECK(s.contains(member) == (model.count(member) == 1));
            break;
        case 3: {
            Set<int> other;
            other.add(member);
            // Replaces a set that already has a member. The member added next, the drawn one with
            // its lowest bit flipped (4 becomes 5, 5 becomes 4), goes into the copy only, and the
            // size check at the end of the step can reveal a leak into s.
            other = s;
            other += member ^ 1;
            for (int m : model)
                FUZZ_CHECK(other.contains(m));
            break;
        }
        case 4: {
            Set<int> copy(s);
            copy.add(member);
            break;
        }
        case 5:
        case 6:
            if (in.ConsumeBool()) member = presentNear(model, member);
            if (in.ConsumeBool()) {
                s.remove(member);
            } else {
                s -= member;
            }
            model.erase(member);
            break;
        case 7: {
            Set<int> other;
            std::set<int> otherModel;
            pickOther(in, other, otherModel);
            checkAlgebra(s, model, other, otherModel);
            // Difference and subset depend on the order of the operands, so the pair is checked
            // both ways. The last call passes the same set as both operands, where the difference
            // must be empty.
            checkAlgebra(other, otherModel, s, model);
            checkAlgebra(s, model, s, model);
            break;
        }
        case 8: {
            FUZZ_CHECK(membersOf(s) == membersOf(model));
            // Adding a member that is already there must change nothing; for a new member the
            // second half makes the check pass without comparing.
            FUZZ_CHECK(membersOf(s + member) == membersOf(s) || model.count(member) == 0);
            FUZZ_CHECK((s * member).size() == static_cast<int>(model.count(member)));
            FUZZ_CHECK(!(s - member).contains(member));
            bool failed;
            std::string message = fuzz::errorMessageOf(
                [&] {
                    int smallest = s.first();
                    // A failed check aborts rather than throws, so errorMessageOf cannot mistake
                    // it for the error expected from an empty set. The emptiness test comes first
                    // because an empty model has no first element to read.
                    FUZZ_CHECK(!model.empty() && smallest == *model.begin());
                },
                failed);
            FUZZ_CHECK(failed == model.empty());
            FUZZ_CHECK(!failed ||
                       message == "first: Attempting to read the first element of an empty set");
            break;
        }
        case 9:
            if (in.ConsumeIntegralInRange(0, 7) == 0) {
                s.clear();
                model.clear();
            }
            break;
    }
    FUZZ_CHECK(s.size() == static_cast<int>(model.size()));
    checkTree(MapInspector::mapOf(s));
}

}  // namespace

// The three containers live through all steps of one input, so later operations meet the trees
// that earlier ones built. The run ends after 3000 steps or when the input is used up.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::catchErrors();
    FuzzedDataProvider in(data, size);
    Map<int, std::string> intMap;
    std::map<int, std::string> intModel;
    Map<std::string, int> textMap;
    std::map<std::string, int> textModel;
    Set<int> set;
    std::set<int> setModel;
    for (int step = 0; step < 3000 && in.remaining_bytes() > 0; step++) {
        switch (in.ConsumeIntegralInRange(0, 2)) {
            case 0:
                intMapStep(in, intMap, intModel);
                break;
            case 1:
                textMapStep(in, textMap, textModel);
                break;
            case 2:
                setStep(in, set, setModel);
                break;
        }
    }
    // The steps compare sizes, shapes and single keys more often than whole contents, so a
    // difference they missed is looked for here.
    checkSame(intMap, intModel);
    checkWalk(intMap, intModel);
    checkSame(textMap, textModel);
    checkWalk(textMap, textModel);
    FUZZ_CHECK(membersOf(set) == membersOf(setModel));
    return 0;
}
