#!/bin/sh
# Runs a test inside network namespaces of its own, so that multicast DNS never reaches the
# machine's network:
#   test namespace: lo, v0 (fe80::1, 192.0.2.1/24), and a second pair w0/w1 (2001:db8::1,
#                   198.51.100.1/24 on w0) whose addresses must never appear in an answer on v0;
#   peer namespace: lo, v1 (fe80::2), held by a sleeping child for the test's whole run.
# Only documentation-range addresses are used. Automatic link-local addresses are turned off and
# ours are added without duplicate detection, so no tentative address is left behind.
#
# Usage: netns_harness.sh <test program> [arguments...]
# The test sees ZK_NETNS_OUTER (the namespace it was started from, which it must not be in),
# ZK_NETNS_PEER (a path for `nsenter --net=`) and ZK_ZEROCONF_PEER (the peer script); when no
# namespace can be made it sees ZK_NETNS_UNAVAILABLE with the reason, and skips (or fails, in CI).
set -u

here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${ZK_NETNS_INSIDE:-}" ]; then
    ZK_NETNS_OUTER=$(readlink /proc/self/ns/net)
    export ZK_NETNS_OUTER
    if ! command -v unshare >/dev/null || ! command -v nsenter >/dev/null \
        || ! command -v ip >/dev/null; then
        ZK_NETNS_UNAVAILABLE="unshare, nsenter (util-linux) or ip (iproute2) is missing" \
            exec "$@"
    fi
    if ! unshare --net true 2>/dev/null; then
        ZK_NETNS_UNAVAILABLE="unshare --net is not permitted here (needs root or CAP_SYS_ADMIN)" \
            exec "$@"
    fi
    ZK_NETNS_INSIDE=1 exec unshare --net -- /bin/sh "$0" "$@"
fi

# Only now, inside the new namespace: never configure the machine's own.
if [ "$(readlink /proc/self/ns/net)" = "$ZK_NETNS_OUTER" ]; then
    echo "netns_harness: still in the starting namespace" >&2
    exit 1
fi

# Outlives any test run (ctest stops a test after 300 s), and ends by itself if the harness is killed.
unshare --net sleep 900 &
peer_pid=$!
peer_ns=/proc/$peer_pid/ns/net
peer() { nsenter --net="$peer_ns" "$@"; }

setup() {
    ip link set lo up || return 1
    # Wait until the child has its own namespace.
    i=0
    while [ "$(readlink "$peer_ns" 2>/dev/null)" = "$(readlink /proc/self/ns/net)" ] \
        || [ -z "$(readlink "$peer_ns" 2>/dev/null)" ]; do
        i=$((i + 1))
        [ $i -gt 100 ] && return 1
        sleep 0.05
    done
    ip link add v0 type veth peer name v1 netns "$peer_pid" &&
    ip link set v0 addrgenmode none &&
    ip addr add fe80::1/64 dev v0 nodad &&
    ip addr add 192.0.2.1/24 dev v0 &&
    ip link set v0 up &&
    peer ip link set lo up &&
    peer ip link set v1 addrgenmode none &&
    peer ip addr add fe80::2/64 dev v1 nodad &&
    peer ip link set v1 up &&
    ip link add w0 type veth peer name w1 &&
    ip link set w0 addrgenmode none &&
    ip link set w1 addrgenmode none &&
    ip addr add 2001:db8::1/64 dev w0 nodad &&
    ip addr add 198.51.100.1/24 dev w0 &&
    ip link set w0 up &&
    ip link set w1 up
}

if ! setup; then
    kill "$peer_pid" 2>/dev/null
    ZK_NETNS_UNAVAILABLE="the namespaces could not be set up (see the lines above)" exec "$@"
fi

ZK_NETNS_PEER=$peer_ns ZK_ZEROCONF_PEER=$here/zeroconf_peer.py "$@"
rc=$?
kill "$peer_pid" 2>/dev/null
wait "$peer_pid" 2>/dev/null
exit $rc
