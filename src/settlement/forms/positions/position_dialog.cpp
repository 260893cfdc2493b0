#include "settlement/forms/positions/position_dialog.h"

#include "core/message_box.h"
#include "core/rights.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "dictionaries/controls/dict_edit.h"
#include "platform/dataset/row_walk.h"
#include "platform/postgres/database_error.h"
#include "platform/ui/dialogs/progress.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "settlement/forms/dictionaries/date_choice.h"
#include "settlement/logic/positions/grid_writes.h"
#include "settlement/logic/positions/position_row.h"
#include "settlement/logic/positions/position_sets.h"
#include "settlement/logic/warning_box.h"

#include <QApplication>

using namespace TPF_RozlNfz_FunDod;

namespace {

constexpr const char* kPositionQuery = R"sql(
    SELECT CAST(1.0 * krotnosc AS float) AS krotnosc, CAST(taryfa AS float) AS taryfa,
           CAST(taryfa_dod AS float) AS taryfa_dod, *
      FROM PS_ROZLICZENIA
     WHERE (CAST(:nr_wersji AS integer) IS NULL OR nr_wersji = :nr_wersji) AND ID_ROZLICZENIA = :ID_ROZLICZENIA)sql";

// A list column holds its rows joined by "|", the parts of a row joined by "^". Each list is split from the record's
// own column, so that lists edited on the caller's records and not saved yet come back as edited.
constexpr const char* kDocumentsQuery = R"sql(
    SELECT CAST(split_part(d.docs, '^', 1) AS varchar(10)) AS kod_sys,
           CAST(split_part(d.docs, '^', 2) AS varchar(24)) AS id_dok,
           CAST(split_part(d.docs, '^', 3) AS varchar(10)) AS wersja
      FROM (SELECT unnest(string_to_array(CAST(:DOK_DOD AS text), '|')) AS docs) d)sql";
constexpr const char* kInvoicesQuery = R"sql(
    SELECT CAST(split_part(d.fakt, '^', 1) AS varchar(13)) AS nip,
           CAST(split_part(d.fakt, '^', 2) AS varchar(25)) AS nr_fakt,
           CAST(NULLIF(split_part(d.fakt, '^', 3), '') AS integer) AS nr_poz
      FROM (SELECT unnest(string_to_array(CAST(:FAKT_ZAK AS text), '|')) AS fakt) d)sql";
constexpr const char* kSignaturesQuery = R"sql(
    SELECT CAST(split_part(d.sygn, '^', 1) AS varchar(1)) AS typ,
           CAST(split_part(d.sygn, '^', 2) AS varchar(30)) AS sygn_pisma
      FROM (SELECT unnest(string_to_array(CAST(:SYGN_PISMA AS text), '|')) AS sygn) d)sql";

/// The rows of a list dataset joined into its column. The separators cannot be stored inside a part, so a part loses
/// them.
QString JoinList(Dataset& list, const QStringList& parts)
{
    QStringList rows;
    list.PostIfEditing();
    for (list.First(); !list.Eof(); list.Next()) {
        QStringList values;
        for (const QString& part : parts)
            values << list[part].AsString().remove('|').remove('^');
        if (!values.join(QString()).trimmed().isEmpty())
            rows << values.join('^');
    }
    return rows.join('|');
}

} // namespace

Opening PositionOpening::For(Op start, Operations allow, Dataset* callers) const
{
    return {.keys = {position, archivedVersion},
            .start = start,
            .allow = allow,
            .extras = {Variant::Handle(*this)},
            .dataset = callers};
}

PositionOpening& TfROZLRozliczenie_aux::Given()
{
    if (!given_)
        given_ = ExtraValue(0).IsBlank() ? PositionOpening{} : ExtraValue(0).AsHandle<PositionOpening>();
    return *given_;
}

TfROZLRozliczenie_aux::TfROZLRozliczenie_aux() : row_(std::make_unique<ps_rozliczenia>()) {}

