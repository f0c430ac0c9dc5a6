# Shared by the real-rate benchmarks: sourced, not run. A real streaming
# server on loopback fed in real time, a real X display with a window
# manager and a tray, the player's window shown and driven with the keyboard
# as a user drives it, and the sound taken at a private PulseAudio null
# sink's monitor. Builds on bench/support/player-folder.sh (its exit
# commands, player folder and sound server).
#
# The stations ("shapes"), one icecast2 mount each unless said otherwise,
# each fed by its own ffmpeg -re from a sine of its own pitch, so that a
# listener can tell one station from another by ear (tone_watch):
#
#   name          format            burst     icy-br
#   mp3-b0        MP3 128k          0         no
#   mp3-b64k      MP3 128k          65536     no
#   mp3-b256k     MP3 128k          262144    no
#   mp3-br-b0     MP3 128k          0         yes
#   mp3-br-b64k   MP3 128k          65536     yes
#   aac           AAC (ADTS) 64k    65536     no
#   vorbis        Ogg Vorbis 96k    65536     no
#   hls           HLS, AAC 64k in 2 s MPEG-TS segments, a live list of 4
#                 that moves (python3 -m http.server serves the folder)

source "$(dirname "${BASH_SOURCE[0]}")/../support/player-folder.sh"

# The player is driven in its Chinese interface, whose captions the scripts
# name (the dialog's title, the menus' access keys), whatever the machine's
# locale: LANGUAGE is what the player asks first.
export LANGUAGE=zh_CN

#       name        format  kbit/s  burst   icy-br tone_hz
shape_table='
        mp3-b0      mp3     128     0       no     400
        mp3-b64k    mp3     128     65536   no     600
        mp3-b256k   mp3     128     262144  no     800
        mp3-br-b0   mp3     128     0       yes    1000
        mp3-br-b64k mp3     128     65536   yes    1200
        aac         aac     64      65536   no     1500
        vorbis      vorbis  96      65536   no     1800
        hls         hls     64      -       -      2100
'
all_shapes=$(awk 'NF { printf "%s%s", sep, $1; sep = "," }' <<<"$shape_table")

