#include "core/log.h"

#include "core/message_box.h"
#include "platform/ui/outside/desktop.h"
#include "platform/ui/report_pane.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

#include <QFile>

namespace {

/// In the order of the levels.
const QColor kColors[] = {Qt::black, Qt::darkYellow, Qt::red};

QByteArray RtfText(const QString& text)
{
    QByteArray rtf;
    for (QChar character : text) {
        if (character == '\n')
            rtf += "\\line ";
        else if (character.unicode() > 127 || QStringView(u"\\{}").contains(character))
            rtf += "\\u" + QByteArray::number(static_cast<qint16>(character.unicode())) + '?';
        else
            rtf += character.toLatin1();
    }
    return rtf;
}

} // namespace

void TLog::SetLogComponent(ReportPane* view, Look look)
{
    view_ = view;
    look_ = look;
}

void TLog::Start()
{
    level_ = 0;
    hasErrors_ = hasWarnings_ = aborted_ = false;
    running_ = true;
    lines_.clear();
    if (view_)
        view_->clear();
    onStateChange();
    SetPosition(0);
}

void TLog::Finish()
{
    running_ = false;
    onStateChange();
}

void TLog::Abort()
{
    aborted_ = true;
    Finish();
    if (abortOnAbort)
        throw ::Abort();
}

void TLog::Resume()
{
    aborted_ = hasErrors_ = false;
    running_ = true;
    onStateChange();
}

void TLog::Info(const QString& text)
{
    AddLine(Level::Information, text);
}

void TLog::InfoMessage(const QString& text)
{
    Info(text);
    TMessageBox::Info(text);
}

void TLog::Warning(const QString& text)
{
    AddLine(Level::Warning, "Ostrzeżenie: " + text);
    hasWarnings_ = true;
}

void TLog::Error(const QString& text)
{
    const QString line = "Błąd: " + text;
    AddLine(Level::Error, line);
    TMessageBox::Error(line);
    hasErrors_ = true;
    Finish();
    if (abortOnError)
        throw ::Abort();
}

void TLog::Step()
{
    SetPosition(position_ + 1);
    if (positionOverload > 0 && position_ % positionOverload == 0)
        onPositionOverload();
}

void TLog::SetPosition(int position)
{
    position_ = position;
    onPositionChange();
}

void TLog::SetCanAbort(bool canAbort)
{
    canAbort_ = canAbort;
    onStateChange();
}

void TLog::AddLine(Level level, const QString& text)
{
    const QString indented = QString("  ").repeated(level_) + text;
    onLogEvent(indented);
    const QString time = showTimestamp ? FormatDateTime(Now(), '[' + ShortDateFormat() + " hh:nn:ss] ") : QString();
    lines_.push_back({level, prefix + time + indented});
    if (view_)
        view_->AddLine(lines_.back().text, kColors[static_cast<int>(level)]);
}

QStringList TLog::Lines() const
{
    QStringList texts;
    for (const Line& line : lines_)
        texts << line.text;
    return texts;
}

bool TLog::IsRich() const
{
    return view_ && look_ == Look::Rich;
}

QByteArray TLog::ToRtf() const
{
    QByteArray rtf = R"({\rtf1\ansi\uc1{\fonttbl{\f0 Tahoma;}}{\colortbl;)";
    for (const QColor& color : kColors)
        rtf += Format(R"(\red%d\green%d\blue%d;)", color.red(), color.green(), color.blue()).toLatin1();
    rtf += "}\\f0\\fs18\r\n";
    for (const Line& line : lines_)
        rtf += "\\cf" + QByteArray::number(static_cast<int>(line.level) + 1) + ' ' + RtfText(line.text) + "\\par\r\n";
    return rtf + '}';
}

void TLog::SaveReport(QString fileName) const
{
    if (fileName.isEmpty()) {
        const auto chosen = Outside<Desktop>::Get().ChooseFileToSave(
            {.caption = "Zapisz raport", .filters = IsRich() ? "Dokumenty (*.rtf)" : "Pliki tekstowe (*.txt)"});
        if (!chosen)
            return;
        fileName = *chosen;
    }
    const QByteArray content = IsRich() ? ToRtf() : (Lines() << QString()).join("\r\n").toUtf8();
    QFile file(fileName);
    if (!file.open(view_ ? QIODevice::WriteOnly : QIODevice::Append) || file.write(content) < 0 || !file.flush())
        throw ::Error(Format("Nie można zapisać pliku \"%s\": %s", fileName, file.errorString()));
}
