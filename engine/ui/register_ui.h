#pragma once

namespace nw {

/// Registers the UI component types for scene files (RectTransform, Canvas, Text, Image, RawImage, Button,
/// Scrollbar, TouchArea, OnScreenJoystick) and installs the pointer routing into the world's frame loop.
void registerUiComponents();

}  // namespace nw
