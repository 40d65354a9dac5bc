#!/usr/bin/python3
"""An independent mDNS peer for the responder tests, run with nsenter in the peer namespace.

  zeroconf_peer.py respond NAME ADDRESS   register host NAME (for example peer.local) at ADDRESS,
                                           print "ready", answer until stdin closes
  zeroconf_peer.py query NAME [SECONDS]   ask AAAA for NAME and print, as JSON, the records of
                                           NAME that the cache then holds

Bound to the interface v1 only, IPv6 only; nothing here touches any other network.
"""
import ipaddress
import json
import socket
import sys
import time

from zeroconf import DNSOutgoing, DNSQuestion, IPVersion, ServiceInfo, Zeroconf
from zeroconf import const

INTERFACE = "v1"


def open_zeroconf():
    return Zeroconf(interfaces=[socket.if_nametoindex(INTERFACE)], ip_version=IPVersion.V6Only)


def respond(name, address):
    zc = open_zeroconf()
    server = name if name.endswith(".") else name + "."
    info = ServiceInfo(
        "_halvorantest._udp.local.",
        "peer._halvorantest._udp.local.",
        port=9,
        server=server,
        addresses=[ipaddress.IPv6Address(address).packed],
    )
    zc.register_service(info, allow_name_change=True)
    print("ready", flush=True)
    sys.stdin.read()
    zc.close()


def learned_records(zc, fqdn):
    learned = {}
    for record in zc.cache.entries_with_name(fqdn):
        if record.type == const._TYPE_AAAA:
            kind, value = "AAAA", str(ipaddress.IPv6Address(record.address))
        elif record.type == const._TYPE_A:
            kind, value = "A", str(ipaddress.IPv4Address(record.address))
        elif record.type == const._TYPE_NSEC:
            kind, value = "NSEC", record.next_name
        else:
            kind, value = str(record.type), ""
        entry = learned.setdefault(kind, [])
        if value not in entry:
            entry.append(value)
    return learned


def query(name, seconds):
    zc = open_zeroconf()
    fqdn = name if name.endswith(".") else name + "."
    out = DNSOutgoing(const._FLAGS_QR_QUERY, multicast=True)
    out.add_question(DNSQuestion(fqdn, const._TYPE_AAAA, const._CLASS_IN))
    deadline = time.monotonic() + seconds
    learned = {}
    while time.monotonic() < deadline and "AAAA" not in learned:
        zc.send(out)
        time.sleep(0.5)
        learned = learned_records(zc, fqdn)
    # The rest of the same answer may still be on its way.
    time.sleep(0.3)
    print(json.dumps(learned_records(zc, fqdn)), flush=True)
    zc.close()


def main():
    if len(sys.argv) >= 4 and sys.argv[1] == "respond":
        respond(sys.argv[2], sys.argv[3])
    elif len(sys.argv) >= 3 and sys.argv[1] == "query":
        query(sys.argv[2], float(sys.argv[3]) if len(sys.argv) > 3 else 5.0)
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)


if __name__ == "__main__":
    main()
