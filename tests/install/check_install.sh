#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_install.sh BUILD_DIR DESKTOP_FILE_VALIDATE
set -uo pipefail
build=$1
validate=$2
here=$(cd "$(dirname "$0")" && pwd)
# The usual sizes of an application icon in the hicolor theme.
sizes="16 22 24 32 48 64 128 256"
prefix=$(mktemp -d /tmp/orbelo-install-XXXXXX)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install" >&2; exit 1; }

# Exactly the files of the install list, and nothing of the tests or the build.
expected=()
while read -r line; do
  [[ -z "$line" || "$line" == \#* ]] && continue
  if [[ "$line" == *'<size>'* ]]; then
    for s in $sizes; do expected+=("${line//<size>/$s}"); done
  else
    expected+=("$line")
  fi
done <"$here/installed_files.txt"
want=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
got=$(cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort)
[[ "$got" == "$want" ]] || fail "installed files differ:$(diff <(echo "$want") <(echo "$got") | sed 's/^/  /')"

# The command on the PATH is a link to the program among its files.
[[ -L "$prefix/bin/Orbelo" && "$(readlink -f "$prefix/bin/Orbelo")" == "$(readlink -f "$prefix/lib/orbelo/Orbelo")" ]] ||
  fail "bin/Orbelo does not lead to lib/orbelo/Orbelo"
[[ -x "$prefix/lib/orbelo/Orbelo" ]] || fail "lib/orbelo/Orbelo is not executable"
version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/Orbelo" --version) || fail "the installed Orbelo --version failed"
[[ "$version" =~ ^Orbelo\ [0-9]+\.[0-9]+ ]] || fail "the installed Orbelo --version printed «$version»"

# The files it reads are those of the build.
for f in Orbelo.bin Orbelo.htm Orbelo_formulaire.bmp orbelo_viewer.js; do
  cmp -s "$build/app/$f" "$prefix/lib/orbelo/$f" || fail "lib/orbelo/$f differs from the build's"
done

# The desktop entry: French texts, the categories asked, checked by desktop-file-validate.
entry=$prefix/share/applications/fr.orbelo.Orbelo.desktop
# The command is the installed program, found even without the prefix's bin on the PATH.
for line in 'Name=Orbelo' 'Comment=Etude et visualisation des dômes géodésiques' "Exec=$prefix/bin/Orbelo" 'Icon=orbelo' \
            'Categories=Education;Math;'; do
  grep -qxF "$line" "$entry" || fail "the desktop entry has no line «$line»"
done
if [[ -n "$validate" ]]; then
  report=$("$validate" "$entry" 2>&1) || fail "desktop-file-validate: $report"
  if grep -qE ': (error|warning):' <<<"$report"; then fail "desktop-file-validate: $report"; fi
else
  echo "desktop-file-validate is missing (Debian package desktop-file-utils): the entry is not validated" >&2
  skipped=1
fi

# The software-centre entry, checked by AppStream's own validator, with the desktop entry
# and the icon it names in the same tree.
if command -v appstreamcli >/dev/null; then
  report=$(appstreamcli validate --no-net "$prefix/share/metainfo/fr.orbelo.Orbelo.metainfo.xml" 2>&1) ||
    fail "appstreamcli validate: $report"
  report=$(appstreamcli validate-tree --no-net "$prefix" 2>&1) || fail "appstreamcli validate-tree: $report"
else
  fail "appstreamcli is missing (Debian package appstream): the software-centre entry is not validated"
fi

# The manual page and its second name, the licence and the changelog beside the program.
[[ -L "$prefix/share/man/man1/orbelo.1.gz" && "$(readlink -f "$prefix/share/man/man1/orbelo.1.gz")" == \
   "$(readlink -f "$prefix/share/man/man1/Orbelo.1.gz")" ]] || fail "man1/orbelo.1.gz does not lead to man1/Orbelo.1.gz"
cmp -s <(gzip -dc "$prefix/share/man/man1/Orbelo.1.gz") "$build/man/Orbelo.1" || fail "man1/Orbelo.1.gz is not the build's page"
grep -q '^License: GPL-3+$' "$prefix/share/doc/orbelo/copyright" || fail "the copyright file names no GPL-3+ licence"

# Each PNG has the size of its folder: width and height from the IHDR chunk.
for s in $sizes; do
  png=$prefix/share/icons/hicolor/${s}x${s}/apps/orbelo.png
  [[ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" == 89504e470d0a1a0a ]] || { fail "$png is not a PNG"; continue; }
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [[ "$w" == "$s" && "$h" == "$s" ]] || fail "$png is ${w}x${h}, not ${s}x${s}"
done
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/orbelo.svg" || fail "the scalable icon is not SVG"

if ((failures)); then exit 1; fi
if [[ -n "${skipped:-}" ]]; then exit 77; fi
echo "install into $prefix: ${#expected[@]} files as expected"
