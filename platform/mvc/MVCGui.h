#pragma once

#include "PMMVCExport.h"

#include <QPixmap>

// What the running application can show; a command-line host may have none.
namespace MVCGui {

// A GUI application runs: pixmaps can be made and painted.
PMMVC_EXPORT bool hasGui();
// A widget application runs: styles and widgets can be used.
PMMVC_EXPORT bool hasWidgets();
// A widget application runs on a visible desktop (not offscreen or minimal):
// a modal box may be shown.
PMMVC_EXPORT bool canShowWindows();
// A transparent 16x16 pixmap to paint an icon on; null without a GUI.
PMMVC_EXPORT QPixmap getIconCanvas();

} // namespace MVCGui
