// Lets the user choose the printer, its tray and duplex.
#pragma once

#include "platform/report/printer.h"
#include "platform/ui/window.h"

class DataControl;

class PrinterDialog : public Window {
public:
    explicit PrinterDialog(const report::PrinterSettings& settings) : settings_(settings) {}

    report::PrinterSettings Chosen() const;

private:
    void Build() override;

    report::PrinterSettings settings_;
    DataControl* printer_ = nullptr;
    DataControl* tray_ = nullptr;
    DataControl* duplex_ = nullptr;
};
