// Writes a camera photo for the Lighthouse benchmark: make_camera_photo PATH [WIDTH HEIGHT].
#include "bench/cameraphoto.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2 && arguments.size() != 4)
        return 2;
    const QSize size = arguments.size() == 4 ? QSize(arguments[2].toInt(), arguments[3].toInt())
                                             : QSize(4000, 3000);
    return kestrova::bench::WriteCameraPhoto(arguments[1], size) ? 0 : 1;
}
