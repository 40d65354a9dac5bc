pragma Singleton
import QtQuick
import Zelkor.Presenter

// The configuration presenter whose undo history Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z in a text field
// go to. One per engine, so one per window: the window hands it its presenter.
QtObject {
    property ConfigurationPresenter presenter: null
}
