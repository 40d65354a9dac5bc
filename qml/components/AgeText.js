.pragma library

// How long ago an event arrived, in the words of the event list.
function ageText(nowMs, stampMs) {
    const age = nowMs - stampMs
    if (age < 1000)
        return "just now"
    if (age < 60000)
        return Math.round(age / 1000) + " seconds ago"
    if (age < 3600000)
        return Math.round(age / 60000) + " minutes ago"
    return "over an hour ago"
}
