// Shows one report or several before they are printed, and saves the shown one as PDF, HTML or text.
#pragma once

#include "platform/report/printer.h"
#include "platform/ui/window.h"

#include <deque>

class DataControl;
class PageViewer;
class TqrRapBaseClear;

class TfBryRapPreview : public Window {
public:
    /// Before the window is shown. The report stays its creator's; the first one gives the printer and the copies.
    void AddReport(TqrRapBaseClear& report);

    /// The recorded pages that the window shows now.
    const report::Printout& Shown() { return PagesOf(shown_); }

private:
    struct Entry {
        TqrRapBaseClear* report;
        std::optional<report::Printout> pages;
    };

    void Build() override;
    void FormShow() override;
    ui::Element ToolBar();
    ui::Element Navigator();
    /// A report is laid out once, so what is printed is what was seen.
    const report::Printout& PagesOf(int index);
    void ShowReport(int index);
    void ChoosePrinter();
    void Print();
    void SaveToFile();

    std::deque<Entry> reports_;
    int shown_ = 0;
    report::PrinterSettings settings_;
    PageViewer* viewer_ = nullptr;
    DataControl* zoom_ = nullptr;
    DataControl* reportNumber_ = nullptr;
    DataControl* copies_ = nullptr;
};
