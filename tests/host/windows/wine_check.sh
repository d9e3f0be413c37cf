#!/usr/bin/env bash
# Runs the Win32 host (built with the recording stand-ins into the folder given as $1) under Wine
# on a private Xvfb, in a fresh Wine prefix, and checks what it did. Every Wine call is bounded
# in time; the prefix, the wineserver and the X server are ours and go at the end.
set -uo pipefail
build=$(cd "${1:?usage: wine_check.sh <windows build folder>}" && pwd)
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
xvfb_pid=
cleanup() {
  timeout 20 wineserver -k >/dev/null 2>&1
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$work/display")

timeout 90 wineboot -i >/dev/null 2>&1 || timeout 90 wineboot -i >/dev/null 2>&1 || { echo "wineboot failed"; exit 1; }
reg() { timeout 30 wine reg "$@" /f >/dev/null 2>&1; }
restart_wineserver() { timeout 20 wineserver -k >/dev/null 2>&1; timeout 20 wineserver -w >/dev/null 2>&1; true; }
# Without a desktop of its own every DestroyWindow waits for a window manager.
reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default
reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1920x1080
personalize='HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize'
set_dpi() { reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1"; restart_wineserver; }

host='Z:'$(echo "$build/trovel_app.exe" | tr / '\\')
cd "$work"  # the host must not depend on the working directory
failures=0
out=
log=
# run <name> <driver arguments...>: the driver's output in $out, the stand-ins' log in $log.
run() {
  local name=$1; shift
  export TROVEL_STUB_LOG=$work/$name.log
  for _ in 1 2; do
    : >"$TROVEL_STUB_LOG"
    out=$(timeout 40 wine "$build/trovel_host_driver.exe" "$1" "$host" "${@:2}" 2>/dev/null | tr -d '\r')
    # Under load Wine now and then fails a CreateProcess with an internal error: one more try.
    grep -q '^cannot start host' <<<"$out" || break
  done
  log=$(tr -d '\r' <"$TROVEL_STUB_LOG")
}
check() {  # check <description> <condition...>
  local description=$1; shift
  if "$@"; then
    echo "ok   $description"
  else
    echo "FAIL $description"
    sed 's/^/       driver: /' <<<"$out"
    sed 's/^/       log: /' <<<"$log"
    failures=$((failures + 1))
  fi
}
has() { grep -qxF -- "$2" <<<"$1"; }
lacks() { ! grep -qF -- "$2" <<<"$1"; }
lines() { grep -E -- "$2" <<<"$1"; }
after() { sed -n "/^driver $2\$/,/^driver /p" <<<"$1"; }

versions=$(strings -el "$build/trovel_app.exe")
for text in com.kestrow 'Trovel - Animal Feed Management' 1.2.1+4 trovel_app trovel_app.exe Trovel; do
  check "version block holds \"$text\"" has "$versions" "$text"
done

reg add "$personalize" /v AppsUseLightTheme /t REG_DWORD /d 1
restart_wineserver  # the desktop setting takes effect; 96 dpi is the fresh prefix's own
run plain run 'a "b c"'
check "96 dpi: window at (10,10) 1280x720" has "$out" "window 10 10 1280 720"
check "the view fills the client area" grep -qE '^created client ([0-9]+)x([0-9]+) child 0,0 \1x\2$' <<<"$out"
check "closing ends with exit code 0" has "$out" "exit 0"
check "the message loop ran" has "$log" "message loop running"
check "arguments a and b c, without the program name" \
  test "$(lines "$log" '^argument')" = $'argument[0]=a\nargument[1]=b c'
check "project: data paths, default entry, options 0" \
  has "$log" 'project assets=data\assets icu=data\icudtl.dat aot=data\app.so entrypoint= options=0,0'
expected_plugins=$'registrar trovel.connectivity\nregister connectivity\nplugin set trovel.connectivity
registrar trovel.cloud_core
registrar trovel.secure_storage\nregister secure_storage\nplugin set trovel.secure_storage
registrar trovel.printing\nregister printing\nplugin set trovel.printing
registrar trovel.share\nregister share\nplugin set trovel.share
registrar trovel.url_launcher\nregister url_launcher\nplugin set trovel.url_launcher'
check "six plug-ins registered in order" \
  test "$(lines "$log" '^(registrar|register|plugin set) ')" = "$expected_plugins"
check "AppsUseLightTheme 1: light title bar asked for" has "$log" "dwm attribute 20 value 0 size 4"
check "shown after the first frame, released at the end" \
  test "$(lines "$log" '^(force redraw|frame drawn|release)$')" = $'force redraw\nframe drawn\nrelease'
check "started from the desktop without a debugger: no console made" lacks "$log" "alloc console"

run utf16 invalid-utf16
check "an argument that is not UTF-16 arrives empty, in its place" \
  test "$(lines "$log" '^argument')" = $'argument[0]=a\nargument[1]=\nargument[2]=b c'

run messages messages
check "WM_SIZE moves the view over the new client area" \
  grep -qE '^resized client ([0-9]+)x([0-9]+) child 0,0 \1x\2$' <<<"$out"
check "WM_ACTIVATE focuses the view" has "$(after "$log" activate)" "view focus"
check "WM_FONTCHANGE reloads the engine's fonts" has "$(after "$log" 'font change')" "reload fonts"
check "WM_DPICHANGED applies the suggested rectangle" has "$out" "dpi changed 100 50 1000 600"
check "WM_DWMCOLORIZATIONCOLORCHANGED re-reads the theme (now dark)" \
  has "$(after "$log" 'theme change')" "dwm attribute 20 value 1 size 4"

TROVEL_STUB_HANDLES_MESSAGE=29 run hook font-change
check "a message the engine's hook handles gets its result" has "$out" "font change result 4242"
check "and no default handling" lacks "$log" "reload fonts"

TROVEL_STUB_NO_VIEW=1 run noview run
check "engine without a view: exit code 1" has "$out" "exit 1"
check "and the message loop never runs" lacks "$log" "message loop running"
check "and no plug-in is registered" lacks "$log" "registrar "
check "and the controller is released" has "$log" "release"

reg delete "$personalize" /v AppsUseLightTheme
TROVEL_STUB_CONSOLE=debugger run debugger run
check "under a debugger without a console: one is made and the engine resynced" \
  test "$(lines "$log" 'console|resync')" = $'attach console -1\nalloc console\nresync output streams'
check "no AppsUseLightTheme value: the title bar is left alone" lacks "$log" "dwm attribute"
TROVEL_STUB_CONSOLE=parent run parent run
check "started from a console: attached, none made" \
  test "$(lines "$log" 'console|resync')" = 'attach console -1'

set_dpi 120
run dpi120 run
check "120 dpi: window at (12,12) 1600x900" has "$out" "window 12 12 1600 900"
set_dpi 144
run dpi144 run
check "144 dpi: window at (15,15) 1920x1080" has "$out" "window 15 15 1920 1080"
check "and exit code 0" has "$out" "exit 0"

echo "$failures failed"
((failures == 0))
