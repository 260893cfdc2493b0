// The report of a long run as the user watches it: read-only lines appended as the run goes, the newest in sight,
// each in its own colour where the run gives one. What the pane holds is what a saved report holds.
#pragma once

#include <QColor>
#include <QPlainTextEdit>

class ReportPane : public QPlainTextEdit {
public:
    enum class Wrapping { Lines, None };

    explicit ReportPane(Wrapping wrapping = Wrapping::Lines);

    /// A line of plain text, in the colour given or the pane's own.
    void AddLine(const QString& text, const QColor& colour = {});
    /// A line of rich text: bold headings, marks in colour. Its plain text is what the report holds.
    void AddMarkedLine(const QString& html);
    /// Ends the last line with more text ("Ok." once a file named on it is read).
    void AddToLastLine(const QString& text);

    bool IsEmpty() const { return document()->isEmpty(); }
    /// The lines as shown, each ended by a line feed but the last.
    QString Text() const { return toPlainText(); }

private:
    void ShowEnd();
};
