// The real printers, reached through CUPS. Qt's own printing is not used: it does not tell when a job is refused.
#pragma once

#include "platform/report/printer.h"

#include <map>

namespace report {

class CupsPrinters : public Printers {
public:
    QStringList Names() override;
    QString DefaultName() override;
    void Submit(const Printout& printout, const PrinterSettings& settings) override;

    static std::map<QString, QString> JobOptions(Paper paper, const PrinterSettings& settings);
};

} // namespace report
