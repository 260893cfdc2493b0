/*
 * Appends the lines of a running report at the end of the document and scrolls down after each, so
 * that the newest stays in sight.
 */
#include "platform/ui/report_pane.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

ReportPane::ReportPane(Wrapping wrapping)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    if (wrapping == Wrapping::None)
        setLineWrapMode(QPlainTextEdit::NoWrap);
}

void ReportPane::AddLine(const QString& text, const QColor& colour)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // An empty document already has one empty block, which the first line fills; a new block would
    // leave a blank line above it.
    if (!document()->isEmpty())
        cursor.insertBlock();
    // Each line takes its own format, so that a coloured line does not colour the next.
    QTextCharFormat format;
    if (colour.isValid())
        format.setForeground(colour);
    // AddToLastLine reads this format back, so text added later keeps the line's colour.
    cursor.setBlockCharFormat(format);
    cursor.insertText(text, format);
    ShowEnd();
}

void ReportPane::AddMarkedLine(const QString& html)
{
    appendHtml(html);
    ShowEnd();
}

void ReportPane::AddToLastLine(const QString& text)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text, document()->lastBlock().charFormat());
    ShowEnd();
}

void ReportPane::ShowEnd()
{
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}
