#!/usr/bin/env bash
# ./build.sh run   installs what is missing, builds in Release, starts Orbelo
# ./build.sh test  the same, then runs the whole test suite (no display needed)
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-}
if [[ "$mode" != run && "$mode" != test ]]; then
  echo "Usage: ./build.sh run | test" >&2
  exit 2
fi

# Debian packages: the compiler and build tools, Qt 6 Widgets, the test and benchmark
# libraries, and the fixed-pitch font of the tables.
packages=(g++ cmake ninja-build qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-liberation)
if [[ "$mode" == test ]]; then
  # The browser tests of the viewer page: Debian's chromium and firefox-esr driven from Node.js.
  packages+=(chromium firefox-esr nodejs npm ca-certificates)
  # Outside readers of the mesh files.
  packages+=(admesh assimp-utils)
fi

# A tool that is already on the PATH counts as installed, whoever packaged it (Node.js
# from NodeSource, for instance, brings its own npm and conflicts with Debian's).
declare -A provides=([nodejs]=node [npm]=npm [chromium]=chromium [firefox-esr]=firefox-esr)
missing=()
for p in "${packages[@]}"; do
  if [[ -n "${provides[$p]:-}" ]] && command -v "${provides[$p]}" >/dev/null 2>&1; then
    continue
  fi
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  install=(apt-get install -y --no-install-recommends "${missing[@]}")
  if [[ $(id -u) -eq 0 ]]; then
    DEBIAN_FRONTEND=noninteractive apt-get update
    DEBIAN_FRONTEND=noninteractive "${install[@]}"
  elif command -v sudo >/dev/null 2>&1; then
    sudo apt-get update
    sudo DEBIAN_FRONTEND=noninteractive "${install[@]}"
  else
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Install them as root with:" >&2
    echo "  apt-get update && ${install[*]}" >&2
    echo "then run ./build.sh $mode again." >&2
    exit 1
  fi
fi

build_dir=build
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release ${ORBELO_CMAKE_ARGS:-}
cmake --build "$build_dir" --parallel

if [[ "$mode" == run ]]; then
  if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "Orbelo is built in $build_dir/app/, but there is no display to open its window." >&2
    echo "Start it from a desktop session, or under a virtual display:" >&2
    echo "  xvfb-run -a $build_dir/app/Orbelo" >&2
    exit 1
  fi
  exec "$build_dir/app/Orbelo"
fi

# The browser test installs its Node.js packages beside itself.
if [[ -f tests/browser/package.json ]]; then
  # The tests drive the browsers installed above: nothing may download a browser.
  (cd tests/browser && PUPPETEER_SKIP_DOWNLOAD=1 PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)
fi
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)"
