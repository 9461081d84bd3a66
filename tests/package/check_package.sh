#!/usr/bin/env bash
# Builds the Debian package from a build tree, unpacks it into a scratch root and runs the programs
# from there as a user would after installing it: usage: check_package.sh BUILD_DIR
set -euo pipefail
build="$1"
scratch="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Polls until "$@" succeeds; fails after 30 s.
wait_for() {
  local what="$1"; shift
  for _ in $(seq 300); do
    "$@" && return 0
    sleep 0.1
  done
  fail "$what"
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack"; }
deb="$(ls "$scratch"/out/tinctor_*.deb)"
root="$scratch/root"
dpkg-deb -x "$deb" "$root"

echo "== package information"
info="$(dpkg-deb -I "$deb")"
echo "$info"
version="$(sed -n 's/^project(tinctor VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")"
grep -q "^ Package: tinctor$" <<<"$info" || fail "package name"
grep -q "^ Version: $version$" <<<"$info" || fail "version $version from the project"
depends="$(sed -n 's/^ Depends: //p' <<<"$info")"
for lib in libqt6widgets6 libqt6network6 libqt6serialport6 libqcustomplot libc6 libstdc++6 qt6-qpa-plugins; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

echo "== files"
for f in usr/bin/tinctor usr/bin/tinctor-sim usr/share/tinctor/TinctorV32.uir usr/share/tinctor/logo_tinctor.png \
         usr/share/applications/tinctor.desktop usr/share/icons/hicolor/48x48/apps/tinctor.png \
         usr/share/icons/hicolor/scalable/apps/tinctor.svg usr/share/man/man1/tinctor-sim.1.gz usr/share/man/man1/tinctor-cli.1.gz \
         usr/share/doc/tinctor/copyright; do
  [ -f "$root/$f" ] || fail "$f missing from the package"
done
[ -x "$root/usr/bin/tinctor-cli" ] || fail "tinctor-cli missing from the package"
[ ! -e "$root/usr/share/tinctor/README.md" ] || fail "the resource's README is not for users"
desktop-file-validate "$root/usr/share/applications/tinctor.desktop" || fail "desktop file"
gzip -t "$root/usr/share/man/man1/tinctor-sim.1.gz"

echo "== help texts"
"$root/usr/bin/tinctor-sim" --help | grep -q "^Usage: tinctor-sim" || fail "tinctor-sim --help"
"$root/usr/bin/tinctor-cli" --help | grep -q "^tinctor-cli" || fail "tinctor-cli --help"
gzip -t "$root/usr/share/man/man1/tinctor-cli.1.gz"

echo "== the program from the scratch root"
# Its own home and configuration directory, and a working directory that must stay empty.
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$scratch/cwd"
confdir="$XDG_CONFIG_HOME/tinctor"
touch "$scratch/before"

"$root/usr/bin/tinctor-sim" --port 0 --log "$scratch/sim.log" >"$scratch/sim.out" 2>&1 &
pids+=($!)
wait_for "tinctor-sim did not start" grep -q '^ready' "$scratch/sim.out"
port="$(sed -n 's/^listening tcp 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$scratch/sim.out")"

# Runs the installed program until CONDITION holds; it must still run then (it found its resource).
run_program() {
  local what="$1"; shift
  (cd "$scratch/cwd" && exec "$root/usr/bin/tinctor") >"$scratch/tinctor.out" 2>&1 &
  local pid=$!
  pids+=("$pid")
  for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || { cat "$scratch/tinctor.out" >&2; fail "tinctor ended: $what"; }
    "$@" && { kill "$pid"; wait "$pid" 2>/dev/null || true; return 0; }
    sleep 0.1
  done
  cat "$scratch/tinctor.out" >&2
  fail "$what"
}

# First start: the per-user directory is made, nothing is written.
run_program "no per-user directory on first start" test -d "$confdir"
[ -z "$(ls -A "$confdir")" ] || fail "first start wrote $(ls "$confdir")"

# Connection settings kept per user lead it to the simulator: identification, then the parameter read.
printf '1\n1\n1\n127.0.0.1\n%s\n' "$port" >"$confdir/ComSettings.cfg"
run_program "no identification and parameter read from the simulator" grep -q ' RX 00550003' "$scratch/sim.log"
grep -q ' RX 00550007' "$scratch/sim.log" || fail "no identification request"

written="$(find "$scratch" -newer "$scratch/before" -type f \
  ! -path "$scratch/sim.*" ! -path "$scratch/tinctor.out" ! -path "$confdir/*" ! -path "$HOME/.cache/*")"
[ -z "$written" ] || fail "files written outside $confdir: $written"
[ -z "$(ls -A "$scratch/cwd")" ] || fail "files written in the working directory"
echo "OK"
