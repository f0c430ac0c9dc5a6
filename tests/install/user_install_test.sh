#!/usr/bin/env bash
# One case of the desktop files, the user install or the system install:
# user_install_test.sh CASE SOURCE_DIR DESKTOP_DIR APP_DIR BUILD_DIR CMAKE.
# Each case runs in a temporary HOME; most install a fake application folder
# whose player is a script that names itself.
set -euo pipefail
case_name=$1 source_dir=$2 desktop_dir=$3 built_app_dir=$4 build_dir=$5 cmake=$6
install=$source_dir/scripts/install-user.sh
uninstall=$source_dir/scripts/uninstall-user.sh
sizes=(16 22 24 32 48 64 128 256)
program_files=(Ondalo libondalo_shared.so update ondalo_media_engine.so ondalo_network.so ondalo_banner_browser.so ondhelp.html default.gif)
data_files=(dttree.dat dtlb.dat Ondalo.ini slist.dat)
metainfo_name=cn.ondalo.ondalo.metainfo.xml
source_entry=$source_dir/data/desktop/ondalo.desktop
source_metainfo=$source_dir/data/desktop/$metainfo_name

scratch=$(mktemp -d)
trap 'rm -rf -- "$scratch"' EXIT
export HOME=$scratch/home
mkdir -p "$HOME"
unset XDG_DATA_HOME
data_home=$HOME/.local/share
installed=$data_home/ondalo
link=$HOME/.local/bin/ondalo
entry=$data_home/applications/ondalo.desktop
updater_entry=$data_home/applications/ondalo-update.desktop
metainfo=$data_home/metainfo/$metainfo_name

fail() { echo "FAIL: $*" >&2; exit 1; }
same() {
  [ -e "$2" ] || fail "$2 is missing (the install left out $1?)"
  cmp -s -- "$1" "$2" || fail "$2 differs from $1"
}
absent() { [ ! -e "$1" ] && [ ! -L "$1" ] || fail "$1 is still there"; }
# Runs a command that must fail, and checks its message names $1.
refused() {
  local must_name=$1; shift
  local out status=0
  out=$("$@" 2>&1) || status=$?
  [ $status -ne 0 ] || fail "$* succeeded but should have refused"
  [[ $out == *"$must_name"* ]] || fail "the refusal does not name $must_name: $out"
}

# A fake application folder; $1 marks the program files' version.
make_app() {
  local dir=$scratch/app version=$1
  mkdir -p "$dir"
  printf '#!/bin/sh\necho "player %s"\n' "$version" >"$dir/Ondalo"
  chmod +x "$dir/Ondalo"
  for f in libondalo_shared.so update ondalo_media_engine.so ondalo_network.so ondalo_banner_browser.so ondhelp.html default.gif; do echo "$f $version" >"$dir/$f"; done
  for f in "${data_files[@]}"; do echo "default $f" >"$dir/$f"; done
  mkdir -p "$dir/temp" && echo "build's download" >"$dir/temp/gg.inf"
  echo "$dir"
}

