#!/usr/bin/python3
"""Prints a DBC file as canmatrix reads it, as JSON, for comparison with our reader.

canmatrix renames objects from attribute lines, and our document holds no attributes, so the
file is read without its lines that begin with "BA_". "Vector__XXX" counts as no node.
"""
import io
import json
import math
import sys

import canmatrix.formats

NO_NODE = "Vector__XXX"


def number(value):
    """Finite numbers as JSON numbers; inf, -inf and nan as texts, which JSON lacks."""
    if value is None:
        return None
    value = float(value)
    if math.isfinite(value):
        return value
    return "nan" if math.isnan(value) else ("inf" if value > 0 else "-inf")


def nodes(names):
    return [n for n in names if n != NO_NODE]


def signal_json(signal):
    if signal.is_multiplexer:
        multiplexing, mux_value = 1, 0
    elif signal.mux_val is not None:
        multiplexing, mux_value = 2, int(signal.mux_val)
    else:
        multiplexing, mux_value = 0, 0
    return {
        "name": signal.name,
        "multiplexing": multiplexing,
        "multiplexerValue": mux_value,
        "startBit": signal.get_startbit(bit_numbering=1, start_little=False),
        "length": int(signal.size),
        "byteOrder": 1 if signal.is_little_endian else 0,
        "isSigned": bool(signal.is_signed),
        "factor": number(signal.factor),
        "offset": number(signal.offset),
        "minimum": number(signal.min),
        "maximum": number(signal.max),
        "unit": signal.unit or "",
        "receivers": nodes(signal.receivers),
        "comment": signal.comment or "",
        "valueDescriptions": [[int(k), v] for k, v in signal.values.items()],
        "isFloat": bool(signal.is_float),
    }


def main():
    with open(sys.argv[1], "rb") as f:
        lines = f.read().splitlines(keepends=True)
    kept = b"".join(line for line in lines if not line.startswith(b"BA_"))
    matrices = canmatrix.formats.load(io.BytesIO(kept), "dbc")
    db = next(iter(matrices.values()))
    messages = []
    for frame in db.frames:
        messages.append({
            "id": int(frame.arbitration_id.id),
            "extended": bool(frame.arbitration_id.extended),
            "name": frame.name,
            "dlc": int(frame.size),
            "transmitter": ",".join(nodes(frame.transmitters)),
            "comment": frame.comment or "",
            "signals": [signal_json(s) for s in frame.signals],
        })
    json.dump({"messages": messages}, sys.stdout, indent=1)


if __name__ == "__main__":
    main()