TfROZLRozliczenie_aux::~TfROZLRozliczenie_aux() = default;

void TfROZLRozliczenie_aux::Build()
{
    SetCaption("Pozycja rozliczeniowa");
    conflictKeepsTyping = true;
    Query(kPositionQuery).Link("ID_ROZLICZENIA", Key{0}).Link("nr_wersji", Key{1});
    dsetMain.provider.beforeUpdateRecord = [this](RowUpdate& change) { SavePosition(change); };
    // A set that was not written leaves the record, and so its documents, to the typed patient.
    dsetMain.afterApplyUpdates = [this](Dataset& main) { ShowDocumentsOfTheSet(main.ChangeCount() == 0); };
    const auto onlyMarked = [](RowUpdate& change) { change.applied = true; };
    Query(documents_, kDocumentsQuery).Link("DOK_DOD", "dokumenty_dod");
    Query(invoices_, kInvoicesQuery).Link("FAKT_ZAK", "fakt_zak");
    Query(signatures_, kSignaturesQuery).Link("SYGN_PISMA", "sygn_pisma_zgody");
    for (Dataset* list :
         {static_cast<Dataset*>(&documents_), static_cast<Dataset*>(&invoices_), static_cast<Dataset*>(&signatures_)})
        list->provider.beforeUpdateRecord = onlyMarked;
    Selects({"PS_ROZLICZENIA/id_rozliczenia"});
    SetContent(Layout());
}

QString TfROZLRozliczenie_aux::GetFormCaption()
{
    if (Edited().BulkByDates || bulkSelection_)
        return Format("Pozycje rozliczeniowe zbiorczo (%d pozycji)", int(bulkList_.size()));
    return "Pozycja rozliczeniowa";
}

QString TfROZLRozliczenie_aux::GetFormTitle()
{
    return GetFormCaption() + (archive_ ? " archiwalna" : "");
}

HeaderScheme TfROZLRozliczenie_aux::GetHeaderScheme() const
{
    return Edited().BulkByDates || bulkSelection_ ? HeaderScheme::Bulk : HeaderScheme::Normal;
}

void TfROZLRozliczenie_aux::AddByDates()
{
    ps_rozliczenia& row = Edited();
    row.BulkByDates = false;
    bulkList_.clear();
    const auto choice = TfSluKalendarz::ChooseDates(Field("data_do").AsDate(), false);
    if (!choice || choice->dates.empty())
        return;
    if (choice->dates.size() == 1) {
        row.Assign({{"data_od", choice->dates.front()}, {"data_do", choice->dates.front()}});
        return;
    }
    for (const QDate day : choice->dates)
        if (day.isValid())
            bulkList_.push_back({row.Int("id_opi"), row.PatientId.HasValue() ? row.PatientId.AsInt() : 0, day});
    row.BulkByDates = true;
    row.Assign({{"data_od", choice->dates.front()}, {"data_do", choice->dates.back()}});
}

void TfROZLRozliczenie_aux::IntActInitiateExecute()
{
    LoadBulkSelection();
    archive_ = !Given().archivedVersion.IsBlank();
    Edited().VisitBulkByDates = Given().visitBulkByDates;
    if (Given().lifeSaving.IsBlank())
        Given().lifeSaving = "N";
    if (archive_) {
        if (OnCallersData() || Master().Active())
            throw Error("Nieprawidłowe wywołanie danych pozycji archiwalnej");
        dsetMain.SetCommandText(QString(kPositionQuery).replace("PS_ROZLICZENIA", "PS_ROZLICZENIA_ARCH"));
    }
    if (OnCallersData() && Master().Active() && !IsInserting() && HasRow())
        LoadPositionData();
    ApplyReadOnly();
    LoadPregnancyData();
}

