#!/usr/bin/env bash
# Installs the build into a temporary root twice (cmake --install with DESTDIR, and the
# .deb from CPack unpacked), then runs the installed papyra-cli: it must start, find the
# installation data under share/papyra and make a document database from its template.
# Prints "N passed, N failed" and fails on any failed check.
set -uo pipefail
build=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset PAPYRA_APPDIR
export PAPYRA_CONFIG_DIR=$work/config HOME=$work/home XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME"

passed=0
failed=0
check() {
  local what=$1
  shift
  if "$@" >"$work/out" 2>&1; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $what"
    sed 's/^/    /' "$work/out" | head -20
  fi
}

# The installed programs, run from a root: they find their data through ../share/papyra.
installed_checks() {
  local root=$1 label=$2
  local cli=$root/usr/bin/papyra-cli
  check "$label: papyra and papyra-cli in bin/" test -x "$root/usr/bin/papyra" -a -x "$cli"
  check "$label: papyra-scripteditor in bin/" test -x "$root/usr/bin/papyra-scripteditor"
  check "$label: catalogue, layouts, scripts and the empty database in share/papyra" \
    test -f "$root/usr/share/papyra/forms.xml" -a -f "$root/usr/share/papyra/empty.gdb" \
         -a -f "$root/usr/share/papyra/Forms/zestawienie_vat.xml" -a -f "$root/usr/share/papyra/Druki/demo_rachunek.scr"
  # The server's set-up finds the template beside itself.
  check "$label: office-server beside the empty database, with its guide" \
    test -x "$root/usr/share/papyra/office-server" -a -f "$root/usr/share/papyra/office.md"
  check "$label: office-server --help" bash -c "'$root/usr/share/papyra/office-server' --help | grep -q -- '--no-system'"
  check "$label: desktop entry and icon" \
    test -f "$root/usr/share/applications/papyra.desktop" -a -f "$root/usr/share/icons/hicolor/scalable/apps/papyra.svg"
  check "$label: papyra-cli --help" bash -c "'$cli' --help | grep -q '^Subcommands:'"
  # --help and --version print and end, without a display.
  for program in papyra papyra-cli papyra-scripteditor; do
    check "$label: $program --version" bash -c "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 20 '$root/usr/bin/$program' --version | grep -qx '$program [0-9.]*'"
    check "$label: manual page of $program" \
      bash -c "zcat '$root/usr/share/man/man1/$program.1.gz' | grep -q '^\.TH $(echo "$program" | tr a-z A-Z) 1'"
  done
  check "$label: papyra --help" bash -c "env -u DISPLAY QT_QPA_PLATFORM=xcb timeout 20 '$root/usr/bin/papyra' --help | grep -q '/DATABASE:PLIK'"
  check "$label: papyra-cli words" bash -c "'$cli' words 12.50 | grep -q 'dwanaście'"
  # The database template is found in the installed data directory, not beside the binary.
  check "$label: a database made from the installed template" \
    bash -c "'$cli' db create '$work/$label.gdb' && test -s '$work/$label.gdb'"
  # A print script of the installed data runs.
  check "$label: an installed print script runs" \
    bash -c "cd '$work' && '$cli' print '$root/usr/share/papyra/Druki/demo_rachunek.scr' --dump | grep -q ."
}

# 1. cmake --install into a temporary root.
check "cmake --install with DESTDIR" env DESTDIR="$work/root" cmake --install "$build" --prefix /usr
installed_checks "$work/root" install

# 2. The .deb.
check "cpack -G DEB" bash -c "cd '$work' && cpack -G DEB --config '$build/CPackConfig.cmake' -B '$work/pkg'"
deb=$(ls "$work"/pkg/*.deb 2>/dev/null | head -1)
check "a .deb was made" test -n "$deb"
if [[ -n "$deb" ]]; then
  expected=$(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$source_dir/scripts/packages/runtime" | grep -v '^$' | paste -sd, | sed 's/,/, /g')
  check "the .deb depends on the runtime packages of install-deps" \
    bash -c "dpkg-deb -f '$deb' Depends | grep -qxF '$expected'"
  check "the .deb is named papyra" bash -c "dpkg-deb -f '$deb' Package | grep -qx papyra"
  # lintian (scripts/packages/build) checks the package as Debian would.
  check "lintian reports no error on the .deb" lintian --fail-on error "$deb"
  check "dpkg-deb -x into a temporary root" dpkg-deb -x "$deb" "$work/debroot"
  installed_checks "$work/debroot" deb
fi

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
