// The payer's answer after a settlement period (P_RSW): the positions it rejected, with the rejected units, the
// reason and its problems, those it had settled before, and the bill templates that it built from the accepted ones.
// Rejected positions become wrongly confirmed ('B') or, for a rejected correction, are removed; settled ones are
// confirmed ('P') with the period of the message; the templates and their positions are stored for the bills. The
// whole message is one transaction; positions are read and written by the batch.

#include "payer_import/logic/formats/payer_answers.h"
#include "payer_import/logic/import_format_file.h"
#include "platform/postgres/database_error.h"
#include "platform/postgres/db.h"
#include "settlement/logic/message_values.h"

namespace {

using namespace payer_answers;

/// Positions read and written together.
constexpr size_t kBatch = 1000;

// State of the bill template whose positions are being read. BeginTemplate replaces it whole, so
// the flags start afresh for each template and carry over between the batches of positions of one
// template.
struct Template {
    // Null when the message gave no number. Such a template is not stored, and
    // ApplyTemplatePositions drops its positions.
    Variant id;
    // True when the insert found the number already stored. Only then are positions that are
    // already on the template left out of the insert.
    bool existed = false;
    // Set once a position with a contract number has passed it to the template, so later positions
    // do not overwrite it.
    bool contractSet = false;
    // Turns false at the first position with a different month, so that the mismatch is reported
    // once per template and not once per position.
    bool monthOk = true;
};

} // namespace

// Collects rejected positions and template positions in two buffers and writes each as a batch
// when it is full, when the context it depends on is about to change, or at the end of the
// document. Rejected units arrive through DoUnit and are handled by ApplyRejected. Other elements
// arrive through DoElement, which keeps the period and the current template that
// ApplyTemplatePositions works with. The order of flushes matters, because a buffered template
// position holds no reference to its template or period.
class TRN_ImportP_RSW : public TRN_Importy {
protected:
    // The element named as the unit goes to DoUnit, and its problem and powtorzenie records are
    // looked up inside it by ApplyRejected. The other names must match those compared in
    // DoElement. Units and prices are not declared as integers because they may have fractions;
    // NumberOf turns them into Decimal where they are used.
    MessageDescription Description() const override
    {
        return {
            .unit = "poz-rozl-odrz",
            .elements = {{"poz-rozl-odrz",
                          {{"id-inst"},
                           {"id-poz-rozlicz", AttributeKind::Integer},
                           {"lb-jedn-rozlicz"},
                           {"nr-wersji-pr", AttributeKind::Integer},
                           {"id-szablonu-kor"},
                           {"powod-odrz-kod"},
                           {"powod-odrz-opis"}}},
                         kProblemElement,
                         {"powtorzenie", {{"id-szablonu", AttributeKind::Integer}}, Occurrence::Last},
                         {"potw-spraw-rozlicz-szp-amb",
                          {{"rok", AttributeKind::Integer}, {"miesiac", AttributeKind::Integer}}},
                         {"szablon-rach",
                          {{"id-szablonu", AttributeKind::Integer},
                           {"id-szablonu-kor", AttributeKind::Integer},
                           {"typ-rach"},
                           {"typ-dok"}}},
                         {"poz-rozl-szabl-rach",
                          {{"id-inst"},
                           {"id-poz-rozlicz", AttributeKind::Integer},
                           {"nr-wersji-pr", AttributeKind::Integer},
                           {"lb-jedn-rozlicz"},
                           {"waga-pkt"},
                           {"cena"}}}},
        };
    }

    // The generation time from the header is kept for the whole document and becomes data_odb of
    // the positions settled through a template.
    void DoStartDocument() override { generated_ = TRNFun::XmlDateTimeToVariant(Header().generationTime); }

    UnitOutcome DoUnit(const ImportUnit& unit) override
    {
        // The unit is only buffered here, so Good says nothing about its result. Its problems are
        // reported, or an error thrown, later in ApplyRejected.
        rejected_.push_back(unit);
        if (rejected_.size() >= kBatch)
            ApplyRejected();
        return UnitOutcome::Good;
    }

