#!/usr/bin/env bash
# Removes a user install of Ondalo made by install-user.sh: the programs, the
# link, the desktop entry, the metainfo and the icons. The user's data files stay in
# $XDG_DATA_HOME/ondalo/, where a later install finds them again.
set -euo pipefail
source "$(dirname "$0")/user-install-common.sh"

[ $# -eq 0 ] || { echo "usage: $0" >&2; exit 2; }
refuse_foreign_files

removed=()
remove() {
  if [ -e "$1" ] || [ -L "$1" ]; then
    rm -f -- "$1"
    removed+=("$1")
  fi
}

for f in "${program_files[@]}"; do
  remove "$install_dir/$f"
done
remove "$bin_link"
remove "$desktop_entry"
remove "$updater_entry"
remove "$metainfo"
for icon in "$hicolor"/*/apps/ondalo.png "$hicolor"/scalable/apps/ondalo.svg; do
  remove "$icon"
done
[ ! -d "$install_dir" ] || rmdir --ignore-fail-on-non-empty -- "$install_dir"

if [ ${#removed[@]} -eq 0 ]; then
  echo "Ondalo is not installed for this user: nothing to remove."
else
  refresh_desktop_caches
  echo "Removed Ondalo: its programs, $bin_link, the menu entry, the metainfo and the icons."
fi
if [ -d "$install_dir" ]; then
  echo "Kept your data in $install_dir ($(ls -A -- "$install_dir" | tr '\n' ' ' | sed 's/ $//')); a later install uses it again, or delete the folder yourself."
fi
