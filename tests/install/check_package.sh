#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_package.sh BUILD_DIR SOURCE_DIR
# The Debian package made from the build folder, as dpkg and lintian see it: the files of
# the install list under /usr and nothing else, the libraries the program links among its
# dependencies, no lintian error, the program in it answering, one version everywhere;
# and the source archive that goes with it.
set -uo pipefail
build=$1
source=$2
here=$(cd "$(dirname "$0")" && pwd)
sizes="16 22 24 32 48 64 128 256"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
declare -A package_of=([cpack]=cmake [dpkg-deb]=dpkg [dpkg-shlibdeps]=dpkg-dev [lintian]=lintian [file]=file
                       [xz]=xz-utils [readelf]=binutils)
for tool in "${!package_of[@]}"; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (Debian package ${package_of[$tool]})" >&2; exit 1; }
done
work=$(mktemp -d /tmp/orbelo-package-XXXXXX)
trap 'rm -rf "$work"' EXIT

version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$build/app/Orbelo" --version) || { echo "FAIL: Orbelo --version" >&2; exit 1; }
version=${version#Orbelo }
if ! (cd "$build" && cpack -G DEB -B "$work") >"$work/cpack.log" 2>&1; then
  echo "FAIL: cpack -G DEB:" >&2; cat "$work/cpack.log" >&2; exit 1
fi
deb=$work/orbelo_${version}_amd64.deb
[[ -f "$deb" ]] || { echo "FAIL: no $(basename "$deb"); cpack made: $(ls "$work")" >&2; exit 1; }

# The control fields.
[[ "$(dpkg-deb -f "$deb" Package)" == orbelo ]] || fail "the package is not named orbelo"
[[ "$(dpkg-deb -f "$deb" Version)" == "$version" ]] || fail "the package's version is not $version"
[[ "$(dpkg-deb -f "$deb" Architecture)" == amd64 ]] || fail "the package is not for amd64"

# Every library the program itself links (its NEEDED entries, as ld.so finds them) is
# provided by a package its Depends names, and so is what it loads without linking; apt
# brings what those need in turn.
depends=$(dpkg-deb -f "$deb" Depends)
depends_names=$(tr ',|' '\n\n' <<<"$depends" | sed -E 's/\(.*\)//; s/^ +//; s/ +$//' | sort -u)
for name in qt6-qpa-plugins qt6-translations-l10n fonts-liberation; do
  grep -qx "$name" <<<"$depends_names" || fail "Depends does not name $name: $depends"
done
needed=$(readelf -d "$build/app/Orbelo" | sed -nE 's/.*\(NEEDED\).*\[(.*)\]$/\1/p')
[[ -n "$needed" ]] || fail "readelf finds no library the program links"
while read -r library path; do
  [[ -z "$path" ]] && continue
  grep -qxF "$library" <<<"$needed" || continue
  owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(readlink -f "$path")" 2>/dev/null)
  owner=${owner%%:*}
  [[ -n "$owner" ]] || { fail "no Debian package holds $path ($library)"; continue; }
  grep -qx "$owner" <<<"$depends_names" || fail "the program links $library from $owner, which Depends does not name: $depends"
done < <(ldd "$build/app/Orbelo" | awk '$2 == "=>" && $3 ~ /^\// {print $1, $3}')

# Exactly the files of the install list, under /usr, owned by root.
expected=()
while read -r line; do
  [[ -z "$line" || "$line" == \#* ]] && continue
  if [[ "$line" == *'<size>'* ]]; then
    for s in $sizes; do expected+=("usr/${line//<size>/$s}"); done
  else
    expected+=("usr/$line")
  fi
done <"$here/installed_files.txt"
listing=$(dpkg-deb -c "$deb")
want=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
got=$(awk '$1 !~ /^d/ {print $6}' <<<"$listing" | sed 's|^\./||' | LC_ALL=C sort)
[[ "$got" == "$want" ]] || fail "the package's files differ from the install list:$(diff <(echo "$want") <(echo "$got") | sed 's/^/  /')"
awk '$2 != "root/root" {bad = 1} END {exit bad}' <<<"$listing" || fail "the package holds files not owned by root"
grep -qE '^l.* \./usr/bin/Orbelo -> \.\./lib/orbelo/Orbelo$' <<<"$listing" || fail "usr/bin/Orbelo is not a link to ../lib/orbelo/Orbelo"

# The program in the package starts from its link and finds its files; it is stripped,
# and its desktop entry starts it from /usr/bin.
dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb -x"
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY "$work/root/usr/bin/Orbelo" --version) || fail "the packaged Orbelo --version failed"
[[ "$answer" == "Orbelo $version" ]] || fail "the packaged Orbelo --version printed «$answer»"
[[ "$(file -b "$work/root/usr/lib/orbelo/Orbelo")" == *", stripped"* ]] || fail "the packaged program is not stripped"
grep -qx 'Exec=/usr/bin/Orbelo' "$work/root/usr/share/applications/fr.orbelo.Orbelo.desktop" ||
  fail "the packaged desktop entry does not start /usr/bin/Orbelo"

# lintian, Debian's checker of packages: no error. Its warnings are shown.
report=$(lintian --tag-display-limit 0 "$deb" 2>&1)
status=$?
((status <= 1)) || fail "lintian could not check the package: $report"
if grep -q '^E: ' <<<"$report"; then fail "lintian reports errors:"$'\n'"$(grep -E '^[EW]: ' <<<"$report")"; fi
grep '^W: ' <<<"$report" >&2

# One version: the program's, the package's, the changelog's, the software-centre entry's,
# the manual page's and the help document's, with the name of the source archive.
changelog=$(gzip -dc "$work/root/usr/share/doc/orbelo/changelog.gz" | head -1)
[[ "$changelog" == "orbelo ($version) "* ]] || fail "the changelog starts with «$changelog», not version $version"
grep -q "<release version=\"$version\"" "$work/root/usr/share/metainfo/fr.orbelo.Orbelo.metainfo.xml" ||
  fail "the software-centre entry has no release $version"
gzip -dc "$work/root/usr/share/man/man1/Orbelo.1.gz" | grep -q "^\.TH ORBELO 1 .*\"Orbelo $version\"" ||
  fail "the manual page is not that of version $version"
help_document=$source/resources/help/orbelo_aide.rtf
grep -qF "{\\b Orbelo}, version $version :" "$help_document" || fail "the help document does not say version $version"
grep -qF "orbelo-$version-source.tar.xz" "$help_document" || fail "the help document does not name the source archive of $version"
# The licence, said alike in the About sheet, the copyright file and the software-centre entry.
grep -qF "GPL-3.0-or-later" "$help_document" || fail "the help document does not name the licence GPL-3.0-or-later"
grep -qF "pourvu que" "$help_document" && fail "the help document still forbids modified copies"
grep -qx '<project_license>GPL-3.0-or-later</project_license>' <(sed 's/^ *//' "$work/root/usr/share/metainfo/fr.orbelo.Orbelo.metainfo.xml") ||
  fail "the software-centre entry does not name the licence GPL-3.0-or-later"
grep -qF "orbelo-$version-source.tar.xz" "$work/root/usr/share/doc/orbelo/copyright" ||
  fail "the copyright file does not name the source archive of $version"

# The source archive: the sources as they stand, with the licence, without the build.
if ! (cd "$build" && cpack --config CPackSourceConfig.cmake -B "$work/source") >"$work/cpack-source.log" 2>&1; then
  fail "cpack of the sources: $(cat "$work/cpack-source.log")"
else
  archive=$work/source/orbelo-$version-source.tar.xz
  contents=$(tar -tJf "$archive" 2>&1) || fail "the source archive cannot be read: $contents"
  for f in LICENSE README.md CMakeLists.txt build.sh main.cpp resources/man/Orbelo.1.in tests/install/check_package.sh; do
    grep -qx "orbelo-$version-source/$f" <<<"$contents" || fail "the source archive lacks $f"
  done
  if grep -qE '/\.git/|/CMakeCache\.txt$|/node_modules/' <<<"$contents"; then
    fail "the source archive holds history or build files: $(grep -E '/\.git/|/CMakeCache\.txt$|/node_modules/' <<<"$contents" | head -5)"
  fi
  cmp -s <(tar -xOJf "$archive" "orbelo-$version-source/LICENSE") /usr/share/common-licenses/GPL-3 ||
    fail "the archive's LICENSE is not the text of the GPL version 3"
fi

if ((failures)); then exit 1; fi
echo "package $(basename "$deb"): ${#expected[@]} files as the install list has them, no lintian error"
