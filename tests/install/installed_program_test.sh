#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR, moves the tree elsewhere, and checks what a user
# gets: an album made by the installed pictavo-cli with the installed worker and template sets,
# the same as the build tree's; a valid desktop entry, metainfo and icon set; manuals that
# render; bash completion; and a Debian package that holds exactly the installed files and
# whose purge removes the machine-wide store.
set -euo pipefail
build=$(realpath "$1")
pictures=$(realpath "$2")
tmp=$(mktemp -d "${TMPDIR:-/tmp}/pictavo-installed-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
app=example.kelvaro.Pictavo

DESTDIR=$tmp/dest cmake --install "$build" --prefix /usr >/dev/null
(cd "$tmp/dest" && find . -mindepth 1 ! -type d | sed 's|^\./|/|' | sort) >"$tmp/installed.txt"
# Moved away from where it was installed: the programs find their parts relative to themselves.
mv "$tmp/dest/usr" "$tmp/moved"
root=$tmp/moved
cli=$root/bin/pictavo-cli
export XDG_CONFIG_HOME=$tmp/config PICTAVO_SYSTEM_CONFIG_DIR=$tmp/system
unset PICTAVO_WORKER_DIR

# --- The album, from the installed parts only --------------------------------------------
album() {  # program target [status]
    local status=0
    mkdir -p "$2"
    "$1" --source "$pictures" --target "$2" --title "Installed" --template light \
        --style Web-album --clear --quiet || status=$?
    [ "$status" -eq "${3:-0}" ] || fail "$1 ended with $status instead of ${3:-0}"
}
album "$cli" "$tmp/album"
album "$build/bin/pictavo-cli" "$tmp/album-from-build"
# pictavo-cli's record of how it made each picture names its own worker: not album content.
diff -r -x .pictavo-album "$tmp/album" "$tmp/album-from-build" >/dev/null ||
    fail "the installed program's album differs from the build tree's"
ls "$tmp/album"/thumb_*.jpg >/dev/null || fail "the installed program wrote no thumbnail"

# The sets listed are those installed: one removed there is gone from the list.
rm -r "$root/share/pictavo/templates/dark"
[ "$("$cli" --list-templates)" = light ] || fail "--list-templates did not list the installed sets"
# The worker run is the installed one: without it no picture is written.
mv "$root/libexec/pictavo/process" "$tmp/process"
album "$cli" "$tmp/album-without-worker" 1
mv "$tmp/process" "$root/libexec/pictavo/process"

# --- Desktop entry, metainfo, icons ------------------------------------------------------
desktop=$root/share/applications/$app.desktop
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net --explain "$root/share/metainfo/$app.metainfo.xml" >"$tmp/appstream.txt" ||
    fail "the metainfo is not valid: $(cat "$tmp/appstream.txt")"
[ -x "$root/bin/$(sed -n 's/^Exec=//p' "$desktop")" ] || fail "the desktop entry starts no installed program"
[ "$(sed -n 's/^Icon=//p' "$desktop")" = "$app" ] || fail "the desktop entry names another icon"
icons=$root/share/icons/hicolor
[ -f "$icons/scalable/apps/$app.svg" ] || fail "no scalable icon"
for size in 16 24 32 48 64 128 256 512; do
    file -b "$icons/${size}x${size}/apps/$app.png" | grep -q "PNG image data, $size x $size," ||
        fail "the ${size}x$size icon is not a PNG of that size"
done

# --- Manual pages ------------------------------------------------------------------------
for page in pictavo-cli Pictavo process; do
    text=$(MANWIDTH=80 man -l --warnings "$root/share/man/man1/$page.1.gz" 2>"$tmp/man-warnings.txt")
    [ ! -s "$tmp/man-warnings.txt" ] || fail "$page(1) renders with warnings: $(cat "$tmp/man-warnings.txt")"
    grep -q "^NAME" <<<"$text" && grep -q "^ *$page - " <<<"$text" || fail "$page(1) has no NAME line"
done
man -l "$root/share/man/man1/pictavo-cli.1.gz" 2>/dev/null | grep -q -- "--list-styles" ||
    fail "pictavo-cli(1) does not hold the options of --help"

# --- bash completion ---------------------------------------------------------------------
completes() {  # expected words...
    COMP_LINE="${words[*]}" COMP_POINT=${#COMP_LINE} COMP_CWORD=$((${#words[@]} - 1))
    COMP_WORDS=("${words[@]}") COMPREPLY=()
    # As the shell calls it: outside this script's strict mode.
    set +eu
    _pictavo_cli "$cli" "${words[-1]}" "${words[-2]}"
    set -eu
    [ "${COMPREPLY[*]}" = "$*" ] || fail "completing '${words[*]}' gave '${COMPREPLY[*]}', not '$*'"
}
# shellcheck source=/dev/null
source /usr/share/bash-completion/bash_completion
# shellcheck source=/dev/null
source "$root/share/bash-completion/completions/pictavo-cli"
words=("$cli" --list-t) && completes --list-templates
words=("$cli" --template "") && completes light
words=("$cli" --style "Single\\ page\\ 5") && completes "Single\\ page\\ 5\\ cols"
words=("$cli" --style "\"Single page 6") && completes "Single page 6 cols"
# A set whose name holds a wildcard is offered as it is, whatever files the current folder holds.
cp -r "$root/share/pictavo/templates/light" "$root/share/pictavo/templates/l?ght"
mkdir "$tmp/here" && touch "$tmp/here/light"
(cd "$tmp/here" && words=("$cli" --template l) && completes "l\\?ght" light)

# --- The Debian package holds what `cmake --install` installs ----------------------------
cpack -G DEB -B "$tmp/deb" --config "$build/CPackConfig.cmake" >/dev/null
deb=$(ls "$tmp"/deb/pictavo_*.deb)
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print substr($6, 2) }' | sort >"$tmp/packaged.txt"
diff "$tmp/installed.txt" "$tmp/packaged.txt" || fail "the package's files differ from the installed ones"
depends=$(dpkg-deb -f "$deb" Depends)
# libpng only through the codec module beside the worker: its libraries count too.
for library in libc6 libqt6widgets6 libpng16-16; do
    grep -q "$library" <<<"$depends" || fail "the package does not depend on $library: $depends"
done

# --- A purge takes away the machine-wide store the wizard wrote, and only that -----------
dpkg-deb -e "$deb" "$tmp/control"
postrm() {  # action
    DPKG_ROOT=$tmp/root "$tmp/control/postrm" "$1" || fail "postrm $1 failed"
}
store=$tmp/root/etc/pictavo
mkdir -p "$store"
touch "$store/system.reg" "$store/system.reg.lock" "$store/system.reg.Xy12Ab" "$store/.partial-k3v9qa"
postrm remove
[ -f "$store/system.reg" ] || fail "a remove took the machine-wide store away"
postrm purge
[ ! -e "$store" ] || fail "a purge left $(ls -A "$store")"
postrm purge
mkdir -p "$store" && touch "$store/system.reg" "$store/notes.txt"
postrm purge
[ "$(ls -A "$store")" = notes.txt ] || fail "a purge took or left the wrong files: $(ls -A "$store")"
echo "installed program: album, desktop files, manuals, completion, package and purge checked"
