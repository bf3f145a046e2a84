#!/usr/bin/env bash
# Runs one fuzz target: tests/fuzz/run.sh <target> [seconds] [build folder]
# The target writes its seeds into <build>/fuzz-corpus/<target>/seeds on the
# first run; what it finds new goes to <build>/fuzz-corpus/<target>/found and
# crashes to <build>/fuzz-corpus/<target>/artifacts.
set -euo pipefail
target=${1:?target name, e.g. fuzz_units_file}
seconds=${2:-600}
build=${3:-build/fuzz}
exe="$build/tests/fuzz/$target"
[ -x "$exe" ] || { echo "no $exe: build it first (see tests/fuzz/README.md)" >&2; exit 2; }
corpus="$build/fuzz-corpus/$target"
mkdir -p "$corpus/found" "$corpus/artifacts"
if [ ! -d "$corpus/seeds" ]; then
  OLVARO_FUZZ_WRITE_SEEDS="$corpus/seeds" "$exe"
fi
exec "$exe" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -malloc_limit_mb=2048 \
  -artifact_prefix="$corpus/artifacts/" -print_final_stats=1 -close_fd_mask=1 \
  "$corpus/found" "$corpus/seeds"
