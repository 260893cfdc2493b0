/*
 * Writes the SQL conditions and joins that pick the positions of one report, plus small helpers
 * for the printouts. Setup has to run first, because the condition methods read the year,
 * contract, month and flags it leaves. From those flags the settled-in-month test finds rows by
 * correction number, by status or as still unmarked, and the candidate conditions follow that
 * choice in a coarser form. The conditions start with "and", so they are appended to a WHERE that
 * already has a term, in a statement that reads pr and takes rr from one of the split joins.
 */
#include "settlement/logic/reports/report_functions.h"

#include "core/app_context.h"
#include "core/structured_data.h"
#include "core/text/sql_literals.h"
#include "data/db.h"
#include "data/settings/installation.h"
#include "data/settings/setting.h"
#include "platform/values/format.h"
#include "settlement/logic/reports/report_terms.h"

#include <QRegularExpression>

using namespace report_terms;

namespace {

constexpr TextSetting OwnBranch = GetDepartmentCode;

const TStructuredData* Param(const TStructuredData& data, const QString& name)
{
    return data.FindField(name);
}

} // namespace

// SetUmowa has to come before the test of collective_, because a negative correction number
// selects the collective report there. The year stays as read here until the next Setup, even if
// the working year changes.
void TRozlRapFun::Setup(const QString& contract, int correction, int month, bool closed, bool confirmedOnly)
{
    year_ = AppCtxGeneral().GetWorkYear();
    SetUmowa(contract, correction, month);
    confirmedOnly_ = confirmedOnly;
    if (collective_)
        closed_ = closed;
}

QString TRozlRapFun::ContractLiteral() const
{
    return QuoteSqlLiteral(contract_);
}

// The month compared is the position's own, not that of its settlement. All values go into one
// arg() call, which does not search inserted text, so a percent sign in the contract number stays.
QString TRozlRapFun::GetContractUpToMonthWhere() const
{
    return QString(" and pr.UMOWA_NR = %1 and pr.UMOWA_ROK = %2 and pr.MIESIAC <= %3 and pr.KROTNOSC <> 0 ")
        .arg(ContractLiteral(), QString::number(year_), QString::number(month_));
}

// Shares are looked up under the corrected position's id for a correcting row. The month is tested
// in the join and not in a WHERE, which keeps positions without a share, with rr null.
QString TRozlRapFun::GetSplitJoinForMonth() const
{
    return QString(" LEFT JOIN ps_rozliczenia_roz rr on COALESCE(pr.id_rozl_kor, pr.id_rozliczenia) = rr.id_rozliczenia"
                   " and rr.miesiac_rozl = %1")
        .arg(month_);
}

// A position can come back several times: with shares in months 1, 2 and 3, a report for month 2
// gets it twice.
QString TRozlRapFun::GetSplitJoinUpToMonth() const
{
    return QString(" LEFT JOIN ps_rozliczenia_roz rr on COALESCE(pr.id_rozl_kor, pr.id_rozliczenia) = rr.id_rozliczenia"
                   " and rr.miesiac_rozl <= %1")
        .arg(month_);
}

std::optional<TRozlRapFun::Figures> TRozlRapFun::GetExternalRealisation(const QString& position) const
{
    const auto row = db::FirstRow(R"sql(
        SELECT real_wyk_zewn, real_wart_zewn FROM ps_real_wyk_zewn
         WHERE kod_pozycji = :0 AND umowa_nr = :1 AND umowa_rok = :2 AND miesiac = :3)sql",
                                  position, contract_, year_, month_);
    if (!row)
        return std::nullopt;
    return Figures{(*row)["real_wyk_zewn"].AsDecimal(), (*row)["real_wart_zewn"].AsDecimal()};
}

std::map<QString, TRozlRapFun::Figures> TRozlRapFun::GetExternalRealisations() const
{
    std::map<QString, Figures> figures;
    for (const db::Row& row : db::Rows(R"sql(
             SELECT kod_pozycji, real_wyk_zewn, real_wart_zewn FROM ps_real_wyk_zewn
              WHERE umowa_nr = :0 AND umowa_rok = :1 AND miesiac = :2)sql",
                                       contract_, year_, month_))
        figures[row["kod_pozycji"].AsString()] = {row["real_wyk_zewn"].AsDecimal(), row["real_wart_zewn"].AsDecimal()};
    return figures;
}

QString TRozlRapFun::GetTemplateFilter(const QString& templateId) const
{
    if (templateId.trimmed().isEmpty())
        return {};
    bool number = false;
    const int id = templateId.trimmed().toInt(&number);
    // Without this check toInt's 0 would go into the filter, and the list would silently be that
    // of template 0.
    if (!number)
        throw Error(Format("Błędny identyfikator szablonu: %s", templateId));
    if (newModel_)
        return QString(" AND pr.id_szablonu = %1").arg(id);
    return QString(" AND EXISTS (SELECT 1 FROM ps_szablon_rach_poz szp WHERE szp.id_rozliczenia = pr.id_rozliczenia"
                   " AND szp.id_szablonu = %1)")
        .arg(id);
}

