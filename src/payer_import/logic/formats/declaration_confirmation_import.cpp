// The payer's confirmation of the monthly report of primary-care declarations (P_DEK): the report as a whole, each
// of its lists and each declaration is confirmed ('P') or rejected ('B') where the version that the payer read is
// the one that stands, the payer's problems are kept with the declaration or the import, and a confirmed
// declaration of the current version takes the product that the payer gave it. A declaration is finished when the
// next one starts or the message ends, since its problems may follow its element. The whole message is one
// transaction.

#include "payer_import/logic/declaration_answers.h"
#include "payer_import/logic/formats/payer_answers.h"
#include "payer_import/logic/import_formats.h"
#include "platform/postgres/db.h"
#include "settlement/logic/message_values.h"

namespace {

using namespace payer_answers;

int IntegerOrZero(const QString& text)
{
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    return number ? value : 0;
}

class TRN_ImportP_DEK : public TRN_Importy {
protected:
    MessageDescription Description() const override
    {
        return {
            .checks = DeclarationAnswerChecks(),
            .elements = {{"potw-spraw-rozlicz-dekl-poz",
                          {{"umowa"},
                           {"rok"},
                           {"miesiac"},
                           {"kategoria-spr"},
                           {"wersja"},
                           {"zakres-potw"},
                           {"id-inst"},
                           {"id-spraw"}}},
                         {"deklaracje", {{"typ-dekl"}}},
                         {"potw-poz-spraw", {}},
                         {"potw-dekl-poz", {{"id-inst"}, {"id-dekl"}, {"wersja"}}},
                         kProblemElement,
                         {"pozycja-umowy", {{"prod-kontr"}, {"wyroznik"}, {"prod-jedn"}}}},
            .leadingProblemToFormat = true,
            .afterImport = ForwardDeclarationAnswers,
        };
    }

    void DoElement(const ElementRecord& record) override;

    void DoEndDocument() override { FinishDeclaration(); }

private:
    void ListConfirmation(const QString& kind);
    void Problem(const ImportProblem& problem);
    void ReportRejected(const ImportProblem& problem);
    void ProductTriple(const ElementRecord& position);
    void FinishDeclaration();

    /// The stored version of the report's lists of `kind` (all of them for none), compared with the confirmed one;
    /// a difference is reported.
    bool SameReportVersion(const QString& kind);

    ElementRecord report_;
    bool inReport_ = false;
    bool inDeclarations_ = false;
    QString reportInstallation_;
    /// The declaration being confirmed; an empty id when none is.
    QString installation_, declaration_, version_;
    std::vector<ImportProblem> problems_;
};

void TRN_ImportP_DEK::DoElement(const ElementRecord& record)
{
    const QLatin1StringView name(record.Element());
    if (name == u"potw-spraw-rozlicz-dekl-poz") {
        inReport_ = true;
        inDeclarations_ = false;
        report_ = record;
        reportInstallation_ = record.Text("id-inst").isEmpty() ? Header().providerInstId : record.Text("id-inst");
    } else if (name == u"deklaracje") {
        inDeclarations_ = false;
        ListConfirmation(record.Text("typ-dekl"));
    } else if (name == u"potw-poz-spraw") {
        inDeclarations_ = true;
    } else if (name == u"potw-dekl-poz") {
        FinishDeclaration();
        declaration_ = record.Text("id-dekl");
        version_ = record.Text("wersja");
        installation_ = record.Text("id-inst").isEmpty() ? reportInstallation_ : record.Text("id-inst");
    } else if (name == u"problem") {
        Problem(ProblemOf(record));
    } else if (name == u"pozycja-umowy") {
        ProductTriple(record);
    }
}

bool TRN_ImportP_DEK::SameReportVersion(const QString& kind)
{
    db::Statement select(R"sql(
        SELECT nr_wersji FROM poz_sprawozdania
         WHERE rodzaj_spraw = 'D' AND umowa_rok = :0 AND umowa_nr = :1 AND miesiac = :2)sql",
                         TRNFun::XmlIntToVariant(report_.Text("rok")), report_["umowa"],
                         TRNFun::XmlIntToVariant(report_.Text("miesiac")));
    if (!kind.isEmpty())
        select.Append(" AND lista_akt = :0", kind);
    select.Append(" ORDER BY lid_sprawozdania LIMIT 1");
    const db::Result found = db::Run(select);
    const QString stored = found.IsEmpty() ? QString() : db::Row(found, 0)["nr_wersji"].AsString();
    const QString confirmed = report_.Text("wersja");
    if (stored == confirmed)
        return true;
    Report(ProgressKind::Information,
           "Różne wersje sprawozdań. Aktualny nr wersji: " + stored + " Potwierdzany nr wersji: " + confirmed);
    return false;
}

void TRN_ImportP_DEK::ListConfirmation(const QString& kind)
{
    if (kind.isEmpty() || !SameReportVersion(kind))
        return;
    db::Execute(R"sql(
        UPDATE poz_sprawozdania SET st_exp = 'P'
         WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac = :2 AND nr_wersji = :3 AND lista_akt = :4
           AND rodzaj_spraw = 'D')sql",
                TRNFun::XmlIntToVariant(report_.Text("rok")), report_["umowa"],
                TRNFun::XmlIntToVariant(report_.Text("miesiac")), TRNFun::XmlIntToVariant(report_.Text("wersja")),
                kind);
}

