#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The monkey for a long while on the build with the address and undefined-behaviour
# sanitizers, leaks checked at the end.
#
#   tests/monkey/soak.sh SEED MINUTES
#
# The sanitizer build lives in build-sanitize (or $BUILD); it is configured and the monkey
# built when needed. Any sanitizer report ends the run with a status of its own; the
# status is 0 only when the monkey found no fault and the sanitizers reported nothing.
set -eu
if [ $# -ne 2 ]; then
  echo "usage: $0 SEED MINUTES" >&2
  exit 2
fi
seed=$1
minutes=$2
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD:-$top/build-sanitize}

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBELO_SANITIZE=ON \
    -DORBELO_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target orbelo_monkey --parallel "${JOBS:-4}" >/dev/null

export QT_QPA_PLATFORM=offscreen
# 66: an address report; 67: an undefined-behaviour report; 23: a leak.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:exitcode=66:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=67:${UBSAN_OPTIONS:-}"
# Leaks inside the system's own libraries are left to them, named by library only.
export LSAN_OPTIONS="suppressions=$top/tests/monkey/lsan.supp:print_suppressions=0:exitcode=23:${LSAN_OPTIONS:-}"

status=0
"$build/tests/monkey/orbelo_monkey" --seed "$seed" --minutes "$minutes" || status=$?
case $status in
  0) verdict="no fault, no sanitizer report, no leak" ;;
  1) verdict="the monkey found a fault (above)" ;;
  3) verdict="a hang: the window did not answer for 10 s" ;;
  23) verdict="a leak (above)" ;;
  66) verdict="an address sanitizer report (above)" ;;
  67) verdict="an undefined-behaviour report (above)" ;;
  *) verdict="ended with status $status (a crash?)" ;;
esac
echo "soak: seed $seed, $minutes minutes: $verdict"
exit "$status"
