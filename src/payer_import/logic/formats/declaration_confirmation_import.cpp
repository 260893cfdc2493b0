// The payer's confirmation of the monthly report of primary-care declarations (P_DEK): the report as a whole, each
// of its lists and each declaration is confirmed ('P') or rejected ('B') where the version that the payer read is
// the one that stands, the payer's problems are kept with the declaration or the import, and a confirmed
// declaration of the current version takes the product that the payer gave it. A declaration is finished when the
// next one starts or the message ends, since its problems may follow its element. The whole message is one
// transaction; the declarations are written by the set, a batch at a time, each batch before whatever the message
// says next of the report, so that the report's lines keep the order of the message.

#include "payer_import/logic/declaration_answers.h"
#include "payer_import/logic/formats/payer_answers.h"
#include "payer_import/logic/import_format_file.h"
#include "platform/postgres/database_error.h"
#include "platform/postgres/db.h"
#include "settlement/logic/message_values.h"

#include <map>
#include <set>

namespace {

using namespace payer_answers;

constexpr int kBatch = 1000;

int IntegerOrZero(const QString& text)
{
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    return number ? value : 0;
}

/// An empty text goes to the server as null, as a single value does.
Variant TextOrNull(const QString& text)
{
    return text.isEmpty() ? Variant::Null() : Variant(text);
}

} // namespace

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

    void DoEndDocument() override
    {
        FinishDeclaration();
        Write();
    }

private:
    /// A finished declaration, waiting for its batch.
    struct Confirmation {
        QString declarationText, version;
        Variant installation, declaration;
        std::vector<ImportProblem> problems;
        bool failed = false;
    };
    /// The product that the payer gave a declaration, taken where the confirmed version stands.
    struct Product {
        Variant product, distinguisher, unit, installation, declaration, version;
    };

    void Element(const ElementRecord& record);
    void ListConfirmation(const QString& kind);
    void Problem(const ImportProblem& problem);
    void ReportRejected(const ImportProblem& problem);
    void ProductTriple(const ElementRecord& position);
    void FinishDeclaration();
    /// Writes the declarations finished so far, and the products given so far, then reports what they gave.
    void Write();
    /// Whether the declaration is written in the batch already: a second change of it waits for the first.
    bool InBatch(const Variant& declaration) const;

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
    /// Whether a product of the declaration being confirmed waits in the batch.
    bool productWaits_ = false;

    std::vector<Confirmation> confirmations_;
    std::vector<Product> products_;
    /// The declarations of the finished confirmations of the batch.
    std::set<qint64> batched_;
};

void TRN_ImportP_DEK::DoElement(const ElementRecord& record)
{
    try {
        Element(record);
    } catch (const db::DatabaseError&) {
        throw;
    } catch (...) {
        // The lines of the declarations before the one that failed are reported, as they came.
        Write();
        throw;
    }
}

