// How long the game's hot paths take, each frame beside the memcpy of the
// bytes it writes, so figures from different machines compare.
//
//   ninja -C build bench && build/bench/zorkin_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "assets/resources.h"
#include "bench/stress_map.h"
#include "app/loop.h"
#include "app/levels.h"
#include "render/led_font.h"
#include "rules/rules.h"
#include "tests/sim.h"
#include "tools/replay.h"
#include "app/undo.h"

namespace {

using Clock = std::chrono::steady_clock;

// What a play frame writes at least: every pixel of `back`.
constexpr size_t BACK_BYTES = 640 * 416 * 4;

// Both sides of a ratio are timed alike: the best of BATCHES batches of
// PER_BATCH calls, in seconds per call.
constexpr int BATCHES = 20, PER_BATCH = 20;
template <typename Fn>
double best_batch_seconds(Fn fn) {
    double best = 1e9;
    for (int batch = 0; batch < BATCHES; ++batch) {
        const auto t0 = Clock::now();
        for (int i = 0; i < PER_BATCH; ++i) fn();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count() / PER_BATCH);
    }
    return best;
}

double memcpy_seconds(size_t bytes) {
    static std::vector<uint8_t> src(BACK_BYTES, 1), dst(BACK_BYTES);
    return best_batch_seconds([&] {
        std::memcpy(dst.data(), src.data(), bytes);
        benchmark::ClobberMemory();
    });
}

// Runs `frame` as the benchmark's body, then reports its time beside a
// memcpy of `bytes` measured the same way in the same process: the best of
// as many batches of as many calls each (frame_us, memcpy_us, x_memcpy).
template <typename Fn>
void timed_against_memcpy(benchmark::State& state, size_t bytes, Fn frame) {
    for (auto _ : state) frame();
    const double copy = memcpy_seconds(bytes);
    const double per = best_batch_seconds(frame);
    state.counters["memcpy_us"] = copy * 1e6;
    state.counters["frame_us"] = per * 1e6;
    state.counters["x_memcpy"] = per / copy;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

// The game at its main menu, with the editor tiles in its program folder.
std::unique_ptr<Sim> menu_sim() {
    auto sim = std::make_unique<Sim>();
    sim->run_to(6100);
    return sim;
}

// One full play frame over the same state, put back before each frame so
// every frame does the same work: rules, drawing the whole view (as after the
// camera moved), a forced re-trace and, with `fading`, the end fade's blend
// (the level is ending; keys are not read then). Without it, the frame of play.
void play_frames(benchmark::State& state, Sim& sim, bool fading) {
    GameState& g = sim.g;
    g.map_changed = TRUE16;
    if (fading) {
        g.player_dead = TRUE16;
        finish_level(sim.f);  // draws the outcome screen into sts, starts the fade
        sim.f.ui.fade = 200;
    }
    const GameState snapshot = g;
    timed_against_memcpy(state, BACK_BYTES, [&] {
        g = snapshot;
        sim.f.view.valid = false;
        play_frame(sim.f);
        benchmark::DoNotOptimize(sim.f.surf[S_BACK].pixels.data());
    });
    if (!sim.f.io.boxes.empty()) state.SkipWithError("the frame showed a message box");
}

// The built-in level whose full play frame costs the most, chosen once by
// timing every level (BM_PlayFrame_Level below) and named here, so that
// every run times the same level.
constexpr int HEAVIEST_LEVEL = 12;

// A built-in level in play, right after it was loaded.
std::unique_ptr<Sim> level_sim(int level) {
    auto sim = menu_sim();
    sim->f.ui.lev_no = static_cast<int16_t>(level);
    load_level(sim->f, "", static_cast<int16_t>(level));
    set_game_mode(sim->f, MODE_PLAY);
    return sim;
}

void BM_PlayFrame_Builtin(benchmark::State& state) {
    auto sim = level_sim(HEAVIEST_LEVEL);
    state.SetLabel("level " + std::to_string(HEAVIEST_LEVEL) + (state.range(0) ? ", end fade" : ", play"));
    play_frames(state, *sim, state.range(0) != 0);
}
BENCHMARK(BM_PlayFrame_Builtin)->Arg(1)->Arg(0);

// Every built-in level's full play frame, to choose HEAVIEST_LEVEL by.
void BM_PlayFrame_Level(benchmark::State& state) {
    std::vector<uint8_t> bytes;
    if (!custom_resource(101 + int(state.range(0)), bytes)) {
        state.SkipWithError("no such built-in level");
        return;
    }
    auto sim = level_sim(int(state.range(0)));
    play_frames(state, *sim, false);
}
BENCHMARK(BM_PlayFrame_Level)->DenseRange(0, LEVEL_COUNT - 1);

void BM_PlayFrame_StressMap(benchmark::State& state) {
    auto sim = menu_sim();
    load_stress_map(sim->f);
    state.SetLabel(std::string("35 x 35 lasers, mirrors, fire") + (state.range(0) ? ", end fade" : ", play"));
    play_frames(state, *sim, state.range(0) != 0);
}
BENCHMARK(BM_PlayFrame_StressMap)->Arg(1)->Arg(0);

// Frames one after another while the hero stands in level 0, as scripts/measure
// plays it: the view is drawn only where the flag waves, every fourth frame.
void BM_PlayFrame_Standing(benchmark::State& state) {
    auto sim = level_sim(0);
    timed_against_memcpy(state, BACK_BYTES, [&] {
        play_frame(sim->f);
        benchmark::DoNotOptimize(sim->f.surf[S_BACK].pixels.data());
    });
    if (!sim->f.io.boxes.empty() || sim->g.level_over != 0) state.SkipWithError("the level did not stay in play");
}
BENCHMARK(BM_PlayFrame_Standing);

// The baseline itself, for the record.
void BM_Memcpy_Back(benchmark::State& state) {
    std::vector<uint8_t> src(BACK_BYTES, 1), dst(BACK_BYTES);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), BACK_BYTES);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(BACK_BYTES));
}
BENCHMARK(BM_Memcpy_Back);