QString TRozlRapFun::GetPositionsSource(const QString& sql) const
{
    // Only the table name followed by the alias pr is exchanged, so a subquery under another alias
    // keeps its source. The live pattern cannot match inside the archive name, so converting a
    // text twice changes nothing more.
    static const QRegularExpression live(R"(\bps_rozliczenia\s+pr\b)", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression archive(R"(\bv_ps_rozliczenia_arch\s+pr\b)",
                                            QRegularExpression::CaseInsensitiveOption);
    QString source = sql;
    return newModel_ ? source.replace(live, "v_ps_rozliczenia_arch pr") : source.replace(archive, "ps_rozliczenia pr");
}

QString TRozlRapFun::GetSettledUpToMonthWhere() const
{
    if (closed_)
        return QString(" and %1 IS NOT NULL and %2 = %3 and %4 <= %5 ").arg(kCorrection, kYear).arg(year_).arg(kMonth).arg(month_);
    if (confirmedOnly_)
        return QString(" and %1 = %2 and %3 <= %4 and %5 = 'P' ").arg(kYear).arg(year_).arg(kMonth).arg(month_).arg(kStatus);
    // The open view also takes correcting rows with no settlement of their own when the corrected
    // position was settled before the report month: for month 5 the inserted comparison is "< 5".
    return QString(" and ((%1 = %2 and %3 <= %4) or (pr.ID_ROZL_KOR IS NOT NULL and %1 IS NULL and %3 IS NULL and %5)) ")
        .arg(kYear)
        .arg(year_)
        .arg(kMonth)
        .arg(month_)
        .arg(QString(kCorrectedSettled).arg(Format("< %d", month_)));
}

QString TRozlRapFun::GetEarlierCorrectionsWhere() const
{
    if (collective_ || correction_ == 0)
        return " and 1 = 2 ";
    return QString(" and %1 < %2 and %3 = %4 and %5 = %6 ")
        .arg(kCorrection)
        .arg(correction_)
        .arg(kYear)
        .arg(year_)
        .arg(kMonth)
        .arg(month_);
}

QString TRozlRapFun::CollectiveInMonth() const
{
    const QString marked = QString("(%1 = %2 and %3 = %4)").arg(kYear).arg(year_).arg(kMonth).arg(month_);
    const QString unmarked = QString("%1 IS NULL and %2 IS NULL").arg(kYear, kMonth);
    if (laterMonths_)
        return QString("(%1 or (pr.fl_korekta = 'T' and %2 and %3))")
            .arg(marked, unmarked, QString(kCorrectedSettled).arg(Format("= %d", month_)));
    // In month 3 an unmarked ordinary row of month 1 counts, but an unmarked correcting row counts
    // only if its own month is 3.
    return QString("(%1 or (%2 and (COALESCE(pr.fl_korekta, 'N') <> 'T' or pr.MIESIAC = %3)))")
        .arg(marked, unmarked)
        .arg(month_);
}

QString TRozlRapFun::GetSettledInMonthWhere() const
{
    const QString inMonth = QString("%1 = %2 and %3 = %4").arg(kYear).arg(year_).arg(kMonth).arg(month_);
    if (collective_) {
        if (closed_)
            return QString(" and %1 IS NOT NULL and %2 ").arg(kCorrection, inMonth);
        if (confirmedOnly_)
            return QString(" and %1 and %2 = 'P' ").arg(inMonth, kStatus);
        return QString(" and %1 ").arg(CollectiveInMonth());
    }
    // Closing stamps the correction number, so a closed report is found by it, while the cases
    // below look for rows without one. The new model goes by the number even while the report is
    // open.
    if (closed_ || newModel_)
        return QString(" and %1 = %2 and %3 ").arg(kCorrection).arg(correction_).arg(inMonth);
    if (confirmedOnly_)
        return QString(" and %1 IS NULL and %2 and %3 = 'P' ").arg(kCorrection, inMonth, kStatus);
    return QString(" and %1 IS NULL and %2 ").arg(kCorrection, CollectiveInMonth());
}

QString TRozlRapFun::GetCandidatesInMonthWhere() const
{
    // One pass of arg(): a contract number may hold a percent sign.
    const QString settled = QString("(pr.rok_rozl = %1 AND pr.umowa_nr = %2 AND pr.miesiac_rozl = %3)")
                                .arg(QString::number(year_), ContractLiteral(), QString::number(month_));
    // The outer parentheses keep the OR inside the caller's chain of ANDs; without them the second
    // arm would bypass the other conditions.
    return QString(" and (%1 OR %2) ").arg(settled, OtherCandidates());
}

QString TRozlRapFun::GetCandidatesBesideMonthWhere() const
{
    return QString(" and (%1) ").arg(OtherCandidates());
}

QString TRozlRapFun::OtherCandidates() const
{
    // The test below mirrors the branches of GetSettledInMonthWhere that take unmarked rows. If
    // one changes, so must the other, or rows are lost before the exact condition sees them.
    QString arms;
    // Only the views that count positions not yet marked need them.
    if (!confirmedOnly_ && !(collective_ ? closed_ : closed_ || newModel_))
        arms = QString("(pr.rok_rozl IS NULL AND pr.umowa_nr = %1) OR ").arg(ContractLiteral());
    // The ARRAY subquery does not depend on pr, so it runs once and leaves a list of ids to
    // compare. Its second SELECT adds the correcting rows, whose shares lie under the corrected
    // position's id.
    arms += QString("pr.id_rozliczenia = ANY (ARRAY(SELECT s.id_rozliczenia FROM ps_rozliczenia_roz s"
                    " WHERE s.rok_rozl = %1 AND s.miesiac_rozl = %2 UNION SELECT c.id_rozliczenia FROM ps_rozliczenia c"
                    " JOIN ps_rozliczenia_roz s ON s.id_rozliczenia = c.id_rozl_kor WHERE s.rok_rozl = %1"
                    " AND s.miesiac_rozl = %2))")
                .arg(year_)
                .arg(month_);
    return arms;
}

QString TRozlRapFun::StripLeadingAnd(const QString& condition)
{
    const QString rest = condition.trimmed();
    if (rest.left(3).compare("and", Qt::CaseInsensitive) == 0)
        return " " + rest.mid(3);
    return condition;
}

QString TRozlRapFun::GetMonthName(int month, int year, bool withYear)
{
    if (month < 1 || month > 12)
        return {};
    return withYear ? Format("%s %d", MonthName(month), year) : MonthName(month);
}

QString TRozlRapFun::GetCountryName(const QString& code)
{
    return db::Scalar<QString>(R"sql(SELECT nazwa FROM rum_sl_kraje WHERE kod_kraju = :0)sql", code);
}

QString TRozlRapFun::GetOwnBranchName()
{
    return db::Scalar<QString>(R"sql(SELECT nazwa FROM instytucja WHERE t_inst = 'KCH' AND kod_kasa_ch = :0 LIMIT 1)sql",
                               OwnBranch());
}

QString TRozlRapFun::GetOwnInstitutionAddress()
{
    // concat() skips nulls, so a missing street only shortens the address, where || would make the
    // whole text null.
    return db::Scalar<QString>(R"sql(
        SELECT concat(nazwa, ', ', adr_kod_poczt, ' ', adr_miejsc, ', ', adr_ulica_nr) FROM instytucja WHERE id_inst = -1)sql");
}

QString TRozlRapFun::FormatNumberText(const QString& text, int decimals)
{
    const auto number = text.trimmed().isEmpty() ? std::nullopt : Decimal::Parse(text);
    return number ? FormatFloatNumber(decimals, *number) : text;
}

QString TRozlRapFun::FormatFloatNumber(int decimals, const Decimal& value)
{
    // Two decimals give the pattern ",0.00"; zero or a negative number gives ",0".
    return FormatNumber(value, decimals > 0 ? ",0." + QString(decimals, '0') : QString(",0"));
}

bool TRozlRapFun::GetParamBool(const TStructuredData& data, const QString& name)
{
    const TStructuredData* found = Param(data, name);
    return found && found->GetValue().GetKind() == Variant::Kind::Bool && found->GetValue().AsBool();
}

int TRozlRapFun::GetParamInt(const TStructuredData& data, const QString& name)
{
    const TStructuredData* found = Param(data, name);
    return found && found->GetValue().IsNumber() ? found->GetValue().AsInt() : -1;
}

QString TRozlRapFun::GetParamStr(const TStructuredData& data, const QString& name)
{
    const TStructuredData* found = Param(data, name);
    return found ? found->GetValue().AsString() : QString();
}

QString TRozlRapFun::GetMainIcd10OfVisit(int visit)
{
    // The stage ranks before the importance: an additional diagnosis of ROKON comes ahead of a
    // main one of ROWST.
    const std::vector<QString> codes = db::Column<QString>(R"sql(
        SELECT kod_ch FROM chor_rozp WHERE id_opi = :0 AND klasyf_ch = 'ICD10'
         ORDER BY CASE id_elecz WHEN 'ROKON' THEN 1 WHEN 'ROWST' THEN 2 ELSE 3 END,
                  CASE znacz_chor WHEN 'ZAS' THEN 1 WHEN 'DOD' THEN 2 WHEN 'WS1' THEN 3 WHEN 'WS2' THEN 4
                                  WHEN 'WS3' THEN 5 ELSE 6 END)sql",
                                                           visit);
    // Only a leading Z51.1 is replaced: Z51.1, I10, C50.9 gives C50.9, while I10, Z51.1, C50.9
    // stays I10. Without a code in C the result is empty, not Z51.1.
    if (codes.empty() || codes.front() != u"Z51.1")
        return codes.empty() ? QString() : codes.front();
    for (const QString& code : codes)
        if (code.startsWith('C'))
            return code;
    return {};
}
