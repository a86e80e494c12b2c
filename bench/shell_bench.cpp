// The window's own work per frame, on Qt's offscreen platform: a frame of the
// game, then the shell's sync (what changed, passed on to the widgets) and
// the paint of the presented part.
//
//   ninja -C build bench && build/bench/zorkin_shell_bench
#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/levels.h"
#include "platform/qt/shell.h"
#include "tests/sim.h"

namespace {



// Level 0 in play in a shown window; `full` redraws and presents the whole
// view every frame (as while the camera moves), else the hero stands and only
// the flag's square changes, every fourth frame.
void shell_frames(benchmark::State& state, bool full) {
    Sim sim;
    sim.run_to(6100);
    sim.f.ui.lev_no = 0;
    load_level(sim.f, "", 0);
    set_game_mode(sim.f, MODE_PLAY);
    Shell shell(sim.f, 1);
    shell.show_window();
    shell.after_event();
    QCoreApplication::processEvents();
    int64_t presents = 0;
    for (auto _ : state) {
        if (full) sim.f.view.valid = false;
        const uint32_t before = sim.f.surf[S_BACK].presented;
        sim.run_frames(1);
        presents += sim.f.surf[S_BACK].presented != before;
        shell.after_event();
        QCoreApplication::processEvents();
    }
    state.counters["presents_per_frame"] = double(presents) / double(state.iterations());
    if (!sim.f.io.boxes.empty() || sim.g.game_mode != MODE_PLAY) state.SkipWithError("the level did not stay in play");
}

void BM_Shell_FrameStanding(benchmark::State& state) { shell_frames(state, false); }
BENCHMARK(BM_Shell_FrameStanding)->Unit(benchmark::kMicrosecond);

void BM_Shell_FrameWholeView(benchmark::State& state) { shell_frames(state, true); }
BENCHMARK(BM_Shell_FrameWholeView)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
