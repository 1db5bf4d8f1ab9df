#!/usr/bin/env bash
# Installs what Quillet needs to build, test and run on Debian 12.
# Run as root; only missing packages are installed.
#   tools/install-deps.sh --check   only tells (exit 1) whether any is missing
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    qt6-base-dev libgl1-mesa-dev libqscintilla2-qt6-dev qt6-translations-l10n
    libpcre2-dev
    libphp8.2-embed php8.2-dev php8.2-cli php8.2-mbstring
    php8.2-bcmath php8.2-xml php8.2-sqlite3 php8.2-zip php8.2-curl zlib1g-dev libzstd-dev libxxhash-dev
    libgtest-dev libgmock-dev
    fonts-noto-cjk fonts-wqy-microhei
    xvfb xauth x11-apps x11-utils libxcb1-dev libxcb-damage0-dev
    python3 unicode-data
    clang libclang-rt-14-dev
    lintian appstream desktop-file-utils xdotool
    # The Windows runtime: PHP's source package, cross-built and run under wine.
    dpkg-dev patch gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix
    libz-mingw-w64-dev mingw-w64-tools wine wine64
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: everything is installed"
    exit 0
fi
if [ "${1:-}" = "--check" ]; then
    echo "install-deps: missing: ${missing[*]}"
    exit 1
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: run as root to install: ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
