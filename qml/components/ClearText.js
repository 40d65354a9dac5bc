.pragma library

// A connection without SSL sends the vehicle name and password as they are. That is acceptable
// only to this machine itself.
function isLoopback(host) {
    let h = String(host).trim().toLowerCase().split("/")[0]
    const bracketed = /^\[([^\]]*)\](:\d*)?$/.exec(h)
    if (bracketed)
        h = bracketed[1]
    else if ((h.match(/:/g) || []).length === 1)
        h = h.replace(/:\d*$/, "")
    return h === "localhost" || h.endsWith(".localhost") || h === "::1"
        || /^127\.\d+\.\d+\.\d+$/.test(h)
}

// True when connecting to `host` with SSL set as `useSsl` would send credentials in clear to
// another machine.
function needsAsking(host, useSsl) {
    return !useSsl && String(host).trim().length > 0 && !isLoopback(host)
}
