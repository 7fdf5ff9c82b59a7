#!/usr/bin/env bash
# Installs what is missing, builds Velvane 4 in Release and starts it.
set -euo pipefail
cd "$(dirname "$0")"
top="$(pwd)"

./deps/install.sh

build="${VN_BUILD_DIR:-$top/build-release}"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVN_BUILD_TESTS=OFF -DVN_BUILD_BENCH=OFF >/dev/null
cmake --build "$build"

if [ -x "$build/Velvane4" ]; then
  exec "$build/Velvane4" "$@"
fi
echo "Built in $build. Programs that exist so far:"
found=0
for p in Velvane4 VelvaneHud4 Velvane4Helper; do
  if [ -x "$build/$p" ]; then echo "  $p"; found=1; fi
done
[ "$found" -eq 1 ] || echo "  none yet: the core libraries are built; the main program comes with the application shell."
