// Once the payer's branch has received or confirmed a position, its change must reach the payer as a correction or a
// new version: a contract of the old model keeps every reported state in the main table and cancels it by a negated
// correction row, one of the model of 2011 keeps one row a position and moves earlier versions to the archive.

#include "core/rights.h"
#include "data/db.h"
#include "data/settings/installation.h"
#include "platform/dataset/dataset.h"
#include "platform/dataset/provider.h"
#include "office/logic/import_texts.h"
#include "settlement/logic/positions/grid_writes.h"
#include "settlement/logic/positions/position_row.h"
#include "settlement/logic/positions/position_sets.h"
#include "settlement/logic/visit_reporting.h"

int ps_rozliczenia::Keeping(const std::function<int()>& write)
{
    Undo undo{.outer = writing_.innermost, .kept = std::vector<bool>(Columns().size())};
    writing_.innermost = &undo;
    std::vector<std::pair<Field*, Variant>> record;
    if (Dataset* dataset = DataSet(); dataset && dataset->Active()) {
        record.reserve(Columns().size());
        for (qsizetype i = 0; i < Columns().size(); ++i)
            if (Field* field = fields_ ? (*fields_)[i] : dataset->FindField(Columns()[i]))
                record.emplace_back(field, field->Value());
    }
    try {
        const int result = db::InTransaction(write);
        writing_.innermost = undo.outer;
        return result;
    } catch (...) {
        writing_.innermost = undo.outer;
        PositionReads::ReleaseVisitMarks(Int("id_opi"));
        for (const auto& [index, value] : undo.values)
            row_.SetValueAt(index, value);
        if (undo.read)
            read_ = std::move(*undo.read);
        pending_ = 0;
        Guarded([&] {
            for (const auto& [field, value] : record)
                if (field->Value().GetKind() != value.GetKind() || field->Value() != value)
                    field->SetValue(value);
        });
        throw;
    }
}

void ps_rozliczenia::SetAt(qsizetype index, const Variant& value)
{
    for (Undo* undo = writing_.innermost; undo; undo = undo->outer)
        if (!undo->kept[index]) {
            undo->kept[index] = true;
            undo->values.emplace_back(index, ValueAt(index));
        }
    row_.SetValueAt(index, value);
}

void ps_rozliczenia::Reread(std::vector<Variant> read)
{
    if (writing_.innermost && !writing_.innermost->read) {
        for (Undo* undo = writing_.innermost->outer; undo; undo = undo->outer)
            if (!undo->read)
                undo->read = read_;
        writing_.innermost->read = std::move(read_);
    }
    read_ = std::move(read);
}

int ps_rozliczenia::Insert()
{
    return Keeping([&] {
        PrepareInsert();
        if (!PositionSet::Insert(*this))
            row_.Insert();
        MarkVisitEventsSettled();
        return Int("id_rozliczenia");
    });
}

void ps_rozliczenia::PrepareInsert()
{
    Batch([&] {
        if (GetValue("nr_inst_rum").IsBlank())
            Store("nr_inst_rum", GetInstallationNumber());
        if (const int chosen = Int("id_rozliczenia"); chosen != 0) {
            if (Int("id_rozliczenia_ps") == 0)
                Store("id_rozliczenia_ps", chosen);
        } else {
            const int id = PositionSet::NextId();
            Store("id_rozliczenia", id);
            Store("id_rozliczenia_ps", id);
        }
        if (IsCorrection())
            return;
        // A position that carries no Barthel data must not wipe the patient's.
        if (HasBarthelData())
            SavePatientBarthelData();
        if (Text("typ_param") == u"M")
            Store("wartosc_param", GetValue("chem_masa"));
        else if (Text("typ_param") == u"P")
            Store("wartosc_param", GetValue("chem_pow"));
    });
}

int ps_rozliczenia::Update()
{
    return Keeping([&] {
        const QString status = Text("status_potw");
        if (status == u"W")
            return 0;
        if (status == u"P" && Text("status_rozl") == u"1" && Text("czy_usuniete") == u"0") {
            if (!IsNewSettlementModel())
                return ReplaceConfirmed();
            PositionSet::Archive(Int("id_rozliczenia"));
            SetValue("status_potw", "N");
        }
        UpdateNormally();
        return 0;
    });
}

