// Lists the statements that go to the server, and in step mode holds each until the user lets it go.
#pragma once

#include "platform/postgres/statement.h"
#include "platform/ui/window.h"

class QCheckBox;
class QEventLoop;
class QPlainTextEdit;

/// While it lives, Ctrl+Shift+Alt+F1 shows it from any window.
class TSQLMonitorImpl : public Window {
public:
    TSQLMonitorImpl();

    /// The text with the values in place of the parameters; a secret one is shown as '***'.
    static QString Describe(const db::Statement& statement);

protected:
    void Build() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Trace(const db::Statement& statement);
    void WaitForRelease();
    void Release();

    QPlainTextEdit* log_ = nullptr;
    QCheckBox* stepMode_ = nullptr;
    QEventLoop* waiting_ = nullptr;
    Subscription trace_;
};