void TRN_ImportP_DEK::Element(const ElementRecord& record)
{
    const QLatin1StringView name(record.Element());
    if (name == u"potw-spraw-rozlicz-dekl-poz") {
        Write();
        inReport_ = true;
        inDeclarations_ = false;
        report_ = record;
        reportInstallation_ = record.Text("id-inst").isEmpty() ? Header().providerInstId : record.Text("id-inst");
    } else if (name == u"deklaracje") {
        Write();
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
        Write();
        // The whole message was rejected; the engine keeps the problem with the import.
        Report(ProgressKind::Information, " Sprawozdanie odrzucone w całości.");
        if (problem.weight == u"B")
            Report(ProgressKind::Error, "Błąd: " + problem.text);
        else if (problem.weight == u"O")
            Report(ProgressKind::Error, "Ostrzeżenie: " + problem.text);
        else if (problem.weight == u"I")
            Report(ProgressKind::Error, "Informacja: " + problem.text);
        else
            Report(ProgressKind::Error, UnknownWeight(problem.weight) + problem.text);
        return;
    }
    if (inDeclarations_) {
        problems_.push_back(problem);
        return;
    }
    Write();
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

bool TRN_ImportP_DEK::InBatch(const Variant& declaration) const
{
    return !declaration.IsNull() && batched_.count(declaration.AsInt64()) > 0;
}

void TRN_ImportP_DEK::ProductTriple(const ElementRecord& position)
{
    if (declaration_.isEmpty())
        return;
    Product product;
    product.declaration = TRNFun::XmlIntToVariant(declaration_);
    product.distinguisher = TRNFun::XmlIntToVariant(position.Text("wyroznik"));
    product.product = position["prod-kontr"];
    product.unit = position["prod-jedn"];
    product.installation = TextOrNull(installation_);
    product.version = TextOrNull(version_);
    // A declaration given a product twice, or named again, takes them in the order of the message.
    if (productWaits_ || InBatch(product.declaration))
        Write();
    products_.push_back(std::move(product));
    productWaits_ = true;
}

void TRN_ImportP_DEK::FinishDeclaration()
{
    if (declaration_.isEmpty())
        return;
    Confirmation confirmation;
    confirmation.declarationText = std::exchange(declaration_, QString());
    confirmation.declaration = TRNFun::XmlIntToVariant(confirmation.declarationText);
    confirmation.version = version_;
    confirmation.installation = TextOrNull(installation_);
    confirmation.problems = std::exchange(problems_, {});
    confirmation.failed = std::any_of(confirmation.problems.begin(), confirmation.problems.end(),
                                      [](const ImportProblem& problem) { return problem.weight == u"B"; });
    if (InBatch(confirmation.declaration))
        Write();
    productWaits_ = false;
    if (!confirmation.declaration.IsNull())
        batched_.insert(confirmation.declaration.AsInt64());
    confirmations_.push_back(std::move(confirmation));
    if (static_cast<int>(confirmations_.size()) >= kBatch)
        Write();
}

void TRN_ImportP_DEK::Write()
{
    if (confirmations_.empty() && products_.empty())
        return;
    const std::vector<Confirmation> confirmations = std::exchange(confirmations_, {});
    const std::vector<Product> products = std::exchange(products_, {});
    batched_.clear();
    productWaits_ = false;

    // The versions that stand, read at once for the declarations that name the version they confirm.
    std::map<qint64, QString> stored;
    {
        Variant::List installations, declarations, order;
        for (size_t index = 0; index < confirmations.size(); ++index)
            if (!confirmations[index].version.isEmpty()) {
                installations.push_back(confirmations[index].installation);
                declarations.push_back(confirmations[index].declaration);
                order.push_back(static_cast<qint64>(index));
            }
        if (!order.empty())
            for (const db::Row& row : db::Rows(R"sql(
                     SELECT c.n, d.nr_wersji
                       FROM unnest(:0::text[], :1::integer[], :2::integer[]) AS c (nr_inst_rum, lid_dekl, n)
                       JOIN poz_deklaracja d ON d.nr_inst_rum = c.nr_inst_rum AND d.lid_dekl = c.lid_dekl)sql",
                                               Variant(std::move(installations)), Variant(std::move(declarations)),
                                               Variant(std::move(order))))
                stored[row["n"].AsInt64()] = row["nr_wersji"].AsString();
    }

    // What each declaration gives: its status where the version stands (or none is named), its problems where it
    // was confirmed or rejected, and its lines.
    std::vector<std::tuple<Variant, Variant, QString>> standing;
    TextSet texts;
    std::vector<std::pair<ProgressKind, QString>> lines;
    for (size_t index = 0; index < confirmations.size(); ++index) {
        const Confirmation& confirmation = confirmations[index];
        const QString status = confirmation.failed ? "B" : "P";
        bool stands = confirmation.version.isEmpty();
        if (!stands) {
            const auto found = stored.find(static_cast<qint64>(index));
            const QString storedVersion = found == stored.end() ? QString() : found->second;
            stands = storedVersion == confirmation.version;
            if (!stands && !confirmation.failed) {
                lines.emplace_back(ProgressKind::Information,
                                   "Różne wersje danych deklaracji o identyfikatorze: " + confirmation.declarationText +
                                       ". Aktualny nr wersji: " + storedVersion +
                                       " Potwierdzany nr wersji: " + confirmation.version);
                continue;
            }
        }
        // By its installation too: another installation's declaration may bear the same number.
        if (stands)
            standing.emplace_back(confirmation.installation, confirmation.declaration, status);

        QString errors, information, warnings;
        for (const ImportProblem& problem : confirmation.problems) {
            const QString line = problem.code + " " + problem.text + "\r\n";
            if (problem.weight == u"B")
                errors += line;
            else if (problem.weight == u"I")
                information += line;
            else if (problem.weight == u"O")
                warnings += line;
            else
                warnings += UnknownWeight(problem.weight) + line;
            texts.Add(RemarkSubject::Declaration, IntegerOrZero(confirmation.declarationText), problem);
        }
        if (errors.isEmpty() && information.isEmpty() && warnings.isEmpty())
            continue;
        lines.emplace_back(ProgressKind::Information,
                           "Informacje dla deklaracji o identyfikatorze: " + confirmation.declarationText +
                               " wersji: " + confirmation.version);
        if (!errors.isEmpty())
            lines.emplace_back(ProgressKind::Error, errors.chopped(2));
        if (!information.isEmpty())
            lines.emplace_back(ProgressKind::Information, information.chopped(2));
        if (!warnings.isEmpty())
            lines.emplace_back(ProgressKind::Warning, warnings.chopped(2));
    }

    // One row for each declaration of the batch, its product and its status together, so that a declaration changes
    // once. A declaration that the register does not hold, or one of another current version, keeps its product.
    // The statement signs the declarations it changes, looking the account up once for the batch.
    Variant::List installations, declarations, statuses, productGiven, codes, distinguishers, units, versions;
    std::map<qint64, size_t> rowOf;
    const auto rowFor = [&](const Variant& installation, const Variant& declaration) {
        if (!declaration.IsNull())
            if (const auto [at, added] = rowOf.try_emplace(declaration.AsInt64(), declarations.size()); !added)
                return at->second;
        installations.push_back(installation);
        declarations.push_back(declaration);
        statuses.push_back(Variant::Null());
        productGiven.push_back(false);
        for (Variant::List* column : {&codes, &distinguishers, &units, &versions})
            column->push_back(Variant::Null());
        return declarations.size() - 1;
    };
    for (const Product& product : products) {
        const size_t row = rowFor(product.installation, product.declaration);
        productGiven[row] = true;
        codes[row] = product.product;
        distinguishers[row] = product.distinguisher;
        units[row] = product.unit;
        versions[row] = product.version;
    }
    for (const auto& [installation, declaration, status] : standing)
        statuses[rowFor(installation, declaration)] = status;
    if (!declarations.empty())
        db::Execute(R"sql(
            UPDATE poz_deklaracja d
               SET st_exp = COALESCE(g.st_exp, d.st_exp),
                   kod_prod = CASE WHEN g.z_produktem AND d.nr_wersji::text = g.nr_wersji THEN g.kod_prod
                                   ELSE d.kod_prod END,
                   wyroznik = CASE WHEN g.z_produktem AND d.nr_wersji::text = g.nr_wersji THEN g.wyroznik
                                   ELSE d.wyroznik END,
                   prod_jedn = CASE WHEN g.z_produktem AND d.nr_wersji::text = g.nr_wersji THEN g.prod_jedn
                                    ELSE d.prod_jedn END,
                   m_mod = localtimestamp, uzy_mod = (SELECT get_dbap_user())
              FROM unnest(:0::text[], :1::integer[], :2::varchar[], :3::boolean[], :4::varchar[], :5::integer[],
                          :6::varchar[], :7::text[])
                   AS g (nr_inst_rum, lid_dekl, st_exp, z_produktem, kod_prod, wyroznik, prod_jedn, nr_wersji)
             WHERE d.nr_inst_rum = g.nr_inst_rum AND d.lid_dekl = g.lid_dekl
               AND (d.st_exp <> g.st_exp
                    OR g.z_produktem AND d.nr_wersji::text = g.nr_wersji
                       AND (d.kod_prod, d.wyroznik, d.prod_jedn) IS DISTINCT FROM (g.kod_prod, g.wyroznik, g.prod_jedn)))sql",
                    Variant(std::move(installations)), Variant(std::move(declarations)), Variant(std::move(statuses)),
                    Variant(std::move(productGiven)), Variant(std::move(codes)), Variant(std::move(distinguishers)),
                    Variant(std::move(units)), Variant(std::move(versions)));
    texts.Write();

    for (const auto& [kind, text] : lines)
        Report(kind, text);
}

template std::unique_ptr<TRN_Importy> MakeImporter<TRN_ImportP_DEK>();
