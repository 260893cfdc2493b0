// The printed financial report of a contract month (501, its eight-column layout and 513) and the collective list of
// unit products (502).
#pragma once

#include "settlement/logic/reports/financial_report.h"
#include "settlement/prints/settlement_printout.h"

/// 501 in eleven or eight columns, or 513, by the choice's printout code and columns.
class TqrRozlRap501 : public TqrRozlRapBase {
public:
    enum class Layout { Full, EightColumns, Month513 };

    TqrRozlRap501(Layout layout, financial_report::ReportChoice choice, financial_report::Statements statements);

private:
    /// The code stands once, in the title band, and no page header repeats it.
    void BuildTop(report::Document&) override {}
    void Build(report::Document& page) override;

    Layout layout_;
    financial_report::ReportChoice choice_;
    financial_report::Statements statements_;
};

/// What the collective list of unit products hands to its printout. `selectMain` gives per unit product: kod_prod,
/// wyroznik, kod_jedn, nazwa_1, waga_efekt, umowa_cena, sum (the multiplicity) and liczba_pkt, sorted by its first
/// column once " order by 1" is added.
struct CollectiveListPrint {
    /// With the parameters :umowa_rok, :umowa_nr and :miesiac, which the printout binds.
    QString selectMain;
    QString contract;
    int year = 0;
    int month = 0;
    int correction = -1;
    bool closed = false;
    bool confirmedOnly = false;
};

class TqrRozlRap502 : public TqrRozlRapBase {
public:
    explicit TqrRozlRap502(CollectiveListPrint print);

private:
    void Build(report::Document& page) override;

    CollectiveListPrint print_;
};

namespace TRozlRapMain {

/// "p501" in eight columns or eleven as the choice says, "p513"; another code prints nothing.
void PrintFinancialReport(const QString& code, const financial_report::ReportChoice& choice,
                          const financial_report::Statements& statements);
void Print502(const CollectiveListPrint& print);

} // namespace TRozlRapMain
