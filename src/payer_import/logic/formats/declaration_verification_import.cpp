// The payer's verification of the primary-care declarations (Z_WDP): each report of a contract month is kept once
// (poz_weryf_nagl), with the verdict on each declaration (poz_weryf_wyniki), and the declarations learn the newest
// verification that touched them, the contract positions that the payer gave them and, for the version that was
// verified, the product of the last of those positions. The whole message is one transaction; the verdicts are
// written by the set, a batch of declarations at a time.

#include "payer_import/logic/declaration_answers.h"
#include "payer_import/logic/formats/payer_answers.h"
#include "payer_import/logic/import_format_file.h"
#include "platform/postgres/db.h"
#include "platform/values/clock.h"
#include "settlement/logic/message_values.h"

#include <set>

namespace {

using namespace payer_answers;

constexpr int kBatch = 1000;

/// Null for an empty text.
Variant DateTimeOf(const QString& text)
{
    return text.isEmpty() ? Variant::Null() : TRNFun::XmlDateTimeToVariant(text);
}

int IntegerOrZero(const QString& text)
{
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    return number ? value : 0;
}

} // namespace

class TRN_ImportZ_WDP : public TRN_Importy {
protected:
    MessageDescription Description() const override
    {
        const std::vector<RecordAttribute> problem{{"waga"}, {"kod"}, {"opis"}, {"dod-wyjasnienia"}};
        return {
            .checks = DeclarationAnswerChecks(),
            .unit = "weryf-dekl-poz",
            .elements = {{"raport-weryf-dekl-poz",
                          {{"id-weryf"},
                           {"umowa"},
                           {"rok"},
                           {"miesiac"},
                           {"mom-weryf"},
                           {"zakres-pozyc"},
                           {"id-inst"},
                           {"id-spraw"}}},
                         {"deklaracje", {{"typ-dekl"}}},
                         {"weryf-dekl-poz",
                          {{"id-inst"}, {"id-dekl"}, {"wersja"}, {"status-weryf"}, {"przycz-wycof"}, {"data-wycof"}}},
                         // Several problems of one declaration overwrite each other: the last one stays.
                         {"problem", problem, Occurrence::Last},
                         {"problem-dekl", problem, Occurrence::Last},
                         {"pozycja-umowy", {{"prod-kontr"}, {"wyroznik"}, {"prod-jedn"}}}},
            .afterImport = ForwardDeclarationAnswers,
        };
    }

    void DoStartDocument() override { importStart_ = Now(); }

    void DoElement(const ElementRecord& record) override
    {
        const QLatin1StringView name(record.Element());
        if (name == u"raport-weryf-dekl-poz")
            OpenReport(record);
        else if (name == u"deklaracje")
            DeclarationKind(record.Text("typ-dekl"));
    }

    UnitOutcome DoUnit(const ImportUnit& unit) override;

    void DoEndDocument() override { Write(); }

private:
    struct Verdict {
        Variant declaration, installation;
        int version = 0;
        QString status, withdrawal;
        Variant withdrawn;
        ImportProblem problem;
        QString explanation;
        QStringList positions;
        /// The product triple of the last position, when there is one.
        Variant product, distinguisher, unit;
    };

    void Announce(const QString& caption)
    {
        if (caption == stepCaption_)
            return;
        stepCaption_ = caption;
        Report(ProgressKind::Information, caption);
    }

    /// The report's identity: `id-weryf` and `umowa`, `rok` and `miesiac`.
    std::vector<Variant> Identity() const
    {
        return {TRNFun::XmlIntToVariant(report_.Text("id-weryf")), report_["umowa"],
                TRNFun::XmlIntToVariant(report_.Text("rok")), TRNFun::XmlIntToVariant(report_.Text("miesiac"))};
    }

    void OpenReport(const ElementRecord& record);
    void DeclarationKind(const QString& kind);
    /// Writes the verdicts gathered so far.
    void Write();

    ElementRecord report_;
    int reportKey_ = 0;
    Variant importStart_;
    QString stepCaption_;
    std::vector<Verdict> verdicts_;
    std::set<int> gathered_;
    std::map<QString, QString> dictionaryTexts_;
};

