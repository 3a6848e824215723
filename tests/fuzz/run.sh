#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tests/fuzz/run.sh TARGET MINUTES [BUILD_DIR]
# Fuzzes one target of the libFuzzer build for MINUTES minutes, with a time limit of one
# second per input, then reads every input it kept once more to find the slowest one.
# The seed corpus of the repository is only read; what libFuzzer adds, and the inputs that
# broke a rule or took too long, go under BUILD_DIR/fuzz-runs/TARGET/.
# The libFuzzer build (clang, with the address and undefined-behaviour sanitizers):
#   cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
#         -DCMAKE_CXX_COMPILER=clang++ -DORBELO_FUZZ=ON -DORBELO_SANITIZE=ON -DORBELO_BUILD_BENCH=OFF
#   cmake --build build-fuzz --target orbelo_fuzz_targets
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if (($# < 2)); then
  echo "Usage: tests/fuzz/run.sh TARGET MINUTES [BUILD_DIR]" >&2
  echo "Targets: $(ls "$here/corpus" | tr '\n' ' ')" >&2
  exit 2
fi
target=$1
minutes=$2
build=${3:-build-fuzz}
program=$build/tests/fuzz/$target
if [[ ! -d "$here/corpus/$target" ]]; then
  echo "$target is no fuzz target; the targets are: $(ls "$here/corpus" | tr '\n' ' ')" >&2
  exit 2
fi
if [[ ! -x "$program" ]] || ! grep -q -a LLVMFuzzerRunDriver "$program"; then
  echo "$program is not a libFuzzer program: build it as the head of this script says." >&2
  exit 2
fi

seconds=$(awk -v m="$minutes" 'BEGIN { if (m + 0 > 0) printf "%d", m * 60 + 0.5; else print 0 }')
if ((seconds < 1)); then
  echo "MINUTES must be a positive number of minutes (0.5 is half a minute)." >&2
  exit 2
fi

work=$build/fuzz-runs/$target
mkdir -p "$work/corpus" "$work/found"
# The help document itself is a seed of the two help targets.
case $target in
  rtf_reader_fuzz | help_store_fuzz) cp "$here/../../resources/help/orbelo_aide.rtf" "$work/corpus/help_document" ;;
esac
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS=suppressions=$here/lsan.supp
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

status=0
"$program" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 -max_len=20000 \
  -print_final_stats=1 -artifact_prefix="$work/found/" "$work/corpus" "$here/corpus/$target" \
  >"$work/fuzz.log" 2>&1 || status=$?

runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/fuzz.log" | tail -1)
crashes=$(find "$work/found" -name 'crash-*' -o -name 'leak-*' -o -name 'oom-*' | wc -l)
timeouts=$(find "$work/found" -name 'timeout-*' -o -name 'slow-unit-*' | wc -l)

# Every kept input once more, one by one: libFuzzer tells the time of each.
slowest=$(find "$work/corpus" "$here/corpus/$target" -type f -print0 |
  xargs -0 -r -n 500 "$program" -timeout=1 2>&1 |
  sed -n 's/^Executed \(.*\) in \([0-9]*\) ms$/\2 ms (\1)/p' | sort -n | tail -1 || true)
inputs=$(find "$work/corpus" "$here/corpus/$target" -type f | wc -l)

echo "$target: ${runs:-?} inputs tried in $minutes min, $crashes crashes, $timeouts timeouts of 1 s," \
  "$inputs inputs kept, the slowest ${slowest:-?}"
echo "log: $work/fuzz.log; inputs that broke a rule: $work/found/"
if ((status != 0 || crashes > 0 || timeouts > 0)); then exit 1; fi
