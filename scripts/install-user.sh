#!/usr/bin/env bash
# Installs a built application folder for the current user:
#   $XDG_DATA_HOME/ondalo/         the programs and the user's data files
#   ~/.local/bin/ondalo            a link to the player
#   $XDG_DATA_HOME/applications/   the desktop entry, and the updater's
#                                  (out of the menus)
#   $XDG_DATA_HOME/icons/hicolor/  the icons
#   $XDG_DATA_HOME/metainfo/       the AppStream metainfo
# ($XDG_DATA_HOME is ~/.local/share unless set.) The user's data files are
# copied only when the install has none yet, so a later install keeps them.
set -euo pipefail
source "$(dirname "$0")/user-install-common.sh"

[ $# -eq 2 ] || { echo "usage: $0 APPLICATION_FOLDER DESKTOP_FOLDER" >&2; exit 2; }
app_dir=$1
desktop_dir=$2

for f in "${program_files[@]}" dttree.dat dtlb.dat; do
  [ -f "$app_dir/$f" ] || fail "$app_dir has no $f: not a built application folder. Nothing was changed."
done
[ -f "$desktop_dir/ondalo.desktop" ] && [ -f "$desktop_dir/ondalo-update.desktop" ] && [ -f "$desktop_dir/$metainfo_name" ] &&
  [ -f "$desktop_dir/icons/hicolor/scalable/apps/ondalo.svg" ] ||
  fail "$desktop_dir has no desktop entries, metainfo and icons (ondalo.desktop, ondalo-update.desktop, $metainfo_name, icons/hicolor/). Nothing was changed."
[ ! -e "$install_dir" ] || [ -d "$install_dir" ] ||
  fail "$install_dir exists and is not a folder. Nothing was changed."
[ "$(realpath -m -- "$app_dir")" != "$(realpath -m -- "$install_dir")" ] ||
  fail "$app_dir is the install folder itself. Nothing was changed."
[[ $install_dir != *$'\n'* ]] || fail "the install folder's name holds a line break. Nothing was changed."
refuse_foreign_files

# Through a new file and a rename: a running player keeps its old file, and
# a broken copy never replaces a good one.
copy_file() {
  cp --preserve=mode -- "$1" "$2.installing"
  mv -f -- "$2.installing" "$2"
}

mkdir -p -- "$install_dir"
for f in "${program_files[@]}"; do
  copy_file "$app_dir/$f" "$install_dir/$f"
done
kept=()
for f in "${data_files[@]}"; do
  if [ -e "$install_dir/$f" ] || [ -L "$install_dir/$f" ]; then
    kept+=("$f")
  elif [ -f "$app_dir/$f" ]; then
    copy_file "$app_dir/$f" "$install_dir/$f"
  fi
done

mkdir -p -- "$(dirname -- "$bin_link")"
ln -sfn -- "$install_dir/Ondalo" "$bin_link"

mkdir -p -- "$(dirname -- "$desktop_entry")"
while IFS= read -r line || [ -n "$line" ]; do
  case $line in
    # The installed player by its path; the arguments (%U) stay.
    Exec=*\ *) line="Exec=$(desktop_exec_argument "$install_dir/Ondalo") ${line#* }" ;;
    Exec=*) line="Exec=$(desktop_exec_argument "$install_dir/Ondalo")" ;;
    TryExec=*) line=$(our_try_exec_line) ;;
  esac
  printf '%s\n' "$line"
done <"$desktop_dir/ondalo.desktop" >"$desktop_entry.installing"
mv -f -- "$desktop_entry.installing" "$desktop_entry"
while IFS= read -r line || [ -n "$line" ]; do
  case $line in
    Exec=*) line=$(our_updater_exec_line) ;;
  esac
  printf '%s\n' "$line"
done <"$desktop_dir/ondalo-update.desktop" >"$updater_entry.installing"
mv -f -- "$updater_entry.installing" "$updater_entry"

mkdir -p -- "$(dirname -- "$metainfo")"
copy_file "$desktop_dir/$metainfo_name" "$metainfo"

for icon in "$desktop_dir"/icons/hicolor/*/apps/ondalo.*; do
  target=$hicolor/${icon#"$desktop_dir"/icons/hicolor/}
  mkdir -p -- "$(dirname -- "$target")"
  copy_file "$icon" "$target"
done

refresh_desktop_caches

echo "Installed Ondalo in $install_dir, with a menu entry and $bin_link."
[ ${#kept[@]} -eq 0 ] || echo "Kept your ${kept[*]} there."
case ":${PATH:-}:" in
  *":$(dirname -- "$bin_link"):"*) ;;
  *) echo "$(dirname -- "$bin_link") is not on your PATH: start it from the menu or as $bin_link." ;;
esac