    void DoElement(const ElementRecord& record) override
    {
        const QLatin1StringView name(record.Element());
        if (name == u"potw-spraw-rozlicz-szp-amb") {
            // Waiting positions are settled with year_ and month_, so they have to be written
            // before the new period replaces the old one.
            ApplyTemplatePositions();
            year_ = record["rok"];
            month_ = record["miesiac"];
            rootSeen_ = true;
        } else if (name == u"szablon-rach") {
            // Rejections are applied before the new template is inserted, because ApplyRejected
            // checks whether the template named in powtorzenie is already stored.
            ApplyRejected();
            // A template is stored with the year and month of the confirmation element, so it
            // cannot be accepted before that element has been seen.
            if (!rootSeen_)
                throw Error("Niewłaściwy format pliku.");
            // The buffered positions belong to the previous template. They must be written before
            // BeginTemplate replaces template_, or they would be put on the wrong bill.
            ApplyTemplatePositions();
            BeginTemplate(record);
        } else if (name == u"poz-rozl-szabl-rach" && template_) {
            // Positions that come before the first template are ignored by the condition above, as
            // there is nothing to attach them to.
            templatePositions_.push_back(record);
            if (templatePositions_.size() >= kBatch)
                ApplyTemplatePositions();
        }
        // A problem outside a rejected position belongs to nothing here.
    }

    void DoEndDocument() override
    {
        // Writes what is left below the batch size. With 2300 rejected positions, two batches of
        // 1000 have been applied by now and 300 remain.
        ApplyRejected();
        ApplyTemplatePositions();
    }

private:
    void ApplyRejected();
    void RejectPartOfCorrected(const Variant& id, const Variant& correction, const db::Row& row);
    void BeginTemplate(const ElementRecord& record);
    void ApplyTemplatePositions();
    bool SettlePartly(const Variant& id, const db::Row& row, const Decimal& quantity);

    // Call only when template_ is set, since it is dereferenced without a check.
    QString TemplateText() const { return template_->id.AsString(); }

    // The period comes from the confirmation element and is stored on templates and on settled
    // positions that have no period of their own.
    Variant generated_, year_, month_;
    bool rootSeen_ = false;
    std::vector<ImportUnit> rejected_;
    // Empty until the first szablon-rach element. It stays set afterwards, even when the template
    // has no number.
    std::optional<Template> template_;
    std::vector<ElementRecord> templatePositions_;
};

