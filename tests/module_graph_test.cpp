// The modules of app/ (a header with its source; the editor's folder is one
// module, the window record app/form.h none) include each other without a
// circle of more than two: every module can be read, and changed, from those
// below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// "app/editor/view.cpp" -> "editor", "app/modes.h" -> "modes", form.h -> "".
std::string module_of(const std::string& path) {
    if (path.rfind("app/editor/", 0) == 0) return "editor";
    if (path.rfind("app/", 0) != 0) return "";
    std::string name = fs::path(path).stem().string();
    return name == "form" ? "" : name;
}

using Graph = std::map<std::string, std::set<std::string>>;

Graph app_includes() {
    const fs::path root = ZORKIN_SOURCE_DIR;
    const std::regex include("^\\s*#\\s*include\\s+\"(app/[^\"]+)\"");
    Graph g;
    for (const auto& entry : fs::recursive_directory_iterator(root / "app")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string from = module_of(fs::relative(entry.path(), root).generic_string());
        if (from.empty()) continue;
        g[from];
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string to = module_of(m[1]);
            if (!to.empty() && to != from) g[from].insert(to);
        }
    }
    return g;
}

// Strongly connected components (Tarjan).
std::vector<std::vector<std::string>> circles(const Graph& g) {
    std::map<std::string, int> index, low;
    std::set<std::string> on_stack;
    std::vector<std::string> stack;
    std::vector<std::vector<std::string>> out;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        on_stack.insert(v);
        for (const std::string& w : g.at(v)) {
            if (!g.count(w)) continue;
            if (!index.count(w)) {
                visit(w);
                low[v] = std::min(low[v], low[w]);
            } else if (on_stack.count(w)) {
                low[v] = std::min(low[v], index[w]);
            }
        }
        if (low[v] != index[v]) return;
        std::vector<std::string> component;
        for (std::string w; w != v;) {
            w = stack.back();
            stack.pop_back();
            on_stack.erase(w);
            component.push_back(w);
        }
        if (component.size() > 1) out.push_back(component);
    };
    for (const auto& [v, _] : g)
        if (!index.count(v)) visit(v);
    return out;
}

}  // namespace

TEST(ModuleGraph, NoCircleOfMoreThanTwoModules) {
    const Graph g = app_includes();
    ASSERT_GT(g.size(), 15u) << "the sources were not found";
    for (const auto& c : circles(g)) {
        std::string names;
        for (const std::string& m : c) names += " " + m;
        EXPECT_LE(c.size(), 2u) << "these modules include each other round a circle:" << names;
    }
}

// The check itself: a circle of three is found.
TEST(ModuleGraph, FindsACircleOfThree) {
    const Graph g = {{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}, {"d", {"a"}}};
    const auto found = circles(g);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].size(), 3u);
}

// Screens change only through the table of screens: no other source of the
// game shows or hides a surface, or starts or stops a timer, on its own.
TEST(ModuleGraph, ScreensChangeOnlyThroughTheirTable) {
    const fs::path root = ZORKIN_SOURCE_DIR;
    const std::regex direct("(^|[^_a-z])(show|hide)\\(\\s*(f\\.surf|s\\[|surf\\[)|timer_enable\\(");
    int read = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root / "app")) {
        if (entry.path().extension() != ".cpp") continue;
        const std::string name = entry.path().filename().string();
        if (name == "screens.cpp" || name == "clock.cpp") continue;  // the table, and the timers themselves
        std::ifstream in(entry.path());
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            ++n;
            EXPECT_FALSE(std::regex_search(line, direct)) << fs::relative(entry.path(), root).string() << ":" << n << ": " << line;
        }
        ++read;
    }
    EXPECT_GT(read, 20);
}
