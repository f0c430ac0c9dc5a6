#!/usr/bin/env bash
# The include graph of the sources holds the layers and has no cycle, and
# the check finds an arrow up the layers, one between the programs and a
# cycle in a small tree made for it.
#   include_graph_test.sh SOURCE_DIR
set -euo pipefail
script=$1/scripts/include-graph.sh
fail() { echo "FAIL: $*" >&2; exit 1; }

"$script" "$1" >/dev/null || fail "the sources break the layers or include in a cycle (above)"

scratch=$(mktemp -d)
trap 'rm -rf -- "$scratch"' EXIT
# tree NAME FILE:INCLUDE...: a tree of the four top folders, each FILE
# including INCLUDE.
tree() {
  local root=$scratch/$1 pair
  shift
  mkdir -p "$root"/{common,platform,player,updater}
  for pair in "$@"; do
    mkdir -p "$(dirname "$root/${pair%%:*}")"
    printf '#include "%s"\n' "${pair#*:}" >>"$root/${pair%%:*}"
  done
  echo "$root"
}
expect() { # expect ok|broken WHAT ROOT [MESSAGE]
  local out status=0
  out=$("$script" "$3" 2>&1) || status=$?
  if [ "$1" = ok ]; then
    [ "$status" -eq 0 ] || fail "$2: refused: $out"
  else
    [ "$status" -eq 1 ] || fail "$2: not refused (status $status): $out"
    [[ $out == *"$4"* ]] || fail "$2: the refusal does not say '$4': $out"
  fi
}

expect ok "the layers followed" "$(tree ok common/A.cpp:platform/B.h player/C.cpp:common/A.h \
  updater/D.cpp:platform/media/E.h player/playback/F.cpp:player/G.h)"
expect broken "platform on stations" "$(tree up platform/media/A.cpp:common/B.h)" \
  "platform/media includes from common"
expect broken "one program on the other" "$(tree across updater/A.cpp:player/playback/B.h)" \
  "updater includes from player/playback"
expect broken "a folder cycle" "$(tree cycle player/A.cpp:player/playback/B.h player/playback/B.cpp:player/services/C.h \
  player/services/C.cpp:player/A.h)" "player/services"
echo "ok: include graph"