void ps_rozliczenia::PrepareUpdate()
{
    Batch([&] {
        if (Text("typ_param") == u"M")
            Store("wartosc_param", GetValue("chem_masa"));
        else if (Text("typ_param") == u"P")
            Store("wartosc_param", GetValue("chem_pow"));
    });
    // A settled row that was sent or confirmed is written as it stands.
    if (Text("status_rozl") != u"0" && (Text("status_potw") == u"P" || Text("status_potw") == u"W"))
        return;
    LoadContractTerms();
    if (HasBarthelData())
        SavePatientBarthelData();
    Batch([&] {
        // A row that names only some columns leaves the stored version alone, so that the archive and the bill
        // templates that name it by version still do.
        if (const Variant version = GetValue("nr_wersji");
            !version.IsUnassigned() && (IsNewSettlementModel() || Text("czy_usuniete") != u"1"))
            Store("nr_wersji", version.HasValue() ? Variant(Int("nr_wersji") + 1) : Variant(1));
        if (Text("status_rozl") == u"0")
            Store("status_potw", "N");
    });
}

void ps_rozliczenia::UpdateNormally()
{
    PrepareUpdate();
    WriteChanges();
    MarkVisitEventsSettled();
}

std::vector<ColumnChange> ps_rozliczenia::Changes() const
{
    static const qsizetype id = Columns().indexOf("id_rozliczenia");
    static const qsizetype version = Columns().indexOf("nr_wersji");
    const QStringList& columns = Columns();
    std::vector<ColumnChange> changes;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        // A column that still holds what was read is no change.
        if (const Variant& value = ValueAt(i); i != id && i != version && !value.IsUnassigned() &&
                                               (read_[i].IsUnassigned() || !SameStored(value, read_[i])))
            changes.push_back({.column = columns[i], .value = value, .read = read_[i]});
    }
    return changes;
}

void ps_rozliczenia::WriteChanges()
{
    // Two desks that change different columns each make a version of their own.
    static const qsizetype version = Columns().indexOf("nr_wersji");
    const bool raised = !ValueAt(version).IsUnassigned() && !SameStored(ValueAt(version), read_[version]);
    const std::vector<ColumnChange> changes = Changes();
    // A set raises the stored version as this write would; the row keeps the one that it computed.
    if (!PositionSet::Update(Int("id_rozliczenia"), changes, raised)) {
        const auto stored =
            SaveChanges("ps_rozliczenia", "id_rozliczenia", GetValue("id_rozliczenia"), changes,
                        raised ? QStringList{"nr_wersji = coalesce(nr_wersji, 0) + 1"} : QStringList{}, "nr_wersji");
        if (stored && raised)
            Store("nr_wersji", (*stored)["nr_wersji"]);
    }
    std::vector<Variant> read(read_.size());
    for (std::size_t i = 0; i < read_.size(); ++i)
        if (!read_[i].IsUnassigned())
            read[i] = ValueAt(i);
    Reread(std::move(read));
}

int ps_rozliczenia::ReplaceConfirmed()
{
    const int position = Int("id_rozliczenia");
    // The row replaced must still be the one that was edited, and what another desk saved in the columns that this
    // edit left alone goes into the new position.
    const auto stored = db::FirstRow(R"sql(SELECT * FROM ps_rozliczenia WHERE id_rozliczenia = :0 FOR UPDATE)sql",
                                     position);
    if (!stored || (*stored)["czy_usuniete"].AsString() != u"0")
        throw RecordChangedError();
    for (qsizetype i = 0; i < Columns().size(); ++i) {
        const QString& column = Columns()[i];
        if (read_[i].IsUnassigned())
            continue;
        if (SameStored(GetValue(column), read_[i]))
            SetAt(i, (*stored)[column]);
        else if (!SameStored((*stored)[column], read_[i]))
            throw RecordChangedError();
    }
    InsertCorrectionOf(position);
    const Variant none = Variant::Null();
    Assign({{"id_rozliczenia", none},
            {"id_rozliczenia_ps", none},
            {"czy_usuniete", none},
            {"status_potw", none},
            {"miesiac_rozl", none},
            {"rok_rozl", none},
            {"nr_wersji", none},
            {"nr_korekty", none},
            {"nr_generacji", none},
            {"status_rozl", none}});
    return Insert();
}

