#include "support/test_process.h"

#include <QDir>
#include <QFileInfo>

TestProcess::TestProcess(int& argc, char** argv)
{
    // The font cache stays the user's: building it anew would take longer than the test.
    if (!qEnvironmentVariableIsSet("XDG_CACHE_HOME"))
        qputenv("XDG_CACHE_HOME", QDir::home().filePath(".cache").toUtf8());
    for (const char* variable : {"HOME", "TMPDIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        qputenv(variable, home_.path().toUtf8());

    // The only scanner is SANE's test backend: the machine's own backends would probe its buses, and some of them
    // leak what they allocate.
    QDir(home_.path()).mkdir("sane");
    QFile backends(home_.filePath("sane/dll.conf"));
    backends.open(QIODevice::WriteOnly);
    backends.write("test\n");
    backends.close();
    qputenv("SANE_CONFIG_DIR", QFileInfo(backends).path().toUtf8());

    // The smallest screen on which the program must be usable.
    QFile screen(home_.filePath("screen.json"));
    screen.open(QIODevice::WriteOnly);
    screen.write(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": 1366, "height": 768,
                                  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    screen.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen.fileName().toUtf8());

    // The offscreen platform remarks on every window-manager feature that it lacks.
    static const QtMessageHandler standard =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (!text.startsWith("This plugin does not support"))
                standard(type, context, text);
        });

    application_ = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName("Tavrel");
    QApplication::setQuitOnLastWindowClosed(false);
}