/// Visits without a patient or a date are left out.
void TfROZLRozliczenie_aux::LoadBulkSelection()
{
    bulkList_.clear();
    for (const PositionOpening::Visit& visit : Given().selectedVisits)
        if (visit.patient > 0 && visit.date.isValid())
            bulkList_.push_back(visit);
    bulkSelection_ = bulkList_.size() >= 2;
    if (!bulkSelection_)
        bulkList_.clear();
}

void TfROZLRozliczenie_aux::AfterStart()
{
    if (!OnCallersData() && HasRow() && !IsInserting()) {
        LoadPositionData();
        ApplyReadOnly();
    }
}

/// Archived versions, positions deleted on the caller's data and products barred to the user are only shown.
void TfROZLRozliczenie_aux::ApplyReadOnly()
{
    bool readOnly = archive_ || !Rights().HasRight(Right::EnterPositions);
    if (!readOnly && HasRow() && !IsInserting() && Edited().Text("czy_usuniete") == u"1") {
        TRNFun::ShowWarningBox(TRNFun::WarningKind::Information, "Tego rozliczenia nie można edytować");
        readOnly = true;
    }
    if (!readOnly && HasRow() && !IsInserting() && !Field("id_rozliczenia").IsNull() &&
        !CanModifyPosition(Master(), Purpose::Edit))
        readOnly = true;
    barred_ = readOnly;
    Master().SetReadOnly(readOnly);
}

void TfROZLRozliczenie_aux::LoadPositionData()
{
    ps_rozliczenia& row = Edited();
    row.LoadFromDataSet(Master());
    FillRowObjectFromContext();
    if (!archive_ && !barred_) {
        row.FindPlanContract();
        row.LoadCostCalculationFlag();
        // A position that this accept has just added is in no bill template yet.
        if (std::exchange(added_, false))
            row.CorrectionReason.clear();
        else
            row.GetCorrectionReason();
    }
    SetPickerParams();
    SetUnitParams();
}

void TfROZLRozliczenie_aux::FillRowObjectFromContext()
{
    ps_rozliczenia& row = Edited();
    if (archive_)
        return;
    row.SetPatient(Given().patient);
    if (!Master().ReadOnly()) {
        if (!Given().visit.IsBlank())
            row.SetValue("id_opi", Given().visit);
        if (!Given().cell.IsBlank())
            row.SetValue("idk_jos", Given().cell);
    }
    row.VisitDateFrom = Given().visitStart;
    row.VisitDateTo = Given().visitEnd;
    ListDocumentsOf(row.PatientId.AsString());
    if ((OnCallersData() && row.BulkByDates) || Master().ReadOnly())
        return;
    if (row.Int("id_rozliczenia") == 0) {
        if (row.GetValue("data_od").IsBlank() && !Given().visitStart.IsBlank())
            row.SetValue("data_od", Given().visitStart.AsDate());
        const Variant visitEnd = Given().visitEnd;
        if (visitEnd.IsBlank() || !visitEnd.AsDate().isValid())
            row.SetValue("data_do", Today());
        else if (row.GetValue("data_do").IsBlank())
            row.SetValue("data_do", visitEnd.AsDate());
    }
}

