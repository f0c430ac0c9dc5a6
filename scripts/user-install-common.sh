# Where a user install of Ondalo lives, and the checks that install-user.sh
# and uninstall-user.sh share. Sourced, not run.

# Replaced by every install, removed by an uninstall.
program_files=(Ondalo libondalo_shared.so update ondalo_media_engine.so ondalo_network.so ondalo_banner_browser.so ondhelp.html default.gif)
# The user's data: copied only where the install has none, never replaced or
# removed. The temp/ folder is the programs' own and is never touched.
data_files=(dttree.dat dtlb.dat Ondalo.ini slist.dat)

fail() {
  echo "$(basename "$0"): $*" >&2
  exit 1
}

[ -n "${HOME:-}" ] || fail "HOME is not set"
# A relative XDG_DATA_HOME is invalid and is ignored, as the XDG rules say.
data_home=${XDG_DATA_HOME:-}
[[ $data_home == /* ]] || data_home=$HOME/.local/share

install_dir=$data_home/ondalo
bin_link=$HOME/.local/bin/ondalo
desktop_entry=$data_home/applications/ondalo.desktop
# The updater's entry, out of the menus: it names the updater's windows.
updater_entry=$data_home/applications/ondalo-update.desktop
hicolor=$data_home/icons/hicolor
metainfo_name=cn.ondalo.ondalo.metainfo.xml
metainfo=$data_home/metainfo/$metainfo_name
# The line by which we know a metainfo file describes this player.
metainfo_id_line='<id>cn.ondalo.ondalo</id>'

# A desktop entry string value: backslashes doubled, nothing else changes.
desktop_string() {
  printf '%s' "${1//\\/\\\\}"
}

# One Exec argument, quoted so that spaces and the reserved characters of
# an Exec line in the path stay literal.
desktop_exec_argument() {
  local value=$1
  value=${value//\\/\\\\}
  value=${value//\"/\\\"}
  value=${value//\`/\\\`}
  value=${value//\$/\\\$}
  value=${value//%/%%}
  desktop_string "\"$value\""
}

# The entry's TryExec line names the installed player: that is how we know
# an entry is ours.
our_try_exec_line() {
  echo "TryExec=$(desktop_string "$install_dir/Ondalo")"
}

# The updater's entry starts the installed updater: that is how we know it.
our_updater_exec_line() {
  echo "Exec=$(desktop_exec_argument "$install_dir/update")"
}

# Refuses, before anything is changed, when the link, the desktop entry or
# the metainfo that we would replace or remove belongs to someone else.
refuse_foreign_files() {
  if [ -L "$bin_link" ]; then
    [ "$(readlink -- "$bin_link")" = "$install_dir/Ondalo" ] ||
      fail "$bin_link links to $(readlink -- "$bin_link"), not to Ondalo in $install_dir; move it away first. Nothing was changed."
  elif [ -e "$bin_link" ]; then
    fail "$bin_link exists and is not Ondalo's link; move it away first. Nothing was changed."
  fi
  if [ -e "$desktop_entry" ] || [ -L "$desktop_entry" ]; then
    grep -qxF -- "$(our_try_exec_line)" "$desktop_entry" 2>/dev/null ||
      fail "$desktop_entry is not the entry of Ondalo in $install_dir; move it away first. Nothing was changed."
  fi
  if [ -e "$updater_entry" ] || [ -L "$updater_entry" ]; then
    grep -qxF -- "$(our_updater_exec_line)" "$updater_entry" 2>/dev/null ||
      fail "$updater_entry is not the updater's entry of Ondalo in $install_dir; move it away first. Nothing was changed."
  fi
  if [ -e "$metainfo" ] || [ -L "$metainfo" ]; then
    grep -qF -- "$metainfo_id_line" "$metainfo" 2>/dev/null ||
      fail "$metainfo does not describe Ondalo; move it away first. Nothing was changed."
  fi
}

# Menus and icon lookups see the change without a new login. Missing tools
# are fine: desktops also notice a changed folder by its time.
refresh_desktop_caches() {
  if [ -d "$data_home/applications" ] && command -v update-desktop-database >/dev/null; then
    update-desktop-database -q "$data_home/applications" || true
  fi
  if [ -d "$hicolor" ]; then
    # Only a cache that exists is refreshed: a new one would hide the icons
    # of programs that install later without refreshing it.
    if [ -f "$hicolor/icon-theme.cache" ] && command -v gtk-update-icon-cache >/dev/null; then
      gtk-update-icon-cache -q -t -f "$hicolor" || true
    fi
    touch "$hicolor" || true
  fi
}