# shape_field NAME COLUMN (2 format, 3 kbit/s, 4 burst, 5 icy-br, 6 tone)
shape_field() { awk -v n="$1" -v c="$2" '$1 == n { print $c }' <<<"$shape_table"; }
shape_tone() { shape_field "$1" 6; }
# The shapes named in a comma list, checked against the table.
shape_list() {
    local name
    for name in ${1//,/ }; do
        [ -n "$(shape_field "$name" 1)" ] || { echo "unknown shape $name (known: $all_shapes)" >&2; exit 2; }
        echo "$name"
    done
}

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# median VALUE...: the middle value (the mean of the two middle ones of an
# even count); "none" when a value is not a number.
median() {
    printf '%s\n' "$@" | sort -g | awk '
        !/^[0-9.]+$/ { bad = 1 }
        { v[NR] = $1 }
        END {
            if (bad || NR == 0) { print "none"; exit }
            print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        }'
}
ratio() { awk -v p="$1" -v f="$2" 'BEGIN { if (p ~ /^[0-9.]+$/ && f ~ /^[0-9.]+$/ && f > 0) printf "%.2f", p / f; else print "none" }'; }

# start_stations SHAPES: icecast2 on a free loopback port with every mount
# of SHAPES, their feeds, and the HLS folder's server when asked for;
# shape_url[NAME] is each station's address. Ended on exit.
declare -A shape_url
start_stations() {
    local shapes names=() name
    shapes=$(shape_list "$1")
    mapfile -t names <<<"$shapes"
    local station=$work/station
    mkdir -p "$station"
    icecast_port=$(free_port)
    local mounts= changeowner=
    for name in "${names[@]}"; do
        [ "$(shape_field "$name" 2)" = hls ] && continue
        mounts+="<mount type=\"normal\"><mount-name>/$name</mount-name><burst-size>$(shape_field "$name" 4)</burst-size></mount>"
    done
    # icecast2 refuses to run as root unless it is told whom to become.
    [ "$(id -u)" != 0 ] || changeowner='<changeowner><user>nobody</user><group>nogroup</group></changeowner>'
    cat >"$station/icecast.xml" <<EOF
<icecast>
  <location>loopback</location><admin>bench@localhost</admin><hostname>127.0.0.1</hostname>
  <limits><sources>16</sources><clients>100</clients><queue-size>1048576</queue-size>
    <burst-on-connect>1</burst-on-connect><burst-size>65536</burst-size><source-timeout>10</source-timeout></limits>
  <authentication><source-password>bench</source-password><admin-user>admin</admin-user><admin-password>bench</admin-password></authentication>
  <listen-socket><port>$icecast_port</port><bind-address>127.0.0.1</bind-address></listen-socket>
  $mounts
  <fileserve>0</fileserve>
  <paths><basedir>/usr/share/icecast2</basedir><logdir>$station</logdir><webroot>/usr/share/icecast2/web</webroot><adminroot>/usr/share/icecast2/admin</adminroot></paths>
  <logging><errorlog>-</errorlog><accesslog>-</accesslog><loglevel>3</loglevel></logging>
  <security><chroot>0</chroot>$changeowner</security>
</icecast>
EOF
    icecast2 -c "$station/icecast.xml" >"$station/icecast.log" 2>&1 &
    icecast_pid=$!
    at_exit 'kill "$icecast_pid"'
    until curl -s -o /dev/null "http://127.0.0.1:$icecast_port/status-json.xsl"; do
        kill -0 "$icecast_pid" 2>/dev/null || { echo "icecast2 did not start:" >&2; cat "$station/icecast.log" >&2; exit 1; }
        sleep 0.05
    done
    feed_pids=()
    at_exit 'kill "${feed_pids[@]}"'
    for name in "${names[@]}"; do feed_station "$name"; done
    feeds_started=$SECONDS
    for name in "${names[@]}"; do wait_for_station "$name"; done
}

# feed_station NAME: ffmpeg in real time (-re) from a sine of the shape's
# pitch at a third of full scale, encoded as the shape says. It sends the
# source's headers itself (HTTP PUT) so that the icy-br shapes can declare
# their bit rate as an encoder does (Ice-Bitrate, which icecast2 hands on
# as icy-br); ffmpeg's icecast:// output has no such option.
feed_station() {
    local name=$1 format kbits tone codec content headers=$'Ice-Public: 0\r\nIce-Name: '$1$'\r\n'
    format=$(shape_field "$name" 2) kbits=$(shape_field "$name" 3) tone=$(shape_tone "$name")
    local input=(-re -f lavfi -i "sine=frequency=$tone:sample_rate=44100,volume=2.67" -ac 2)
    if [ "$format" = hls ]; then
        local folder=$work/station/hls
        mkdir -p "$folder"
        ffmpeg -nostdin -hide_banner -loglevel error "${input[@]}" -c:a aac -b:a "${kbits}k" \
            -f hls -hls_time 2 -hls_list_size 4 -hls_flags delete_segments \
            -hls_segment_filename "$folder/seg%05d.ts" "$folder/live.m3u8" >"$work/station/feed-$name.log" 2>&1 &
        feed_pids+=($!)
        local http_port
        http_port=$(free_port)
        python3 -m http.server "$http_port" --bind 127.0.0.1 --directory "$folder" >"$work/station/http.log" 2>&1 &
        feed_pids+=($!)
        shape_url[$name]=http://127.0.0.1:$http_port/live.m3u8
        return
    fi
    case $format in
        mp3) codec=(-c:a libmp3lame -f mp3) content=audio/mpeg ;;
        aac) codec=(-c:a aac -f adts) content=audio/aac ;;
        vorbis) codec=(-c:a libvorbis -f ogg) content=application/ogg ;;
    esac
    [ "$(shape_field "$name" 5)" != yes ] || headers+="Ice-Bitrate: $kbits"$'\r\n'
    ffmpeg -nostdin -hide_banner -loglevel error "${input[@]}" "${codec[@]}" -b:a "${kbits}k" \
        -content_type "$content" -method PUT -auth_type basic -chunked_post 0 -headers "$headers" \
        "http://source:bench@127.0.0.1:$icecast_port/$name" >"$work/station/feed-$name.log" 2>&1 &
    feed_pids+=($!)
    shape_url[$name]=http://127.0.0.1:$icecast_port/$name
}

# Waits until NAME's station answers, and for HLS until its list names 3
# segments.
wait_for_station() {
    local name=$1 tries=0
    while :; do
        if [ "$(shape_field "$name" 2)" = hls ]; then
            [ "$(grep -c '\.ts$' "$work/station/hls/live.m3u8" 2>/dev/null)" -ge 3 ] 2>/dev/null &&
                curl -s -f -o /dev/null --max-time 1 "${shape_url[$name]}" && return 0
        else
            local status=0
            curl -s -f -o /dev/null --max-time 0.3 "${shape_url[$name]}" || status=$?
            [ "$status" != 28 ] || return 0 # timed out while receiving: the mount streams
        fi
        ((++tries < 300)) || { echo "station $name did not come up:" >&2; cat "$work/station/feed-$name.log" >&2; exit 1; }
        sleep 0.1
    done
}

