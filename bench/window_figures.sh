#!/bin/sh
# The real-window figures, under a virtual X server (1920x1080, no window manager), in one
# run of three parts: the game at scale 1 idling on the demo's village, at scale 1 in an
# open message (the title message, waiting for the action key), and at the default scale
# (the largest that fits the desktop) on the village; then at scale 1 on the village again
# muted (--mute): the village's music plays in the other village parts, through SDL's
# dummy sound driver (SDL_AUDIODRIVER, which takes the sound in real time as a sound card
# would, where the machine has none). For each: the CPU of the game's process over
# IDLE_SECONDS (50) of that state, and how far the frames drawn there came from their
# retrace (BRIGHTQUILL_FRAME_LOG).
#   [IDLE_SECONDS=50] bench/window_figures.sh [build-dir]     (needs xvfb-run)
set -eu
build=${1:-build}
seconds=${IDLE_SECONDS:-50}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
settle=20
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# part NAME SCALE-OPTION REPLAY-KEYS
part() {
  name=$1 scaleOption=$2 keys=$3
  printf "${keys}%d000 end\n" $((settle + 5 + seconds)) > "$work/$name.replay"
  BRIGHTQUILL_PACING_REPORT=1 BRIGHTQUILL_FRAME_LOG="$work/$name.log" \
    xvfb-run -a -s "-screen 0 1920x1080x24" sh -c '
      "$0" --game "$1" --mode 2 $4 --seed 7 --input "$2" --save-dir "$3.saves" \
        --config-dir "$3.config" >/dev/null 2>"$3.err" &
      echo $! > "$3.pid"
      wait' "$build/brightquill" "$build/game" "$work/$name.replay" "$work/$name" "$scaleOption" &
  runner=$!
  sleep "$settle"
  pid=$(cat "$work/$name.pid")
  hz=$(getconf CLK_TCK)
  t0=$(awk '{print $14 + $15}' "/proc/$pid/stat"); s0=$(date +%s.%N)
  sleep "$seconds"
  t1=$(awk '{print $14 + $15}' "/proc/$pid/stat"); s1=$(date +%s.%N)
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  wait "$runner" || true
  printf '%s: %s; CPU %s of one core; %d MB resident; %s\n' "$name" \
    "$(sed -n 's/^window: //p' "$work/$name.err")" \
    "$(echo "$t0 $t1 $s0 $s1 $hz" | awk '{printf "%.2f %%", ($2 - $1) / $5 / ($4 - $3) * 100}')" \
    $((rss / 1024)) "$(sed -n 's/^audio: //p' "$work/$name.err")"
  # The frames drawn from the settling time on: how far each reached the screen from its
  # retrace, and how far each retrace wait came back from it.
  awk -v from=$((settle * 1000000)) '!/^#/ && $1 >= from && $4 == 1 { d = $3 - $1; if (d < 0) d = -d; print d }' \
    "$work/$name.log" | sort -n > "$work/$name.shown"
  awk -v from=$((settle * 1000000)) '!/^#/ && $1 >= from { d = $2 - $1; if (d < 0) d = -d; print d }' \
    "$work/$name.log" | sort -n > "$work/$name.woke"
  for what in shown woke; do
    awk -v what="$what" '{ v[NR] = $1 } END {
      label = what == "shown" ? "  frames drawn, on the screen" : "  retrace waits, back"
      if (NR == 0) { print label ": none"; exit }
      within = 0; for (i = 1; i <= NR; ++i) if (v[i] <= 1000) ++within
      printf "%s: %d; from their retrace: median %d us, 99th percentile %d us, worst %d us; %.2f %% within 1 ms\n",
        label, NR, v[int((NR + 1) / 2)], v[int(NR * 0.99 + 0.999999)], v[NR], within * 100 / NR
    }' "$work/$name.$what"
  done
}

# The title message, New game in the title menu and the two pages of the start script,
# then nothing until the end.
village='5000 tap space\n7450 tap space\n12250 tap space\n17250 tap space\n'
part "scale 1, village" "--scale 1" "$village"
part "scale 1, open message" "--scale 1" ""
part "default scale, village" "" "$village"
part "scale 1, village, muted" "--scale 1 --mute" "$village"