png_size() { # width x height from the PNG header
  local w h
  w=$(od -An -tu1 -j16 -N4 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
  h=$(od -An -tu1 -j20 -N4 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
  echo "${w}x${h}"
}

# The program an entry's Exec line starts, unquoted by the desktop entry
# rules: string escapes first, then the Exec quoting and %%. The addresses
# to open (%U) follow it, unless $2 is "alone".
exec_program() {
  local value i c program=""
  value=$(sed -n 's/^Exec=//p' "$1")
  if [ "${2:-}" != alone ]; then
    [[ $value == *" %U" ]] || { echo "no %U: $value"; return; }
    value=${value% %U}
  fi
  value=${value//\\\\/\\}
  [[ $value == \"*\" ]] || { echo "unquoted: $value"; return; }
  value=${value:1:${#value}-2}
  for ((i = 0; i < ${#value}; i++)); do
    c=${value:i:1}
    if [ "$c" = "\\" ] || { [ "$c" = % ] && [ "${value:i+1:1}" = % ]; }; then
      i=$((i + 1)); c=${value:i:1}
    fi
    program+=$c
  done
  echo "$program"
}

validate_entry() {
  command -v desktop-file-validate >/dev/null || return 0
  local out
  out=$(desktop-file-validate "$1" 2>&1) || fail "$1 is not a valid desktop entry: $out"
  [ -z "$out" ] || fail "desktop-file-validate warns about $1: $out"
}

# Errors and warnings fail; infos (the home page is plain http) do not.
validate_metainfo() {
  command -v appstreamcli >/dev/null || return 0
  local out
  out=$(appstreamcli validate --no-net --pedantic --no-color "$1" 2>&1) || fail "$1 is not valid metainfo: $out"
  ! grep -qE '^[EW]:' <<<"$out" || fail "appstreamcli warns about $1: $out"
}

# The sorted values of a desktop entry's list key, or of a metainfo tag.
entry_list() { sed -n "s/^$2=//p" "$1" | tr ';' '\n' | sed '/^$/d' | sort; }
metainfo_values() { sed -n "s:.*<$2\( [^>]*\)\{0,1\}>\(.*\)</$2>.*:\2:p" "$1" | sort; }

# Everything an install places, with the player reachable through the link.
check_installed() {
  local app=$1
  for f in "${program_files[@]}"; do same "$app/$f" "$installed/$f"; done
  [ -x "$installed/Ondalo" ] || fail "the installed player is not executable"
  [ "$(readlink -f "$link")" = "$(readlink -f "$installed/Ondalo")" ] || fail "$link does not lead to the player"
  [ "$(exec_program "$entry")" = "$installed/Ondalo" ] || fail "the entry does not start the installed player: $(grep Exec= "$entry")"
  grep -qxF "Icon=ondalo" "$entry" || fail "the entry names no ondalo icon"
  validate_entry "$entry"
  [ "$(exec_program "$updater_entry" alone)" = "$installed/update" ] ||
    fail "the updater's entry does not start the installed updater: $(grep Exec= "$updater_entry")"
  grep -qxF "NoDisplay=true" "$updater_entry" || fail "the updater's entry is in the menus"
  validate_entry "$updater_entry"
  same "$source_metainfo" "$metainfo"
  for size in "${sizes[@]}"; do
    same "$desktop_dir/icons/hicolor/${size}x${size}/apps/ondalo.png" "$data_home/icons/hicolor/${size}x${size}/apps/ondalo.png"
  done
  same "$source_dir/data/icons/ondalo.svg" "$data_home/icons/hicolor/scalable/apps/ondalo.svg"
}

case $case_name in
entry_valid)
  command -v desktop-file-validate >/dev/null || { echo "desktop-file-validate is not installed"; exit 77; }
  validate_entry "$source_entry"
  for key in "Type=Application" "Name=Ondalo Internet Radio" "Name[zh_CN]=云雀星网络收音机" \
             "Icon=ondalo" "Terminal=false" "Categories=Audio;AudioVideo;Player;" "Exec=ondalo %U"; do
    grep -qxF "$key" "$source_entry" || fail "the entry lacks $key"
  done
  ;;
metainfo_valid)
  command -v appstreamcli >/dev/null || { echo "appstreamcli is not installed"; exit 77; }
  validate_metainfo "$source_metainfo"
  same "$source_metainfo" "$desktop_dir/$metainfo_name"
  ;;
entry_and_metainfo_agree)
  # Software centres and file managers read the two: they must tell the same.
  [ "$(metainfo_values "$source_metainfo" id)" = "${metainfo_name%.metainfo.xml}" ] || fail "the metainfo's id is not its file name"
  [ "$(metainfo_values "$source_metainfo" launchable)" = "$(basename "$source_entry")" ] || fail "the metainfo does not launch $(basename "$source_entry")"
  [ "$(metainfo_values "$source_metainfo" binary)" = "$(sed -n 's/^TryExec=//p' "$source_entry")" ] || fail "the metainfo's binary is not the entry's command"
  [ -n "$(entry_list "$source_entry" MimeType)" ] || fail "the entry lists no media types"
  diff <(entry_list "$source_entry" MimeType) <(metainfo_values "$source_metainfo" mediatype) >&2 ||
    fail "the entry's MimeType (<) and the metainfo's mediatypes (>) differ"
  diff <(entry_list "$source_entry" Categories) <(metainfo_values "$source_metainfo" category) >&2 ||
    fail "the entry's Categories (<) and the metainfo's categories (>) differ"
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
  grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$source_metainfo" || fail "the metainfo has no release $version"
  ;;
names_agree)
  # The menu, the software centre and the program itself name the program
  # alike in every locale: the desktop's lookup of a localised key (the
  # locale with its territory, then its language alone, then the key as it
  # is) against what the player says of itself.
  [ -x "$built_app_dir/Ondalo" ] || { echo "no built application folder at $built_app_dir"; exit 77; }
  name_in_entry() { sed -n "s/^Name${1:+\\[$1\\]}=//p" "$source_entry"; }
  name_in_metainfo() { sed -n "s|^ *<name${1:+ xml:lang=\"$1\"}>\(.*\)</name>\$|\1|p" "$source_metainfo"; }
  localised() { # LOOKUP LOCALE
    local locale=${2%%[.@]*} found=
    if [ "$locale" != C ] && [ "$locale" != POSIX ]; then
      found=$("$1" "$locale")
      [ -n "$found" ] || found=$("$1" "${locale%%_*}")
    fi
    [ -n "$found" ] || found=$("$1" "")
    echo "$found"
  }
  for locale in zh_CN.UTF-8 zh_TW.UTF-8 zh_HK.UTF-8 zh_SG en_US.UTF-8 en_GB de_DE.UTF-8 ja_JP.UTF-8 C.UTF-8 C POSIX; do
    said=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=$locale "$built_app_dir/Ondalo" --version | head -n 1)
    said=${said% *} # the version
    [ "$(localised name_in_entry "$locale")" = "$said" ] ||
      fail "under $locale the menu entry says $(localised name_in_entry "$locale"), the player $said"
    [ "$(localised name_in_metainfo "$locale")" = "$said" ] ||
      fail "under $locale the metainfo says $(localised name_in_metainfo "$locale"), the player $said"
  done
  ;;
claims_only_playlists_and_streams)
  # In a profile where nothing chose a default, the install makes the player
  # the one for playlists and stream addresses and for no local music.
  command -v xdg-mime >/dev/null && command -v update-desktop-database >/dev/null ||
    { echo "xdg-mime or update-desktop-database is not installed"; exit 77; }
  app=$(make_app 1)
  "$install" "$app" "$desktop_dir" >/dev/null
  mkdir -p "$scratch/nothing"
  query() {
    env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID -u DISPLAY \
      XDG_DATA_DIRS="$scratch/nothing" XDG_CONFIG_DIRS="$scratch/nothing" xdg-mime query default "$1"
  }
  for type in audio/x-scpls audio/x-mpegurl application/vnd.apple.mpegurl application/xspf+xml x-scheme-handler/mms x-scheme-handler/rtsp; do
    [ "$(query "$type")" = ondalo.desktop ] || fail "$type opens with '$(query "$type")', not the player"
  done
  for type in audio/mpeg audio/flac audio/ogg audio/x-vorbis+ogg audio/mp4 audio/x-wav; do
    [ -z "$(query "$type")" ] || fail "the install made $(query "$type") the default for $type"
  done
  ;;
screenshots_shipped)
  # Each screenshot the metainfo lists is a file of data/screenshots/ of the
  # size it says, and each file there is listed.
  listed=$(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)"[^>]*>[^<]*/\([^/<]*\)</image>.*|\3 \1x\2|p' "$source_metainfo")
  [ -n "$listed" ] || fail "the metainfo lists no screenshots"
  while read -r file size; do
    [ -f "$source_dir/data/screenshots/$file" ] || fail "the metainfo lists $file, which data/screenshots/ lacks"
    [ "$(png_size "$source_dir/data/screenshots/$file")" = "$size" ] ||
      fail "$file is $(png_size "$source_dir/data/screenshots/$file"), the metainfo says $size"
  done <<<"$listed"
  diff <(cut -d' ' -f1 <<<"$listed" | sort) <(ls "$source_dir/data/screenshots" | sort) >&2 ||
    fail "the metainfo's screenshots (<) and the files in data/screenshots/ (>) differ"
  ;;
icons_drawn)
  same "$source_dir/data/icons/ondalo.svg" "$desktop_dir/icons/hicolor/scalable/apps/ondalo.svg"
  for size in "${sizes[@]}"; do
    png=$desktop_dir/icons/hicolor/${size}x${size}/apps/ondalo.png
    [ -f "$png" ] || fail "no $png"
    [ "$(png_size "$png")" = "${size}x${size}" ] || fail "$png is $(png_size "$png")"
  done
  ;;
fresh_install)
  app=$(make_app 1)
  "$install" "$app" "$desktop_dir" >/dev/null
  check_installed "$app"
  [ "$("$link")" = "player 1" ] || fail "the link does not run the installed player"
  for f in "${data_files[@]}"; do same "$app/$f" "$installed/$f"; done
  absent "$installed/temp" # the build's downloads are not the user's
  ;;
reinstall_keeps_data)
  app=$(make_app 1)
  "$install" "$app" "$desktop_dir" >/dev/null
  for f in "${data_files[@]}"; do printf 'user\x00s %s\xff\n' "$f" >"$installed/$f"; cp "$installed/$f" "$scratch/$f.user"; done
  mkdir -p "$installed/temp" && echo "user's download" >"$installed/temp/gg.inf"
  app=$(make_app 2)
  out=$("$install" "$app" "$desktop_dir")
  [[ $out == *"Kept your dttree.dat dtlb.dat Ondalo.ini slist.dat"* ]] || fail "the reinstall does not say what it kept: $out"
  "$install" "$app" "$desktop_dir" >/dev/null # and a third time changes nothing
  for f in "${program_files[@]}"; do same "$app/$f" "$installed/$f"; done
  for f in "${data_files[@]}"; do same "$scratch/$f.user" "$installed/$f"; done
  [ "$(cat "$installed/temp/gg.inf")" = "user's download" ] || fail "temp/ was touched"
  [ "$("$link")" = "player 2" ] || fail "the link does not run the new player"
  ;;
