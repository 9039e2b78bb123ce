#!/usr/bin/env bash
# Remote play under delay: the guest page's test (tests/web/guest_page.test.mjs, with a native
# guest beside the page) and the remote play tests of a native guest and the wire's test guests
# (tests/host/serial/remote_play_test.cpp: playing, watching, rejoining after a drop) once more
# with the host 80 ms +- 20 ms away from its guests in each direction. The kernel here has no netem, so the delay is made by Debian's vde_switch and
# wirefilter between two network namespaces made for the run:
#
#   host ns  veth 10.77.0.1 -- [ bridge -- tap A ] = vde_switch = wirefilter = [ tap B -- bridge ] -- veth 10.77.0.2  guest ns
#                                        (both in a middle namespace)
#
# Every packet stays inside these namespaces; the host's display (Xvfb) is reached through its
# socket file. Needs root (ip netns), the native build in build/ and the web tests' npm packages
# (scripts/test-web.sh installs them). Usage: scripts/test-remote-delay.sh [DELAY_MS [JITTER_MS]]
set -euo pipefail
cd "$(dirname "$0")/.."
delay=${1:-80}
jitter=${2:-20}
if [ "$(id -u)" != 0 ]; then
  echo "test-remote-delay: needs root for its network namespaces" >&2
  exit 1
fi
for tool in ip vde_switch wirefilter node; do
  command -v "$tool" >/dev/null || { echo "test-remote-delay: $tool is missing (scripts/setup.sh)" >&2; exit 1; }
done
[ -x build/dodevoz ] || { echo "test-remote-delay: build/dodevoz is missing (scripts/build.sh)" >&2; exit 1; }
[ -x build/tests/test_host_serial ] || { echo "test-remote-delay: build/tests/test_host_serial is missing (scripts/build.sh)" >&2; exit 1; }

name=dvz$$
hostns=${name}h guestns=${name}g middle=${name}m
work=$(mktemp -d)
cleanup() {
  [ -f "$work/switch.pid" ] && kill "$(cat "$work/switch.pid")" 2>/dev/null || true
  [ -f "$work/filter.pid" ] && kill -- -"$(cat "$work/filter.pid")" 2>/dev/null || true
  for ns in "$hostns" "$guestns" "$middle"; do ip netns del "$ns" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

for ns in "$hostns" "$guestns" "$middle"; do ip netns add "$ns"; ip -n "$ns" link set lo up; done
ip link add hostlink netns "$hostns" type veth peer name hostside netns "$middle"
ip link add guestlink netns "$guestns" type veth peer name guestside netns "$middle"
ip -n "$middle" tuntap add tapa mode tap
ip -n "$middle" tuntap add tapb mode tap
ip -n "$middle" link add bridgea type bridge
ip -n "$middle" link add bridgeb type bridge
ip -n "$middle" link set hostside master bridgea
ip -n "$middle" link set tapa master bridgea
ip -n "$middle" link set guestside master bridgeb
ip -n "$middle" link set tapb master bridgeb
for link in hostside guestside tapa tapb bridgea bridgeb; do ip -n "$middle" link set "$link" up; done
ip -n "$hostns" addr add 10.77.0.1/24 dev hostlink
ip -n "$hostns" link set hostlink up
ip -n "$guestns" addr add 10.77.0.2/24 dev guestlink
ip -n "$guestns" link set guestlink up

ip netns exec "$middle" vde_switch --daemon --hub --tap tapa --sock "$work/switch" \
  --pidfile "$work/switch.pid" </dev/null >"$work/switch.log" 2>&1
for _ in $(seq 100); do [ -e "$work/switch/ctl" ] && break; sleep 0.05; done
ip netns exec "$middle" setsid -f sh -c "echo \$\$ > '$work/filter.pid'; sleep infinity | wirefilter -v '$work/switch:tap://tapb' -d $delay+$jitter" \
  </dev/null >"$work/filter.log" 2>&1

# The link is up once a ping crosses it; its round trip says the delay is there.
for _ in $(seq 100); do
  ip netns exec "$guestns" ping -c 1 -W 1 10.77.0.1 >/dev/null 2>&1 && break
done
echo "== round trip between the guest's and the host's namespaces:"
ip netns exec "$guestns" ping -c 5 -i 0.2 10.77.0.1 | tail -1

# The tests of play through the link; those of a host's refusals and limits are the host's own
# business, the same near or far, and stay on loopback.
echo "== native guest and test guests, ${delay} ms +- ${jitter} ms each way"
(cd build/tests && ip netns exec "$guestns" env DODEVOZ_REMOTE_HOST_NETNS="$hostns" DODEVOZ_REMOTE_ADDRESS=10.77.0.1 \
  ./test_host_serial --gtest_filter='RemotePlay.ANativeGuest*')

echo "== guest page and native guest, ${delay} ms +- ${jitter} ms each way"
cd tests/web
ip netns exec "$guestns" env DODEVOZ_REMOTE_HOST_NETNS="$hostns" DODEVOZ_REMOTE_ADDRESS=10.77.0.1 \
  DODEVOZ_REMOTE_MIN_RTT_MS=$(( 2 * (delay - jitter) )) node --test guest_page.test.mjs