void TfROZLRozliczenie_aux::InitNewRecord()
{
    if (copyingRow_)
        return;
    ps_rozliczenia& row = Edited();
    row.LoadFromDataSet(Master());
    row.BulkByDates = false;
    FillRowObjectFromContext();
    row.Assign({{"opieka_srod_zakw", false},
                {"czy_eksport", ReadSetting("FUNKCJE.CZY_DOMYSLNY_EKSPORT", "X", "1")},
                {"krotnosc", 1},
                {"krotn_fakt", 1},
                {"spec_rozl", "N"},
                {"czy_rat_zycie", Given().lifeSaving.IsBlank() ? Variant("N") : Given().lifeSaving}});
    if (Field("idk_jos").AsString() == Given().defaults.cell.AsString() && !Given().defaults.cell.IsBlank()) {
        row.SetValue("umowa_nr", Given().defaults.contract);
        row.SetValue("kod_prod", Given().defaults.product);
        if (!Given().defaults.distinguisher.IsNull())
            row.SetValue("wyroznik", Given().defaults.distinguisher);
        row.SetValue("kod_jedn", Given().defaults.unit);
        if (!Given().defaults.method.IsBlank())
            row.SetValue("spec_rozl", Given().defaults.method);
    }
    if (!Given().jgp.unit.IsBlank()) {
        row.Assign({{"kod_jedn", Given().jgp.unit},
                    {"nr_wersji_grupera", Given().jgp.grouperVersion},
                    {"taryfa", Given().jgp.tariff},
                    {"taryfa_dod", Given().jgp.extraTariff}});
        row.DetermineProductFromPlan();
    }
    if (!Given().toothPlace.IsBlank())
        row.SetValue("umiejsc_uslug", Given().toothPlace);
    if (!Given().toothSurfaces.IsBlank())
        row.SetValue("umiejsc_pow", Given().toothSurfaces);
    if (!Given().actualMultiplicity.IsBlank())
        row.SetValue("krotn_fakt", Given().actualMultiplicity);
    SetPickerParams();
    SetUnitParams();
}

void TfROZLRozliczenie_aux::ListDocumentsOf(const QString& patient)
{
    for (TtvSluEdit* documents : {euDocuments_, decisions_, entitlements_})
        if (documents)
            documents->SetDictPar1(patient);
}

void TfROZLRozliczenie_aux::ShowDocumentsOfTheSet(bool written)
{
    if (const int patient = std::exchange(documentsFor_, 0)) {
        if (written)
            ListDocumentsOf(QString::number(patient));
        Master().EnableControls();
    }
}

void TfROZLRozliczenie_aux::dsMainDataChange(::Field* field)
{
    if (field && !field->Name().isEmpty() && (IsInserting() || GetFormMode() == fmodeEdit)) {
        const QString name = field->Name().toLower();
        if (ps_rozliczenia::Columns().contains(name) && Edited().DataSet() == &Master()) {
            Edited().SetValue(name, field->Value());
            if (name == u"kod_jedn" && !Edited().TariffFailure.isEmpty())
                TRNFun::ShowWarningBox(TRNFun::WarningKind::Warning,
                                       "Nie wyznaczono taryfy JGP świadczenia: " + Edited().TariffFailure +
                                           "\r\nPozycja zachowuje dotychczasową taryfę.");
            if (name == u"umowa_rok" || name == u"miesiac" || name == u"idk_jos" || name == u"umowa_nr" ||
                name == u"kod_prod" || name == u"wyroznik")
                SetPickerParams();
            else if (name == u"data_od")
                LoadPregnancyData();
        }
    }
    TfABFDSetsDlg::dsMainDataChange(field);
}

/// The products of the year, or of its month, at the cell's payer code and of the contract; the units of the product
/// and its distinguisher. Each picker takes its three at once, so that its code is looked up once.
void TfROZLRozliczenie_aux::SetPickerParams()
{
    if (!products_ || !units_)
        return;
    const QString year = Field("umowa_rok").AsString();
    const QString month = Field("miesiac").AsString();
    const QString period = year.isEmpty() ? QString() : month.isEmpty() ? year : year + '|' + month;
    QString cellCode = Edited().DataSet() == &Master() ? Edited().GetCellPayerCode() : QString();
    if (IsInserting() && !Given().jgp.unit.IsBlank())
        cellCode += '|' + Given().jgp.unit.AsString();
    const QString contract = Field("umowa_nr").AsString();
    const QString product = Field("kod_prod").AsString(), distinguisher = Field("wyroznik").AsString();
    products_->SetParams({period, cellCode, contract});
    units_->SetParams({period, distinguisher.isEmpty() ? product : product + '|' + distinguisher, contract});
}