void TRN_ImportP_RSW::ApplyRejected()
{
    // Called on every new template and at the end, often with nothing waiting.
    if (rejected_.empty())
        return;
    // The buffer is emptied before the work starts, so a unit cannot be applied twice by a later
    // flush.
    const std::vector<ImportUnit> units = std::exchange(rejected_, {});
    // The lists named and templates, the ids and the rows of the query are all matched by index
    // with units. Every unit therefore adds one entry to each list, with Null where it has no
    // powtorzenie.
    std::vector<NamedPosition> named;
    Variant::List templates;
    for (const ImportUnit& unit : units) {
        named.push_back({unit.Head().Text("id-inst"), unit.Head()["id-poz-rozlicz"]});
        const ElementRecord* repetition = unit.Find("powtorzenie");
        templates.push_back(repetition ? (*repetition)["id-szablonu"] : Variant::Null());
    }
    const std::vector<Variant> ids = LocalPositionIds(named, Header().providerInstId);
    // The value of a position in settlement units is as the payer counts it.
    const db::Result rows = db::Rows(R"sql(
        SELECT r.id_rozliczenia, r.status_potw, r.rok_rozl, r.miesiac_rozl, r.id_rozl_kor,
               round(r.krotnosc * (r.waga_efekt * (COALESCE(r.taryfa, 1) + COALESCE(r.taryfa_dod, 0))) * 10000) / 10000
                   AS wart,
               (SELECT c.id_rozliczenia FROM ps_rozliczenia c
                 WHERE c.fl_korekta = 'T' AND c.id_rozl_kor = r.id_rozliczenia ORDER BY 1 LIMIT 1) AS korekta,
               (SELECT round(z.lb_jedn_rozlicz * 10000) / 10000 FROM ps_rozliczenia_roz z
                 WHERE z.id_rozliczenia = r.id_rozliczenia AND z.rok_rozl = r.rok_rozl
                   AND z.miesiac_rozl = r.miesiac_rozl) AS czesc,
               EXISTS (SELECT 1 FROM ps_szablon_rach s WHERE s.id_szablonu = u.szablon) AS jest_szablon,
               EXISTS (SELECT 1 FROM ps_szablon_rach_poz s
                        WHERE s.id_szablonu = u.szablon AND s.id_rozliczenia = u.id) AS na_szablonie
          FROM unnest(:0::integer[], :1::integer[]) WITH ORDINALITY AS u (id, szablon, n)
          LEFT JOIN ps_rozliczenia r ON r.id_rozliczenia = u.id
         ORDER BY u.n)sql",
                                     Variant(Variant::List(ids.begin(), ids.end())), Variant(std::move(templates)));

    TextSet texts;
    Variant::List repeated, deleted, marked;
    Variant::List partIds, partYears, partMonths, partCorrected;
    for (size_t index = 0; index < units.size(); ++index) {
        const ImportUnit& unit = units[index];
        const db::Row row(rows, static_cast<int>(index));
        const Variant& id = ids[index];
        const QString idText = id.AsString();
        std::vector<ImportProblem> problems;
        // Becomes true when at least one problem has the weight 'B'. It decides below whether a
        // position that is not found stops the import or is only reported.
        bool severe = false;
        for (const ElementRecord* record : unit.All("problem")) {
            const ImportProblem& problem = problems.emplace_back(ProblemOf(*record));
            severe = severe || problem.weight == u"B";
            Report(ReportKindOf(problem.weight),
                   "Id rozliczenia: " + idText + ", " + UnknownWeight(problem.weight) + ProblemLine(problem));
        }
        const ElementRecord* repetition = unit.Find("powtorzenie");
        // A position settled before is confirmed only if the named template is stored and holds
        // that position. Otherwise an error is reported and the position keeps its status.
        if (repetition) {
            const QString settledIn = repetition->Text("id-szablonu");
            if (!row["jest_szablon"].AsBool())
                Report(ProgressKind::Error, "Odrzucona pozycja " + idText + " już została rozliczona, szablon " +
                                                settledIn + " nie istnieje w systemie.");
            else if (!row["na_szablonie"].AsBool())
                Report(ProgressKind::Error, "Odrzucona pozycja " + idText +
                                                " już została rozliczona, brak pozycji na szablonie " + settledIn +
                                                ".");
            else
                repeated.push_back(id);
        }
        // Without a problem of weight 'B' a missing position ends the import with an error. With
        // one, it is reported and the remaining units go on.
        if (row["id_rozliczenia"].IsNull()) {
            const QString missing = "Pozycja " + idText + " nie została odnaleziona w systemie.";
            if (!severe)
                throw Error(missing);
            Report(ProgressKind::Error, missing);
            continue;
        }
        // A position that is already confirmed is not reopened by a rejection, and one settled
        // before has been dealt with above. In both cases the remarks are left alone too.
        if (row["status_potw"].AsString() == u"P" || repetition)
            continue;

        texts.Replace(RemarkSubject::Position, id);
        for (const ImportProblem& problem : problems)
            texts.Add(RemarkSubject::Position, id, problem, Variant::Null(), "2");
        // The rejected units tell what was rejected. Take a position worth 10 with a part of 4 in
        // its current month: 10 means the whole position, 4 means only that part. The part is null
        // when the position has no stored part for its period, and then only the whole value can
        // match.
        const Decimal rejectedUnits = NumberOf(unit.Head(), "lb-jedn-rozlicz");
        const Decimal value = row["wart"].AsDecimal();
        const Variant correction = row["korekta"];
        const Variant part = row["czesc"];
        const bool partRejected = !part.IsNull() && rejectedUnits == part.AsDecimal();
        // The whole value is tested before the part. When the part equals the whole, the position
        // and its correction are both deleted and RejectPartOfCorrected is not called.
        if (!correction.IsNull() && rejectedUnits == value) {
            // The whole position is rejected, and so is its correction: both go.
            deleted.push_back(correction);
            deleted.push_back(id);
            continue;
        }
        if (!correction.IsNull() && partRejected) {
            RejectPartOfCorrected(id, correction, row);
            continue;
        }
        if (rejectedUnits == value || partRejected)
            marked.push_back(id);
        // The period is taken from the row read earlier, because the update of the marked
        // positions clears it in the table before the parts are updated.
        if (!row["rok_rozl"].IsNull() && !row["miesiac_rozl"].IsNull()) {
            partIds.push_back(id);
            partYears.push_back(row["rok_rozl"]);
            partMonths.push_back(row["miesiac_rozl"]);
            partCorrected.push_back(!row["id_rozl_kor"].IsNull());
        }
    }

    texts.Write();
    // The status filter leaves a position that is already 'P' with the period it has.
    if (!repeated.empty())
        db::Execute(R"sql(
            UPDATE ps_rozliczenia SET status_potw = 'P', status_rozl = '1', rok_rozl = :1, miesiac_rozl = :2
             WHERE id_rozliczenia = ANY(:0::integer[]) AND status_potw <> 'P')sql",
                    Variant(std::move(repeated)), year_, month_);
    if (!deleted.empty())
        db::Execute(R"sql(DELETE FROM ps_rozliczenia WHERE id_rozliczenia = ANY(:0::integer[]))sql",
                    Variant(std::move(deleted)));
    // Clearing the period takes the position out of its settlement month, along with the status
    // 'B'.
    if (!marked.empty())
        db::Execute(R"sql(
            UPDATE ps_rozliczenia SET status_potw = 'B', rok_rozl = NULL, miesiac_rozl = NULL, status_rozl = '0'
             WHERE id_rozliczenia = ANY(:0::integer[]))sql",
                    Variant(std::move(marked)));
    // The part of a correcting position carries its status in the columns of the correction.
    if (!partIds.empty())
        db::Execute(R"sql(
            UPDATE ps_rozliczenia_roz z
               SET status_potw = CASE WHEN u.kor THEN z.status_potw ELSE 'B' END,
                   status_rozl = CASE WHEN u.kor THEN z.status_rozl ELSE '0' END,
                   status_potw_k = CASE WHEN u.kor THEN 'B' ELSE z.status_potw_k END,
                   status_rozl_k = CASE WHEN u.kor THEN '0' ELSE z.status_rozl_k END
              FROM unnest(:0::integer[], :1::integer[], :2::integer[], :3::boolean[]) AS u (id, rok, miesiac, kor)
             WHERE z.id_rozliczenia = u.id AND z.rok_rozl = u.rok AND z.miesiac_rozl = u.miesiac
               AND CASE WHEN u.kor THEN z.status_potw_k ELSE z.status_potw END = 'W')sql",
                    Variant(std::move(partIds)), Variant(std::move(partYears)), Variant(std::move(partMonths)),
                    Variant(std::move(partCorrected)));
}

