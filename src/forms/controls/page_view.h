// Pages without tabs that code turns, and the heading of a section.
#pragma once

#include <QStackedWidget>

class QLabel;

class TtvPageView : public QStackedWidget {
public:
    /// -1 when no page is shown.
    int GetActivePageIndex() const;
    /// An index outside the pages shows none. Raises, and turns nothing, when the focused editor refuses to be left.
    void SetActivePageIndex(int index);
    void SetActivePage(QWidget* page) { SetActivePageIndex(indexOf(page)); }
};

/// A caption followed by a line to the right edge.
class TtvLineLabel : public QWidget {
public:
    explicit TtvLineLabel(const QString& caption);

    void SetCaption(const QString& caption);

private:
    QLabel* label_;
};
