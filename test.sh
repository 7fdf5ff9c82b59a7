#!/usr/bin/env bash
# Builds Velvane 4 and runs every test: installs missing packages, builds, starts a
# throwaway PostgreSQL 15 cluster and an Xvfb display per parallel test, runs ctest in
# parallel, stops what it started and exits with ctest's status. Extra arguments go to
# ctest (e.g. -L unit).
set -euo pipefail
cd "$(dirname "$0")"
top="$(pwd)"

./deps/install.sh

export TZ=America/New_York LC_ALL=C.UTF-8
build="${VN_BUILD_DIR:-$top/build}"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build"

if [ -z "${VN_CORPUS_DIR:-}" ] && [ -d "$top/../shared/corpus" ]; then
  export VN_CORPUS_DIR="$(cd "$top/../shared/corpus" && pwd)"
fi

source "$top/Tests/Support/test-env.sh"
trap vn_test_env_stop EXIT
vn_test_env_start

jobs="$(nproc)"
status=0
ctest --test-dir "$build" -j "$jobs" --resource-spec-file "$VN_TEST_DISPLAY_SPEC" --output-on-failure \
  --timeout 300 "$@" || status=$?
exit "$status"
