#include "support/test_process.h"

#include <QDir>

TestProcess::TestProcess(int& argc, char** argv)
{
    // The font cache stays the user's: building it anew would take longer than the test.
    if (!qEnvironmentVariableIsSet("XDG_CACHE_HOME"))
        qputenv("XDG_CACHE_HOME", QDir::home().filePath(".cache").toUtf8());
    for (const char* variable : {"HOME", "TMPDIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        qputenv(variable, home_.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");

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
