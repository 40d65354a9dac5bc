#!/usr/bin/env python3
"""Writes the binary fixtures under tests/data that the tests read and fuzz/make_seeds.py copies
into the seed corpora: DLF messages (packed Cap'n Proto) and log22 files. Run from anywhere; the
text fixtures beside them are typed by hand."""
import os, struct

here = os.path.dirname(os.path.abspath(__file__))

def write(folder, name, data):
    os.makedirs(os.path.join(here, folder), exist_ok=True)
    with open(os.path.join(here, folder, name), 'wb') as f:
        f.write(data)

# --- DLF: root struct (no data, 4 pointers), timestamps at pointer 2, composite channel list at
# pointer 3 (1 data word with the id, 1 pointer to the Float32 values).
def struct_pointer(offset, data_words, pointers):
    return ((offset & 0x3FFFFFFF) << 2) | (data_words << 32) | (pointers << 48)

def list_pointer(offset, size_code, count):
    return 1 | ((offset & 0x3FFFFFFF) << 2) | (size_code << 32) | (count << 35)

def composite_tag(count, data_words, pointers):
    return (count << 2) | (data_words << 32) | (pointers << 48)

def floats(values):
    raw = b''.join(struct.pack('<f', v) for v in values)
    raw += b'\0' * (-len(raw) % 8)
    return [struct.unpack_from('<Q', raw, i)[0] for i in range(0, len(raw), 8)]

def data_log(timestamps, channels, shared=None):
    """channels: list of (id, values). With shared (a list of floats), every channel points at
    that one value list instead of a list of its own."""
    t, c = len(timestamps), len(channels)
    w = [struct_pointer(0, 0, 4), 0, 0, list_pointer(1, 5, t), list_pointer(t, 7, 2 * c)]
    w += list(timestamps)
    w.append(composite_tag(c, 1, 1))
    elements = len(w)
    w += [0] * (2 * c)
    shared_at = None
    if shared is not None:
        shared_at = len(w)
        w += floats(shared)
    for i, (cid, values) in enumerate(channels):
        pointer = elements + 2 * i + 1
        w[elements + 2 * i] = cid
        if shared is not None:
            w[pointer] = list_pointer(shared_at - pointer - 1, 4, len(shared))
        elif values:
            w[pointer] = list_pointer(len(w) - pointer - 1, 4, len(values))
            w += floats(values)
    return w

def frame(segment):
    return [0 | (len(segment) << 32)] + segment  # one segment: count - 1 = 0, then its size

def pack(words):
    out = bytearray()
    i = 0
    while i < len(words):
        b = struct.pack('<Q', words[i])
        tag = sum(1 << k for k in range(8) if b[k])
        out.append(tag)
        i += 1
        if tag == 0:
            run = 0
            while run < 255 and i < len(words) and words[i] == 0:
                run += 1
                i += 1
            out.append(run)
            continue
        out += bytes(x for x in b if x)
        if tag == 0xFF:
            run = 0
            while run < 255 and i + run < len(words) and all(struct.pack('<Q', words[i + run])):
                run += 1
            out.append(run)
            for _ in range(run):
                out += struct.pack('<Q', words[i])
                i += 1
    return bytes(out)

def dlf(timestamps, channels, shared=None):
    return pack(frame(data_log(timestamps, channels, shared)))

# --- log22 version 2: magic, version, payload size, one LZ4 block (literals only).
def lz4_literals(data):
    n = len(data)
    token = min(n, 15) << 4
    extra = b''
    if n >= 15:
        rest = n - 15
        while rest >= 255:
            extra += b'\xff'
            rest -= 255
        extra += bytes([rest])
    return bytes([token]) + extra + data

def log22_frame(time, entries):
    entries = sorted(entries)
    return (b'\xaa' + struct.pack('<IH', time, len(entries))
            + b''.join(struct.pack('<I', i) for i, _ in entries)
            + b''.join(struct.pack('<d', v) for _, v in entries))

def log22(frames):
    payload = b''.join(log22_frame(t, e) for t, e in frames)
    return b'\xbe\xef\xca\xfe\x02' + struct.pack('<I', len(payload)) + lz4_literals(payload)

def main():
    write('logs', 'two-channels.dlf',
          dlf([10, 20, 30], [(7, [1.5, 2.5, 3.5]), (0x11000002, [-1, 0, 1])]))
    write('logs', 'five-channels.dlf',
          dlf([1000 * k for k in range(1, 9)],
              [(0x11000000 + c, [c + k / 4 for k in range(8)]) for c in range(1, 6)]))
    write('logs', 'shared-values-small.dlf',
          dlf([10, 20, 30], [(1, []), (2, []), (3, [])], shared=[0.5, 1.5, 2.5]))
    # 2100 channels all naming one list of 65536 values: 21 KB that would expand to 550 MB.
    n = 65536
    write('logs', 'shared-values.dlf', dlf([0] * n, [(c, []) for c in range(1, 2101)], shared=[0.0] * n))

    write('logs', 'frames.log22', log22([(0, [(1, 1.0), (2, 2.0)]), (100, [(1, 1.5), (3, -3.0)]),
                                         (200, [(2, 2.5), (3, float('nan'))])]))
    write('logs', 'one-channel.log22', log22([(t * 10, [(0x11000001, t * 0.5)]) for t in range(20)]))


if __name__ == '__main__':
    main()
