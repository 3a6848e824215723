#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_manual_page.sh BUILD_DIR
# The manual page as man and groff read it: no warning, a whatis line, its sections, and
# exactly the options that "Orbelo --help" lists, each as an entry of its OPTIONS section.
set -uo pipefail
build=$1
page=$build/man/Orbelo.1
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
for tool in man groff lexgrog; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (Debian packages man-db, groff-base)" >&2; exit 1; }
done
[[ -f "$page" ]] || { echo "FAIL: no manual page $page" >&2; exit 1; }

# No warning from groff at its strictest, nor from man as lintian runs it.
report=$(groff -k -ww -man -Tutf8 -z "$page" 2>&1) || fail "groff failed: $report"
[[ -z "$report" ]] || fail "groff warns: $report"
report=$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) || fail "man failed: $report"
[[ -z "$report" ]] || fail "man warns: $report"
whatis=$(lexgrog "$page" 2>&1)
[[ "$whatis" == *'"Orbelo - étude et visualisation des dômes géodésiques"' ]] || fail "lexgrog reads the name line as: $whatis"

# Rendered wide, so that no entry is broken; the dashes as the user types them.
rendered=$(LC_ALL=C.UTF-8 MANWIDTH=250 man -l "$page" 2>/dev/null | sed 's/\xe2\x80\x90/-/g; s/\xe2\x88\x92/-/g')
for heading in NOM SYNOPSIS DESCRIPTION OPTIONS FICHIERS ENVIRONNEMENT 'CODE DE RETOUR' EXEMPLES LICENCE; do
  grep -qx "$heading" <<<"$rendered" || fail "the page has no section $heading"
done
grep -q 'GPL-3.0-or-later' <<<"$rendered" || fail "the page does not name the licence"

# The options of the help: every line whose first sign is a dash starts an entry.
help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$build/app/Orbelo" --help) || fail "Orbelo --help failed"
help_entries=$(grep -E '^ +-' <<<"$help" | sed -E 's/^ +//' | grep -oE '^(-[A-Za-z], )?--[a-z][a-z0-9-]*' | LC_ALL=C sort -u)
[[ -n "$help_entries" ]] || fail "Orbelo --help lists no option"
# The entries of the OPTIONS section: the lines indented once, up to the next section.
options=$(awk '/^OPTIONS$/ {on = 1; next} /^[A-Z]/ {on = 0} on' <<<"$rendered")
page_entries=$(grep -E '^ {7}-' <<<"$options" | sed -E 's/^ +//' | grep -oE '^(-[A-Za-z], )?--[a-z][a-z0-9-]*' | LC_ALL=C sort -u)
[[ "$page_entries" == "$help_entries" ]] ||
  fail "the page's options differ from those of --help:$(diff <(echo "$help_entries") <(echo "$page_entries") | sed 's/^/  /')"
# The synopsis starts with the program alone, which opens the window.
synopsis=$(awk '/^SYNOPSIS$/ {on = 1; next} /^[A-Z]/ {on = 0} on' <<<"$rendered")
grep -qxE ' +Orbelo' <<<"$synopsis" || fail "the synopsis does not start with Orbelo alone: $synopsis"
grep -qE '^ +Orbelo -h \| --help$' <<<"$synopsis" || fail "the synopsis has no line for the help: $synopsis"

if ((failures)); then exit 1; fi
echo "manual page: $(wc -l <<<"$help_entries") options, as --help lists them"
