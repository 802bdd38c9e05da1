// The skin library: a skin is a Qt style sheet in a ".skn" file, applied to
// the whole program.

#include <QApplication>
#include <QFile>

extern "C" __attribute__((visibility("default"))) int LoadSkin(const char* path)
{
    QFile file(QString::fromUtf8(path).replace('\\', '/'));
    if (!qApp || !file.open(QIODevice::ReadOnly))
        return 0;
    qApp->setStyleSheet(QString::fromUtf8(file.readAll()));
    return 1;
}
