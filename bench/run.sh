#!/usr/bin/env bash
# The benchmarks (make bench): the engine's Google Benchmark programs when
# they are built, then the window benchmark: the game against the bare SDL2
# floor at 1080x1920 on a private Xvfb, with the default renderer and with
# SDL's software renderer, the game's table and journal in a folder of each
# run's own. Each pair runs RUNS times, interleaved; the
# figures are medians. Prints each app/floor figure beside its goal, with
# "ok" or "MISS": start-up <= 1.25x, frame time <= 1.25x, peak memory <=
# floor + 30 MB (reported, not enforced: timings on a shared machine vary).
set -euo pipefail

cd "$(dirname "$0")/.."
build=${BUILD:-build}
runs=${RUNS:-3}
frames=${FRAMES:-300}
size=1080x1920
app="$build/baucua"
floor="$build/bench/baucua_floor"

for b in "$build"/bench/baucua_bench*; do
  [ -f "$b" ] && [ -x "$b" ] && { echo "== $(basename "$b")"; "$b"; }
done

for p in "$app" "$floor"; do
  [ -x "$p" ] || { echo "bench/run.sh: $p is not built; run make build" >&2; exit 2; }
done
command -v Xvfb >/dev/null || { echo "bench/run.sh: Xvfb is missing; run tools/install-deps.sh" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "bench/run.sh: /usr/bin/time is missing; run tools/install-deps.sh" >&2; exit 2; }

# A display of our own: the first free one from :97.
n=97
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
[ -e "/tmp/.X11-unix/X$n" ] || { echo "bench/run.sh: Xvfb :$n did not start" >&2; exit 1; }
export DISPLAY=":$n" SDL_AUDIODRIVER=dummy

field() { sed -n "s/.*\"$2\":\"\{0,1\}\([^,\"}]*\).*/\1/p" <<<"$1"; }
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# One run: the JSON line, then the peak resident set in kB.
measure() {
  local out="$work/out" timing="$work/time"
  /usr/bin/time -v -o "$timing" "$@" >"$out"
  printf '%s %s\n' "$(tail -n 1 "$out")" "$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$timing")"
}

echo "== window: $size, $frames frames, median of $runs runs each"
printf '%-9s %-6s %11s %10s %9s %8s %10s\n' renderer prog startup_ms frame_ms peak_MB sprites quad_area
for driver in default software; do
  if [ "$driver" = software ]; then export SDL_RENDER_DRIVER=software; else unset SDL_RENDER_DRIVER; fi
  : >"$work/app" && : >"$work/floor"
  for i in $(seq "$runs"); do
    # A folder of its own for each run: the same fresh table every time,
    # and no clash with the lock of a game the user has open.
    mkdir "$work/state-$driver-$i"
    a=$(measure "$app" --bench-frames "$frames" --scene GamePlay --size "$size" --state-dir "$work/state-$driver-$i")
    echo "$a" >>"$work/app"
    json=${a% *}
    measure "$floor" --frames "$frames" --size "$size" --sprites "$(field "$json" sprites)" \
      --quad-area "$(field "$json" quad_area)" >>"$work/floor"
  done
  for prog in app floor; do
    f="$work/$prog"
    first=$(head -n 1 "$f")
    startup=$(while read -r l; do field "$l" startup_ms; done <"$f" | median)
    frame=$(while read -r l; do field "$l" frame_ms_median; done <"$f" | median)
    peak=$(awk '{print $NF / 1024}' "$f" | median)
    printf '%-9s %-6s %11.1f %10.3f %9.1f %8s %10s\n' "$(field "$first" renderer)" "$prog" "$startup" "$frame" \
      "$peak" "$(field "$first" sprites)" "$(field "$first" quad_area)"
    eval "${prog}_startup=$startup ${prog}_frame=$frame ${prog}_peak=$peak"
  done
  # shellcheck disable=SC2154  # set by the eval above
  awk -v as="$app_startup" -v fs="$floor_startup" -v af="$app_frame" -v ff="$floor_frame" \
    -v am="$app_peak" -v fm="$floor_peak" 'BEGIN {
      s = as / fs; f = af / ff; m = am - fm
      printf "%-9s %-6s %10.2fx %9.2fx %+8.1f\n", "", "ratio", s, f, m
      printf "%-9s %-6s %11s %10s %9s\n", "", "goal", "<= 1.25x", "<= 1.25x", "<= +30"
      printf "%-9s %-6s %11s %10s %9s\n", "", "", (s <= 1.25 ? "ok" : "MISS"), (f <= 1.25 ? "ok" : "MISS"),
        (m <= 30 ? "ok" : "MISS")
      if (s > 1.25 || f > 1.25 || m > 30) missed = 1
      exit missed
    }' || missed=1
done
[ -z "${missed:-}" ] || echo "bench/run.sh: a figure misses its goal (MISS above)"
