#include "AppContext.h"

#include <QPainter>
#include <QPainterPath>

#include <stdexcept>

QImage brandIcon(int size)
{
    // Drawn rather than decoded so the icon needs no file; the brand mark is a rounded
    // indigo square with a white "Z", laid out on a 32-unit grid and scaled to the size.
    QImage icon(size, size, QImage::Format_RGBA8888);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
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

QByteArray brandIconSvg()
{
    // The same mark as brandIcon(), for the scalable icon.
    return QByteArrayLiteral(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">)"
        R"(<rect x="1" y="1" width="30" height="30" rx="7" ry="7" fill="#4f46e5"/>)"
        R"(<polyline points="10,10 22,10 10,22 22,22" fill="none" stroke="#ffffff" stroke-width="3.2")"
        R"( stroke-linecap="round" stroke-linejoin="round"/></svg>)"
        "\n");
}

QImage defaultWindowIcon()
{
    return brandIcon(32);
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
