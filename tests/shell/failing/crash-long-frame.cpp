// crash-long-frame: a function of standard containers whose frame is wider
// than the console, and whose types the C++ runtime names with all their
// default arguments.
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

int countMembers(const std::map<std::string, std::vector<int>>& groups,
                 const std::set<std::string>& wanted, int* total) {
    for (const std::string& name : wanted) {
        auto group = groups.find(name);
        if (group != groups.end()) *total += static_cast<int>(group->second.size());  // reported
    }
    return *total;
}

int Main() {
    std::cout << "Counting the members..." << std::endl;
    const std::map<std::string, std::vector<int>> groups = {{"chess", {1, 2, 3}}};
    std::cout << countMembers(groups, {"chess"}, nullptr) << std::endl;
    return 0;
}
