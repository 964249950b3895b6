#pragma once

#include "AssetTable.h"

#include <QImage>
#include <QString>

// Everything the window needs that is fixed at build time, gathered once at start-up.
struct AppContext {
    const AssetTable* assets = nullptr;
    QImage windowIcon; // 32x32 RGBA
};

// Throws when the build is unusable (no page in the asset table).
AppContext buildAppContext(const AssetTable& assets);

// The compiled-in default window icon.
QImage defaultWindowIcon();

// The app's icon at `size` pixels square, and as SVG; the installed icons are made from these.
QImage brandIcon(int size);
QByteArray brandIconSvg();
