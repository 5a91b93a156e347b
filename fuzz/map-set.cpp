// map-set fuzz target: operation sequences on Map and Set, checked against std::map and std::set,
// with every AVL balance factor checked after each insertion.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "fuzz-support.h"
#include "map.h"
#include "set.h"

/// Reaches the map inside a set.
struct CollectionInspector {
    template <typename T>
    static const Map<T, bool>& mapOf(const Set<T>& s) {
        return s.map;
    }
};

namespace {

// An AVL tree of n keys is at most about 1.44 log2(n + 2) high.
bool heightIsLogarithmic(int height, int keys) {
    return height <= 1.4405 * std::log2(keys + 2.0) - 0.3277 + 1e-9;
}

template <typename K, typename V>
void checkTree(const Map<K, V>& m) {
    int height = MapInspector::checkedHeight(m);
    FUZZ_CHECK(height >= 0);  // every balance factor matches its subtrees and is in -1..+1
    FUZZ_CHECK(heightIsLogarithmic(height, m.size()));
}

template <typename K, typename V>
void checkSame(Map<K, V>& m, const std::map<K, V>& model) {
    FUZZ_CHECK(m.size() == static_cast<int>(model.size()));
    FUZZ_CHECK(m.isEmpty() == model.empty());
    for (const auto& [key, value] : model) {
        FUZZ_CHECK(m.containsKey(key));
        FUZZ_CHECK(m[key] == value);  // present, so nothing is inserted
    }
    FUZZ_CHECK(m.size() == static_cast<int>(model.size()));
}

// Keys in a narrow range collide often; wide ones grow deep trees.
int pickKey(FuzzedDataProvider& in) {
    return in.ConsumeBool() ? in.ConsumeIntegralInRange(-40, 40) : in.ConsumeIntegral<int>();
}

std::string pickText(FuzzedDataProvider& in) {
    return in.ConsumeRandomLengthString(24);
}

void intMapStep(FuzzedDataProvider& in, Map<int, std::string>& m,
                std::map<int, std::string>& model) {
    int key = pickKey(in);
    switch (in.ConsumeIntegralInRange(0, 6)) {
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
            FUZZ_CHECK(slot == model[key]);
            slot += "+";
            model[key] += "+";
            break;
        }
        case 3:
            FUZZ_CHECK(m.containsKey(key) == (model.count(key) == 1));
            break;
        case 4:
            if (in.ConsumeIntegralInRange(0, 7) == 0) {
                m.clear();
                model.clear();
            }
            break;
        case 5: {
            // Copies keep the shape and are independent of the source.
            Map<int, std::string> copy(m);
            FUZZ_CHECK(MapInspector::preorderKeys(copy) == MapInspector::preorderKeys(m));
            FUZZ_CHECK(MapInspector::preorderBalance(copy) == MapInspector::preorderBalance(m));
            copy.put(key, "copy only");
            Map<int, std::string> assigned;
            assigned.put(key, "replaced");
            assigned = m;
            checkSame(assigned, model);
            break;
        }
        case 6: {
            // put copies the value before inserting, so a value taken from the map survives.
            if (!model.empty()) {
                int existing = model.begin()->first;
                m.put(key, m[existing]);
                model[key] = model[existing];
            }
            break;
        }
    }
    checkTree(m);
}

void textMapStep(FuzzedDataProvider& in, Map<std::string, int>& m,
                 std::map<std::string, int>& model) {
    std::string key = pickText(in);
    if (in.ConsumeBool()) {
        m[key] += 1;
        model[key] += 1;
    } else {
        FUZZ_CHECK(m.containsKey(key) == (model.count(key) == 1));
    }
    checkTree(m);
}

void setStep(FuzzedDataProvider& in, Set<int>& s, std::set<int>& model) {
    int member = pickKey(in);
    switch (in.ConsumeIntegralInRange(0, 4)) {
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
    }
    FUZZ_CHECK(s.size() == static_cast<int>(model.size()));
    checkTree(CollectionInspector::mapOf(s));
}

}  // namespace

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
    checkSame(intMap, intModel);
    checkSame(textMap, textModel);
    for (int member : setModel)
        FUZZ_CHECK(set.contains(member));
    return 0;
}