uninstall_keeps_data)
  app=$(make_app 1)
  "$install" "$app" "$desktop_dir" >/dev/null
  echo "user's tree" >"$installed/dttree.dat"
  mkdir -p "$installed/temp" && echo "user's download" >"$installed/temp/gg.inf"
  out=$("$uninstall")
  [[ $out == *"Kept your data in $installed"* ]] || fail "the uninstall does not say it kept the data: $out"
  for f in "${program_files[@]}"; do absent "$installed/$f"; done
  absent "$link"; absent "$entry"; absent "$updater_entry"; absent "$metainfo"
  for size in "${sizes[@]}"; do absent "$data_home/icons/hicolor/${size}x${size}/apps/ondalo.png"; done
  absent "$data_home/icons/hicolor/scalable/apps/ondalo.svg"
  [ "$(cat "$installed/dttree.dat")" = "user's tree" ] || fail "the user's tree was lost"
  for f in dtlb.dat Ondalo.ini slist.dat; do same "$app/$f" "$installed/$f"; done
  [ "$(cat "$installed/temp/gg.inf")" = "user's download" ] || fail "temp/ was touched"
  out=$("$uninstall") || fail "a second uninstall failed"
  [[ $out == *"nothing to remove"* ]] || fail "a second uninstall says: $out"
  "$install" "$app" "$desktop_dir" >/dev/null
  check_installed "$app"
  [ "$(cat "$installed/dttree.dat")" = "user's tree" ] || fail "the install after an uninstall replaced the user's tree"
  rm -r "$installed/temp" "$installed/dttree.dat" "$installed"/{dtlb.dat,Ondalo.ini,slist.dat}
  "$uninstall" >/dev/null
  absent "$installed"
  ;;
