#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the app.
# Without a display the app runs headless. Extra arguments go to the app.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)"
exec ./build/release/app/bramblecove "$@"