/// A unit with a treatment scheme needs the drug data. The unit's picker, narrowed to the year, has mostly read it
/// already.
void TfROZLRozliczenie_aux::SetUnitParams()
{
    const QString unit = Field("kod_jedn").AsString();
    if (units_ && !unit.isEmpty() && units_->GetCode() == unit && units_->Item().Found()) {
        Edited().DrugProgrammeUnit = units_->Item().descr == u"T";
        return;
    }
    Edited().DrugProgrammeUnit = !unit.isEmpty() && db::Exists(R"sql(
        SELECT 1 FROM ps_sl_prod_jedn WHERE kod_jedn = :0 AND rok = :1 AND schem_lecz = 'T')sql",
                                                               unit, Field("umowa_rok").AsInt());
}

/// The patient's latest due date and the weeks since the last menstruation, at the position's start.
void TfROZLRozliczenie_aux::LoadPregnancyData()
{
    if (Given().patient.IsBlank())
        return;
    const Variant start = HasRow() ? Field("data_od").Value() : Variant();
    const std::optional<db::Row> found =
        db::FirstRow(R"sql(
        SELECT MAX(termin_porodu) AS termin,
               CAST((COALESCE(CAST(:0 AS date), CAST(now() AS date)) - MAX(data_ost_miesiaczki)) AS integer) / 7 AS tydzien
          FROM karta_ciazy WHERE id_pac = :1)sql",
                     start.IsBlank() ? Variant::Null() : Variant(start.AsDate()), Given().patient);
    if (!found)
        return;
    const QDate due = (*found)["termin"].AsDate();
    const QDate from = start.IsBlank() ? Today() : start.AsDate();
    if (!due.isValid() || due.daysTo(from) <= 56)
        dueDate_ = due;
    if (const int week = (*found)["tydzien"].AsInt(); week <= 42)
        pregnancyWeek_ = week;
}

void TfROZLRozliczenie_aux::CountOneDay()
{
    ps_rozliczenia& row = Edited();
    if (const QString schema = row.Text("krotnosc_schemat"); schema == u"OB" || schema == u"OZ")
        row.SetValue("krotn_fakt", 1);
}

void TfROZLRozliczenie_aux::Validate()
{
    if (Edited().BulkByDates && Edited().DataSet() == &Master())
        CountOneDay();
    Master()["dokumenty_dod"].SetIfChanged(JoinList(documents_, {"kod_sys", "id_dok", "wersja"}));
    Master()["sygn_pisma_zgody"].SetIfChanged(JoinList(signatures_, {"typ", "sygn_pisma"}));
    Master()["fakt_zak"].SetIfChanged(JoinList(invoices_, {"nip", "nr_fakt", "nr_poz"}));
    const QString objections = Edited().Validate();
    Refuse(!objections.isEmpty(), objections.trimmed());
}

void TfROZLRozliczenie_aux::Correct()
{
    if (OnCallersData() && Edited().BulkByDates)
        ExpandOverDates();
}

/// Each copy is dated, recalculated and checked for its own day before it is posted. A day that fails stops the
/// expansion with its objections; the days before it stay posted.
void TfROZLRozliczenie_aux::ExpandOverDates()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ScopeEnd restore([] { QApplication::restoreOverrideCursor(); });
    ps_rozliczenia& row = Edited();
    const auto checkAndPost = [&] {
        CountOneDay();
        const QString objections = row.Validate();
        Refuse(!objections.isEmpty(), objections.trimmed());
        Master().PostIfEditing();
    };
    row.SetValue("data_do", row.GetValue("data_od"));
    checkAndPost();
    for (std::size_t entry = 1; entry < bulkList_.size(); ++entry) {
        CopyIntoNewRecord();
        row.Assign({{"data_od", bulkList_[entry].date}, {"data_do", bulkList_[entry].date}});
        checkAndPost();
    }
}

