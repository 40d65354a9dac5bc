.pragma library

// The channel identifier a drop of a "ZelkorID" drag carries, 0 when it carries none. Drags from
// the channel lists of this application name it on the dragged item (`draggedChannelID`) and as
// the "ZelkorID" text of the drag's data; a drag from elsewhere carries only the text.
function channelId(drop) {
    if (!drop)
        return 0
    const source = drop.source
    if (source && source.draggedChannelID !== undefined) {
        const id = Number(source.draggedChannelID)
        if (id > 0 && Number.isInteger(id))
            return id
    }
    if (drop.formats && drop.formats.indexOf("ZelkorID") >= 0) {
        const id = Number(drop.getDataAsString("ZelkorID"))
        if (id > 0 && Number.isInteger(id) && id <= 0xFFFFFFFF)
            return id
    }
    return 0
}
