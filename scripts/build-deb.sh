#!/usr/bin/env bash
# Builds the Debian package of the player for every user of a machine:
#   build-deb/ondalo_VERSION_ARCH.deb
# from a release build of the programs alone (no tests, no benchmarks) in
# build-deb/build, installed under /usr into build-deb/package/debian/ondalo
# (where Debian's tools look for a package's files). The package
# owns files under /usr only and has no maintainer scripts: removing it
# leaves every user's data in ~/.local/share/ondalo/ as it is.
# Needs cmake, ninja and dpkg-dev; no root and no fakeroot (dpkg-deb sets
# the owners).
set -euo pipefail
cd "$(dirname "$0")/.."
umask 022

out=build-deb
build=$out/build
work=$out/package
root=$work/debian/ondalo

fail() {
  echo "$(basename "$0"): $*" >&2
  exit 1
}

[ $# -eq 0 ] || { echo "usage: $0" >&2; exit 2; }
for tool in cmake ninja dpkg-deb dpkg-shlibdeps dpkg-gencontrol strip gzip; do
  command -v "$tool" >/dev/null || fail "$tool is missing (Debian packages cmake, ninja-build, dpkg-dev, binutils)"
done
# Only what this script made is replaced: never a folder of someone else's.
if [ -e "$out" ] && [ ! -f "$out/.ondalo-build-deb" ]; then
  fail "$out exists and was not made by this script; move it away first. Nothing was changed."
fi
mkdir -p -- "$out"
touch -- "$out/.ondalo-build-deb"

# Debian's build flags with all its hardening, given at every configure so
# that a build folder made before takes them too.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DONDALO_TESTS=OFF -DONDALO_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags"
cmake --build "$build"

cache_value() {
  sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"
}
version=$(cache_value CMAKE_PROJECT_VERSION)
maintainer="$(cache_value ONDALO_MAKER_NAME) <$(cache_value ONDALO_MAKER_EMAIL)>"
arch=$(dpkg --print-architecture)
[[ $version =~ ^[0-9][0-9A-Za-z.+~]*$ ]] || fail "the project version '$version' is not a Debian version"
# The date of the sources, so that a rebuild makes the same changelog.
if date_epoch=$(git log -1 --format=%ct 2>/dev/null) && [ -n "$date_epoch" ]; then :; else date_epoch=$(date +%s); fi
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$date_epoch}
release_date=$(date -u -R -d "@$SOURCE_DATE_EPOCH")

rm -rf -- "$work"
DESTDIR=$PWD/$root cmake --install "$build" --prefix /usr
[ -x "$root/usr/lib/ondalo/Ondalo" ] || fail "the install left out /usr/lib/ondalo/Ondalo"
[ -z "$(find "$root" -path "$root/usr" -prune -o -print | sed 1d)" ] || fail "the install wrote outside /usr"

# Debian's way of stripping: the symbols go, the build id stays.
while IFS= read -r -d '' file; do
  [ "$(head -c 4 -- "$file")" = $'\x7fELF' ] || continue
  case $file in
    *.so) strip --remove-section=.comment --remove-section=.note --strip-unneeded -- "$file" ;;
    *) strip --remove-section=.comment --remove-section=.note -- "$file" ;;
  esac
done < <(find "$root/usr/lib/ondalo" -type f -print0)
find "$root" -type d -exec chmod 755 {} +
find "$root/usr/lib/ondalo" -type f -name '*.so' -exec chmod 644 {} +

doc=$root/usr/share/doc/ondalo
mkdir -p -- "$doc" "$work/debian"
cat >"$work/debian/changelog" <<EOF
ondalo ($version) unstable; urgency=medium

  * Release $version: the player and its updater for every user of a
    machine, with the menu entry, the icons and the AppStream metainfo.

 -- $maintainer  $release_date
EOF
# A native package: its Debian changelog is changelog.gz.
gzip -9n <"$work/debian/changelog" >"$doc/changelog.gz"
cat >"$doc/copyright" <<EOF
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Ondalo
Upstream-Contact: $maintainer
Source: http://www.ondalo.cn

Files: *
Copyright: $(date -u -d "@$SOURCE_DATE_EPOCH" +%Y) $(cache_value ONDALO_MAKER_NAME)
License: proprietary
 All rights reserved by the copyright holder.
EOF

# Libraries the programs link: required. Qt WebEngine, which only the
# banner's browser module links, is recommended: without it the player
# shows its start picture instead of banner pages.
# The GStreamer plugins decode and fetch the streams (loaded at run time,
# so no library dependency names them): base and good (playbin, Ogg,
# Vorbis, Opus, MP3, FLAC, WAV, HTTP, ICY, HLS, the sound output) are
# required; bad, ugly and libav (AAC, ASF and WMA, RealMedia) are
# recommended. glib-networking carries HTTPS for the streams, and the
# interface and the catalogue are Chinese, so a CJK font is required.
# qt6-wayland lets the programs run as native Wayland clients, sharp on a
# scaled screen, instead of through XWayland.
cat >"$work/debian/control" <<EOF
Source: ondalo
Section: sound
Priority: optional
Maintainer: $maintainer
Homepage: http://www.ondalo.cn
Rules-Requires-Root: no

Package: ondalo
Architecture: any
Depends: \${shlibs:Depends}, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good,
 glib-networking, fonts-wqy-microhei | fonts-noto-cjk | fonts-wqy-zenhei
Recommends: \${shlibs:Recommends}, gstreamer1.0-plugins-bad,
 gstreamer1.0-plugins-ugly, gstreamer1.0-libav, qt6-translations-l10n,
 qt6-wayland, libqt6svg6
Description: internet radio player with an editable station catalogue
 Ondalo (云雀星网络收音机) plays internet radio stations from a catalogue
 of groups that the user can browse, search, edit, export and import, and
 update online without losing their own stations. It plays MP3, AAC, Ogg,
 FLAC and HLS streams and PLS, M3U, XSPF, ASX and RAM playlists, reconnects
 by itself when a stream drops, sits in the tray with a station menu and
 answers media keys.
 .
 Each user's stations and settings live in ~/.local/share/ondalo/.
EOF

# dpkg-shlibdeps knows the package's folder by its DEBIAN/.
mkdir -p -- "$root/DEBIAN"
programs=debian/ondalo/usr/lib/ondalo
(cd "$work" && dpkg-shlibdeps -O \
  -dDepends "$programs/Ondalo" "$programs/libondalo_shared.so" "$programs/update" "$programs/ondalo_media_engine.so" "$programs/ondalo_network.so" \
  -dRecommends "$programs/ondalo_banner_browser.so") >"$work/debian/substvars"
(cd "$work" && dpkg-gencontrol -v"$version" -Pdebian/ondalo -DArchitecture="$arch")
[ -f "$root/DEBIAN/control" ] || fail "dpkg-gencontrol wrote no control file"
(cd "$root" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"

deb=$out/ondalo_${version}_${arch}.deb
rm -f -- "$deb"
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb"
echo "Built $deb ($(du -k -- "$deb" | cut -f1) KiB)"
sed -n 's/^\(Depends\|Recommends\|Installed-Size\): /  \1: /p' "$root/DEBIAN/control"

# Debian's own checks where lintian is installed: an error fails the build.
if command -v lintian >/dev/null; then
  lintian --fail-on error -- "$deb"
fi
