// The printers of a test, in use for as long as the object lives. They keep what is printed, or fail on request.
#pragma once

#include "platform/report/printer.h"

struct PrintJob {
    report::Printout printout;
    report::PrinterSettings settings;
};

class FakePrinters : public report::Printers {
public:
    /// The first is the default one.
    QStringList installed{"Domyślna", "Laserowa", "Recepty"};
    std::vector<PrintJob> jobs;

    /// Accepts so many more jobs and raises "Brak papieru." for the rest.
    void FailAfter(int acceptedJobs = 0) { limit_ = jobs.size() + acceptedJobs; }
    void Repair() { limit_.reset(); }

    /// Raises when nothing was printed.
    const report::Printout& Last() const
    {
        if (jobs.empty())
            throw Error("Nothing was printed.");
        return jobs.back().printout;
    }

    QStringList Names() override { return installed; }
    QString DefaultName() override { return installed.value(0); }
    void Submit(const report::Printout& printout, const report::PrinterSettings& settings) override
    {
        if (limit_ && jobs.size() >= *limit_)
            throw Error("Brak papieru.");
        jobs.push_back({printout, settings});
    }

private:
    std::optional<std::size_t> limit_;
    Outside<report::Printers> inUse_{*this};
};