/// The rejected units are the part of a corrected position settled in its month: that part goes, and the position
/// is settled again in its latest month left, or goes with its correction when none is left.
void TRN_ImportP_RSW::RejectPartOfCorrected(const Variant& id, const Variant& correction, const db::Row& row)
{
    // Runs at once and not with the batch. The part has to be gone before the check below, which
    // would otherwise find this same part and never reach the branch that deletes the position.
    db::Execute(
        R"sql(DELETE FROM ps_rozliczenia_roz WHERE id_rozliczenia = :0 AND rok_rozl = :1 AND miesiac_rozl = :2)sql", id,
        row["rok_rozl"], row["miesiac_rozl"]);
    if (db::Exists(R"sql(SELECT 1 FROM ps_rozliczenia_roz WHERE id_rozliczenia = :0)sql", id))
        db::Execute(R"sql(
            UPDATE ps_rozliczenia SET status_potw = 'P', status_rozl = '1'
             WHERE id_rozliczenia = :0
               AND miesiac_rozl = (SELECT max(miesiac_rozl) FROM ps_rozliczenia_roz
                                    WHERE id_rozliczenia = :1 AND rok_rozl = :2))sql",
                    id, id, row["rok_rozl"]);
    else
        db::Execute(R"sql(DELETE FROM ps_rozliczenia WHERE id_rozliczenia IN (:0, :1))sql", correction, id);
}