void ps_rozliczenia::InsertCorrectionOf(int position)
{
    // Marked deleted, and cancelled by a negated copy of the row as it was reported.
    PositionSet::Cancel(position);
    MarkVisitEventsSettled();
}

void ps_rozliczenia::Delete()
{
    Keeping([&] {
        const QString status = Text("status_potw");
        const bool newModel = IsNewSettlementModel();
        // The reason is that of the stored version, whoever built the row.
        if (Int("id_rozliczenia") > 0)
            GetCorrectionReason();
        // The rights have told the user why; the caller must not take the position for deleted.
        if (!CorrectionReason.isEmpty() && !Rights().HasRight(Right::DeleteConfirmedPositions, Refusal::Shown))
            throw Abort();
        const int position = Int("id_rozliczenia");
        // The payer holds a sent or confirmed position of the old model: a correction cancels it, as the user was
        // told. Once only, whichever desk deletes it first.
        if ((status == u"P" || status == u"W") && !newModel) {
            if (db::Execute(R"sql(
                    UPDATE ps_rozliczenia SET czy_usuniete = '1' WHERE id_rozliczenia = :0 AND czy_usuniete = '0')sql",
                            position) != 1)
                throw RecordChangedError();
            SetValue("czy_usuniete", "1");
            InsertCorrectionOf(position);
            return 0;
        }
        if (newModel && (status != u"N" || !GetValue("nr_wersji_eksp").IsBlank())) {
            if (Text("czy_usuniete") == u"0") {
                // Deleted once, and only in the version that was read: a position that another desk deleted or saved
                // since is refused, as any save of a changed row is.
                static const qsizetype version = Columns().indexOf("nr_wersji");
                const auto stored = db::FirstRow(R"sql(
                    SELECT nr_wersji FROM ps_rozliczenia WHERE id_rozliczenia = :0 AND czy_usuniete = '0'
                       FOR UPDATE)sql",
                                                 position);
                if (!stored || (!read_[version].IsUnassigned() && !SameStored((*stored)["nr_wersji"], read_[version])))
                    throw RecordChangedError();
                TRNFun::ArchiveSettlementPosition(position);
                db::Execute(R"sql(
                    UPDATE ps_rozliczenia SET czy_usuniete = '1', status_potw = 'N', nr_wersji = nr_wersji + 1
                     WHERE id_rozliczenia = :0)sql",
                            position);
            }
            return 0;
        }
        DeleteNormally();
        return 0;
    });
}

void ps_rozliczenia::DeleteNormally()
{
    const int position = Int("id_rozliczenia");
    // Only the row as it was read is deleted: one that another desk changed since is refused, as any save of a changed
    // row is. One that another desk deleted already is gone as the user wants it.
    if (const auto stored =
            db::FirstRow(R"sql(SELECT * FROM ps_rozliczenia WHERE id_rozliczenia = :0 FOR UPDATE)sql", position))
        for (qsizetype i = 0; i < Columns().size(); ++i)
            if (!read_[i].IsUnassigned() && !SameStored((*stored)[Columns()[i]], read_[i]))
                throw RecordChangedError();
    // An unsent correction or deleted position gives the position that it cancelled back its life.
    if (Text("status_potw") == u"N" && GetValue("nr_generacji").IsBlank() && Text("czy_usuniete") == u"1" &&
        Int("id_rozl_kor") > 0)
        db::Execute(R"sql(UPDATE ps_rozliczenia SET czy_usuniete = '0' WHERE id_rozliczenia = :0)sql",
                    Int("id_rozl_kor"));
    TPF_Gabinet_FunDod::DeleteImportTexts(RemarkSubject::Position, position);
    TPF_RozlNfz_FunDod::DeleteDentalWorkOfPosition(position);
    db::Execute(R"sql(DELETE FROM ps_rozliczenia WHERE id_rozliczenia = :0)sql", position);
}

void ps_rozliczenia::MarkVisitEventsSettled()
{
    // Once a run has marked them, a visit's events hold no mark to make.
    if (const int visit = Int("id_opi"); visit != 0 && PositionReads::ClaimVisitMarks(visit))
        PositionSet::MarkVisit(visit);
}
