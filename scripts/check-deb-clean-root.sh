#!/usr/bin/env bash
# Installs the Debian package into a fresh minimal Debian 12 root and checks
# what a user would get:
#   scripts/check-deb-clean-root.sh [PACKAGE.deb] [ROOT_FOLDER]
# PACKAGE.deb defaults to the newest build-deb/ondalo_*.deb, ROOT_FOLDER to
# build-deb/clean-root (made afresh; removed at the end unless KEEP_ROOT=1).
# Needs root, debootstrap and the Debian mirror that this machine's apt uses
# (ONDALO_MIRROR overrides it). Not part of CI.
#
# It installs the package with its dependencies only, then with its
# recommendations too, and checks: `ondalo --version`, that every library
# of the programs resolves, desktop-file-validate and appstreamcli on the
# installed entry and metainfo, that the package owns nothing outside /usr,
# and that removing it keeps a user's data. It prints the figures of each
# step and exits non-zero when any check failed.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
  echo "$(basename "$0"): $*" >&2
  exit 1
}

[ $# -le 2 ] || { echo "usage: $0 [PACKAGE.deb] [ROOT_FOLDER]" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap and chroot)"
command -v debootstrap >/dev/null || fail "debootstrap is missing: apt-get install debootstrap"

deb=${1:-}
if [ -z "$deb" ]; then
  deb=$(ls -t build-deb/ondalo_*.deb 2>/dev/null | head -n 1) || true
  [ -n "$deb" ] || fail "no build-deb/ondalo_*.deb: run ./build.sh deb first, or name the package"
fi
[ -f "$deb" ] || fail "$deb is not a file"
[ "$(dpkg-deb -f "$deb" Package 2>/dev/null)" = ondalo ] || fail "$deb is not the ondalo package"
root=${2:-build-deb/clean-root}
marker=.ondalo-clean-root
# Only a root that this script made is replaced.
if [ -e "$root" ]; then
  [ -f "$root/$marker" ] || fail "$root exists and was not made by this script; move it away first. Nothing was changed."
fi

# The mirror and the security archive of this machine's apt sources, in
# either format (one-line .list or deb822 .sources).
mirror_for() { # SUITE
  local suite=$1
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    sed -E 's/\[[^]]*\]//' | awk -v s="$suite" '$1 == "deb" && $3 == s { print $2 }'
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v s="$suite" '
      /^[ \t]*$/ { uri = ""; found = 0; next }
      tolower($1) == "uris:" { uri = $2 }
      tolower($1) == "suites:" { for (i = 2; i <= NF; i++) if ($i == s) found = 1 }
      uri != "" && found { print uri; exit }' "$f"
  done
}
mirror=${ONDALO_MIRROR:-$(mirror_for bookworm | head -n 1)}
security=$(mirror_for bookworm-security | head -n 1)
[ -n "$mirror" ] || fail "no Debian bookworm mirror in /etc/apt/sources.list*; set ONDALO_MIRROR"

version=$(dpkg-deb -f "$deb" Version)
failures=()
check() { # NAME OK-OR-NOT DETAIL
  if [ "$2" = ok ]; then echo "  ok    $1${3:+: $3}"; else echo "  FAIL  $1${3:+: $3}"; failures+=("$1"); fi
}
step_start=0
step() { step_start=$(date +%s); echo "== $*"; }
took() { echo "   ($(($(date +%s) - step_start)) s)"; }
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }
root_size() { du -sx --block-size=1M "$root" | cut -f1; }
# Libraries a program needs that the root lacks.
missing_libraries() { in_root ldd "$1" | awk '/not found/ { print $1 }' | tr '\n' ' '; }

mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  if [ "${KEEP_ROOT:-0}" != 1 ] && [ -f "$root/$marker" ]; then rm -rf --one-file-system -- "$root"; fi
}
trap cleanup EXIT

step "debootstrap bookworm (minbase) from $mirror"
if [ -e "$root" ]; then rm -rf --one-file-system -- "$root"; fi
mkdir -p -- "$root"
touch -- "$root/$marker"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
  fail "debootstrap failed; see $root.debootstrap.log"
rm -f -- "$root.debootstrap.log"
{
  echo "deb $mirror bookworm main"
  echo "deb $mirror bookworm-updates main"
  [ -z "$security" ] || echo "deb $security bookworm-security main"
} >"$root/etc/apt/sources.list"
cp /etc/resolv.conf "$root/etc/resolv.conf"
for fs in proc sys dev dev/pts; do
  case $fs in
    proc) mount -t proc proc "$root/proc" ;;
    sys) mount -t sysfs sys "$root/sys" ;;
    *) mount --bind "/$fs" "$root/$fs" ;;
  esac
  mounted+=("$root/$fs")
done
in_root apt-get update -qq
base_size=$(root_size)
base_packages=$(in_root dpkg-query -W -f='.\n' | wc -l)
took

step "apt-get install --no-install-recommends ./$(basename "$deb")"
cp -- "$deb" "$root/tmp/"
in_root apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")" >/dev/null
depends_size=$(root_size)
depends_packages=$(in_root dpkg-query -W -f='.\n' | wc -l)
took
for program in Ondalo update; do
  missing=$(missing_libraries "/usr/lib/ondalo/$program")
  [ -z "$missing" ] && check "$program's libraries resolve (dependencies only)" ok || check "$program's libraries resolve (dependencies only)" no "$missing"
done
[ -L "$root/usr/bin/ondalo" ] && [ -x "$root/usr/lib/ondalo/Ondalo" ] &&
  [ "$(in_root readlink -f /usr/bin/ondalo)" = /usr/lib/ondalo/Ondalo ] &&
  check "/usr/bin/ondalo leads to /usr/lib/ondalo/Ondalo" ok || check "/usr/bin/ondalo leads to /usr/lib/ondalo/Ondalo" no
