#!/usr/bin/env bash
# Live input, end to end: a private PulseAudio server with a null sink; rendered strums are
# played into the sink while `kelwise --listen` records the sink's monitor through its normal
# input path (RtAudio, the ring buffer, the analysis thread). Every strum must be heard, near
# its time, and judged right.
#
#   live_input_test.sh KELWISE STRUM_WAV
set -euo pipefail
kelwise=$1
strum_wav=$2

work=$(mktemp -d)
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR="$work/run" HOME="$work/home" XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_RUNTIME_DIR" "$HOME" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
socket="$work/pulse.socket"
# Under the leak checker: the audio library's PulseAudio device listing leaves a few of the
# sound server library's allocations to the end, which are not ours to free.
printf 'leak:libpulse.so.0\nleak:libfontconfig.so\n' >"$work/lsan.supp"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$work/lsan.supp"
# No configuration of the machine is read (-n): only a socket and the null sink.
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
  --system=false --log-target=file:"$work/pulse.log" \
  -L "module-native-protocol-unix socket=$socket auth-anonymous=1" \
  -L "module-null-sink sink_name=kelwise_test rate=48000" &
server_pid=$!
export PULSE_SERVER="unix:$socket"
for _ in $(seq 50); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.1
done
pactl info >/dev/null 2>&1 || { echo "PulseAudio did not start"; cat "$work/pulse.log"; exit 1; }
export PULSE_SOURCE=kelwise_test.monitor PULSE_SINK=kelwise_test
# The sink settles before anything records its monitor.
sleep 1

times=(1.0 2.0 3.2 4.4)
"$strum_wav" "$work/strums.wav" "${times[@]}"

"$kelwise" --data-dir "$work/data" --listen 8 --input "PulseAudio: PulseAudio" \
  --expect "Name=m;Chord=-02210;Root=9;" >"$work/heard.txt" 2>&1 &
listen_pid=$!
# Play only once the input is open: a program that starts slowly on a busy machine would
# otherwise miss the first strums.
for _ in $(seq 100); do
  grep -q '^listening to ' "$work/heard.txt" && break
  sleep 0.1
done
sleep 0.5
paplay --device=kelwise_test "$work/strums.wav"
status=0
wait "$listen_pid" || status=$?
cat "$work/heard.txt"
if [ "$status" -ne 0 ]; then
  echo "kelwise --listen ended with status $status"
  exit 1
fi

# The strums are heard 1 s (the recorder's head start) plus their time after the start, give
# or take the server's latency; each must be accepted.
heard=$(grep -c '^strum at .*: accepted$' "$work/heard.txt" || true)
total=$(grep -c '^strum at ' "$work/heard.txt" || true)
if [ "$heard" -ne ${#times[@]} ] || [ "$total" -ne ${#times[@]} ]; then
  echo "expected ${#times[@]} accepted strums, heard $total strums of which $heard accepted"
  exit 1
fi
# Their spacing must match the rendering's to 20 ms, whatever the latency.
mapfile -t at < <(sed -n 's/^strum at \([0-9.e+-]*\) s.*/\1/p' "$work/heard.txt")
for i in 1 2 3; do
  awk -v a="${at[$i]}" -v b="${at[0]}" -v x="${times[$i]}" -v y="${times[0]}" \
    'BEGIN { d = (a - b) - (x - y); if (d < 0) d = -d; if (d > 0.02) { print "strum " NR " off by " d " s"; exit 1 } }'
done
echo "live input: ${#times[@]} strums heard and accepted"
