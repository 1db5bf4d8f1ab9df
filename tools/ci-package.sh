#!/usr/bin/env bash
# CI: builds the Debian package, installs it with apt-get, lets an ordinary user
# start the installed program on a virtual display, then removes the package.
# Run as root on a machine where Quillet may be installed and removed.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/package.sh
deb=$(ls "$PWD"/dist/quillet_*_amd64.deb)

export DEBIAN_FRONTEND=noninteractive
apt-get install -y "$deb"
[ -x /usr/bin/quillet ] || { echo "ci-package: /usr/bin/quillet missing after install" >&2; exit 1; }

user=quillet-try
id "$user" >/dev/null 2>&1 || useradd --create-home --shell /bin/bash "$user"
tools=$(mktemp -d)
cp tools/try-installed.sh tools/xwd_to_png.py "$tools"
chmod -R a+rX "$tools"
runuser -u "$user" -- env -i HOME="/home/$user" PATH=/usr/bin:/bin \
    "$tools/try-installed.sh" "/home/$user/quillet.png"
rm -rf "$tools"

apt-get remove -y quillet
[ ! -e /usr/bin/quillet ] || { echo "ci-package: /usr/bin/quillet left after removal" >&2; exit 1; }
echo "ci-package: installed, started as $user, removed"