void TRN_ImportP_RSW::BeginTemplate(const ElementRecord& record)
{
    // Assigned before the check for a missing number, so that positions following an unnumbered
    // template are not added to the previous one.
    template_ = Template{.id = record["id-szablonu"]};
    if (template_->id.IsNull())
        return;
    const QString refusal =
        "Szablon rachunku nr: " + TemplateText() + " juz istnieje lub nie posiada wystarczających danych.";
    try {
        // A correcting template names the one it corrects. If that one is not stored yet, a row is
        // made for it with the period of this message; an existing row is left unchanged by ON
        // CONFLICT DO NOTHING.
        if (!record["id-szablonu-kor"].IsNull())
            db::Execute(R"sql(
                INSERT INTO ps_szablon_rach (id_szablonu, okres_rok, okres_nr, id_szablonu_kor, typ_dok, podtyp_dok,
                                             okres_typ, typ_rach)
                VALUES (:0, :1, :2, NULL, '1', '1', 'M', :3) ON CONFLICT (id_szablonu) DO NOTHING)sql",
                        record["id-szablonu-kor"], year_, month_, record["typ-rach"]);
        // RETURNING gives a row only when the insert really took place. An empty result therefore
        // means that the number was already stored, and that is not an error.
        template_->existed =
            db::Rows(R"sql(
            INSERT INTO ps_szablon_rach (id_szablonu, okres_rok, okres_nr, id_szablonu_kor, typ_dok, podtyp_dok,
                                         okres_typ, typ_rach)
            VALUES (:0, :1, :2, :3, :4, '0', 'M', :5) ON CONFLICT (id_szablonu) DO NOTHING RETURNING 1)sql",
                     template_->id, year_, month_, record["id-szablonu-kor"], record["typ-dok"], record["typ-rach"])
                .IsEmpty();
    } catch (const db::ConnectionError&) {
        throw;
    } catch (const db::DatabaseError&) {
        throw Error(refusal);
    }
}

