#!/usr/bin/env bash
# Builds the fuzz targets (clang, sanitized, in their own build folder) and
# runs each for a time:
#
#   tests/fuzz/run.sh [seconds] [target ...]
#
# seconds: how long each target runs (600 by default); targets: the targets to
# run (all fuzz_* of this folder by default). At most OLVARO_FUZZ_PARALLEL
# targets (4) run at once; the build uses OLVARO_FUZZ_JOBS jobs (4). The build
# folder is OLVARO_FUZZ_BUILD (build/fuzz). A target writes its seeds, made by
# the program's own writers, into <build>/fuzz-corpus/<target>/seeds on its
# first run; what it finds new goes to .../found, findings to .../artifacts,
# its output to .../run.log. The answer is non-zero when any target found
# something.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${1:-600}
shift || true
build=${OLVARO_FUZZ_BUILD:-build/fuzz}
jobs=${OLVARO_FUZZ_JOBS:-4}
parallel=${OLVARO_FUZZ_PARALLEL:-4}

# clang and its fuzzer and sanitizer runtimes (Debian 12: clang,
# libclang-rt-14-dev). They are needed only here, not by the ordinary build.
have_fuzzer_runtime() {
  command -v clang++ >/dev/null 2>&1 &&
    compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null
}
if ! have_fuzzer_runtime; then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends clang libclang-rt-14-dev
  else
    echo "clang and libclang-rt-14-dev are needed: sudo apt-get install clang libclang-rt-14-dev" >&2
    exit 2
  fi
fi

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DOLVARO_BUILD_FUZZ=ON -DOLVARO_BUILD_TESTS=OFF -DOLVARO_BUILD_BENCH=OFF
fi
cmake --build "$build" --target fuzz_all --parallel "$jobs"

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for source in tests/fuzz/fuzz_*.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi

run_one() {
  local target=$1 exe="$build/tests/fuzz/$1" corpus="$build/fuzz-corpus/$1"
  mkdir -p "$corpus/found" "$corpus/artifacts"
  if [ ! -d "$corpus/seeds" ]; then
    OLVARO_FUZZ_WRITE_SEEDS="$corpus/seeds" "$exe" >"$corpus/seeds.log" 2>&1 || {
      echo "$target: writing the seeds failed (see $corpus/seeds.log)" >&2
      rm -rf "$corpus/seeds"
      return 1
    }
  fi
  local status=0
  "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048 \
    -artifact_prefix="$corpus/artifacts/" -print_final_stats=1 -close_fd_mask=1 \
    "$corpus/found" "$corpus/seeds" >"$corpus/run.log" 2>&1 || status=$?
  local runs cov time
  runs=$(grep -ao 'stat::number_of_executed_units: [0-9]*' "$corpus/run.log" | tail -1 | awk '{print $2}')
  cov=$(grep -ao 'cov: [0-9]* ft: [0-9]*' "$corpus/run.log" | tail -1)
  time=$(grep -ao '^Done [0-9]* runs in [0-9]* second' "$corpus/run.log" | tail -1 | awk '{print $5}')
  printf '%-26s exit %-3s runs %-10s seconds %-5s %s\n' "$target" "$status" "${runs:-?}" "${time:-?}" "${cov:-}"
  [ "$status" = 0 ] && [ -z "$(ls -A "$corpus/artifacts")" ]
}
export -f run_one
export build seconds
# The text libraries' process-wide caches are not findings.
export LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run_one "$@"' _ {}
