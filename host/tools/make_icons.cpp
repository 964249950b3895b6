// Writes the app's icons into a hicolor theme tree at build time:
//   make_icons OUTDIR APP_ID   ->  OUTDIR/<N>x<N>/apps/APP_ID.png, OUTDIR/scalable/apps/APP_ID.svg
#include "AppContext.h"

#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icons OUTDIR APP_ID\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        // Both %1 markers take the same number, so 48 gives "48x48/apps".
        const QString dir = out.filePath(QStringLiteral("%1x%1/apps").arg(size));
        // mkpath also succeeds when the directory exists, so a rerun works. The first failing size
        // ends the run, leaving the smaller icons already written.
        if (!QDir().mkpath(dir) || !brandIcon(size).save(QDir(dir).filePath(name + QStringLiteral(".png")), "PNG")) {
            std::fprintf(stderr, "make_icons: cannot write the %dx%d icon into %s\n", size, size, qPrintable(dir));
            return 1;
        }
    }
    const QString scalable = out.filePath(QStringLiteral("scalable/apps"));
    // Naming the file needs no directory yet; mkpath must run before open, which the order of the
    // condition below ensures.
    QFile svg(QDir(scalable).filePath(name + QStringLiteral(".svg")));
    if (!QDir().mkpath(scalable) || !svg.open(QIODevice::WriteOnly) || svg.write(brandIconSvg()) < 0) {
        std::fprintf(stderr, "make_icons: cannot write the scalable icon into %s\n", qPrintable(scalable));
        return 1;
    }
    return 0;
}
