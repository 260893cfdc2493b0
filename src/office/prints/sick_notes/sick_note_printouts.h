// The sick note overprinted on the insurer's paper form ZUS ZLA: only the values, each in the boxes of its field, for
// the first and the second edition of the form. The copy for the employer leaves out the statistical number of the
// illness.
#pragma once

#include "forms/reports/report_base.h"
#include "platform/postgres/result.h"

#include <optional>

class TrZwolnienieBase : public TqrRapBaseClear {
public:
    TrZwolnienieBase(bool forEmployer, int note, int edition);

    report::PrinterSettings GetPrinterSettings() const override;

protected:
    void Build(report::Document& page) override;
    virtual void PlaceValues(report::Band& sheet) = 0;

    /// Empty for a note that is not found, which prints an empty form.
    QString Value(const char* field) const;
    /// The insured person's document as the edition asks for it.
    QString DocumentNumber() const;
    QString DocumentKind() const;

    int edition_;
    bool forEmployer_ = false;

private:
    std::optional<db::Row> note_;
};

class TrZwolnienieV1 : public TrZwolnienieBase {
public:
    TrZwolnienieV1(bool forEmployer, int note) : TrZwolnienieBase(forEmployer, note, 1) {}

private:
    void PlaceValues(report::Band& sheet) override;
};

class TrZwolnienieV2 : public TrZwolnienieBase {
public:
    TrZwolnienieV2(bool forEmployer, int note) : TrZwolnienieBase(forEmployer, note, 2) {}

private:
    void PlaceValues(report::Band& sheet) override;
};
