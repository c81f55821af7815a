#!/usr/bin/env bash
# Renders the 2D fallback pictures of the 3D kit into res/assets/game/render3d/ (the 28 medal
# pictures the achievement looks read, and the icons of the ships, defences and item crates the
# 2D views read) with the client's offline renderers on a private Xvfb display. Builds the
# client (Release) first. With a folder given, the pictures go there instead (a timed run).
#   tools/assets/make_render3d.sh [FOLDER]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${RENDER_BUILD:-$root/build/rel}"
display="${RENDER_DISPLAY:-:97}"
folder=()
[[ -n "${1:-}" ]] && folder=("--ordner=$(realpath -m "$1")")

if ! command -v Xvfb > /dev/null; then
  apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends xvfb xauth
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build" -j5 --target orbanel

Xvfb "$display" -screen 0 1280x1024x24 > /dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb' EXIT
sleep 1

cd "$root"
export QT_QPA_PLATFORM=xcb DISPLAY="$display"
"$build/bin/orbanel" --scene=res/world3d/medal_icons.scene --3d "${folder[@]}"
# Only what the 2D views read: buildings keep their drawn pictures.
keys="$(python3 - "$root/assets3d/ASSET_INVENTORY.json" <<'PY'
import json, sys
inventory = json.load(open(sys.argv[1]))
print(",".join(k for k, v in inventory.items()
               if v.get("kind") in ("ships", "defense") or (v.get("kind") == "props" and k.startswith("item_"))))
PY
)"
"$build/bin/orbanel" --scene=res/world3d/model_icons.scene --3d --only="$keys" "${folder[@]}"
