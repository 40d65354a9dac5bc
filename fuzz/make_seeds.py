#!/usr/bin/env python3
"""Writes the binary seeds in corpus/ that are not typed by hand: telemetry frames, client.bin
documents, sealed packages (under the development keys), a small channels.db and a
channels-prefs.db; then copies the test fixtures under tests/data into the corpora of the programs
that read their kind (FIXTURE_SEEDS below), so a file shape a test gains reaches the fuzzers on
the next run of this script. Run from the repository's top folder; needs protoc, sqlite3 and
python3-cryptography."""
import hashlib, hmac, os, shutil, struct, subprocess, sys

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
corpus = os.path.join(top, 'fuzz', 'corpus')
sys.dont_write_bytecode = True  # nothing written beside the fixtures
sys.path.insert(0, os.path.join(top, 'tests', 'data'))
from make_fixtures import lz4_literals  # one LZ4 block of literals only: valid for any data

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
for name in ('channeldb', 'displayvalues'):
    os.makedirs(os.path.join(corpus, name), exist_ok=True)
shutil.copyfile(db, os.path.join(corpus, 'displayvalues', 'small.db'))

# A preferences database: units, low-pass, decimal-place overrides and export marks for a few
# channels of the shipped database (keyed by base identifier), and one for a channel it lacks.
prefs = os.path.join(corpus, 'channelprefs', 'prefs.db')
os.makedirs(os.path.dirname(prefs), exist_ok=True)
if os.path.exists(prefs):
    os.remove(prefs)
subprocess.run(['sqlite3', prefs], input=b'''
PRAGMA page_size=512;
CREATE TABLE units_override (channel_base_id INTEGER PRIMARY KEY NOT NULL,
                             units_id INTEGER NOT NULL);
CREATE TABLE lowpass_filter_override (channel_base_id INTEGER PRIMARY KEY NOT NULL,
                                      lowpass_frequency_hz REAL NOT NULL);
CREATE TABLE decimal_places_override (channel_base_id INTEGER PRIMARY KEY NOT NULL,
                                      dec_places_offset INTEGER NOT NULL);
CREATE TABLE export_enabled (channel_id INTEGER PRIMARY KEY NOT NULL);
INSERT INTO units_override VALUES (101, 5), (103, 9), (106, 9), (9999, 2);
INSERT INTO lowpass_filter_override VALUES (100, 5.0), (103, 0.5);
INSERT INTO decimal_places_override VALUES (101, 2), (106, -1);
INSERT INTO export_enabled VALUES (16777316), (16777319);
''', check=True)
empty_prefs = os.path.join(corpus, 'channelprefs', 'empty.db')
if os.path.exists(empty_prefs):
    os.remove(empty_prefs)
subprocess.run(['sqlite3', empty_prefs, 'PRAGMA page_size=512; CREATE TABLE unrelated (x);'],
               check=True)

# Groups for the DBC round trip are made from the bytes, so any bytes are a seed; these lead to
# messages of each kind (standard and extended, with and without multiplexing).
for i, seed in enumerate([bytes(range(64)), bytes(range(255, 63, -1)), b'\x01' * 96,
                          bytes((i * 37) & 0xFF for i in range(200))]):
    write('dbcroundtrip', 'group%d' % i, seed)

# The tests' fixtures, each kind into every program that reads it, up to a size per program:
# mutations of a large file are slow, and the data logger loads (and copies, and filters) all
# that a mutated file expands to.
FIXTURE_SEEDS = {
    'logs': [('logfiles', 64 * 1024), ('datalogger', 4 * 1024)],
    'constants': [('constants', 64 * 1024), ('constantsimport', 64 * 1024), ('yaml', 64 * 1024)],
}
fixtures = os.path.join(top, 'tests', 'data')
for kind, programs in FIXTURE_SEEDS.items():
    folder = os.path.join(fixtures, kind)
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        for program, largest in programs:
            if os.path.isfile(path) and os.path.getsize(path) <= largest:
                write(program, 'fixture-' + name, open(path, 'rb').read())
# The log readers' own seeds are log files the data logger opens too.
for name in sorted(os.listdir(os.path.join(corpus, 'logfiles'))):
    if not name.startswith('fixture-'):
        write('datalogger', name, open(os.path.join(corpus, 'logfiles', name), 'rb').read())
# The constants reader's typed seeds are files the import reads too.
for name in sorted(os.listdir(os.path.join(corpus, 'constants'))):
    if not name.startswith('fixture-'):
        write('constantsimport', name, open(os.path.join(corpus, 'constants', name), 'rb').read())