void TRN_ImportP_DEK::Problem(const ImportProblem& problem)
{
    if (!inReport_) {
        // The whole message was rejected; the engine keeps the problem with the import.
        Report(ProgressKind::Information, " Sprawozdanie odrzucone w całości.");
        if (problem.weight == u"B")
            Report(ProgressKind::Error, "Błąd: " + problem.text);
        else if (problem.weight == u"O")
            Report(ProgressKind::Error, "Ostrzeżenie: " + problem.text);
        else if (problem.weight == u"I")
            Report(ProgressKind::Error, "Informacja: " + problem.text);
        return;
    }
    if (inDeclarations_) {
        problems_.push_back(problem);
        return;
    }
    ReportRejected(problem);
}

void TRN_ImportP_DEK::ReportRejected(const ImportProblem& problem)
{
    if (SameReportVersion({}))
        db::Execute(R"sql(
            UPDATE poz_sprawozdania SET st_exp = 'B'
             WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac = :2 AND nr_wersji = :3 AND rodzaj_spraw = 'D')sql",
                    TRNFun::XmlIntToVariant(report_.Text("rok")), report_["umowa"],
                    TRNFun::XmlIntToVariant(report_.Text("miesiac")), TRNFun::XmlIntToVariant(report_.Text("wersja")));
    StoreProblem(RemarkSubject::Import, ImportLogId, problem);
    Report(ProgressKind::Information, "Sprawozdanie odrzucone w całości.");
    Report(ProgressKind::Error, "Błąd: " + problem.text);
}

void TRN_ImportP_DEK::ProductTriple(const ElementRecord& position)
{
    if (declaration_.isEmpty())
        return;
    const Variant declaration = TRNFun::XmlIntToVariant(declaration_);
    const Variant distinguisher = TRNFun::XmlIntToVariant(position.Text("wyroznik"));
    // A declaration that the register does not hold, or one of another current version, keeps its product.
    db::Execute(R"sql(
        UPDATE poz_deklaracja SET kod_prod = :0, wyroznik = :1, prod_jedn = :2
         WHERE nr_inst_rum = :3 AND lid_dekl = :4 AND nr_wersji::text = :5
           AND (kod_prod, wyroznik, prod_jedn) IS DISTINCT FROM (CAST(:0 AS varchar), CAST(:1 AS integer),
                                                                 CAST(:2 AS varchar)))sql",
                position["prod-kontr"], distinguisher, position["prod-jedn"], installation_, declaration, version_);
}

void TRN_ImportP_DEK::FinishDeclaration()
{
    if (declaration_.isEmpty())
        return;
    const QString declarationText = std::exchange(declaration_, QString());
    const Variant declaration = TRNFun::XmlIntToVariant(declarationText);
    std::vector<ImportProblem> problems = std::exchange(problems_, {});
    const bool failed = std::any_of(problems.begin(), problems.end(),
                                    [](const ImportProblem& problem) { return problem.weight == u"B"; });
    const QString status = failed ? "B" : "P";
    if (version_.isEmpty()) {
        // By its installation too: another installation's declaration may bear the same number.
        db::Execute(R"sql(
            UPDATE poz_deklaracja SET st_exp = :0 WHERE nr_inst_rum = :1 AND lid_dekl = :2 AND st_exp <> :0)sql",
                    status, installation_, declaration);
    } else {
        const std::optional<db::Row> stored =
            db::FirstRow(R"sql(SELECT nr_wersji FROM poz_deklaracja WHERE nr_inst_rum = :0 AND lid_dekl = :1)sql",
                         installation_, declaration);
        const QString storedVersion = stored ? (*stored)["nr_wersji"].AsString() : QString();
        if (storedVersion == version_) {
            db::Execute(R"sql(
                UPDATE poz_deklaracja SET st_exp = :0
                 WHERE nr_inst_rum = :1 AND lid_dekl = :2 AND st_exp <> :0)sql",
                        status, installation_, declaration);
        } else if (!failed) {
            Report(ProgressKind::Information, "Różne wersje danych deklaracji o identyfikatorze: " + declarationText +
                                                  ". Aktualny nr wersji: " + storedVersion +
                                                  " Potwierdzany nr wersji: " + version_);
            return;
        }
    }

    QString errors, information, warnings;
    for (const ImportProblem& problem : problems) {
        const QString line = problem.code + " " + problem.text + "\r\n";
        if (problem.weight == u"B")
            errors += line;
        else if (problem.weight == u"I")
            information += line;
        else if (problem.weight == u"O")
            warnings += line;
        StoreProblem(RemarkSubject::Declaration, IntegerOrZero(declarationText), problem);
    }
    if (errors.isEmpty() && information.isEmpty() && warnings.isEmpty())
        return;
    Report(ProgressKind::Information,
           "Informacje dla deklaracji o identyfikatorze: " + declarationText + " wersji: " + version_);
    if (!errors.isEmpty())
        Report(ProgressKind::Error, errors.chopped(2));
    if (!information.isEmpty())
        Report(ProgressKind::Information, information.chopped(2));
    if (!warnings.isEmpty())
        Report(ProgressKind::Warning, warnings.chopped(2));
}

const ImporterRegistration registration{"TRN_ImportP_DEK", [] { return std::make_unique<TRN_ImportP_DEK>(); }};

} // namespace
