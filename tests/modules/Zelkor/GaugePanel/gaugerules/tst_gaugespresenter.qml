import QtQuick
import QtTest
import Zelkor 1.0

// The presenter as a view reaches it: created in QML, fed QML arrays and objects.
TestCase {
    name: "FloatingGaugesPresenterFromQml"

    Component {
        id: presenterComponent
        FloatingGaugesPresenter {}
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    function make() {
        var p = createTemporaryObject(presenterComponent, this)
        var changed = createTemporaryObject(spyComponent, this, { target: p, signalName: "gaugesChanged" })
        var modified = createTemporaryObject(spyComponent, this, { target: p, signalName: "gaugesModified" })
        return { p: p, changed: changed, modified: modified }
    }

    function test_newAndClonedGauges() {
        var t = make()
        compare(t.p.addGauge(), 1)
        compare(t.p.addGauge(), 2)
        compare(t.p.addGauge(), 3)
        compare([t.p.gauges[2].x, t.p.gauges[2].y], [120, 200])
        t.p.setGaugeProperties(3, { locked: true })
        var copy = t.p.cloneGauge(3)
        compare(copy, 4)
        compare([t.p.gauges[3].x, t.p.gauges[3].y, t.p.gauges[3].locked], [170, 250, false])
        compare(t.p.cloneGauge(99), -1)
        compare(t.modified.count, 5)
    }

    function test_signalsOfEdits_data() {
        return [
            { tag: "same value", key: "gaugeType", value: "bar", changed: 0 },
            { tag: "new value", key: "gaugeType", value: "radial", changed: 1 },
            { tag: "new key", key: "note", value: "x", changed: 1 },
            { tag: "array of objects", key: "colorBands", value: [{ color: "#010203", threshold: 1 }], changed: 1 }
        ]
    }
    function test_signalsOfEdits(data) {
        var t = make()
        t.p.addGauge()
        t.changed.clear()
        t.modified.clear()
        t.p.setGaugeProperty(1, data.key, data.value)
        compare(t.modified.count, 1)
        compare(t.changed.count, data.changed)
        compare(t.p.gauges[0][data.key], data.value)
    }

    function test_loadAndRoundTrip() {
        var t = make()
        t.p.fromJsonString('[{"id":7},5,{"id":3,"gaugeType":""}]')
        compare(t.p.gauges.length, 2)
        compare(t.p.gauges[1].gaugeType, "bar")
        compare(t.p.gauges[0].colorBands.length, 3)
        compare(t.modified.count, 0)
        compare(t.p.addGauge(), 8)
        var json = t.p.toJsonString()
        var other = make()
        other.p.fromJsonString(json)
        compare(other.p.toJsonString(), json)
        compare(other.modified.count, 0)
        t.p.fromJsonString("{}")
        compare(t.p.gauges.length, 3)
    }
}
