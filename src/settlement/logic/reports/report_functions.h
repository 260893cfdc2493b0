// What the settlement printouts and the report screens build their statements from: the conditions that pick the
// positions pr (with their split share rr) of a selected report, written with literal values so that a filter can
// carry them, and small helpers for the printouts' headers.
#pragma once

#include "settlement/logic/reports/monthly_report.h"

#include <map>
#include <optional>

class TStructuredData;

class TRozlRapFun : public TRNSprawozdanieImpl {
public:
    /// For the collective report `closed` is the printout's own choice; a single report has its own state.
    void Setup(const QString& contract, int correction, int month, bool closed, bool confirmedOnly);

    QString GetContractUpToMonthWhere() const;
    /// " LEFT JOIN ps_rozliczenia_roz rr on ..." with the share of the report month.
    QString GetSplitJoinForMonth() const;
    /// The same with every share up to it.
    QString GetSplitJoinUpToMonth() const;
    /// Carried out outside the system in exactly the report month; nothing when no such row.
    std::optional<Figures> GetExternalRealisation(const QString& position) const;
    /// The same for every plan position of the contract, by position code.
    std::map<QString, Figures> GetExternalRealisations() const;
    int Month() const { return month_; }
    /// The positions of a bill template; nothing for a blank id. Raises for an id that is no number.
    QString GetTemplateFilter(const QString& templateId) const;
    /// The positions of a contract of the settlement model of 2011 are read with their versions from the archive.
    QString GetPositionsSource(const QString& sql) const;

    QString GetSettledUpToMonthWhere() const;
    /// " and 1 = 2 " for the basic or the collective report.
    QString GetEarlierCorrectionsWhere() const;
    /// Positions not yet marked count into the contract's last reported month, and into an earlier one only as
    /// correcting rows of a position settled in it.
    QString GetSettledInMonthWhere() const;

    /// A wider condition than GetSettledInMonthWhere that the indexes answer: the positions settled in the month, the
    /// unmarked ones where they may count, and those with a share of the month.
    QString GetCandidatesInMonthWhere() const;
    /// The candidates of GetCandidatesInMonthWhere other than the positions marked into the month, which a list reads
    /// apart from them.
    QString GetCandidatesBesideMonthWhere() const;

    /// A condition without its leading "and", to be joined with " AND " again.
    static QString StripLeadingAnd(const QString& condition);
    /// "marzec", or "marzec 2010" with the year; empty outside 1..12.
    static QString GetMonthName(int month, int year, bool withYear);
    static QString GetCountryName(const QString& code);
    /// The payer's branch of the clinic.
    static QString GetOwnBranchName();
    /// "Name, 00-000 Town, Street 1".
    static QString GetOwnInstitutionAddress();
    /// With groups of three and `decimals` places; a blank or a text that is no number comes back as it is.
    static QString FormatNumberText(const QString& text, int decimals);
    static QString FormatFloatNumber(int decimals, const Decimal& value);
    /// False, -1 or empty when the parameter is missing or of another type.
    static bool GetParamBool(const TStructuredData& data, const QString& name);
    static int GetParamInt(const TStructuredData& data, const QString& name);
    static QString GetParamStr(const TStructuredData& data, const QString& name);
    /// The final diagnosis before the referral's and the main before the additional; for Z51.1 (chemotherapy) the
    /// first cancer among them, or nothing.
    static QString GetMainIcd10OfVisit(int visit);

private:
    QString ContractLiteral() const;
    /// The unmarked positions where they may count, and those with a share of the month, joined by OR.
    QString OtherCandidates() const;
    /// The month of the report, positions not yet marked included, for the collective view of it.
    QString CollectiveInMonth() const;

    int year_ = 0;
};
