#include "shell/windows/sql_monitor.h"

#include "platform/postgres/connection.h"
#include "platform/postgres/sql_text.h"
#include "platform/ui/layout.h"
#include "platform/values/scoped.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QThread>

namespace {

constexpr QKeyCombination kShowKeys{Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, Qt::Key_F1};
constexpr int kKeptLines = 20'000;

} // namespace

TSQLMonitorImpl::TSQLMonitorImpl()
    : trace_(db::StatementTrace().Subscribe([this](const db::Statement& statement) { Trace(statement); }))
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    qApp->installEventFilter(this);
}

void TSQLMonitorImpl::Build()
{
    using namespace ui;
    SetCaption("Tavrel SQL Monitor");
    SetPreferredSize(640, 480);
    const auto stepping = [this] { return stepMode_->isChecked(); };
    SetContent(Column{
        Row{Button{"Wyczyść", [this] { log_->clear(); }}, Custom<QCheckBox>(QString("Tryb krokowy")).As(stepMode_),
            Button{"Następny krok", [this] { Release(); }}.VisibleWhen(stepping).EnabledWhen([this] {
                return waiting_ != nullptr;
            })},
        Custom<QPlainTextEdit>().As(log_).Stretch(),
    });
    log_->setReadOnly(true);
    log_->setMaximumBlockCount(kKeptLines);
    log_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    connect(stepMode_, &QCheckBox::toggled, this, [this] { Release(); });
}

void TSQLMonitorImpl::FormClose()
{
    stepMode_->setChecked(false);
}

bool TSQLMonitorImpl::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->keyCombination() != kShowKeys)
        return false;
    Guarded([this] { ShowWindow(); });
    return true;
}

QString TSQLMonitorImpl::Describe(const db::Statement& statement)
{
    QString text;
    for (const db::SqlToken& token : db::ScanSql(statement.text)) {
        if (token.kind != db::SqlToken::Kind::Parameter) {
            text += token.text;
            continue;
        }
        const db::Param* param = statement.params.Find(token.text.mid(1));
        text += !param ? "NULL" : param->secret ? "'***'" : db::Literal(param->value);
    }
    return text.trimmed();
}

void TSQLMonitorImpl::Trace(const db::Statement& statement)
{
    // Work run ahead on a thread of its own is shown when the window's thread comes to it, and not held in step mode:
    // the program may be waiting for that work to end.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this,
            [this, text = Describe(statement)] {
                if (isVisible())
                    log_->appendPlainText(text + '\n');
            },
            Qt::QueuedConnection);
        return;
    }
    if (!isVisible())
        return;
    log_->appendPlainText(Describe(statement) + '\n');
    log_->moveCursor(QTextCursor::End);
    if (stepMode_->isChecked() && !waiting_)
        WaitForRelease();
}

void TSQLMonitorImpl::WaitForRelease()
{
    // Only the monitor takes input meanwhile: the held statement's form is in the middle of its work, and a dialog of
    // its own would otherwise keep the monitor from being clicked.
    const auto reopen = [this](Qt::WindowModality modality) {
        hide();
        setWindowModality(modality);
        show();
    };
    QEventLoop loop;
    const ScopedValue waiting(waiting_, &loop);
    reopen(Qt::ApplicationModal);
    loop.exec();
    if (isVisible())
        reopen(Qt::NonModal);
    else
        setWindowModality(Qt::NonModal);
}

void TSQLMonitorImpl::Release()
{
    if (waiting_)
        waiting_->quit();
}