void TRN_ImportP_RSW::ApplyTemplatePositions()
{
    // The buffer is emptied even when the template has no number, so its positions cannot leak
    // into the next template.
    const std::vector<ElementRecord> records = std::exchange(templatePositions_, {});
    if (records.empty() || !template_ || template_->id.IsNull())
        return;
    std::vector<NamedPosition> named;
    for (const ElementRecord& record : records)
        named.push_back({record.Text("id-inst"), record["id-poz-rozlicz"]});
    const std::vector<Variant> ids = LocalPositionIds(named, Header().providerInstId);
    // As with the rejected positions, the left join and the order by n give one row per record at
    // the same index. na_szablonie shows the state before this batch is inserted.
    const db::Result rows = db::Rows(R"sql(
        SELECT r.*,
               round(r.krotnosc * (r.waga_efekt * (COALESCE(r.taryfa, 1) + COALESCE(r.taryfa_dod, 0))) * 10000) / 10000
                   AS wart,
               EXISTS (SELECT 1 FROM ps_szablon_rach_poz s
                        WHERE s.id_szablonu = :1 AND s.id_rozliczenia = r.id_rozliczenia) AS na_szablonie
          FROM unnest(:0::integer[]) WITH ORDINALITY AS u (id, n)
          LEFT JOIN ps_rozliczenia r ON r.id_rozliczenia = u.id
         ORDER BY u.n)sql",
                                     Variant(Variant::List(ids.begin(), ids.end())), template_->id);

    Variant::List settled;
    TextSet texts;
    // Holds the ids of the rows added to positions, in the same order, because the error text
    // finds the id by row number. Both must grow together; a position that is skipped goes into
    // neither.
    std::vector<QString> inserted;
    NamedRows positions(R"sql(
        INSERT INTO ps_szablon_rach_poz (id_szablonu, kod_pozycji, kod_prod, wyroznik, id_rozliczenia, lb_jedn_rozlicz,
                                         umowa_cena, nr_wersji, nr_inst_rum)
        SELECT * FROM unnest(:0::integer[], :1::text[], :2::text[], :3::integer[], :4::integer[], :5::numeric[],
                             :6::numeric[], :7::integer[], :8::text[]))sql",
                        9, [&](size_t row) {
                            return "Pozycja " + inserted[row] + " rachunku nr: " + TemplateText() +
                                   " juz istnieje lub nie posiada wystarczających danych.";
                        });
    for (size_t index = 0; index < records.size(); ++index) {
        const ElementRecord& record = records[index];
        const db::Row row(rows, static_cast<int>(index));
        const Variant& id = ids[index];
        // Unlike a rejected position, an accepted one that is missing always ends the import.
        if (row["id_rozliczenia"].IsNull()) {
            const QString missing = "Pozycja " + id.AsString() + " nie została odnaleziona w systemie.";
            throw Error(missing);
        }
        if (!template_->contractSet && !row["umowa_nr"].IsBlank()) {
            db::Execute(R"sql(UPDATE ps_szablon_rach SET umowa_nr = :1 WHERE id_szablonu = :0)sql", template_->id,
                        row["umowa_nr"]);
            template_->contractSet = true;
        }
        // Only the month is compared, and a position without a month is accepted. The mismatch is
        // reported but does not stop the position from being settled.
        if (template_->monthOk && !row["miesiac_rozl"].IsNull() && row["miesiac_rozl"] != month_) {
            Report(ProgressKind::Error, "Szablon :" + TemplateText() +
                                            " posiada inny miesiąc rozliczeniowy niż wysłany. Wysłano: " +
                                            row["miesiac_rozl"].AsString() + " otrzymano: " + month_.AsString());
            template_->monthOk = false;
        }
        const Decimal quantity = NumberOf(record, "lb-jedn-rozlicz");
        // A missing price is stored as null, so that it can be told apart from a price of zero.
        const Variant price = record["cena"].IsNull() ? Variant::Null() : Variant(NumberOf(record, "cena"));
        bool done = true;
        // A contract before 2008 was settled in parts, month by month.
        if (quantity != row["wart"].AsDecimal() && row["umowa_rok"].AsInt() < 2008)
            done = SettlePartly(id, row, quantity);
        else
            settled.push_back(id);
        // A position settled only in part keeps its remarks until its parts add up.
        if (done)
            texts.Replace(RemarkSubject::Position, id);
        // Reading the same template again settles its positions as above but does not insert a
        // second row for those already on it.
        if (template_->existed && row["na_szablonie"].AsBool())
            continue;
        inserted.push_back(id.AsString());
        positions.Add({template_->id, row["kod_pozycji"], row["kod_prod"], row["wyroznik"], id, quantity, price,
                       record["nr-wersji-pr"], record["id-inst"]});
    }
    // A position keeps its own period and takes that of the message only where a column is null.
    // For example, one with 2007 and 3 stays there when the message is for month 4. Positions with
    // a status other than 'W' or 'B' are not touched.
    if (!settled.empty())
        db::Execute(R"sql(
            UPDATE ps_rozliczenia SET status_potw = 'P', data_odb = CAST(:1 AS timestamp),
                                      rok_rozl = COALESCE(rok_rozl, :2), miesiac_rozl = COALESCE(miesiac_rozl, :3),
                                      status_rozl = CASE WHEN status_rozl = '0' THEN '1' ELSE status_rozl END
             WHERE id_rozliczenia = ANY(:0::integer[]) AND status_potw IN ('W', 'B'))sql",
                    Variant(std::move(settled)), generated_, year_, month_);
    texts.Write();
    positions.Write();
}