# Waits until NAME's mount holds its whole burst (the feed has run as long
# as the burst lasts, and a second more).
wait_for_burst() {
    local burst kbits
    burst=$(shape_field "$1" 4) kbits=$(shape_field "$1" 3)
    [ "$burst" != - ] || return 0
    local needed=$(( burst * 8 / (kbits * 1000) + 2 ))
    while (( SECONDS - feeds_started < needed )); do sleep 0.2; done
}

# check_stations SHAPES: the icy-br header where the table says, and none
# elsewhere; each station plays in gst-launch-1.0 playbin into a fakesink
# (buffers reach the sink within 12 s). Prints one line per station; fails
# on the first that does not hold.
check_stations() {
    local name headers icy expected verdicts=() pids=() i=0
    local names
    mapfile -t names < <(shape_list "$1")
    for name in "${names[@]}"; do
        wait_for_burst "$name"
        timeout 12 gst-launch-1.0 -v playbin uri="${shape_url[$name]}" audio-sink="fakesink sync=true silent=false" \
            video-sink=fakesink >"$work/station/check-$name.log" 2>&1 &
        pids+=($!)
    done
    for name in "${names[@]}"; do
        wait "${pids[i++]}" || true
        local buffers
        buffers=$(grep -c 'chain   \*\*\*' "$work/station/check-$name.log" || true)
        icy=-
        if [ "$(shape_field "$name" 2)" != hls ]; then
            headers=$(curl -s --max-time 1 -D - -o /dev/null -H 'Icy-MetaData: 1' "${shape_url[$name]}" || true)
            icy=$(tr -d '\r' <<<"$headers" | sed -n 's/^icy-br: *//Ip')
            expected=$(shape_field "$name" 5)
            if { [ "$expected" = yes ] && [ -z "$icy" ]; } || { [ "$expected" = no ] && [ -n "$icy" ]; }; then
                echo "station $name: icy-br '${icy}' where the table says $expected" >&2; exit 1
            fi
        fi
        [ "$buffers" -gt 0 ] || { echo "station $name does not play in playbin:" >&2; tail -20 "$work/station/check-$name.log" >&2; exit 1; }
        echo "station $name: ${shape_url[$name]} icy-br=${icy:-none}, playbin played $buffers buffers in 12 s"
    done
}

# start_display: Xvfb with openbox and an XEmbed tray (trayer); DISPLAY
# names it. Ended on exit.
start_display() {
    local number_file=$work/display-number
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
    xvfb_pid=$!
    at_exit 'kill "$xvfb_pid"'
    local tries=0
    until [ -s "$number_file" ]; do
        ((++tries < 100)) || { echo "Xvfb did not start" >&2; exit 1; }
        sleep 0.05
    done
    export DISPLAY=:$(cat "$number_file")
    openbox --sm-disable --config-file /dev/null >"$work/openbox.log" 2>&1 &
    openbox_pid=$!
    at_exit 'kill "$openbox_pid"'
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        kill -0 "$openbox_pid" 2>/dev/null || { echo "openbox did not start:" >&2; cat "$work/openbox.log" >&2; exit 1; }
        sleep 0.05
    done
    trayer --edge bottom --align right --widthtype pixel --width 120 --height 24 >/dev/null 2>&1 &
    trayer_pid=$!
    at_exit 'kill "$trayer_pid"'
    sleep 0.5
    # The player on this display, not offscreen.
    export QT_QPA_PLATFORM=xcb
}

# player_window PID: the player's main window, once it shows.
player_window() {
    local window tries=0
    until window=$(xdotool search --onlyvisible --pid "$1" --name . 2>/dev/null | head -1) && [ -n "$window" ]; do
        kill -0 "$1" 2>/dev/null || { echo "the player ended before its window showed" >&2; exit 1; }
        ((++tries < 400)) || { echo "the player's window did not show" >&2; exit 1; }
        sleep 0.05
    done
    echo "$window"
}

# start_windowed_player [ARG...]: the player on the display ($player,
# $player_win), ready to be driven; its log in $work/player.log (sound
# server warnings and the playback area's debug lines).
start_windowed_player() {
    GST_DEBUG=pulse:2 QT_LOGGING_RULES="ondalo.playback.debug=true" \
        "$work/Ondalo" "$@" >>"$work/player.log" 2>&1 &
    player=$!
    wait_until_listening "$player"
    player_win=$(player_window "$player")
}

# Ends the player as a logout does and waits until it is gone.
end_player() {
    [ -n "${player:-}" ] || return 0
    kill "$player" 2>/dev/null || true
    local tries=0
    while kill -0 "$player" 2>/dev/null; do
        ((++tries < 100)) || { kill -9 "$player" 2>/dev/null || true; }
        sleep 0.05
    done
    wait "$player" 2>/dev/null || true
    player=
}

