// The report of a long operation: its lines, its state and its progress.
#pragma once

#include "platform/values/event.h"

#include <QPointer>
#include <QStringList>

class ReportPane;

class TLog {
public:
    /// Rich: each line keeps its colour, and the report is saved as RTF.
    enum class Look { Plain, Rich };

    /// Error and Abort also end the operation by the silent abort.
    bool abortOnError = false;
    bool abortOnAbort = false;
    QString prefix;
    bool showTimestamp = false;
    /// onPositionOverload is raised every this many steps.
    int positionOverload = 0;

    /// Gets each line without its time and prefix.
    Event<void(const QString& line)> onLogEvent;
    Event<void()> onStateChange;
    Event<void()> onPositionChange;
    Event<void()> onPositionOverload;

    void SetLogComponent(ReportPane* view, Look look = Look::Rich);

    /// Forgets the previous run.
    void Start();
    void Finish();
    void Abort();
    /// Takes up an aborted or failed run, keeping its lines.
    void Resume();

    void Indent() { ++level_; }
    void Unindent() { --level_; }
    void Info(const QString& text);
    /// Also shows the text in a box.
    void InfoMessage(const QString& text);
    void Warning(const QString& text);
    /// Also shows the text in a box, and finishes the run.
    void Error(const QString& text);

    void Step();
    int Position() const { return position_; }
    void SetPosition(int position);

    bool Running() const { return running_; }
    bool HasErrors() const { return hasErrors_; }
    bool HasWarnings() const { return hasWarnings_; }
    bool Aborted() const { return aborted_; }
    bool HasEntries() const { return !lines_.empty(); }
    bool CanAbort() const { return canAbort_; }
    void SetCanAbort(bool canAbort);

    QStringList Lines() const;
    /// Asks for the file when none is named. A log that is shown nowhere adds its lines to the file.
    void SaveReport(QString fileName = {}) const;

private:
    enum class Level { Information, Warning, Error };
    struct Line {
        Level level;
        QString text;
    };

    void AddLine(Level level, const QString& text);
    bool IsRich() const;
    QByteArray ToRtf() const;

    QPointer<ReportPane> view_;
    Look look_ = Look::Plain;
    std::vector<Line> lines_;
    int level_ = 0;
    int position_ = 0;
    bool running_ = false;
    bool hasErrors_ = false;
    bool hasWarnings_ = false;
    bool aborted_ = false;
    bool canAbort_ = true;
};
