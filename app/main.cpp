#include "app/getopt.h"
#include "app/projectargument.h"
#include "app/usage.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Names the per-user cache folder of the translation maps (~/.cache/Vantora).
    QCoreApplication::setApplicationName(QStringLiteral("Vantora"));
    QApplication app(argc, argv);

    // Qt has already taken the arguments it understands out of argc/argv.
    bool nativeFileDialog = false;
    bool systemFonts = true;
    int option;
    while ((option = Vantora::getopt(argc, argv, "hnNfF")) != -1) {
        switch (option) {
        case 'h':
        case '?':
            printUsage();
            break;
        case 'N':
            nativeFileDialog = true;
            break;
        case 'n':
            nativeFileDialog = false;
            break;
        case 'F':
            systemFonts = true;
            break;
        case 'f':
            systemFonts = false;
            break;
        default:
            break;
        }
    }
    std::fflush(stdout);
    // Option scanning stops at the first argument that is not an option; a project
    // file may be named from there on (a file manager passes it this way).
    const QString project = projectArgument(argc, argv, Vantora::optind);

    if (!systemFonts) {
        const int fontId = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/DejaVuSans.ttf"));
        if (fontId != -1) {
            // Ask for the family the font file registers ("DejaVu Sans"): a made-up
            // name would silently fall back to whatever the platform offers.
            const QStringList families = QFontDatabase::applicationFontFamilies(fontId);
            const QString family = families.isEmpty() ? QStringLiteral("DejaVuSans") : families.first();
            QApplication::setFont(QFont(family, -1, -1, false));
        }
    }

    int result;
    {
        MainWindow window;
        window.setOption(nativeFileDialog);
        window.show();
        if (!project.isEmpty()) {
            // Opened from the event loop, so the window is on screen under any message.
            QMetaObject::invokeMethod(
                &window, [&window, project] { window.openProject(project); }, Qt::QueuedConnection);
        }
        result = app.exec();
    }
    return result;
}