void TfROZLRozliczenie_aux::SavePosition(RowUpdate& change)
{
    change.applied = true;
    if (change.kind == UpdateKind::Delete) {
        DeletePositionFromDataset(change.row);
        return;
    }
    added_ = change.kind == UpdateKind::Insert || Edited().BulkByDates || bulkSelection_;
    if ((Edited().BulkByDates || bulkSelection_) && change.kind != UpdateKind::Delete) {
        if (earlierSet_ != 0)
            TakeWrittenSet(change.row);
        else
            InsertForEachEntry(change.row);
        return;
    }
    if (earlierSet_ != 0 && change.kind == UpdateKind::Insert) {
        TakeWrittenSet(change.row);
        return;
    }
    const Variant patient = Given().patient;
    const int id = change.kind == UpdateKind::Insert ? InsertPositionFromDataset(change.row, patient)
                                                     : UpdatePositionFromDataset(change.row, patient);
    if (id != 0) {
        SetKeyValue(0, id);
        resultValue = id;
    }
    // A new position draws its id anew on a repeat, so it is found by this one.
    if (change.kind == UpdateKind::Insert && id != 0) {
        setWritten_ = {id};
        db::OnRollback([this] { setRolledBack_ = true; });
    }
}

void TfROZLRozliczenie_aux::ActAcceptExecute()
{
    // The positions written and the one shown again afterwards, which is one of them, share their reads.
    const PositionReads reads;
    added_ = false;
    const ScopeEnd forget([this] {
        added_ = false;
        ShowDocumentsOfTheSet(false);
    });
    // A new position or a set whose commit the server could not confirm is looked for by the ids that it drew before
    // it is written again: a set is written whole or not at all, so its last position tells.
    if (unconfirmed_) {
        const int last = setWritten_.empty() ? 0 : setWritten_.back();
        if (last != 0 &&
            db::Exists(R"sql(SELECT 1 FROM ps_rozliczenia WHERE id_rozliczenia = :0)sql", last)) {
            earlierSet_ = last;
            TMessageBox::Info(setWritten_.size() == 1
                                  ? QString("Pozycja rozliczeniowa została zapisana już przy poprzedniej próbie; nie "
                                            "zapisano jej ponownie.")
                                  : Format("Pozycje rozliczeniowe (%d) zostały zapisane już przy poprzedniej próbie; "
                                           "nie zapisano ich ponownie.",
                                           int(setWritten_.size())));
        }
        unconfirmed_ = false;
    }
    const ScopeEnd forgetEarlier([this] { earlierSet_ = 0; });
    setWritten_.clear();
    setRolledBack_ = false;
    try {
        TfABFDSetsDlg::ActAcceptExecute();
    } catch (const db::ConnectionError& error) {
        if (setWritten_.empty() || setRolledBack_) {
            unconfirmed_ = error.IsUnconfirmed() && !setWritten_.empty();
            throw;
        }
        // The set is committed, and only reading its last position back was lost: from now on an accept writes
        // only the position shown, as after any save of a set.
        EndSet();
        throw;
    }
}

void TfROZLRozliczenie_aux::TakeWrittenSet(Dataset& record)
{
    SetKeyValue(0, earlierSet_);
    resultValue = earlierSet_;
    for (const char* column : {"id_rozliczenia", "id_rozliczenia_ps"})
        if (::Field* field = record.FindField(column))
            field->SetIfChanged(earlierSet_);
}

void TfROZLRozliczenie_aux::AfterAccept()
{
    accepted_ = true;
    EndSet();
    if (OnCallersData()) {
        // The caller saves the position later; the patient's scores go now.
        Edited().SavePatientBarthelData();
        Edited().SavePatientSpoBarthel();
        Edited().SavePatientSpoGlasgow();
        return;
    }
    if (HasRow())
        LoadPositionData();
}

