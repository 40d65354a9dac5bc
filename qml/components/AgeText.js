.pragma library

// How long ago an event arrived, in the words of the event list.
function ageText(nowMs, stampMs) {
    const age = nowMs - stampMs
    if (age < 1000)
        return "just now"
    if (age < 60000) {
        const seconds = Math.round(age / 1000)
        return seconds === 1 ? "1 second ago" : seconds + " seconds ago"
    }
    if (age < 3600000) {
        const minutes = Math.round(age / 60000)
        return minutes === 1 ? "1 minute ago" : minutes + " minutes ago"
    }
    return "over an hour ago"
}