foreign_files_refused)
  app=$(make_app 1)
  # What sits where the install puts its link or entry, and must be left alone.
  while IFS='|' read -r what path; do
    rm -rf -- "$HOME" && mkdir -p "$HOME/.local/bin" "$data_home/applications" "$data_home/metainfo"
    case $what in
      file) echo "someone's program" >"$path" ;;
      link) ln -s /bin/true "$path" ;;
      entry) printf '[Desktop Entry]\nType=Application\nName=Other\nExec=other\n' >"$path" ;;
      metainfo) printf '<component type="desktop-application">\n  <id>org.example.other</id>\n</component>\n' >"$path" ;;
    esac
    cp -P "$path" "$scratch/before"
    refused "$path" "$install" "$app" "$desktop_dir"
    absent "$installed"
    # An install whose link or entry was replaced by another's is not removed.
    mkdir -p "$installed" && cp "$app/Ondalo" "$installed/Ondalo"
    refused "$path" "$uninstall"
    same "$app/Ondalo" "$installed/Ondalo"
    if [ -L "$path" ]; then [ "$(readlink "$path")" = /bin/true ] || fail "$path was changed"
    else same "$scratch/before" "$path"; fi
    rm -f "$scratch/before"
  done <<LIST
file|$link
link|$link
entry|$entry
entry|$updater_entry
metainfo|$metainfo
LIST
  ;;
