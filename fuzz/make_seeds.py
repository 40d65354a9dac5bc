#!/usr/bin/env python3
"""Writes the binary seeds in corpus/ that are not typed by hand: telemetry frames, client.bin
documents, sealed packages (under the development keys) and a small channels.db. Run from the
repository's top folder; needs protoc, sqlite3 and python3-cryptography."""
import hashlib, hmac, os, struct, subprocess, sys

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
corpus = os.path.join(top, 'fuzz', 'corpus')

def write(name, seed, data):
    os.makedirs(os.path.join(corpus, name), exist_ok=True)
    with open(os.path.join(corpus, name, seed), 'wb') as f:
        f.write(data)

def varint(v):
    out = b''
    while True:
        b = v & 0x7f
        v >>= 7
        if v:
            out += bytes([b | 0x80])
        else:
            return out + bytes([b])

def field(num, wire, payload):
    key = varint((num << 3) | wire)
    if wire == 0:
        return key + varint(payload)
    if wire == 1:
        return key + payload
    return key + varint(len(payload)) + payload

def lz4_literals(data):
    # One LZ4 block of literals only: a valid block of any data.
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

# Telemetry frames.
def channel(cid, value):
    return field(1, 0, cid) + field(2, 1, struct.pack('<d', value))
content = field(1, 0, 123456789) + field(2, 2, channel(0x11000001, 1.5)) \
    + field(2, 2, channel(0x11000002, -3.25))
write('telemetry', 'plain', field(1, 2, b'car7') + field(2, 0, 0) + field(3, 2, content))
write('telemetry', 'lz4', field(1, 2, b'car7') + field(2, 0, 1)
      + field(3, 2, lz4_literals(content)) + field(4, 0, len(content)))
write('telemetry', 'empty-lz4', field(2, 0, 1))

# client.bin documents, through protoc's text format.
def encode(text):
    return subprocess.run(['protoc', '--encode=api.HalvoranClientConfig', '-I',
                           os.path.join(top, 'proto'), 'messages_halvoran.proto'],
                          input=text.encode(), capture_output=True, check=True).stdout
client = '''
gridGroups { name: "Engine" gridViews { name: "Temps" } gridViews { name: "Pressures" } }
windows { layout: "quad" }
userChannels { channels { id: 285212673 name: "Boost" } }
math { groups { name: "Aero" expressions { name: "ratio" expression: "a / b"
       inputs { name: "a" channelId: 1 } inputs { name: "b" channelId: 2 } } } }
tableChannels { tableChannels { name: "map" table { columnCount: 2 rowCount: 2
    columnHeaders: [0, 1] rowHeaders: [0, 1] rows { columns: [1, 2] } rows { columns: [3, 4] } } } }
setupConstants { sections { name: "Car" entries { channelId: 7 value: 720 } } }
'''
write('clientfile', 'document', encode(client))
write('clientfile', 'windows-only', encode('windows { layout: "single" }'))

# Sealed packages: "ZK\1\0", uint32 length, vector, AES-128-CTR of the LZ4 block, HMAC-SHA-256.
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
def cmake_key(name):
    text = open(os.path.join(top, 'logformats', 'CMakeLists.txt')).read()
    return text.split('set(%s "' % name)[1].split('"')[0].encode()
def seal(data, iv):
    key = cmake_key('ZK_BLOB_CIPHER_KEY')[:16]
    enc = Cipher(algorithms.AES(key), modes.CTR(iv)).encryptor()
    body = b'ZK\x01\x00' + struct.pack('<I', len(data)) + iv + enc.update(lz4_literals(data))
    return body + hmac.new(cmake_key('ZK_BLOB_MAC_KEY'), body, hashlib.sha256).digest()
write('package', 'document', seal(encode(client), bytes(range(16))))
write('package', 'short', seal(b'hello', bytes(16)))

# Setup packs: the sealed file, and the bare payload (the program also seals each input itself).
pack = subprocess.run(['protoc', '--encode=api.MarivaneClientConfig', '-I',
                       os.path.join(top, 'proto'), 'messages_marivane.proto'],
                      input=b'''
math { groups { name: "Aero" expressions { name: "ratio" expression: "a / b" outputChannelId: 1281
       inputs { name: "a" channelId: 1 } inputs { name: "b" channelId: 2 } } } }
userChannels { channels { id: 285212673 name: "Boost" } }
tableChannels { tableChannels { name: "map" table { columnCount: 2 rowCount: 2
    columnHeaders: [0, 1] rowHeaders: [0, 1] rows { columns: [1, 2] } rows { columns: [3, 4] } } } }
''', capture_output=True, check=True).stdout
header = b'zkmtc 1'.ljust(1024, b'\0')
write('setuppack', 'pack.zkmtc', seal(header + pack, bytes(range(1, 17))))
write('setuppack', 'payload', pack)
write('setuppack', 'other-header.zkmtc', seal(b'api.Math'.ljust(1024, b'\0'), bytes(16)))

# A channel database with the shipped schema and a few rows.
db = os.path.join(corpus, 'channeldb', 'small.db')
os.makedirs(os.path.dirname(db), exist_ok=True)
if os.path.exists(db):
    os.remove(db)
sql = open(os.path.join(top, 'app', 'common', 'src', 'service', 'data', 'channels.sql')).read()
subprocess.run(['sqlite3', db], input=sql.encode(), check=True)
# Small pages keep the seed small: mutations of a large file are slow.
subprocess.run(['sqlite3', db, 'PRAGMA page_size=512; VACUUM;'], check=True)
