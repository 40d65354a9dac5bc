#!/usr/bin/python3
"""Decodes CAN payloads with canmatrix, as an independent check of our signal codec.

Arguments: a DBC file and a JSON file holding a list of {"id": <frame id>, "data": <hex>}.
Prints a list with one object per request: signal name -> [raw value, physical value], every
signal of the frame unpacked regardless of multiplexing. Raw values are decimal texts so that
64-bit values survive JSON readers that hold numbers as doubles; canmatrix sign-extends them
for signed signals.
"""
import io
import json
import sys

import canmatrix.formats


def main():
    with open(sys.argv[1], "rb") as f:
        lines = f.read().splitlines(keepends=True)
    kept = b"".join(line for line in lines if not line.startswith(b"BA_"))
    matrices = canmatrix.formats.load(io.BytesIO(kept), "dbc")
    db = next(iter(matrices.values()))
    with open(sys.argv[2], encoding="utf-8") as f:
        requests = json.load(f)
    frames = {int(frame.arbitration_id.id): frame for frame in db.frames}
    out = []
    for request in requests:
        frame = frames[int(request["id"])]
        data = bytearray.fromhex(request["data"])
        # Some frames of the shipped files hold signals past their size: the caller sends a
        # payload long enough for all of them.
        frame.size = max(frame.size, len(data))
        decoded = frame.unpack(data)
        out.append({name: [str(int(value.raw_value)), float(value.phys_value)]
                    for name, value in decoded.items()})
    json.dump(out, sys.stdout)


if __name__ == "__main__":
    main()
