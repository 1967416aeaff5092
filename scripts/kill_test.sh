#!/usr/bin/env bash
# The kill test: starts the program again and again on one data folder and kills it (SIGKILL) at
# a random moment of its run: during its start-up, its changes, its saves or its exit. Each run
# opens a drill of its own and rates it (a rating is saved at once), then ends as a user would,
# unless the kill comes first. Half of the kills fall anywhere in a run, half into the stretch
# where the rating is saved. After every run, nothing may be lost:
#   - the progress file reads intact: no damage, nothing restored from the backup;
#   - every rating that was ever on the disk is still there, and so is the rating of every run
#     that ended by itself;
#   - the next start takes over the killed program's lock (no "already running");
#   - at the end, no temporary file of a killed save is left in the folder.
#
# Usage: scripts/kill_test.sh [KILLS] [PROGRAM]
#   KILLS    how many runs to kill (default 100)
#   PROGRAM  the program (default build/release/src/app/kelwise)
# KILL_TEST_SEED=N repeats the kill moments of an earlier test.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kills=${1:-100}
program=${2:-$root/build/release/src/app/kelwise}
seed=${KILL_TEST_SEED:-$(( $(date +%s) % 32768 ))}
RANDOM=$seed

work=$(mktemp -d "${TMPDIR:-/tmp}/kelwise-kill-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
data=$work/data
export QT_QPA_PLATFORM=offscreen

fail() {
  echo "kill test FAILED (seed $seed, run $runs): $*" >&2
  ls -la "$data" >&2 || true
  exit 1
}

now_ms() { date +%s%3N; }

# The drills: pairs of the hundred chords, a different pair each run.
mapfile -t records < <("$program" --list-chords | grep 'In100=1')
[ "${#records[@]}" -ge 10 ] || fail "no chords from $program --list-chords"
frets() { local chord=${1#*Chord=}; echo "${chord%%;*}"; }
count=${#records[@]}

declare -A saved=()  # rating keys seen on the disk
runs=0
killed=0
completed=0
run_ms=0

sleep_ms() { sleep "$(printf '%d.%03d' $(( $1 / 1000 )) $(( $1 % 1000 )))"; }

# One run: rates the drill of run $runs and is killed after $1 ms (0: never). With $2 set,
# notes in rated_ms when the rating reached the disk.
one_run() {
  local kill_after=$1 watch=${2:-}
  local a=${records[$(( runs % count ))]}
  local b=${records[$(( (runs / count + runs) % count ))]}
  key="1$(frets "$a"),$(frets "$b"),"
  local began
  began=$(now_ms)
  "$program" --data-dir "$data" --screenshot 100 --click "ChordDrillX@1$a,$b," \
    --click "EVAL:3" -o "$work/shot.png" 2> "$work/run.err" &
  local pid=$!
  if [ -n "$watch" ]; then
    while ! grep -aqF "\$CS@$key" "$data/KEL_User.dat" 2>/dev/null; do
      kill -0 "$pid" 2>/dev/null || fail "the run ended without its rating on the disk"
      sleep 0.01
    done
    rated_ms=$(( $(now_ms) - began ))
  fi
  if [ "$kill_after" -gt 0 ]; then
    sleep_ms "$kill_after"
    kill -KILL "$pid" 2>/dev/null || true
  fi
  status=0
  { wait "$pid"; } 2>/dev/null || status=$?
  runs=$(( runs + 1 ))
}

# Everything the folder must still hold after a run.
check() {
  local notes
  notes=$("$program" --data-dir "$data" --list-chords 2>&1 >/dev/null) ||
    fail "the folder cannot be read: $notes"
  [ -z "$notes" ] || fail "the progress file is not intact: $notes"
  if [ -f "$data/KEL_User.dat" ]; then
    for k in "${!saved[@]}"; do
      grep -aqF "\$CS@$k" "$data/KEL_User.dat" || fail "the rating of $k was lost"
    done
    for k in $(grep -aoE '\$CS@1[-0-9]{6},[-0-9]{6},' "$data/KEL_User.dat" | cut -c5-); do
      saved[$k]=1
    done
  elif [ "${#saved[@]}" -gt 0 ]; then
    fail "the progress file is gone"
  fi
}

expect_rated() {
  grep -aqF "\$CS@$key" "$data/KEL_User.dat" || fail "the rating of a run that ended is missing"
}

# A first run to its end gives the length of a run and the moment its ratings are saved.
start=$(now_ms)
one_run 0 watch
run_ms=$(( $(now_ms) - start ))
[ "$status" -eq 0 ] || fail "a run ended with $status: $(cat "$work/run.err")"
check
expect_rated
echo "kill test: seed $seed; a run takes $run_ms ms, its ratings are saved at about" \
  "$rated_ms ms; $kills kills to go"

while [ "$killed" -lt "$kills" ]; do
  if [ $(( RANDOM % 2 )) -eq 0 ]; then
    at=$(( 1 + (RANDOM * 32768 + RANDOM) % run_ms ))
  else
    at=$(( rated_ms - 300 + RANDOM % 400 ))
    [ "$at" -gt 0 ] || at=1
  fi
  one_run "$at"
  case $status in
    137) killed=$(( killed + 1 )) ;;
    0)
      completed=$(( completed + 1 ))
      check
      expect_rated
      ;;
    *) fail "a run ended with $status: $(cat "$work/run.err")" ;;
  esac
  check
  if [ "$status" -eq 137 ] && [ $(( killed % 10 )) -eq 0 ]; then
    echo "kill test: $killed kills, ${#saved[@]} ratings on the disk"
  fi
done

# A last run to its end clears what the killed saves left.
one_run 0
[ "$status" -eq 0 ] || fail "the last run ended with $status: $(cat "$work/run.err")"
check
expect_rated
leftovers=$(find "$data" -name '*.new*' | wc -l)
[ "$leftovers" -eq 0 ] || fail "$leftovers temporary files left: $(find "$data" -name '*.new*')"
echo "kill test passed: $killed kills, $completed runs that ended by themselves," \
  "${#saved[@]} ratings, nothing lost (seed $seed)"
