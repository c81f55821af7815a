#!/usr/bin/env bash
# Benchmarks of the client, the server's event stream, the renderer, the model kit, the battle
# plan, the battle world, the galaxy map, the colony ground, its construction crews, the hosted
# colony and the render script of the committed 2D pictures (not a test). Builds in Release into
# build/bench (BENCH_BUILD overrides), starts orbanel-server with its development routes and an
# Xvfb of its own, and prints one table: min / median / max over RUNS runs (default 3), each figure
# beside its anchor measured in the same run. "client" measures
# only the client's start, memory, idle cost and bursts.
#   bench/run.sh [RUNS] [client]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BENCH_BUILD:-build/bench}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
targets=(orbanel orbanel-server orbanel-bench-anchor)
[[ "${2:-}" == client ]] || targets+=(orbanel-render-demo orbanel-bench-battle-plan orbanel-bench-battle-world orbanel-bench-kit orbanel-bench-galaxy-map orbanel-bench-colony orbanel-bench-stage orbanel-bench-reward-medal)
cmake --build "$build" -j8 --target "${targets[@]}" >/dev/null
exec python3 bench/bench.py "$build/bin" "${1:-3}" "${2:-all}"
