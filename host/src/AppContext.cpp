#include "AppContext.h"

#include <QPainter>
#include <QPainterPath>

#include <stdexcept>

QImage defaultWindowIcon()
{
    // Drawn rather than decoded so the icon needs no file; the brand mark is a rounded
    // indigo square with a white "Z".
    QImage icon(32, 32, QImage::Format_RGBA8888);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath square;
    square.addRoundedRect(QRectF(1, 1, 30, 30), 7, 7);
    p.fillPath(square, QColor(0x4f, 0x46, 0xe5));
    QPen pen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    const QPointF z[] = {{10, 10}, {22, 10}, {10, 22}, {22, 22}};
    p.drawPolyline(z, 4);
    p.end();
    return icon;
}

AppContext buildAppContext(const AssetTable& assets)
{
    if (!assets.find("/index.html"))
        throw std::runtime_error("the embedded asset table holds no /index.html");
    return AppContext{
        &assets,
        defaultWindowIcon(),
    };
}
