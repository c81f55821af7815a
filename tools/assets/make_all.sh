#!/usr/bin/env bash
# Regenerates every resource file under res/assets/ and res/world3d/ (and the asset inventory)
# from the generators beside this script.
# Each generator installs the Debian (and npm) packages it needs and gives the same output on reruns.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
for generator in make_fonts.py make_sounds.py make_pictures.py make_models.py; do
  echo "== $generator"
  /usr/bin/python3 "$here/$generator"
done
