#!/usr/bin/env bash
# A wine prefix for the Windows tests, made before them and removed after:
#   wine_prefix.sh make DIR      a fresh prefix, its wineserver left running
#   wine_prefix.sh remove DIR    the wineserver ended, the prefix removed
# Headless and quiet: no display is needed and wine's own messages are off.
set -euo pipefail
action=$1
export WINEPREFIX=$2
export WINEDEBUG=-all
case $action in
    make)
        rm -rf "$WINEPREFIX"
        # The first program run makes the prefix. Without 32-bit wine it
        # notes that syswow64's rundll32.exe is missing, which is harmless.
        wine cmd /c exit 0 >/dev/null 2>&1 || true
        test -d "$WINEPREFIX/drive_c/windows"
        ;;
    remove)
        wineserver -k 2>/dev/null || true
        rm -rf "$WINEPREFIX"
        ;;
    *)
        echo "usage: $0 make|remove DIR" >&2
        exit 2
        ;;
esac
