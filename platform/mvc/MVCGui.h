#pragma once

#include <QPixmap>

// What the running application can show; a command-line host may have none.
namespace MVCGui {

// A GUI application runs: pixmaps can be made and painted.
bool hasGui();
// A widget application runs: styles and widgets can be used.
bool hasWidgets();
// A transparent 16x16 pixmap to paint an icon on; null without a GUI.
QPixmap getIconCanvas();

} // namespace MVCGui
