#!/usr/bin/env bash
# Installs what is missing, builds the tests with sanitizers and runs every test, then once more
# built as the program ships (optimizer faults that the sanitizer build hides show up there). Tests
# that need OpenGL run under an Xvfb started here; the rest run on the offscreen platform.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install_deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBANEL_SANITIZE=ON >/dev/null
cmake --build build/test
cmake -S . -B build/test-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/test-release

display=""
for n in $(seq 90 130); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 1 50); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done
export ORBANEL_TEST_DISPLAY="$display"
(cd build/test && ctest --output-on-failure -j "$(nproc)" "$@")
cd build/test-release
ctest --output-on-failure -j "$(nproc)" "$@"