# The open-URL dialog's title, as the player's language shows it.
dialog_title='指定电台位置'
# The player's visible window of that title, if any (xdotool's --name does
# not match Chinese titles exactly: it found every window).
dialog_window() {
    local window
    for window in $(xdotool search --onlyvisible --pid "$player" 2>/dev/null); do
        [ "$(xdotool getwindowname "$window" 2>/dev/null)" != "$dialog_title" ] || { echo "$window"; return 0; }
    done
}

# open_url_dialog URL: opens the dialog from the File menu with the keyboard
# (Alt+F, then O: "打开指定电台(&O)"), replaces its address with URL as a user
# types it, and leaves the Return to the caller, which times it
# (press_return). $dialog_win is the dialog.
open_url_dialog() {
    xdotool windowactivate --sync "$player_win" 2>/dev/null || xdotool windowfocus --sync "$player_win"
    xdotool key --clearmodifiers alt+f
    sleep 0.2
    xdotool key --clearmodifiers o
    local tries=0
    until dialog_win=$(dialog_window) && [ -n "$dialog_win" ]; do
        ((++tries < 100)) || { echo "the open-URL dialog did not show" >&2; exit 1; }
        sleep 0.05
    done
    xdotool windowactivate --sync "$dialog_win" 2>/dev/null || true
    xdotool key --clearmodifiers ctrl+a BackSpace
    xdotool type --delay 2 "$1"
    # The line edit's inline completion may offer the rest of a longer
    # address from the history: a Delete takes it away.
    xdotool key --clearmodifiers Delete
}
# The keystroke that the timing starts before: Return in the dialog.
press_return="xdotool key --clearmodifiers Return"

# The dialog gone again (after Return), so that the next round opens it anew.
wait_dialog_closed() {
    local tries=0
    while [ -n "$(dialog_window)" ]; do
        ((++tries < 100)) || { echo "the open-URL dialog did not close" >&2; exit 1; }
        sleep 0.05
    done
}

# write_station_catalogue SHAPES: the player's catalogue becomes one group
# "本机" under "基准电台" holding the stations of SHAPES in that order, made
# by the build's own converter (tools/MakeCatalogue beside the application
# folder $app_build); fails when the build has none.
write_station_catalogue() {
    local maker name
    maker=$(realpath "$app_build/../tools/MakeCatalogue" 2>/dev/null) && [ -x "$maker" ] || return 1
    {
        printf '基准电台\n\t本机\n'
        for name in $(shape_list "$1"); do printf '\t\t%s,http://127.0.0.1/,%s,0\n' "$name" "${shape_url[$name]}"; done
    } >"$work/station/stations.txt"
    rm -f "$work/dttree.dat" "$work/dtlb.dat"
    "$maker" "$work/station/stations.txt" "$work" >/dev/null
}

# select_tree_station INDEX: in the main window's station tree, the
# station at INDEX (from 0) of that one group selected with the keyboard
# (Home, * to open every group, Home, Down to it); Return plays it.
select_tree_station() {
    xdotool windowactivate --sync "$player_win" 2>/dev/null || xdotool windowfocus --sync "$player_win"
    xdotool key --clearmodifiers Home asterisk Home
    local step
    for step in $(seq $(($1 + 2))); do xdotool key --clearmodifiers Down; done
}

peak_kib() { awk '/VmHWM/ { print $2 }' "/proc/$1/status"; }
# Processor time of process $1's threads in ns, as the scheduler counts it.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d", s }'; }
underflows() { grep -c 'Got underflow' "$1" 2>/dev/null || true; }

# A common start for every script: a private bus, a player folder of the
# build whose application folder is $1, the sound server.
real_rate_setup() {
    prepare_player_folder "$1"
    copy_shipped_data "$1"
    start_private_sound_server
    bench_build=$(realpath "$1/../bench")
    # The floors play through PulseAudio's own sink, as the player does.
    unset ONDALO_AUDIO_SINK
}

# start_listener TOOL: the listener on the null sink's monitor (coproc
# "watch", ended on exit), first_audio_watch or tone_watch of $bench_build.
start_listener() {
    coproc watch { exec "$bench_build/$1" null.monitor; }
    at_exit 'kill "$watch_PID"'
    read -r ready <&"${watch[0]}"
    [ "$ready" = ready ] || { echo "the listener did not start" >&2; exit 1; }
}

# tone HZ COMMAND: the ms from just before COMMAND to HZ's tone (tone_watch).
tone() {
    echo "tone $1 $2" >&"${watch[1]}"
    local answer
    read -r answer <&"${watch[0]}"
    echo "${answer#tone_ms }"
}
