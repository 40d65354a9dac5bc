#pragma once

// Registers the native types of the QML module "ColorPicker" 1.0: the creatable
// ColorPickerBackend, ColorWheel and TextFieldDoubleValidator and the singleton ColorHistoryModel.
void registerColorPickerTypes();
