#!/usr/bin/env bash
# Tries the installed Quillet as its user would, on a virtual X display: starts
# `quillet` from PATH, makes a project in the home folder through 新建工程, types a
# script, builds it with 编译 → 生成, runs the executable and writes a screenshot.
#   tools/try-installed.sh OUT.png
# Run it as an ordinary user: the program's folder is then not writable.
set -euo pipefail
out=$1
here=$(cd "$(dirname "$0")" && pwd)
quillet=$(command -v quillet) || { echo "try-installed: quillet is not on PATH" >&2; exit 1; }
echo "try-installed: $quillet as $(id -un), HOME=$HOME"

tmp=$(mktemp -d)
name="try$$"
project="$HOME/$name"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$tmp" "$project"
}
trap cleanup EXIT
fail() {
    echo "try-installed: $1" >&2
    [ ! -s "$tmp/quillet.log" ] || sed 's/^/  quillet: /' "$tmp/quillet.log" >&2
    exit 1
}

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$tmp/display")"

(cd "$HOME" && exec env -u QT_QPA_PLATFORM "$quillet" >"$tmp/quillet.log" 2>&1) &
pids+=($!)
main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quillet$' | head -1) ||
    fail "the main window was not shown within 20 s"

# 文件 → 新建工程 through the menu: a click opens it, Down reaches the first item.
xdotool mousemove --window "$main" 21 8 click 1
sleep 0.3
xdotool key Down Return
dialog=
for _ in $(seq 50); do
    dialog=$(xdotool search --onlyvisible --class quillet | grep -vx "$main" | head -1 || true)
    [ -n "$dialog" ] && break
    sleep 0.1
done
[ -n "$dialog" ] || fail "新建工程 showed no window"
# 工程路径 is left as it comes: the program's folder is not writable, so it is the home folder.
xdotool mousemove --window "$dialog" 450 68 click 1 type "$name" # 文件名
xdotool mousemove --window "$dialog" 386 294 click 1                          # 完成
sleep 0.5

xdotool mousemove --window "$main" 300 100 click 1
xdotool type --delay 2 '<?php echo "hello from ", strtoupper("quillet"), "\n";'
xdotool key F7 # 编译 → 生成
for _ in $(seq 100); do [ -x "$project/Debug/$name" ] && break; sleep 0.2; done
[ -x "$project/Debug/$name" ] || fail "生成 wrote no executable into $project/Debug"
got=$("$project/Debug/$name")
[ "$got" = "hello from QUILLET" ] || fail "the executable printed '$got'"
echo "try-installed: project made in $project, built, and its executable printed '$got'"

xwd -silent -id "$main" >"$tmp/main.xwd"
python3 "$here/xwd_to_png.py" "$tmp/main.xwd" "$out"
echo "try-installed: wrote $out"
