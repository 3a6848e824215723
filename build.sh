#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# ./build.sh run   installs what is missing, builds the program in Release, starts Orbelo
# ./build.sh test  the same, builds everything (tests and benchmarks too), runs the whole
#                  test suite (no display needed)
# ./build.sh package  the same install, builds the program in Release and writes its Debian
#                  package orbelo_<version>_amd64.deb and its source archive into build/
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-}
if [[ "$mode" != run && "$mode" != test && "$mode" != package ]]; then
  echo "Usage: ./build.sh run | test | package" >&2
  exit 2
fi

# Debian packages: the compiler and build tools, Qt 6 Widgets, the GIF encoder and the
# palette quantiser of the animation, the test and benchmark libraries, the fixed-pitch
# font of the tables, the SVG renderer of the icon, Qt's own texts in French, and Qt SVG
# for the strut drawing, the pages of a paper model and the picture saved as SVG (Qt Print
# Support, for the builder's sheet and the printed picture, is in qt6-base-dev), CGAL, whose
# corefinement builds the hubs to print, and libxcb, with which the start-up benchmark
# watches the X server.
packages=(g++ cmake ninja-build qt6-base-dev libgl-dev libgif-dev libimagequant-dev libgtest-dev libgmock-dev libbenchmark-dev libxcb1-dev libfontconfig-dev fonts-liberation librsvg2-bin qt6-translations-l10n qt6-svg-dev libcgal-dev)
if [[ "$mode" == package || "$mode" == test ]]; then
  # The package's dependencies found by dpkg-shlibdeps, which CPack runs on the files that
  # file(1) names as programs.
  packages+=(dpkg-dev file)
fi
if [[ "$mode" == test ]]; then
  # The browser tests of the viewer page: Debian's chromium and firefox-esr driven from Node.js.
  packages+=(chromium firefox-esr nodejs npm ca-certificates)
  # Outside readers of the mesh files.
  packages+=(admesh assimp-utils)
  # The checker of the desktop entry.
  packages+=(desktop-file-utils)
  # An outside reader of the animated GIF.
  packages+=(imagemagick)
  # The checkers of the package, of the software-centre entry and of the manual page.
  packages+=(lintian appstream man-db groff-base xz-utils binutils)
  # Outside readers of the builder's PDF sheet and of a paper model's PDF (pdftotext, pdfinfo).
  packages+=(poppler-utils)
fi

# One line before each stage that takes a while, so that a newcomer knows what is going on.
stage() { printf '==> %s\n' "$*"; }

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
  stage "Installing the missing Debian packages: ${missing[*]}"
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
stage "Configuring the build in $build_dir/ (CMake, Release)"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release ${ORBELO_CMAKE_ARGS:-}
if [[ "$mode" == run || "$mode" == package ]]; then
  # The program and the files it reads, nothing of the tests or the benchmarks.
  stage "Building Orbelo"
  cmake --build "$build_dir" --parallel --target Orbelo
else
  stage "Building Orbelo, its tests and its benchmarks"
  cmake --build "$build_dir" --parallel
fi

if [[ "$mode" == run ]]; then
  if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "Orbelo is built in $build_dir/app/, but there is no display to open its window." >&2
    echo "Start it from a desktop session, or under a virtual display:" >&2
    echo "  xvfb-run -a $build_dir/app/Orbelo" >&2
    exit 1
  fi
  stage "Starting $build_dir/app/Orbelo"
  exec "$build_dir/app/Orbelo"
fi

if [[ "$mode" == package ]]; then
  stage "Writing the Debian package and the source archive into $build_dir/"
  (cd "$build_dir" && cpack -G DEB && cpack --config CPackSourceConfig.cmake)
  version=$("$build_dir/app/Orbelo" --version)
  version=${version#Orbelo }
  echo "$build_dir/orbelo_${version}_amd64.deb: install it with  sudo apt install ./$build_dir/orbelo_${version}_amd64.deb"
  echo "$build_dir/orbelo-${version}-source.tar.xz: its source, to pass on with it"
  exit 0
fi

# The browser test installs its Node.js packages beside itself.
if [[ -f tests/browser/package.json ]]; then
  # The tests drive the browsers installed above: nothing may download a browser.
  stage "Installing the Node.js packages of the browser tests (npm ci)"
  (cd tests/browser && PUPPETEER_SKIP_DOWNLOAD=1 PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)
fi
stage "Running the tests"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)"
