<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Fixture</name>
    <message>
        <source>Logging</source>
        <translation>Aufzeichnung</translation>
    </message>
    <message>
        <source>Shared</source>
        <translation>Gemeinsam (halvoran)</translation>
    </message>
</context>
</TS>
