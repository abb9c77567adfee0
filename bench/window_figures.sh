#!/bin/sh
# The real-window figures, under a virtual X server: the game idles on the demo's village
# for a minute at 60 Hz; prints the CPU of the game's process over IDLE_SECONDS (50) of that idling
# and how far the frames came from the 60 Hz schedule (BRIGHTQUILL_FRAME_LOG).
#   [IDLE_SECONDS=50] [SCALE=2] bench/window_figures.sh [build-dir]     (needs xvfb-run)
set -eu
build=${1:-build}
seconds=${IDLE_SECONDS:-50}
scale=${SCALE:-2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The title message and the two pages of the start script, then nothing until the end.
printf '5000 tap space\n10000 tap space\n15000 tap space\n%d000 end\n' $((25 + seconds)) > "$work/idle.replay"

BRIGHTQUILL_FRAME_LOG="$work/frames.log" xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  "$0" --game "$1" --mode 2 --scale "$4" --seed 7 --input "$2" >/dev/null 2>&1 &
  echo $! > "$3/pid"
  wait' "$build/brightquill" "$build/game" "$work/idle.replay" "$work" "$scale" &
runner=$!

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
sleep 20
pid=$(cat "$work/pid")
hz=$(getconf CLK_TCK)
t0=$(ticks "$pid"); s0=$(date +%s.%N)
sleep "$seconds"
t1=$(ticks "$pid"); s1=$(date +%s.%N)
wait "$runner" || true

echo "idle CPU of the game: $(echo "$t0 $t1 $s0 $s1 $hz" |
  awk '{printf "%.2f %% of one core", ($2 - $1) / $5 / ($4 - $3) * 100}')"
# From 20 s on (the party idles on the map): the distance of each shown frame from its
# place on the schedule, and of each return from the retrace wait.
awk '!/^#/ && $1 >= 20000000 { d = $3 - $1; if (d < 0) d = -d; print d }' "$work/frames.log" |
  sort -n > "$work/shown"
awk '!/^#/ && $1 >= 20000000 { d = $2 - $1; if (d < 0) d = -d; print d }' "$work/frames.log" |
  sort -n > "$work/woke"
for what in shown woke; do
  awk -v what="$what" '{ v[NR] = $1 } END {
    if (NR == 0) { print what ": no frames logged"; exit }
    within = 0; for (i = 1; i <= NR; ++i) if (v[i] <= 1000) ++within
    printf "%s: %d frames; distance from the schedule: median %d us, 99th percentile %d us, worst %d us; %.2f %% within 1 ms\n",
      what, NR, v[int((NR + 1) / 2)], v[int(NR * 0.99 + 0.999999)], v[NR], within * 100 / NR
  }' "$work/$what"
done
