import QtQuick
import QtTest
import "qrc:/modules/Zelkor/Shell/components/ClearText.js" as ClearText

TestCase {
    name: "ClearText"

    function test_needsAsking_data() {
        return [
            { tag: "loopback address", host: "127.0.0.1", ssl: false, asks: false },
            { tag: "loopback with port", host: "127.0.0.1:8080", ssl: false, asks: false },
            { tag: "other loopback address", host: "127.1.2.3", ssl: false, asks: false },
            { tag: "localhost", host: "LocalHost:9000", ssl: false, asks: false },
            { tag: "IPv6 loopback", host: "[::1]:9000", ssl: false, asks: false },
            { tag: "empty host", host: "", ssl: false, asks: false },
            { tag: "remote name", host: "eu.telemetry.halvoran.example", ssl: false, asks: true },
            { tag: "remote with port", host: "car.example:9000", ssl: false, asks: true },
            { tag: "name starting like loopback", host: "127.0.0.1.example.com", ssl: false,
              asks: true },
            { tag: "localhost as a prefix", host: "localhost.example.com", ssl: false, asks: true },
            { tag: "any address", host: "0.0.0.0", ssl: false, asks: true },
            { tag: "remote with SSL", host: "eu.telemetry.halvoran.example", ssl: true,
              asks: false },
        ]
    }
    function test_needsAsking(data) {
        compare(ClearText.needsAsking(data.host, data.ssl), data.asks)
    }
}