/// The set is written; from now on the dialog edits the one position that it shows, and a second accept writes only
/// that.
void TfROZLRozliczenie_aux::EndSet()
{
    if (!bulkSelection_ && !Edited().BulkByDates)
        return;
    // The record holds the last position of the set: its visit and patient are those that the dialog looks
    // documents up for and writes a later accept and the patient's scores to.
    if (bulkSelection_) {
        const PositionOpening::Visit& shown = bulkList_.back();
        // The typed patient's pregnancy is not shown on another's position; the shown one's is read with the next
        // change of its start, as the save reads nothing more for it.
        if (Given().patient.IsBlank() || Given().patient.AsInt() != shown.patient) {
            dueDate_ = {};
            pregnancyWeek_ = 0;
        }
        Given().visit = shown.visit;
        Given().patient = shown.patient;
        Given().visitStart = shown.date;
        Given().visitEnd = shown.end;
    }
    bulkSelection_ = false;
    Edited().BulkByDates = false;
    bulkList_.clear();
    SetCaption(GetFormCaption());
}

void TfROZLRozliczenie_aux::ApplyRowObject()
{
    accepted_ = false;
    if (GetFormMode() == fmodeEdit || IsInserting())
        ActAcceptExecute();
    else
        accepted_ = true;
    // After the saved position is read again. What loading it into the row wrote into the record is in the row too.
    Post([this] {
        if (!accepted_ || IsInserting() || !HasRow())
            return;
        if (Master().Editing())
            Master().Cancel();
        CopyIntoNewRecord();
        AfterCopy();
    });
}

void TfROZLRozliczenie_aux::CopyIntoNewRecord()
{
    // Taken before the new record unbinds the row.
    std::vector<std::pair<QString, Variant>> copy;
    for (const QString& column : ps_rozliczenia::Columns())
        copy.emplace_back(column, Edited().GetValue(column));
    static const QStringList kReset = {"id_rozliczenia", "id_rozliczenia_ps", "status_rozl",  "rok_rozl",
                                       "miesiac_rozl",   "nr_korekty",        "nr_generacji", "nr_wersji",
                                       "nr_wersji_eksp", "wer_kom_zatw",      "data_odb",     "uzy_wprow",
                                       "dt_wprow",       "uzy_mod",           "dt_mod"};
    copyingRow_ = true;
    try {
        datamgrMain.NewData(TDSetsMgr::NewRow::AtEnd);
        for (const auto& [column, value] : copy)
            if (Master().FindField(column) && !value.IsBlank() && !kReset.contains(column))
                Master()[column].SetIfChanged(value);
        Master()["status_potw"].SetIfChanged("N");
        Edited().LoadFromDataSet(Master());
    } catch (...) {
        copyingRow_ = false;
        throw;
    }
    copyingRow_ = false;
}

void TfROZLRozliczenie_aux::AcceptAndCopy()
{
    ApplyRowObject();
}

void TfROZLRozliczenie_aux::AfterCopy()
{
    if (ReadSetting("SYSTEM.STOM\\UMIEJSCOWIENIE_FOCUS", "X", "0").toInt() == 1) {
        Master()["umiejsc_uslug"].SetIfChanged(Variant::Null());
        Master()["umiejsc_uslug"].FocusControl();
    }
}

