#!/usr/bin/env bash
# Fetches Debian's php8.2 source package, unpacks it, applies our patch for
# the Windows build and prints the folder that holds the result.
#
#   fetch_php_source.sh CACHE_DIR PATCH
#
# apt-get runs with a sources list, state and cache of its own under
# CACHE_DIR, so the system's apt set-up is neither read nor changed. The
# wanted version is that of the installed libphp8.2-embed, so the Windows
# runtime is the PHP the Linux runtime is; when Debian's archive no longer
# serves that source (the security archive keeps only the newest), the
# newest version it does serve is taken, and a line on stderr says so.
set -euo pipefail

cache=$1
patch_file=$2
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)

installed=$(dpkg-query -W -f='${Version}' libphp8.2-embed)
patch_sum=$(sha256sum "$patch_file" | cut -c1-12)

# A folder already unpacked and patched for this patch is used as it is.
for ready in "$cache"/php8.2-*-"$patch_sum"/.ready; do
    if [ -e "$ready" ]; then
        dirname "$ready"
        exit 0
    fi
done

apt_dir="$cache/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/parts"
. /etc/os-release
cat > "$apt_dir/sources.list" <<LIST
deb-src http://deb.debian.org/debian ${VERSION_CODENAME} main
deb-src http://deb.debian.org/debian ${VERSION_CODENAME}-updates main
deb-src http://deb.debian.org/debian-security ${VERSION_CODENAME}-security main
LIST
apt_options=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/parts"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir"
    -o "Dir::Cache::archives=$apt_dir/archives"
    -o "Debug::NoLocking=1"
    -o "APT::Sandbox::User=root"
    -q
)
apt-get "${apt_options[@]}" update >&2

download="$cache/download"
mkdir -p "$download"
versions=$(apt-cache "${apt_options[@]}" showsrc php8.2 | sed -n 's/^Version: //p' | sort -r -V -u)
chosen=""
for version in "$installed" $versions; do
    if (cd "$download" && apt-get "${apt_options[@]}" source --download-only "php8.2=$version" >&2); then
        chosen=$version
        break
    fi
done
if [ -z "$chosen" ]; then
    echo "fetch_php_source: Debian serves no php8.2 source" >&2
    exit 1
fi
if [ "$chosen" != "$installed" ]; then
    echo "fetch_php_source: the source of php8.2 $installed is no longer served;" \
        "using $chosen" >&2
fi

upstream=${chosen%-*}
target="$cache/php8.2-$upstream-$patch_sum"
work="$target.partial"
rm -rf "$work" "$target"
# apt-get checked the files against the archive's signed index already.
dpkg-source --no-check -x "$download/php8.2_${chosen}.dsc" "$work" >&2
# dpkg-source leaves a copy of the upstream tarball beside what it unpacks.
rm -f "$cache/php8.2_${upstream}.orig.tar."*
patch -d "$work" -p1 --batch --forward --quiet < "$patch_file" >&2
echo "$chosen" > "$work/.debian-version"
touch "$work/.ready"
mv "$work" "$target"
echo "$target"