void TRN_ImportZ_WDP::OpenReport(const ElementRecord& record)
{
    Write();
    Announce("Import wyniku weryfikacji deklaracji POZ");
    report_ = record;
    const std::vector<Variant> id = Identity();
    const Variant verified = DateTimeOf(record.Text("mom-weryf"));
    // A report imported before keeps its key; its verdicts are given again.
    const std::optional<db::Row> known =
        db::FirstRow(R"sql(
        UPDATE poz_weryf_nagl SET zakres_pozyc = :4, m_weryf = :5, m_imp = :6, nazwa_pliku = NULL
         WHERE id_weryfikacji = :0 AND umowa_nr = :1 AND rok_weryf = :2 AND miesiac_weryf = :3
        RETURNING lid_pozycji)sql",
                     id[0], id[1], id[2], id[3], record["zakres-pozyc"], verified, importStart_);
    if (known) {
        reportKey_ = (*known)["lid_pozycji"].AsInt();
        return;
    }
    reportKey_ = db::Scalar<int>(R"sql(
        INSERT INTO poz_weryf_nagl (lid_pozycji, id_weryfikacji, umowa_nr, rok_weryf, miesiac_weryf, zakres_pozyc,
                                    m_weryf, m_imp, nazwa_pliku)
        VALUES (nextval('sysdbsequence'), :0, :1, :2, :3, :4, :5, :6, NULL)
        RETURNING lid_pozycji)sql",
                                 id[0], id[1], id[2], id[3], record["zakres-pozyc"], verified, importStart_);
}

void TRN_ImportZ_WDP::DeclarationKind(const QString& kind)
{
    if (kind.isEmpty() || reportKey_ == 0)
        return;
    db::Execute(R"sql(UPDATE poz_weryf_nagl SET typ_dekl = :0 WHERE lid_pozycji = :1)sql", kind, reportKey_);
}

UnitOutcome TRN_ImportZ_WDP::DoUnit(const ImportUnit& unit)
{
    Announce("Import rezultatu weryfikacji danej deklaracji POZ");
    const ElementRecord& head = unit.Head();
    Verdict verdict;
    verdict.declaration = TRNFun::XmlIntToVariant(head.Text("id-dekl"));
    const QString installation = head.Text("id-inst");
    verdict.installation = installation.isEmpty() ? report_["id-inst"] : head["id-inst"];
    verdict.version = IntegerOrZero(head.Text("wersja"));
    verdict.status = head.Text("status-weryf");
    verdict.withdrawal = head.Text("przycz-wycof");
    verdict.withdrawn = DateTimeOf(head.Text("data-wycof"));

    const ElementRecord* problem = nullptr;
    for (const ElementRecord& record : unit.Elements()) {
        const QLatin1StringView name(record.Element());
        if (name == u"problem" || name == u"problem-dekl") {
            problem = &record;
        } else if (name == u"pozycja-umowy") {
            verdict.positions << record.Text("prod-kontr") + "^" + record.Text("wyroznik") + "^" +
                                     record.Text("prod-jedn");
            verdict.product = record["prod-kontr"];
            verdict.distinguisher = TRNFun::XmlIntToVariant(record.Text("wyroznik"));
            verdict.unit = record["prod-jedn"];
        }
    }
    if (problem) {
        Announce("Import informacji o problemie");
        verdict.problem = ProblemOf(*problem);
        verdict.problem.text =
            BeyondDictionaryText(verdict.problem.code, verdict.problem.text, dictionaryTexts_).left(255);
        verdict.explanation = problem->Text("dod-wyjasnienia").left(255);
    }
    if (reportKey_ == 0)
        return UnitOutcome::Good;
    // A declaration given twice in one batch is written after the first, as the payer listed them.
    if (!verdict.declaration.IsNull() && !gathered_.insert(verdict.declaration.AsInt()).second) {
        Write();
        gathered_.insert(verdict.declaration.AsInt());
    }
    verdicts_.push_back(std::move(verdict));
    if (static_cast<int>(verdicts_.size()) >= kBatch)
        Write();
    return UnitOutcome::Good;
}

