#!/usr/bin/env bash
# End to end with a real TNC: gen_packets turns our beacon frames into AFSK audio, direwolf decodes
# it and serves the frames on its KISS TCP port, and vorsta-decode --kiss-tcp must give the same
# channels as the KISS log written directly from those frames. direwolf binds every interface, so
# it runs in a private network namespace that has loopback only; every wait is bounded.
# usage: direwolf_e2e.sh VORSTA_DECODE VORSTA_DIREWOLF_FRAMES     exit 77: skipped
set -euo pipefail

decoder=$1
frames_tool=$2
beacons=12
kiss_port=8001

skip() {
  echo "skipped: $*"
  exit 77
}
fail() {
  echo "FAILED: $*"
  for log in direwolf.log live.err; do
    [[ -f $log ]] && { echo "--- $log"; tail -n 30 "$log"; }
  done
  exit 1
}

for tool in direwolf gen_packets unshare ip timeout; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
unshare -rn true 2>/dev/null || skip "no private network namespace here (unshare -rn)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$frames_tool" "$beacons" frames.txt direct.kss
mkdir expected
(cd expected && "$decoder" --csv --decimal . ../direct.kss >/dev/null 2>&1) || fail "batch decoding of direct.kss"

gen_packets -r 44100 -o audio.wav frames.txt >gen_packets.log 2>&1 || fail "gen_packets: $(tail -n 3 gen_packets.log)"
# direwolf reads raw 16-bit samples from stdin: the 44-byte WAV header off, and half a second of
# silence after the last frame so that its closing flags are heard in full.
tail -c +45 audio.wav >audio.raw
head -c 44100 /dev/zero >>audio.raw

cat >direwolf.conf <<CONF
ADEVICE stdin null
ARATE 44100
CHANNEL 0
MODEM 1200
KISSPORT $kiss_port
AGWPORT 0
CONF

# Inside the namespace: direwolf reads its audio from a pipe this script holds open, so the client
# connects before any audio flows and the pipe closes (ending direwolf) only once every beacon is in.
export decoder beacons kiss_port
timeout 90 unshare -rn bash -s <<'NAMESPACE' || fail "the session inside the namespace (status $?)"
set -euo pipefail
ip link set lo up
wait_for() {  # tenths of a second, then a command that must succeed
  local tenths=$1
  shift
  for ((i = 0; i < tenths; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
listening() { grep -q ":$(printf '%04X' "$kiss_port") 00000000:0000 0A" /proc/net/tcp /proc/net/tcp6 2>/dev/null; }
lines_in() { [[ -f beacons.txt && $(wc -l <beacons.txt) -ge $beacons ]]; }

mkfifo audio.fifo
exec 3<>audio.fifo
direwolf -c direwolf.conf -t 0 <audio.fifo >direwolf.log 2>&1 3>&- &
direwolf_pid=$!
wait_for 100 listening || { echo "direwolf does not listen on port $kiss_port"; exit 1; }

"$decoder" --kiss-tcp "127.0.0.1:$kiss_port" --record live.kss --csv --decimal . >beacons.txt 2>live.err 3>&- &
decoder_pid=$!
wait_for 100 grep -q '^connected' live.err || { echo "vorsta-decode did not connect"; exit 1; }

cat audio.raw >&3
wait_for 600 lines_in || echo "only $(wc -l <beacons.txt) of $beacons beacons arrived"
exec 3>&-
wait "$direwolf_pid" || true
status=0
wait "$decoder_pid" || status=$?
echo "$status" >decoder.status
NAMESPACE

[[ $(cat decoder.status) == 0 ]] || fail "vorsta-decode --kiss-tcp ended with status $(cat decoder.status)"
received=$(wc -l <beacons.txt)
[[ $received -eq $beacons ]] || fail "$received beacon lines, $beacons beacons sent"

# The first field is the frame time: the clock at reception live, none in the direct log.
cut -d';' -f2- expected/all_vorsta.csv >expected.channels
cut -d';' -f2- all_vorsta.csv >live.channels
cmp -s expected.channels live.channels || fail "the live channels differ from those of the frames fed in:
$(diff expected.channels live.channels | head -n 6)"

# The log recorded live, opened later, gives the same records again, reception times included:
# direwolf sends no time stamps, so the log carries those the clock gave.
mkdir reread
(cd reread && "$decoder" --csv --decimal . ../live.kss >/dev/null 2>&1) || fail "batch decoding of live.kss"
cmp -s all_vorsta.csv reread/all_vorsta.csv || fail "the recorded log gives other records than the live session:
$(diff all_vorsta.csv reread/all_vorsta.csv | cut -c1-80 | head -n 6)"
if cut -d';' -f1 reread/all_vorsta.csv | tail -n +2 | grep -qv ' UTC$'; then
  fail "a record of the recorded log has no reception time"
fi

echo "passed: $beacons beacons through direwolf, channels equal to the frames fed in, times kept in the log"
