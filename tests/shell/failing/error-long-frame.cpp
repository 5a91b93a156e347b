// error-long-frame: an error raised in a function of standard containers
// whose frame is wider than the console.
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "vector.h"

int firstScore(const std::map<std::string, std::vector<int>>& groups,
               const std::set<std::string>& wanted, const Vector<int>& scores) {
    int first = 0;
    for (const std::string& name : wanted) {
        if (groups.count(name) > 0) first = scores[0];  // reported
    }
    return first;
}

int Main() {
    std::cout << "Finding the first score..." << std::endl;
    const std::map<std::string, std::vector<int>> groups = {{"chess", {1, 2, 3}}};
    const Vector<int> scores;
    std::cout << firstScore(groups, {"chess"}, scores) << std::endl;
    return 0;
}
