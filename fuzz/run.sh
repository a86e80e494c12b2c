#!/usr/bin/env bash
# Builds the fuzzers (clang, ASan + UBSan + libFuzzer, build-fuzz/) and runs
# each for SECONDS (default 30) over its corpus in build-fuzz/corpus/, which
# starts from the seeds and keeps what the fuzzer finds. A crash stops the
# run with the input saved as build-fuzz/crash-*.
#   fuzz/run.sh [SECONDS]       e.g. fuzz/run.sh 3600 for a long run
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
pak=${ZORKIN_PICTURES_PAK:-$PWD/build/art/pictures.pak}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORKIN_FUZZ=ON \
    -DZORKIN_PICTURES_PAK="$pak" >/dev/null
cmake --build build-fuzz -j "${JOBS:-$(nproc)}"

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# target:seeds:dictionary (none: -)
for entry in level_load:bytes:- level_bytes:bytes:- level_text:text:fuzz/level_text.dict \
             recording:recordings:fuzz/recording.dict user_files:user:fuzz/user_files.dict \
             sokoban:sets:fuzz/sokoban.dict lurd:lurd:fuzz/lurd.dict; do
    IFS=: read -r target seeds dict <<<"$entry"
    corpus=build-fuzz/corpus/$target
    mkdir -p "$corpus"
    dict_arg=()
    [ "$dict" = - ] || dict_arg=(-dict="$dict")
    echo "Fuzzing $target for $seconds s"
    log=build-fuzz/$target.log
    if ! build-fuzz/fuzz/${target}_fuzz "$corpus" "build-fuzz/seeds/$seeds" "${dict_arg[@]}" -max_total_time="$seconds" \
            -max_len=8192 -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=build-fuzz/ >"$log" 2>&1; then
        tail -n 60 "$log" >&2
        echo "Fuzzer $target found a fault; the input is saved as build-fuzz/crash-* (log: $log)" >&2
        exit 1
    fi
    grep -E '^#[0-9]+ +DONE|number_of_executed_units|new_units_added' "$log" || true
    # The runs a second and in all, from the closing statistics.
    runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo 0)
    echo "$target: $runs runs in $seconds s ($((runs / (seconds > 0 ? seconds : 1))) a second), corpus $(ls "$corpus" | wc -l) inputs"
done