/// A position of an old contract settled in part: its part of the month is confirmed, and the position is confirmed
/// once its parts add up to it. True when it is settled whole.
bool TRN_ImportP_RSW::SettlePartly(const Variant& id, const db::Row& row, const Decimal& quantity)
{
    // The parts are stored under the corrected position. A correction therefore works on the rows
    // of its owner and sets status_potw_k there, while an ordinary position uses its own rows and
    // status_potw.
    const bool correction = !row["id_rozl_kor"].IsNull();
    const Variant owner = correction ? row["id_rozl_kor"] : id;
    // The part is looked up by the period of the position, not by that of the message.
    const Variant year = row["rok_rozl"], month = row["miesiac_rozl"];
    const QString label = "Pozycja " + id.AsString() + " rachunku nr: " + TemplateText();
    if (db::Exists(
            R"sql(SELECT 1 FROM ps_rozliczenia_roz WHERE id_rozliczenia = :0 AND rok_rozl = :1 AND miesiac_rozl = :2)sql",
            owner, year, month)) {
        if (correction) {
            if (db::Execute(R"sql(
                    UPDATE ps_rozliczenia_roz SET status_potw_k = 'P'
                     WHERE id_rozliczenia = :0 AND rok_rozl = :1 AND miesiac_rozl = :2)sql",
                            owner, year, month) == 0)
                Report(ProgressKind::Error, label + " nie może zostać skorygowana cześciowo (błąd zmiany statusu).");
        } else {
            db::Execute(R"sql(
                UPDATE ps_rozliczenia_roz SET status_potw = 'P'
                 WHERE id_rozliczenia = :0 AND rok_rozl = :1 AND miesiac_rozl = :2 AND status_potw IN ('W', 'B'))sql",
                        id, year, month);
        }
    } else if (correction) {
        // A correction has no part row of its own, so without the owner's part there is nowhere to
        // record it and the import ends.
        const QString missing = label + " nie może zostać skorygowana ponieważ brakuje częściowej pozycji korygowanej.";
        throw Error(missing);
    } else {
        // The first answer for this month creates the part, already confirmed, with the units from
        // the message.
        db::Execute(R"sql(
            INSERT INTO ps_rozliczenia_roz (id_rozliczenia, rok_rozl, miesiac_rozl, lb_jedn_rozlicz, status_potw,
                                            status_rozl)
            VALUES (:0, :1, :2, :3, 'P', :4))sql",
                    id, year, month, quantity, row["status_rozl"]);
    }

    // Sets the status of the position itself and returns its argument, so callers can pass the
    // result on. An incomplete position gets 'Z' and loses its period, and in both cases only 'W'
    // and 'B' are changed.
    const auto mark = [&](bool whole) {
        if (whole)
            db::Execute(R"sql(
                UPDATE ps_rozliczenia SET status_potw = 'P', status_rozl = '1'
                 WHERE id_rozliczenia = :0 AND status_potw IN ('W', 'B'))sql",
                        id);
        else
            db::Execute(R"sql(
                UPDATE ps_rozliczenia SET status_potw = 'Z', rok_rozl = NULL, miesiac_rozl = NULL, status_rozl = '0'
                 WHERE id_rozliczenia = :0 AND status_potw IN ('W', 'B'))sql",
                        id);
        return whole;
    };
    // Only confirmed parts count, including the one just stored. For a value of 10, parts of 4 and
    // 6 settle the position, while 4 alone leaves it at 'Z'. Each part is rounded to four places,
    // like the value it is compared with. A sum over no rows is null and counts as not settled.
    if (!correction) {
        const std::optional<Decimal> parts = db::Scalar<std::optional<Decimal>>(R"sql(
            SELECT sum(round(lb_jedn_rozlicz * 10000) / 10000) FROM ps_rozliczenia_roz
             WHERE id_rozliczenia = :0 AND status_potw = 'P')sql",
                                                                                id);
        return mark(parts && *parts == row["wart"].AsDecimal());
    }
    // A correction is whole when no part of its owner has a status_potw_k other than 'P'; units
    // are not added up here.
    const bool whole = mark(db::Scalar<int>(R"sql(
        SELECT count(1) FROM ps_rozliczenia_roz WHERE id_rozliczenia = :0 AND status_potw_k <> 'P')sql",
                                            owner) == 0);
    // The corrected position is confirmed with the latest period of its confirmed parts.
    db::Execute(R"sql(
        UPDATE ps_rozliczenia r SET status_potw = 'P', status_rozl = '1', rok_rozl = m.rok, miesiac_rozl = m.miesiac
          FROM (SELECT rok_rozl AS rok, max(miesiac_rozl) AS miesiac FROM ps_rozliczenia_roz
                 WHERE id_rozliczenia = :0 AND status_potw = 'P'
                 GROUP BY rok_rozl ORDER BY rok_rozl DESC LIMIT 1) m
         WHERE r.id_rozliczenia = :0 AND r.status_potw <> 'P')sql",
                owner);
    // The caller handles only the remarks of the correction itself, so those of the corrected
    // position are removed here, whether or not the correction is whole.
    TPF_Gabinet_FunDod::DeleteImportTexts(RemarkSubject::Position, owner.AsInt());
    return whole;
}

// The class is defined only in this source file, so its factory is instantiated here, where the
// type is complete.
template std::unique_ptr<TRN_Importy> MakeImporter<TRN_ImportP_RSW>();
