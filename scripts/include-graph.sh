#!/usr/bin/env bash
# The graph of our source folders by #include, as text: one line per
# folder that includes from another, "FROM -> TO (FILES)", FILES the number
# of include lines. A folder is a top folder (common, platform, player,
# updater) or one of its direct subfolders (platform/media, player/playback;
# deeper folders count with theirs). Exits 1, naming them, on
#   - an arrow up the layers, which are, from below: platform (the OS's and
#     the components' services, knowing nothing of stations), common (the
#     station data files, on platform's plain file and text services), and
#     the two programs, player and updater, which include nothing of each
#     other;
#   - a cycle between folders (tsort finds them).
# Headers and sources alike; includes of Qt, GStreamer and the C++ library
# are not drawn.
#
#   scripts/include-graph.sh [SOURCE_DIR]     (default: this repository)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

layers='common platform player updater'
for top in $layers; do
  [ -d "$top" ] || { echo "include-graph.sh: $PWD has no $top folder" >&2; exit 2; }
done

# "FROM TO" for every include of one of our headers, FROM != TO.
edges=$(grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' --include='*.h' --include='*.cpp' $layers |
  awk -F: '
    function folder(path,   parts, n) {
      n = split(path, parts, "/")
      return n <= 2 ? parts[1] : parts[1] "/" parts[2]
    }
    {
      line = substr($0, length($1) + 2)
      if (!match(line, /"[^"]+"/)) next
      target = substr(line, RSTART + 1, RLENGTH - 2)
      if (target !~ /^(common|platform|player|updater)\//) next
      from = folder($1); to = folder(target)
      if (from != to) print from, to
    }')

echo "$edges" | sed '/^$/d' | sort | uniq -c | awk '{ printf "%s -> %s (%d)\n", $2, $3, $1 }'

status=0
rank() {
  case ${1%%/*} in
    platform) echo 0 ;;
    common) echo 1 ;;
    *) echo 2 ;;
  esac
}
while read -r from to; do
  [ -n "$from" ] || continue
  from_top=${from%%/*} to_top=${to%%/*}
  if [ "$(rank "$to")" -gt "$(rank "$from")" ] || { [ "$(rank "$to")" -eq 2 ] && [ "$from_top" != "$to_top" ]; }; then
    echo "include-graph.sh: $from includes from $to, a layer above it or the other program:" >&2
    grep -rlE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"$to/" --include='*.h' --include='*.cpp' "$from" |
      sed 's/^/  /' >&2
    status=1
  fi
done < <(echo "$edges" | sort -u)

# tsort names the folders of each cycle it meets.
if ! loops=$(echo "$edges" | sed '/^$/d' | sort -u | tsort 2>&1 >/dev/null); then
  echo "include-graph.sh: the folders include each other in a cycle:" >&2
  echo "$loops" | sed -n 's/^tsort: \([^-][^:]*\)$/  \1/p' >&2
  status=1
fi
exit $status
