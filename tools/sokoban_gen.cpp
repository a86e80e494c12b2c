// zorkin-sokogen: makes a stone-on-goal level from a designed room. Every
// stone starts on its goal square; the hero pulls them back (a push played
// backwards) in a beam search, and the start whose stones need the most
// pushes, with few steps of walking between pushes, is kept. Its pulls
// played forwards, with the shortest walks between them, are the solution.
//
//   zorkin-sokogen DESIGN OUT.txt OUT.moves [--seed N] [--beam N] [--depth N] [--noise X]
//                  [--min-per-stone X] [--max-steps-per-push X]
//
// DESIGN is level text: walls, floor and goal squares (`+`), no stones; its
// size, camera and hero start are kept, and its comment lines too.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "level/level_format.h"
#include "level/level_text.h"

namespace {

constexpr int INF = std::numeric_limits<int>::max() / 4;
constexpr uint8_t K_FLOOR = 0, K_WALL = 1, K_STONE = 2;

struct Room {
    int w = 0, h = 0;
    std::vector<char> wall, goal;  // by cell index y * w + x, 0-based
    int hero = 0;
    int step[4] = {};  // left, right, up, down as index offsets
    std::vector<std::vector<int>> push_dist;  // per goal: pushes from each cell, walls only
};

// One pull run backwards: the stone at `from` is pulled `count` cells along
// `dir` after the hero walked `walk` steps to it.
struct Pull {
    int from, dir, count, walk;
};

struct Run {
    std::vector<Pull> pulls;
    std::vector<char> stones;
    int pushes = 0, steps = 0, bound = 0;
};

const char ARROW[4] = {'L', 'R', 'U', 'D'};
int opposite(int d) { return d ^ 1; }

bool free_cell(const Room& r, const std::vector<char>& stones, int c) { return !r.wall[c] && !stones[c]; }

// Steps from `from` to every cell the hero reaches; `prev` gives the way back.
std::vector<int> walk_dist(const Room& r, const std::vector<char>& stones, int from, std::vector<int>* prev = nullptr) {
    std::vector<int> d(r.wall.size(), INF), q{from};
    if (prev) prev->assign(r.wall.size(), -1);
    d[from] = 0;
    for (size_t i = 0; i < q.size(); ++i) {
        const int c = q[i];
        for (int k = 0; k < 4; ++k) {
            const int n = c + r.step[k];
            if (!free_cell(r, stones, n) || d[n] != INF) continue;
            d[n] = d[c] + 1;
            if (prev) (*prev)[n] = k;
            q.push_back(n);
        }
    }
    return d;
}

// Pushes a lone stone needs from each cell to `goal`, the hero standing behind it.
std::vector<int> pushes_to(const Room& r, int goal) {
    std::vector<int> d(r.wall.size(), INF), q{goal};
    d[goal] = 0;
    for (size_t i = 0; i < q.size(); ++i) {
        const int c = q[i];
        for (int k = 0; k < 4; ++k) {
            const int p = c - r.step[k], hero = p - r.step[k];
            if (r.wall[p] || r.wall[hero] || d[p] != INF) continue;
            d[p] = d[c] + 1;
            q.push_back(p);
        }
    }
    return d;
}

// Least total of pushes that brings the stones onto the goals one to one,
// each stone alone in the room (the Hungarian method on the push counts).
int matching_bound(const Room& r, const std::vector<char>& stones) {
    std::vector<int> at;
    for (size_t c = 0; c < stones.size(); ++c)
        if (stones[c]) at.push_back(static_cast<int>(c));
    const int n = static_cast<int>(at.size());
    auto cost = [&](int i, int j) { return std::min(r.push_dist[j][at[i]], 100000); };
    std::vector<long> u(n + 1), v(n + 1);
    std::vector<int> p(n + 1), way(n + 1);
    for (int i = 1; i <= n; ++i) {
        p[0] = i;
        int j0 = 0;
        std::vector<long> minv(n + 1, std::numeric_limits<long>::max());
        std::vector<char> used(n + 1, 0);
        do {
            used[j0] = 1;
            const int i0 = p[j0];
            long delta = std::numeric_limits<long>::max();
            int j1 = 0;
            for (int j = 1; j <= n; ++j) {
                if (used[j]) continue;
                const long cur = cost(i0 - 1, j - 1) - u[i0] - v[j];
                if (cur < minv[j]) minv[j] = cur, way[j] = j0;
                if (minv[j] < delta) delta = minv[j], j1 = j;
            }
            for (int j = 0; j <= n; ++j) {
                if (used[j]) u[p[j]] += delta, v[j] -= delta;
                else minv[j] -= delta;
            }
            j0 = j1;
        } while (p[j0] != 0);
        do {
            const int j1 = way[j0];
            p[j0] = p[j1];
            j0 = j1;
        } while (j0);
    }
    long total = 0;
    for (int j = 1; j <= n; ++j) total += cost(p[j] - 1, j - 1);
    return static_cast<int>(total);
}

void show(const Room& r, const std::vector<char>& stones, int hero) {
    for (int c = 0; c < r.w * r.h; ++c) {
        std::fputc(r.wall[c] ? '#' : c == hero ? '@' : stones[c] ? (r.goal[c] ? '*' : 'O') : r.goal[c] ? '+' : '.', stderr);
        if (c % r.w == r.w - 1) std::fputc('\n', stderr);
    }
}

struct Options {
    unsigned seed = 1;
    int beam = 300, depth = 120;
    double min_per_stone = 6.0, max_steps_per_push = 3.5, noise = 2.0, w_movable = 4.0;
};

// A state of the search backwards: where the stones are, where the hero
// stands, and the pull that led here from its parent.
struct Node {
    std::vector<char> stones;
    int hero = 0, parent = -1, pushes = 0, steps = 0;
    Pull pull{};
    double score = 0;
};

int nearest_goal(const Room& r, int c) {
    int m = INF;
    for (const auto& pd : r.push_dist) m = std::min(m, pd[c]);
    return m;
}

// How promising a state is: stones off the goals, how far they lie from the
// goals, pushes made, and walking beyond what the measures allow.
double rank(const Room& r, const Node& n, double max_walk_per_push, double w_movable) {
    int off = 0, far = 0;
    for (size_t c = 0; c < n.stones.size(); ++c) {
        if (!n.stones[c]) continue;
        off += !r.goal[c];
        far += std::min(nearest_goal(r, static_cast<int>(c)), 12);
    }
    const double walk = n.steps - n.pushes, over = std::max(0.0, walk - max_walk_per_push * n.pushes);
    // Stones the hero can still pull: a run that walls the hero in or blocks
    // the way out of the goal area leads nowhere.
    const std::vector<int> d = walk_dist(r, n.stones, n.hero);
    int movable = 0;
    for (size_t c = 0; c < n.stones.size(); ++c) {
        if (!n.stones[c]) continue;
        for (int k = 0; k < 4; ++k) {
            const int at = static_cast<int>(c) + r.step[k];
            if (d[size_t(at)] != INF && free_cell(r, n.stones, at + r.step[k])) {
                ++movable;
                break;
            }
        }
    }
    const double home = d[size_t(r.hero)] != INF ? 20.0 : 0.0;  // the hero's start is in reach
    return home + w_movable * movable + 25.0 * off + 2.0 * far + 0.6 * n.pushes - 2.0 * over - (n.stones[size_t(r.hero)] ? 30.0 : 0.0);
}

// Beam search backwards from the solved room: each round every kept state
// makes every pull (a stone pulled one or more cells in a line), the best
// distinct states are kept. Every state on the way that would make a good
// start (stones off the goals, the hero start free and reachable, enough
// pushes, little walking) is weighed by the least pushes its stones need.
Run search(const Room& r, const Options& o, std::mt19937& rng) {
    int n_stones = 0;
    for (char g : r.goal) n_stones += g;
    std::vector<Node> nodes;
    std::vector<int> beam;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // The hero ends the solution beside a stone: every such end is a root.
    for (size_t c = 0; c < r.goal.size(); ++c) {
        if (!free_cell(r, r.goal, static_cast<int>(c))) continue;
        bool beside = false;
        for (int k = 0; k < 4; ++k) beside = beside || r.goal[c + r.step[k]];
        if (!beside) continue;
        Node n;
        n.stones = r.goal;
        n.hero = static_cast<int>(c);
        beam.push_back(static_cast<int>(nodes.size()));
        nodes.push_back(n);
    }
    Run best;
    double best_score = -1;
    std::unordered_set<uint64_t> seen;
    const double max_walk = o.max_steps_per_push - 1.5;  // kept below the limit, with room for the last walk
    for (int round = 0; round < o.depth && !beam.empty(); ++round) {
        std::vector<Node> children;
        for (int id : beam) {
            const Node& at = nodes[size_t(id)];
            const std::vector<int> dist = walk_dist(r, at.stones, at.hero);
            for (size_t c = 0; c < at.stones.size(); ++c) {
                if (!at.stones[c]) continue;
                const int s = static_cast<int>(c);
                for (int k = 0; k < 4; ++k) {
                    const int e = r.step[k];
                    if (dist[s + e] == INF) continue;
                    // Undoing the pull that brought this stone here gains nothing.
                    if (at.pull.count && at.pull.from + at.pull.count * r.step[at.pull.dir] == s && at.pull.dir == opposite(k))
                        continue;
                    for (int cnt = 1; free_cell(r, at.stones, s + (cnt + 1) * e); ++cnt) {
                        if (nearest_goal(r, s + cnt * e) == INF) continue;
                        Node n;
                        n.stones = at.stones;
                        n.stones[size_t(s)] = 0;
                        n.stones[size_t(s + cnt * e)] = 1;
                        n.hero = s + (cnt + 1) * e;
                        n.parent = id;
                        n.pull = {s, k, cnt, dist[s + e]};
                        n.pushes = at.pushes + cnt;
                        n.steps = at.steps + dist[s + e] + cnt;
                        n.score = rank(r, n, max_walk, o.w_movable) + o.noise * unit(rng);
                        children.push_back(std::move(n));
                    }
                }
            }
        }
        std::sort(children.begin(), children.end(), [](const Node& a, const Node& b) { return a.score > b.score; });
        beam.clear();
        seen.clear();
        for (Node& n : children) {
            if (static_cast<int>(beam.size()) >= o.beam) break;
            // One state per stone layout and part of the room the hero is in.
            const std::vector<int> d = walk_dist(r, n.stones, n.hero);
            int corner = 0;
            while (d[size_t(corner)] == INF) ++corner;
            uint64_t h = 1469598103934665603ull ^ uint64_t(corner);
            for (size_t c = 0; c < n.stones.size(); ++c) h = (h ^ uint64_t(n.stones[c] + 1) * (c + 7)) * 1099511628211ull;
            if (!seen.insert(h).second) continue;
            beam.push_back(static_cast<int>(nodes.size()));
            nodes.push_back(std::move(n));
            const Node& k = nodes.back();
            bool off = true;
            for (size_t c = 0; c < k.stones.size() && off; ++c) off = !(k.stones[c] && r.goal[c]);
            if (!off || k.stones[size_t(r.hero)] || k.pushes < o.min_per_stone * n_stones) continue;
            if (d[size_t(r.hero)] == INF) continue;
            const int steps = k.steps + d[size_t(r.hero)];
            if (steps > o.max_steps_per_push * k.pushes) continue;
            const int bound = matching_bound(r, k.stones);
            const double score = bound - 0.1 * k.pushes - 0.05 * steps;
            if (score <= best_score) continue;
            best_score = score;
            best = Run{};
            for (int i = beam.back(); nodes[size_t(i)].parent >= 0; i = nodes[size_t(i)].parent)
                best.pulls.push_back(nodes[size_t(i)].pull);
            std::reverse(best.pulls.begin(), best.pulls.end());
            best.stones = k.stones;
            best.pushes = k.pushes;
            best.steps = steps;
            best.bound = bound;
        }
        if (std::getenv("SOKOGEN_DEBUG") && !beam.empty() && round % 10 == 0) {
            const Node& top = nodes[size_t(beam.front())];
            std::fprintf(stderr, "round %d beam %zu pushes %d steps %d best bound %d\n", round, beam.size(), top.pushes,
                         top.steps, best.bound);
            show(r, top.stones, top.hero);
        }
    }
    return best;
}

// The pulls of a run played forwards: walk (shortest) to behind the stone,
// then push it along. Returns the moves and checks each push on the way.
std::string forward_moves(const Room& r, const Run& run) {
    std::vector<char> stones = run.stones;
    int hero = r.hero;
    std::string moves;
    for (auto it = run.pulls.rbegin(); it != run.pulls.rend(); ++it) {
        const int e = r.step[it->dir];
        const int stand = it->from + (it->count + 1) * e;
        std::vector<int> prev;
        const std::vector<int> d = walk_dist(r, stones, hero, &prev);
        if (d[stand] == INF) return "";
        std::string way;
        for (int c = stand; c != hero; c -= r.step[prev[c]]) way += ARROW[prev[c]];
        moves.append(way.rbegin(), way.rend());
        const int push = opposite(it->dir);
        for (int i = 0; i < it->count; ++i) {
            const int stone = stand - (i + 1) * e, beyond = stone - e;
            if (!stones[stone] || !free_cell(r, stones, beyond)) return "";
            stones[stone] = 0;
            stones[beyond] = 1;
            moves += ARROW[push];
        }
        hero = it->from + e;
    }
    for (size_t c = 0; c < stones.size(); ++c)
        if (stones[c] != r.goal[c]) return "";
    return moves;
}

bool read_number(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && *end == 0 && end != text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: zorkin-sokogen DESIGN OUT.txt OUT.moves [--seed N] [--beam N] [--depth N] [--noise X]\n"
                   "                      [--min-per-stone X] [--max-steps-per-push X]\n",
                   stderr);
        return 2;
    }
    Options o;
    for (int i = 4; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        double v = 0;
        if (!read_number(argv[i + 1], v)) return std::fprintf(stderr, "zorkin-sokogen: bad number %s\n", argv[i + 1]), 2;
        if (key == "--seed") o.seed = static_cast<unsigned>(v);
        else if (key == "--beam") o.beam = static_cast<int>(v);
        else if (key == "--depth") o.depth = static_cast<int>(v);
        else if (key == "--noise") o.noise = v;
        else if (key == "--movable") o.w_movable = v;
        else if (key == "--min-per-stone") o.min_per_stone = v;
        else if (key == "--max-steps-per-push") o.max_steps_per_push = v;
        else return std::fprintf(stderr, "zorkin-sokogen: unknown option %s\n", key.c_str()), 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LevelData lv;
    std::string error;
    if (!in.good() && !in.eof()) return std::fprintf(stderr, "zorkin-sokogen: cannot read %s\n", argv[1]), 1;
    if (!level_from_text(text, lv, error)) return std::fprintf(stderr, "zorkin-sokogen: %s\n", error.c_str()), 1;

    Room r;
    r.w = lv.width;
    r.h = lv.height;
    r.wall.assign(size_t(r.w * r.h), 1);
    r.goal.assign(size_t(r.w * r.h), 0);
    for (int y = 1; y <= r.h; ++y)
        for (int x = 1; x <= r.w; ++x) {
            const int c = (y - 1) * r.w + (x - 1);
            const bool ring = x == 1 || y == 1 || x == r.w || y == r.h;  // the hero never enters it
            r.wall[c] = ring || lv.kind(y, x) != K_FLOOR;
            r.goal[c] = lv.kind(y, x) == K_FLOOR && lv.dir(y, x) == 2;
        }
    r.hero = (lv.player_y - 1) * r.w + (lv.player_x - 1);
    r.step[0] = -1, r.step[1] = 1, r.step[2] = -r.w, r.step[3] = r.w;
    for (size_t c = 0; c < r.goal.size(); ++c)
        if (r.goal[c]) r.push_dist.push_back(pushes_to(r, static_cast<int>(c)));

    std::mt19937 rng(o.seed);
    const Run best = search(r, o, rng);
    if (best.pulls.empty()) return std::fprintf(stderr, "zorkin-sokogen: no run met the measures\n"), 1;
    const std::string moves = forward_moves(r, best);
    if (moves.empty()) return std::fprintf(stderr, "zorkin-sokogen: the forward play failed\n"), 1;

    for (int y = 1; y <= r.h; ++y)
        for (int x = 1; x <= r.w; ++x)
            if (best.stones[(y - 1) * r.w + (x - 1)]) {
                const size_t i = 2 * (size_t(y - 1) * r.w + size_t(x - 1));
                lv.cells[i] = K_STONE;
                lv.cells[i + 1] = 2;
            }
    std::string comments;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line) && line.rfind(';', 0) == 0;) comments += line + "\n";
    std::ofstream(argv[2]) << comments << level_to_text(lv);
    std::ofstream(argv[3]) << moves << "\n";
    int n_stones = 0;
    for (char g : r.goal) n_stones += g;
    std::printf("stones %d pushes %d steps %zu bound %d pushes/stone %.1f steps/push %.2f bound/stone %.1f\n",
                n_stones, best.pushes, moves.size(), best.bound, double(best.pushes) / n_stones,
                double(moves.size()) / best.pushes, double(best.bound) / n_stones);
    return 0;
}
