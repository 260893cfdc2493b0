// The caption of a panel that folds away, by its arrow or by a double click. The panel's content follows it with
// `.VisibleWhen([this] { return header_->IsExpanded(); })`.
#pragma once

#include <QWidget>

class QToolButton;

class PanelHeader : public QWidget {
public:
    explicit PanelHeader(const QString& caption);

    bool IsExpanded() const;
    void SetExpanded(bool expanded);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QToolButton* arrow_;
};
