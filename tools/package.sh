#!/usr/bin/env bash
# Builds the Debian package of Quillet (Release build in build-release/) into dist/,
# then checks it with lintian and its AppStream metadata with appstreamcli.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -eq 0 ]; then
    tools/install-deps.sh
else
    tools/install-deps.sh 2>/dev/null || sudo tools/install-deps.sh
fi

build=build-release
# Packaging installs only what install() names; skipping the "all" dependency
# keeps cpack from building every test first.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLET_WERROR=OFF -DQUILLET_BENCH=OFF \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$build" --target quillet quillet_docs -j "$(nproc)"
rm -rf dist
(cd "$build" && cpack -G DEB -B "$PWD/../dist" >/dev/null)
rm -rf dist/_CPack_Packages
deb=$(ls dist/quillet_*_amd64.deb)

echo "package: $deb ($(du -h "$deb" | cut -f1))"
dpkg-deb --field "$deb" Depends | sed 's/^/package: Depends: /'
echo "package: lintian:"
lintian --fail-on error "$deb" | sed 's/^/  /'
echo "package: appstreamcli validate:"
appstreamcli validate --no-net packaging/org.quillet.Quillet.metainfo.xml | sed 's/^/  /'
desktop-file-validate packaging/quillet.desktop