/// Each copy is the accepted record with its own visit and day, recalculated for that day as an edit of its dates
/// would be, so that a day of another month or year gets that month's contract terms. Each starts from what the copy
/// before it left in the record, and from the patient's own data as they were accepted; the copies are made without
/// the record, which takes the last of them at the end.
void TfROZLRozliczenie_aux::InsertForEachEntry(Dataset& record)
{
    const Variant filledFor = Edited().PatientId;
    const ScopedProgress progress("Zapisywanie pozycji rozliczeniowych...", int(bulkList_.size()));
    const PositionReads reads;
    Edited().ShareReads();
    std::vector<int> patients;
    // The other patients' copies name none of the accepted documents, and the accepted patient's name them only when
    // the accepted position does: then each takes his basis on its day preferring them, read with the others'.
    const bool namesDocuments =
        !record["dok_ue_podst_re"].IsBlank() || !record["id_dec"].IsBlank() || !record["id_dok"].IsBlank();
    std::vector<std::pair<int, QDate>> withoutDocuments, preferringDocuments;
    for (const PositionOpening::Visit& entry : bulkList_)
        if (entry.patient > 0) {
            patients.push_back(entry.patient);
            if (!namesDocuments || QString::number(entry.patient) != filledFor.AsString())
                withoutDocuments.emplace_back(entry.patient, entry.date);
            else
                preferringDocuments.emplace_back(entry.patient, entry.date);
        }
    const ps_rozliczenia::RecordFields fields = ps_rozliczenia::FieldsOf(record);
    const ps_rozliczenia accepted = ps_rozliczenia(record, fields).UnboundCopy();
    PositionReads::ReadPatients(patients, withoutDocuments, preferringDocuments, accepted.PreferredDocuments());
    // Nothing refers to the new positions before they are written, so the insert draws their ids.
    PositionSet set(0, PositionSet::Ids::ByTheInsert);
    std::vector<QDate> ends;
    for (const PositionOpening::Visit& entry : bulkList_)
        ends.push_back(entry.date);
    accepted.ReadKeysOfEnds(ends);
    ps_rozliczenia previous = accepted.UnboundCopy();
    int last = 0;
    std::vector<int> provisional;
    for (const PositionOpening::Visit& entry : bulkList_) {
        ps_rozliczenia copy = previous.UnboundCopy();
        const bool samePatient = QString::number(entry.patient) == filledFor.AsString();
        for (const char* column : kPatientOwnColumns)
            copy.SetValue(column, samePatient ? accepted.GetValue(column) : Variant::Null());
        copy.SetValue("id_rozliczenia", Variant::Null());
        // Dated before its patient is given, so that the basis is looked up once, at the copy's own day.
        const auto orNull = [](int id) { return id > 0 ? Variant(id) : Variant::Null(); };
        copy.Assign({{"id_opi", orNull(entry.visit)}, {"data_od", entry.date}, {"data_do", entry.date}});
        copy.SetPatient(orNull(entry.patient));
        last = copy.Insert();
        provisional.push_back(last);
        previous = std::move(copy);
        StepProgress();
    }
    set.Write();
    // Kept past a rollback: where the commit goes unconfirmed, the next accept looks for these before writing them
    // again.
    for (const int id : provisional)
        setWritten_.push_back(set.StoredId(id));
    db::OnRollback([this] { setRolledBack_ = true; });
    // The record takes the last of them, which the dialog shows from now on.
    const int id = set.StoredId(last);
    SetKeyValue(0, id);
    resultValue = id;
    for (qsizetype i = 0; i < ps_rozliczenia::Columns().size(); ++i)
        if (::Field* field = fields[i]) {
            const QString& column = ps_rozliczenia::Columns()[i];
            field->SetIfChanged(column == u"id_rozliczenia" || column == u"id_rozliczenia_ps" ? Variant(id)
                                                                                              : previous.ValueAt(i));
        }
    // The documents that it names are looked up once, among those of its own patient, when it holds them.
    if (bulkSelection_ && documentsFor_ == 0) {
        Master().DisableControls();
        documentsFor_ = bulkList_.back().patient;
    }
    // The dialog shows whether the position is a grouper's product in its month, which the set read with its terms.
    Edited().IsJgpProductUnitIn(previous.Int("umowa_rok"), previous.Int("miesiac"), previous.Text("kod_jedn"));
}

void TfROZLRozliczenie_aux::ActDeleteExecute()
{
    if (!HasRow() || IsInserting() || !CanModifyPosition(Master(), Purpose::Delete))
        return;
    TfABFDSetsDlg::ActDeleteExecute();
}

/// The position's own question, in place of the form's.
void TfROZLRozliczenie_aux::ConfirmDelete()
{
    if (!ConfirmPositionDelete(Field("status_potw").AsString()))
        throw Abort();
}
