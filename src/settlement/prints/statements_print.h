// The statements of a contract month: 710a, 710b and 710c per patient, 720 the lump-sum costs of EU services, 740 the
// quantities per product.
#pragma once

#include "settlement/logic/reports/report_statements.h"
#include "settlement/prints/settlement_printout.h"

class TqrRozlRap710 : public TqrRozlRapBase {
public:
    TqrRozlRap710(report_statements::Basis basis, report_statements::Request request);

    QString GetReportTitle() const override;

private:
    void Build(report::Document& page) override;

    report_statements::Basis basis_;
    report_statements::Request request_;
};

class TqrRozlRap720 : public TqrRozlRapBase {
public:
    explicit TqrRozlRap720(report_statements::Request request);

private:
    void Build(report::Document& page) override;

    report_statements::Request request_;
};

class TqrRozlRap740 : public TqrRozlRapBase {
public:
    explicit TqrRozlRap740(report_statements::Request request);

private:
    void Build(report::Document& page) override;

    report_statements::Request request_;
};

namespace TRozlRapMain {

/// "p710a", "p710b", "p710c", "p720" or "p740"; another code prints nothing and answers false.
bool PrintStatement(const report_statements::Request& request);

} // namespace TRozlRapMain
