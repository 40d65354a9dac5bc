# Layout of a legacy DLF recording as the reader expects it; used to make test fixtures with
# `capnp encode --packed`.
@0xd5c3f1a2b4e69788;

struct DataLog {
  unused0 @0 :Text;
  unused1 @1 :Text;
  timestamps @2 :List(UInt64);
  channels @3 :List(Channel);
}

struct Channel {
  id @0 :UInt32;
  values @1 :List(Float32);
}
