// Shows the pages of a printout one under another.
#pragma once

#include "platform/report/printout.h"

#include <QAbstractScrollArea>

class PageViewer : public QAbstractScrollArea {
public:
    /// At this zoom a whole page fits the window.
    static constexpr int kFitZoom = 100;

    PageViewer();

    /// Starts at the first page. The printout must outlive its showing.
    void Show(const report::Printout& printout);
    void SetZoom(int percent);

    /// From 1.
    int PageNumber() const;
    int PageCount() const { return printout_ ? printout_->PageCount() : 0; }
    void GoToPage(int number);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Arrange();

    const report::Printout* printout_ = nullptr;
    int zoom_ = kFitZoom;
    double pixelsPerMillimetre_ = 1;
    QSize pageSize_;
    int pagePitch_ = 1;
};