void TRN_ImportZ_WDP::Write()
{
    if (verdicts_.empty())
        return;
    Variant::List declarations, installations, versions, statuses, withdrawals, withdrawn, weights, codes, texts,
        explanations, products, distinguishers, units, positioned;
    Variant::List positionDeclarations, positionInstallations, positionTexts;
    for (const Verdict& verdict : verdicts_) {
        declarations.push_back(verdict.declaration);
        installations.push_back(verdict.installation);
        versions.push_back(verdict.version);
        statuses.push_back(verdict.status);
        withdrawals.push_back(verdict.withdrawal);
        withdrawn.push_back(verdict.withdrawn);
        weights.push_back(verdict.problem.weight);
        codes.push_back(verdict.problem.code);
        texts.push_back(verdict.problem.text);
        explanations.push_back(verdict.explanation);
        products.push_back(verdict.product);
        distinguishers.push_back(verdict.distinguisher);
        units.push_back(verdict.unit);
        positioned.push_back(!verdict.positions.isEmpty());
        for (const QString& position : verdict.positions) {
            positionDeclarations.push_back(verdict.declaration);
            positionInstallations.push_back(verdict.installation);
            positionTexts.push_back(position);
        }
    }
    verdicts_.clear();
    gathered_.clear();

    // A verdict given again replaces the declaration's positions with those that follow it; a first one adds to
    // them. Which is which is known before the verdicts are written. Of the verified version, the product is that
    // of the last position. The verdicts take their positions before they meet the declarations, so that the
    // positions are joined by their key once, not searched for each declaration; and each looks for its own verdict
    // given before by the key, rather than the report's verdicts so far being read whole for each batch. The
    // statement signs the declarations itself, looking the account up once for the batch.
    db::Execute(R"sql(
        WITH given AS (
            SELECT d AS lid_dekl, i AS nr_inst_rum, p AS pozycja, n
              FROM unnest(:1::integer[], :2::text[], :3::text[]) WITH ORDINALITY AS g(d, i, p, n)),
        listed AS (
            SELECT lid_dekl, nr_inst_rum, array_agg(pozycja ORDER BY n) AS pozycje FROM given
             GROUP BY lid_dekl, nr_inst_rum),
        verdicts AS MATERIALIZED (
            SELECT v.*, l.pozycje, a.again IS NOT NULL AS again
              FROM unnest(:4::integer[], :5::text[], :6::integer[], :7::text[], :8::integer[], :9::text[],
                          :10::boolean[]) AS v(lid_dekl, nr_inst_rum, nr_wersji, kod_prod, wyroznik, prod_jedn,
                                               z_pozycja)
              LEFT JOIN listed l USING (lid_dekl, nr_inst_rum)
              LEFT JOIN LATERAL (SELECT true AS again FROM poz_weryf_wyniki w
                                  WHERE w.lid_pozycji = :0 AND w.lid_dekl = v.lid_dekl LIMIT 1) a ON true)
        UPDATE poz_deklaracja d
           SET pozycje_umowy = CASE WHEN v.again THEN v.pozycje ELSE array_cat(d.pozycje_umowy, v.pozycje) END,
               id_weryfikacji = CASE WHEN COALESCE(d.id_weryfikacji, 0) < :0 THEN :0 ELSE d.id_weryfikacji END,
               kod_prod = CASE WHEN v.z_pozycja AND d.nr_wersji = v.nr_wersji THEN v.kod_prod ELSE d.kod_prod END,
               wyroznik = CASE WHEN v.z_pozycja AND d.nr_wersji = v.nr_wersji THEN v.wyroznik ELSE d.wyroznik END,
               prod_jedn = CASE WHEN v.z_pozycja AND d.nr_wersji = v.nr_wersji THEN v.prod_jedn ELSE d.prod_jedn END,
               m_mod = localtimestamp, uzy_mod = (SELECT get_dbap_user())
          FROM verdicts v
         WHERE d.nr_inst_rum = v.nr_inst_rum AND d.lid_dekl = v.lid_dekl)sql",
                reportKey_, Variant(std::move(positionDeclarations)), Variant(std::move(positionInstallations)),
                Variant(std::move(positionTexts)), Variant(declarations), Variant(installations), Variant(versions),
                Variant(std::move(products)), Variant(std::move(distinguishers)), Variant(std::move(units)),
                Variant(std::move(positioned)));

    // A verdict given again clears its problem, which the problem that follows it gives anew.
    db::Execute(R"sql(
        INSERT INTO poz_weryf_wyniki (lid_dekl, lid_pozycji, lid_dekl_ps, nr_wersji, st_weryf, przycz_wycof, dt_wycof,
                                      waga_problemu, kod_problemu, opis_problemu, dod_wyjasnienia)
        SELECT d, :0, NULL, v, s, NULLIF(p, ''), w, NULLIF(g, ''), NULLIF(k, ''), NULLIF(o, ''), NULLIF(x, '')
          FROM unnest(:1::integer[], :2::integer[], :3::text[], :4::text[], :5::timestamp[], :6::text[], :7::text[],
                      :8::text[], :9::text[]) AS v(d, v, s, p, w, g, k, o, x)
        ON CONFLICT (lid_dekl, lid_pozycji) DO UPDATE
           SET lid_dekl_ps = NULL, nr_wersji = EXCLUDED.nr_wersji, st_weryf = EXCLUDED.st_weryf,
               przycz_wycof = EXCLUDED.przycz_wycof, dt_wycof = EXCLUDED.dt_wycof,
               waga_problemu = EXCLUDED.waga_problemu, kod_problemu = EXCLUDED.kod_problemu,
               opis_problemu = EXCLUDED.opis_problemu, dod_wyjasnienia = EXCLUDED.dod_wyjasnienia)sql",
                reportKey_, Variant(std::move(declarations)), Variant(std::move(versions)),
                Variant(std::move(statuses)), Variant(std::move(withdrawals)), Variant(std::move(withdrawn)),
                Variant(std::move(weights)), Variant(std::move(codes)), Variant(std::move(texts)),
                Variant(std::move(explanations)));
}

template std::unique_ptr<TRN_Importy> MakeImporter<TRN_ImportZ_WDP>();