// The trace over the stress map in each mode. In play mode the trace sets
// emitters on fire, so the map is put back before each trace (the copy of
// the grid is timed too; BM_GridCopy gives its share).
void BM_TraceBeams_StressMap(benchmark::State& state) {
    auto sim = menu_sim();
    load_stress_map(sim->f);
    const int16_t mode = static_cast<int16_t>(state.range(0));
    sim->g.game_mode = mode;
    const Grid original = sim->g.map;
    for (auto _ : state) {
        if (mode == MODE_PLAY) sim->g.map = original;
        trace_beams(sim->g);
        benchmark::DoNotOptimize(sim->g.map.cells);
    }
    int marked = 0;
    for (int r = 1; r <= STRESS_SIDE; ++r)
        for (int c = 1; c <= STRESS_SIDE; ++c) marked += sim->g.map.at(r, c).beam > 0;
    state.counters["marked_cells"] = marked;
    state.SetLabel(mode == MODE_PLAY ? "play" : mode == MODE_EDITOR ? "editor" : "menu");
}
BENCHMARK(BM_TraceBeams_StressMap)->Arg(MODE_MENU)->Arg(MODE_PLAY)->Arg(MODE_EDITOR);

void BM_GridCopy(benchmark::State& state) {
    auto sim = menu_sim();
    load_stress_map(sim->f);
    const Grid original = sim->g.map;
    for (auto _ : state) {
        sim->g.map = original;
        benchmark::DoNotOptimize(sim->g.map.cells);
    }
}
BENCHMARK(BM_GridCopy);

void BM_BuildLedFont(benchmark::State& state) {
    auto sim = menu_sim();
    Form1& f = sim->f;
    for (auto _ : state) {
        build_led_font(f.surf[S_LLDFONT], f.surf[S_ILED], f.surf[S_IFONT]);
        benchmark::DoNotOptimize(f.surf[S_LLDFONT].pixels.data());
    }
    state.counters["font_px"] = double(f.surf[S_LLDFONT].pixels.size());
}
BENCHMARK(BM_BuildLedFont)->Unit(benchmark::kMicrosecond);

// From nothing to the first menu frame: the window record built with every
// picture, the load step (editor tiles read from files, the LED font), and
// time advanced until the first frame has run.
void BM_Startup_ToFirstFrame(benchmark::State& state) {
    Sim folder(false);  // only its program folder is used
    for (auto _ : state) {
        auto f = std::make_unique<Form1>();
        form_create(*f, folder.folder.string());
        on_load(*f);
        while (f->frame_count == 0 && !f->io.ended) advance(*f, next_due(*f));
        benchmark::DoNotOptimize(f->surf[S_FORM].pixels.data());
        if (!f->io.boxes.empty()) state.SkipWithError("start-up showed a message box");
    }
}
BENCHMARK(BM_Startup_ToFirstFrame)->Unit(benchmark::kMillisecond);

// One step taken back at the end of the longest stored solution (its last
// move left out), then the step played again untimed. Counters: the level,
// the history's size in KiB, the frames it holds and the checkpoint gap. With
// arg 1 the checkpoints nearer than a whole gap before the step are hidden
// for the timed undo, so it replays the longest stretch it ever can.
void BM_Undo_LongestSolutionEnd(benchmark::State& state) {
    std::vector<Move> moves;
    std::string error;
    int level = 0;
    for (int n = 0; n < LEVEL_COUNT; ++n) {
        std::vector<Move> line;
        if (parse_moves(builtin_solution(n), line, error) && line.size() > moves.size()) {
            moves = line;
            level = n;
        }
    }
    moves.pop_back();
    Play p;
    start_play(p, nullptr, level, error);
    for (const Move& m : moves) play_move(p, m);
    Form1& f = *p.form;
    PlaySession& h = f.session;
    const bool worst = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<PlaySnapshot> kept = h.checkpoints;
        const uint32_t cut = h.step_starts.back();
        while (worst && h.checkpoints.size() > 1 && h.checkpoints.back().frame + h.spacing > cut + 1)
            h.checkpoints.pop_back();
        state.ResumeTiming();
        if (!undo_step(f)) state.SkipWithError("nothing to take back");
        state.PauseTiming();
        play_move(p, moves.back());  // the step taken back, played again
        h.checkpoints = kept;
        state.ResumeTiming();
    }
    state.counters["level"] = level;
    state.counters["history_KiB"] = double(session_bytes(h)) / 1024;
    state.counters["frames"] = double(h.frames.size());
    state.counters["checkpoint_gap"] = double(h.spacing);
}
BENCHMARK(BM_Undo_LongestSolutionEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
