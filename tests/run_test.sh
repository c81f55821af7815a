#!/usr/bin/env bash
# run_test.sh gl|nogl <test executable> [args...]
# Runs one test with its own data and runtime folders and the sanitizer settings.
set -u
platform=$1; shift
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/data" "$tmp/runtime"
chmod 700 "$tmp/runtime"
export XDG_DATA_HOME="$tmp/data" XDG_RUNTIME_DIR="$tmp/runtime" XDG_CONFIG_HOME="$tmp/config" HOME="$tmp"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_MEDIA_BACKEND=gstreamer
# No session bus: a failed connection attempt leaks inside libdbus when a window is shown on xcb.
export DBUS_SESSION_BUS_ADDRESS=disabled:
if [ "$platform" = gl ]; then
  if [ -z "${ORBANEL_TEST_DISPLAY:-}" ]; then
    echo "no X display for an OpenGL test (run through test.sh)"; exit 1
  fi
  export QT_QPA_PLATFORM=xcb DISPLAY="$ORBANEL_TEST_DISPLAY"
  # The software rasterizer starts a thread a core for every context; tests run side by side, so a
  # few threads each keep them from crowding one another out.
  export LP_NUM_THREADS="${LP_NUM_THREADS:-4}"
  # Keep Mesa's driver loaded until exit, so the leak checker can name (and suppress) what leaks
  # inside it; an unloaded driver's leaks show as unknown modules.
  dri=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so
  if [ -f "$dri" ] && ldd "$1" | grep -q libasan; then
    export LD_PRELOAD="$(gcc -print-file-name=libasan.so):$dri"
  fi
else
  export QT_QPA_PLATFORM=offscreen
  unset DISPLAY
fi
"$@"