answer=$(in_root ondalo --version 2>&1 </dev/null) && [[ $answer == *"$version"* ]] &&
  check "ondalo --version" ok "$answer" || check "ondalo --version names $version" no "$(head -c 300 <<<"$answer")"

step "apt-get install the recommended packages"
# The first of each alternative, as apt would choose.
recommends=$(dpkg-deb -f "$deb" Recommends | tr ',' '\n' | sed 's/|.*//; s/(.*//; s/[[:space:]]//g' | sed '/^$/d')
# shellcheck disable=SC2086
in_root apt-get install -y -qq --no-install-recommends $recommends >/dev/null
recommends_size=$(root_size)
recommends_packages=$(in_root dpkg-query -W -f='.\n' | wc -l)
took
for program in Ondalo libondalo_shared.so update ondalo_media_engine.so ondalo_network.so ondalo_banner_browser.so; do
  missing=$(missing_libraries "/usr/lib/ondalo/$program")
  [ -z "$missing" ] && check "$program's libraries resolve" ok || check "$program's libraries resolve" no "$missing"
done

step "validate the installed entry and metainfo"
in_root apt-get install -y -qq --no-install-recommends desktop-file-utils appstream >/dev/null
out=$(in_root desktop-file-validate /usr/share/applications/ondalo.desktop 2>&1) && [ -z "$out" ] &&
  check "desktop-file-validate ondalo.desktop" ok || check "desktop-file-validate ondalo.desktop" no "$out"
metainfo=$(in_root dpkg -L ondalo | grep '^/usr/share/metainfo/.*\.metainfo\.xml$' | head -n 1) || true
out=$(in_root appstreamcli validate --no-net --no-color "$metainfo" 2>&1) &&
  check "appstreamcli validate --no-net $(basename "$metainfo")" ok "$(tail -n 1 <<<"$out")" ||
  check "appstreamcli validate --no-net ${metainfo:-(no metainfo)}" no "$out"
outside=$(in_root dpkg -L ondalo | grep -vE '^/\.$|^/usr(/|$)' || true)
[ -z "$outside" ] && check "the package owns files under /usr only" ok || check "the package owns files under /usr only" no "$outside"
local_or_home=$(in_root dpkg -L ondalo | grep -E '^(/usr/local|/home)(/|$)' || true)
[ -z "$local_or_home" ] && check "nothing under /usr/local or /home" ok || check "nothing under /usr/local or /home" no "$local_or_home"
took

step "a normal user starts it with a sound file, hears it, and finds the catalogue in the home"
# The sound goes to a file here: the root has no sound server. A first start
# scans every GStreamer plugin of a fresh root, so it gets half a minute.
in_root useradd --create-home listener
gst-launch-1.0 -q audiotestsrc num-buffers=200 ! audioconvert ! lamemp3enc ! filesink location="$root/tmp/tone.mp3"
chmod 644 "$root/tmp/tone.mp3"
in_root runuser -u listener -- env HOME=/home/listener XDG_RUNTIME_DIR=/tmp QT_QPA_PLATFORM=offscreen \
  ONDALO_AUDIO_SINK="filesink location=/home/listener/heard.raw" timeout -s TERM 30 ondalo /tmp/tone.mp3 \
  >/dev/null 2>&1 || true
user_data=$root/home/listener/.local/share/ondalo
[ -s "$root/home/listener/heard.raw" ] &&
  check "the sound file played ($(stat -c %s "$root/home/listener/heard.raw") bytes of sound)" ok ||
  check "the sound file played" no
[ -s "$user_data/dttree.dat" ] && [ -s "$user_data/dtlb.dat" ] && grep -q 'tone.mp3' "$user_data/Ondalo.ini" &&
  check "the catalogue was made in ~/.local/share/ondalo and the file went into the history" ok ||
  check "the catalogue was made in ~/.local/share/ondalo and the file went into the history" no "$(ls -la "$user_data" 2>&1)"
[ -z "$(find "$root/usr/lib/ondalo" "$root/usr/share/ondalo" -newer "$root/tmp/tone.mp3" 2>/dev/null)" ] &&
  check "nothing was written beside the programs" ok || check "nothing was written beside the programs" no
took

step "apt-get purge ondalo keeps a user's data"
printf 'my stations\n' >"$user_data/dttree.dat"
in_root apt-get purge -y -qq ondalo >/dev/null
[ "$(cat "$user_data/dttree.dat" 2>/dev/null)" = "my stations" ] && [ ! -e "$root/usr/lib/ondalo" ] &&
  check "the programs are gone and the user's dttree.dat stays" ok || check "the programs are gone and the user's dttree.dat stays" no
took

depends_count=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed '/^[[:space:]]*$/d' | wc -l)
recommends_count=$(dpkg-deb -f "$deb" Recommends | tr ',' '\n' | sed '/^[[:space:]]*$/d' | wc -l)
echo "== figures"
echo "  package:             $(basename "$deb"), $(($(stat -c %s "$deb") / 1024)) KiB"
echo "  Installed-Size:      $(dpkg-deb -f "$deb" Installed-Size) KiB"
echo "  Depends:             $depends_count entries; Recommends: $recommends_count entries"
echo "  minimal root:        $base_packages packages, $base_size MiB"
echo "  with dependencies:   +$((depends_packages - base_packages)) packages, +$((depends_size - base_size)) MiB"
echo "  with recommended:    +$((recommends_packages - base_packages)) packages, +$((recommends_size - base_size)) MiB"
if [ ${#failures[@]} -gt 0 ]; then
  echo "${#failures[@]} checks failed: ${failures[*]}" >&2
  exit 1
fi
echo "All checks passed."
