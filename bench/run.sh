#!/usr/bin/env bash
# Benchmarks of the client, the server's event stream, the renderer, the model kit, the battle
# plan, the battle world, the galaxy map and the colony ground (not a test). Builds in Release into build/bench (BENCH_BUILD overrides), starts orbanel-server with
# its development routes and an Xvfb of its own, and prints one table: min / median / max over
# RUNS runs (default 3), each figure beside its anchor measured in the same run.
#   bench/run.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BENCH_BUILD:-build/bench}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j8 --target orbanel orbanel-server orbanel-render-demo orbanel-bench-anchor orbanel-bench-battle-plan orbanel-bench-battle-world orbanel-bench-kit orbanel-bench-galaxy-map orbanel-bench-colony orbanel-bench-stage >/dev/null
exec python3 bench/bench.py "$build/bin" "${1:-3}"
