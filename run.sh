#!/usr/bin/env bash
# Installs what is missing, builds in Release, starts the local game server on a free loopback
# port and opens the client connected to it. The client's data and the server's world are kept in
# ./data, so a restart goes on where the last run stopped. Extra arguments go to the client.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install_deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORBANEL_TESTS=OFF >/dev/null
cmake --build build/release --target orbanel orbanel-server

data="$PWD/data"
mkdir -p "$data/orbanel"
log=$(mktemp)
build/release/bin/orbanel-server --port=0 --data="$data" --no-starter-fleet >"$log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true; rm -f "$log"' EXIT
for _ in $(seq 1 100); do
  grep -q 'listening on' "$log" && break
  sleep 0.1
done
host=$(sed -n 's/^orbanel-server listening on //p' "$log" | head -n 1)
[ -n "$host" ] || { cat "$log"; echo "server did not start"; exit 1; }
echo "server: $host"
username=""
if [ -f "$data/orbanel/session.cfg" ]; then
  username=$(sed -n 's/^username=//p' "$data/orbanel/session.cfg" | head -n 1)
fi
printf '[server]\nhost="%s"\n\n[session]\nusername=%s\n' "$host" "${username:-\"\"}" >"$data/orbanel/session.cfg"
XDG_DATA_HOME="$data" build/release/bin/orbanel "$@"