not_an_application_folder)
  for missing in Ondalo libondalo_shared.so update ondalo_media_engine.so ondalo_network.so ondalo_banner_browser.so ondhelp.html default.gif dttree.dat dtlb.dat; do
    rm -rf "$scratch/app" "$HOME/.local"
    app=$(make_app 1)
    rm "$app/$missing"
    refused "$missing" "$install" "$app" "$desktop_dir"
    absent "$HOME/.local"
  done
  rm -rf "$scratch/app" && app=$(make_app 1)
  refused "$scratch/nowhere" "$install" "$app" "$scratch/nowhere"
  absent "$HOME/.local"
  ;;
spaces_and_xdg_data_home)
  export HOME="$scratch/my \$home, 100% \"odd\""
  mkdir -p "$HOME"
  link=$HOME/.local/bin/ondalo
  # A relative XDG_DATA_HOME is ignored; an absolute one holds everything.
  for xdg in relative/share "$scratch/data home"; do
    rm -rf "$HOME/.local"
    export XDG_DATA_HOME=$xdg
    if [[ $xdg == /* ]]; then data_home=$xdg; else data_home=$HOME/.local/share; fi
    installed=$data_home/ondalo entry=$data_home/applications/ondalo.desktop metainfo=$data_home/metainfo/$metainfo_name
    updater_entry=$data_home/applications/ondalo-update.desktop
    app=$(make_app 1)
    "$install" "$app" "$desktop_dir" >/dev/null
    check_installed "$app"
    [ "$("$link")" = "player 1" ] || fail "the link does not run the player"
    "$uninstall" >/dev/null
    absent "$entry"; absent "$updater_entry"; absent "$link"; absent "$installed/Ondalo"; absent "$metainfo"
  done
  ;;
built_application_folder)
  [ -x "$built_app_dir/Ondalo" ] || { echo "no built application folder at $built_app_dir"; exit 77; }
  "$install" "$built_app_dir" "$desktop_dir" >/dev/null
  (cd "$built_app_dir" && find . -path ./temp -prune -o -type f -print) | while read -r f; do
    same "$built_app_dir/$f" "$installed/$f"
  done
  check_installed "$built_app_dir"
  # The installed player and its media module take the shared library
  # from the install, not from the build folder or the working folder.
  for f in Ondalo ondalo_media_engine.so; do
    found=$(cd / && ldd "$installed/$f" | awk '$1 == "libondalo_shared.so" { print $3 }')
    [ "$found" = "$installed/libondalo_shared.so" ] || fail "the installed $f takes libondalo_shared.so from ${found:-nowhere}"
  done
  ;;
system_install_layout)
  [ -x "$built_app_dir/Ondalo" ] || { echo "no built application folder at $built_app_dir"; exit 77; }
  prefix="$scratch/system prefix/usr"
  out=$("$cmake" --install "$build_dir" --prefix "$prefix" 2>&1) || fail "cmake --install failed: $out"
  shipped=(dttree.dat dtlb.dat ondhelp.html default.gif)
  # Every file and link, and nothing else: no tests, headers or libraries
  # but the one the programs and modules share.
  expected=(bin/ondalo lib/ondalo/Ondalo lib/ondalo/libondalo_shared.so lib/ondalo/update lib/ondalo/ondalo_media_engine.so lib/ondalo/ondalo_network.so lib/ondalo/ondalo_banner_browser.so
            lib/ondalo/system-install share/applications/ondalo.desktop share/applications/ondalo-update.desktop
            share/metainfo/$metainfo_name
            share/icons/hicolor/scalable/apps/ondalo.svg share/man/man1/ondalo.1.gz)
  for size in "${sizes[@]}"; do expected+=("share/icons/hicolor/${size}x${size}/apps/ondalo.png"); done
  for f in "${shipped[@]}"; do expected+=("share/ondalo/$f" "lib/ondalo/$f"); done
  diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . ! -type d | sed 's:^\./::' | sort) >&2 ||
    fail "the install's files (>) are not the expected ones (<)"
  # Relative links that resolve inside the prefix.
  while IFS='|' read -r link_path target; do
    [ -L "$prefix/$link_path" ] || fail "$link_path is not a link"
    [ "$(readlink "$prefix/$link_path")" = "$target" ] || fail "$link_path links to $(readlink "$prefix/$link_path"), not $target"
    [ -e "$prefix/$link_path" ] || fail "$link_path does not resolve"
  done < <(echo "bin/ondalo|../lib/ondalo/Ondalo"; for f in "${shipped[@]}"; do echo "lib/ondalo/$f|../../share/ondalo/$f"; done)
  for f in ondhelp.html default.gif; do same "$source_dir/data/$f" "$prefix/share/ondalo/$f"; done
  for f in dttree.dat dtlb.dat system-install; do [ -s "$prefix/lib/ondalo/$f" ] || fail "lib/ondalo/$f is empty"; done
  gzip -dc "$prefix/share/man/man1/ondalo.1.gz" | grep -qF -- '\-\-version' || fail "the manual page does not tell the options"
  same "$source_entry" "$prefix/share/applications/ondalo.desktop"
  same "$source_metainfo" "$prefix/share/metainfo/$metainfo_name"
  validate_entry "$prefix/share/applications/ondalo.desktop"
  validate_entry "$prefix/share/applications/ondalo-update.desktop"
  [ "$(exec_program "$prefix/share/applications/ondalo-update.desktop" alone)" = "$prefix/lib/ondalo/update" ] ||
    fail "the updater's entry does not start the installed updater: $(grep Exec= "$prefix/share/applications/ondalo-update.desktop")"
  validate_metainfo "$prefix/share/metainfo/$metainfo_name"
  # The binaries find their libraries where the system keeps them, and
  # ours beside themselves ($ORIGIN alone), never through a run path into
  # the build folder.
  for f in Ondalo libondalo_shared.so update ondalo_media_engine.so ondalo_network.so ondalo_banner_browser.so; do
    binary=$prefix/lib/ondalo/$f
    [[ $f == *.so ]] || [ -x "$binary" ] || fail "lib/ondalo/$f is not executable"
    if command -v readelf >/dev/null && readelf -d "$binary" | grep -E '\((RPATH|RUNPATH)\)' | grep -vF 'Library runpath: [$ORIGIN]' >&2; then
      fail "lib/ondalo/$f keeps a run path other than its own folder"
    fi
    ! ldd "$binary" | grep 'not found' >&2 || fail "lib/ondalo/$f needs libraries that are not found"
  done
  # The media framework and the network library come with their modules,
  # never with the player's start.
  if command -v readelf >/dev/null && readelf -d "$prefix/lib/ondalo/Ondalo" | grep -E 'NEEDED.*(libgst|libgio|Qt6Network)' >&2; then
    fail "the player itself links the media framework or the network library"
  fi
  ;;
*)
  fail "no case $case_name"
  ;;
esac
echo "ok: $case_name"
