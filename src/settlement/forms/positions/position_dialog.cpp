#include "settlement/forms/positions/position_dialog.h"

#include "core/rights.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "dictionaries/controls/dict_edit.h"
#include "platform/dataset/row_walk.h"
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

TfROZLRozliczenie_aux::~TfROZLRozliczenie_aux()
{
    SharedPositionRow().Clear();
}

ps_rozliczenia& TfROZLRozliczenie_aux::SharedRow() const
{
    return SharedPositionRow();
}

void TfROZLRozliczenie_aux::Build()
{
    SetCaption("Pozycja rozliczeniowa");
    Query(kPositionQuery).Link("ID_ROZLICZENIA", Key{0}).Link("nr_wersji", Key{4});
    dsetMain.provider.beforeUpdateRecord = [this](RowUpdate& change) { SavePosition(change); };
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
    if (SharedRow().BulkByDates || bulkSelection_)
        return Format("Pozycje rozliczeniowe zbiorczo (%d pozycji)", int(bulkList_.size()));
    return "Pozycja rozliczeniowa";
}

QString TfROZLRozliczenie_aux::GetFormTitle()
{
    return GetFormCaption() + (archive_ ? " archiwalna" : "");
}

HeaderScheme TfROZLRozliczenie_aux::GetHeaderScheme() const
{
    return SharedRow().BulkByDates || bulkSelection_ ? HeaderScheme::Bulk : HeaderScheme::Normal;
}

void TfROZLRozliczenie_aux::AddByDates()
{
    ps_rozliczenia& row = SharedRow();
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
            bulkList_.push_back({row.GetValue("id_opi"), row.PatientId, day});
    row.BulkByDates = true;
    row.Assign({{"data_od", choice->dates.front()}, {"data_do", choice->dates.back()}});
}

void TfROZLRozliczenie_aux::IntActInitiateExecute()
{
    LoadBulkSelection();
    archive_ = !GetKeyValue(4).IsBlank();
    SharedRow().VisitBulkByDates = ExtraValue(kVisitBulkByDates).AsBool();
    if (ExtraValue(kLifeSaving).IsBlank())
        SetExtraValue(kLifeSaving, "N");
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
    bulkSelection_ = false;
    if (!GetKeyValue(3).AsBool())
        return;
    for (const QString& visit : ExtraValue(kSelectedVisits).AsString().split('|', Qt::SkipEmptyParts)) {
        const QStringList parts = visit.split('^');
        const QDate day = QDate::fromString(parts.value(2), Qt::ISODate);
        if (parts.value(1).toInt() > 0 && day.isValid())
            bulkList_.push_back({parts.value(0).toInt(), parts.value(1).toInt(), day});
    }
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
    if (!readOnly && HasRow() && !IsInserting() && SharedRow().Text("czy_usuniete") == u"1") {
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
    ps_rozliczenia& row = SharedRow();
    row.LoadFromDataSet(Master());
    FillRowObjectFromContext();
    if (!archive_ && !barred_) {
        row.FindPlanContract();
        row.LoadCostCalculationFlag();
        row.GetCorrectionReason();
    }
    SetPickerParams();
    SetUnitParams();
}

void TfROZLRozliczenie_aux::FillRowObjectFromContext()
{
    ps_rozliczenia& row = SharedRow();
    if (archive_)
        return;
    row.SetPatient(ExtraValue(kPatient));
    if (!Master().ReadOnly()) {
        if (!GetKeyValue(5).IsBlank())
            row.SetValue("id_opi", GetKeyValue(5));
        if (!ExtraValue(kCell).IsBlank())
            row.SetValue("idk_jos", ExtraValue(kCell));
    }
    row.VisitDateFrom = ExtraValue(kVisitStart);
    row.VisitDateTo = GetKeyValue(2);
    const QString patient = row.PatientId.AsString();
    for (TtvSluEdit* documents : {euDocuments_, decisions_, entitlements_})
        if (documents)
            documents->SetDictPar1(patient);
    if ((OnCallersData() && row.BulkByDates) || Master().ReadOnly())
        return;
    if (row.Int("id_rozliczenia") == 0) {
        if (row.GetValue("data_od").IsBlank() && !ExtraValue(kVisitStart).IsBlank())
            row.SetValue("data_od", ExtraValue(kVisitStart).AsDate());
        const Variant visitEnd = GetKeyValue(2);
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
    ps_rozliczenia& row = SharedRow();
    row.LoadFromDataSet(Master());
    row.BulkByDates = false;
    FillRowObjectFromContext();
    row.Assign({{"opieka_srod_zakw", false},
                {"czy_eksport", ReadSetting("FUNKCJE.CZY_DOMYSLNY_EKSPORT", "X", "1")},
                {"krotnosc", 1},
                {"krotn_fakt", 1},
                {"spec_rozl", "N"},
                {"czy_rat_zycie", ExtraValue(kLifeSaving).IsBlank() ? Variant("N") : ExtraValue(kLifeSaving)}});
    if (Field("idk_jos").AsString() == GetKeyValue(1).AsString() && !GetKeyValue(1).IsBlank()) {
        row.SetValue("umowa_nr", ExtraValue(kDefaultContract));
        row.SetValue("kod_prod", ExtraValue(kDefaultProduct));
        if (!ExtraValue(kDefaultDistinguisher).IsNull())
            row.SetValue("wyroznik", ExtraValue(kDefaultDistinguisher));
        row.SetValue("kod_jedn", ExtraValue(kDefaultUnit));
        if (!ExtraValue(kDefaultMethod).IsBlank())
            row.SetValue("spec_rozl", ExtraValue(kDefaultMethod));
    }
    if (!ExtraValue(kJgpUnit).IsBlank()) {
        row.Assign({{"kod_jedn", ExtraValue(kJgpUnit)},
                    {"nr_wersji_grupera", ExtraValue(kGrouperVersion)},
                    {"taryfa", ExtraValue(kJgpTariff)},
                    {"taryfa_dod", ExtraValue(kJgpExtraTariff)}});
        row.DetermineProductFromPlan();
    }
    if (!ExtraValue(kToothPlace).IsBlank())
        row.SetValue("umiejsc_uslug", ExtraValue(kToothPlace));
    if (!ExtraValue(kToothSurfaces).IsBlank())
        row.SetValue("umiejsc_pow", ExtraValue(kToothSurfaces));
    if (!ExtraValue(kActualMultiplicity).IsBlank())
        row.SetValue("krotn_fakt", ExtraValue(kActualMultiplicity));
    SetPickerParams();
    SetUnitParams();
}

void TfROZLRozliczenie_aux::dsMainDataChange(::Field* field)
{
    if (field && !field->Name().isEmpty() && (IsInserting() || GetFormMode() == fmodeEdit)) {
        const QString name = field->Name().toLower();
        if (ps_rozliczenia::Columns().contains(name) && SharedRow().DataSet() == &Master()) {
            SharedRow().SetValue(name, field->Value());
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
    QString cellCode = SharedRow().DataSet() == &Master() ? SharedRow().GetCellPayerCode() : QString();
    if (IsInserting() && !ExtraValue(kJgpUnit).IsBlank())
        cellCode += '|' + ExtraValue(kJgpUnit).AsString();
    const QString contract = Field("umowa_nr").AsString();
    const QString product = Field("kod_prod").AsString(), distinguisher = Field("wyroznik").AsString();
    products_->SetParams({period, cellCode, contract});
    units_->SetParams({period, distinguisher.isEmpty() ? product : product + '|' + distinguisher, contract});
}

/// A unit with a treatment scheme needs the drug data.
void TfROZLRozliczenie_aux::SetUnitParams()
{
    SharedRow().DrugProgrammeUnit =
        !Field("kod_jedn").IsBlank() && db::Exists(R"sql(
        SELECT 1 FROM ps_sl_prod_jedn WHERE kod_jedn = :0 AND rok = :1 AND schem_lecz = 'T')sql",
                                                   Field("kod_jedn").AsString(), Field("umowa_rok").AsInt());
}

/// The patient's latest due date and the weeks since the last menstruation, at the position's start.
void TfROZLRozliczenie_aux::LoadPregnancyData()
{
    if (ExtraValue(kPatient).IsBlank())
        return;
    const Variant start = HasRow() ? Field("data_od").Value() : Variant();
    const std::optional<db::Row> found =
        db::FirstRow(R"sql(
        SELECT MAX(termin_porodu) AS termin,
               CAST((COALESCE(CAST(:0 AS date), CAST(now() AS date)) - MAX(data_ost_miesiaczki)) AS integer) / 7 AS tydzien
          FROM karta_ciazy WHERE id_pac = :1)sql",
                     start.IsBlank() ? Variant::Null() : Variant(start.AsDate()), ExtraValue(kPatient));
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
    ps_rozliczenia& row = SharedRow();
    if (const QString schema = row.Text("krotnosc_schemat"); schema == u"OB" || schema == u"OZ")
        row.SetValue("krotn_fakt", 1);
}

void TfROZLRozliczenie_aux::Validate()
{
    if (SharedRow().BulkByDates && SharedRow().DataSet() == &Master())
        CountOneDay();
    Master()["dokumenty_dod"].SetIfChanged(JoinList(documents_, {"kod_sys", "id_dok", "wersja"}));
    Master()["sygn_pisma_zgody"].SetIfChanged(JoinList(signatures_, {"typ", "sygn_pisma"}));
    Master()["fakt_zak"].SetIfChanged(JoinList(invoices_, {"nip", "nr_fakt", "nr_poz"}));
    const QString objections = SharedRow().Validate();
    Refuse(!objections.isEmpty(), objections.trimmed());
}

void TfROZLRozliczenie_aux::Correct()
{
    if (OnCallersData() && SharedRow().BulkByDates)
        ExpandOverDates();
}

/// Each copy is dated, recalculated and checked for its own day before it is posted. A day that fails stops the
/// expansion with its objections; the days before it stay posted.
void TfROZLRozliczenie_aux::ExpandOverDates()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ScopeEnd restore([] { QApplication::restoreOverrideCursor(); });
    ps_rozliczenia& row = SharedRow();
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
    if ((SharedRow().BulkByDates || bulkSelection_) && change.kind != UpdateKind::Delete) {
        InsertForEachEntry(change.row);
        return;
    }
    const Variant patient = ExtraValue(kPatient);
    const int id = change.kind == UpdateKind::Insert ? InsertPositionFromDataset(change.row, patient)
                                                     : UpdatePositionFromDataset(change.row, patient);
    if (id != 0) {
        SetKeyValue(0, id);
        resultValue = id;
    }
}

void TfROZLRozliczenie_aux::AfterAccept()
{
    accepted_ = true;
    if (OnCallersData()) {
        // The caller saves the position later; the patient's scores go now.
        SharedRow().SavePatientBarthelData();
        SharedRow().SavePatientSpoBarthel();
        SharedRow().SavePatientSpoGlasgow();
        return;
    }
    if (HasRow())
        LoadPositionData();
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
        copy.emplace_back(column, SharedRow().GetValue(column));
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
        SharedRow().LoadFromDataSet(Master());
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
/// would be, so that a day of another month or year gets that month's contract terms.
void TfROZLRozliczenie_aux::InsertForEachEntry(Dataset& record)
{
    const Variant filledFor = SharedRow().PatientId;
    // A copy writes through to the record, so each copy starts again from the patient's data as they were accepted.
    std::vector<std::pair<QString, Variant>> accepted;
    for (const char* column : kPatientOwnColumns)
        if (record.FindField(column))
            accepted.emplace_back(column, record[column].Value());
    const ScopedProgress progress("Zapisywanie pozycji rozliczeniowych...", int(bulkList_.size()));
    const PositionReads reads;
    std::vector<int> patients;
    // The other patients' copies name none of the accepted documents.
    std::vector<std::pair<int, QDate>> othersOnDays;
    for (const BulkEntry& entry : bulkList_)
        try {
            if (entry.patient.HasValue() && entry.patient.AsInt() > 0) {
                patients.push_back(entry.patient.AsInt());
                if (entry.patient.AsString() != filledFor.AsString())
                    othersOnDays.emplace_back(entry.patient.AsInt(), entry.date);
            }
        } catch (const ConversionError&) {
        }
    PositionReads::ReadPatientScores(patients);
    PositionReads::ReadInsuranceBases(othersOnDays);
    PositionSet set(int(bulkList_.size()));
    for (const BulkEntry& entry : bulkList_) {
        const bool samePatient = entry.patient.AsString() == filledFor.AsString();
        for (const auto& [column, value] : accepted)
            record[column].SetIfChanged(samePatient ? value : Variant::Null());
        ps_rozliczenia copy(record);
        copy.SetValue("id_rozliczenia", Variant::Null());
        // Dated before its patient is given, so that the basis is looked up once, at the copy's own day.
        copy.Assign({{"id_opi", entry.visit}, {"data_od", entry.date}, {"data_do", entry.date}});
        copy.SetPatient(entry.patient);
        const int id = copy.Insert();
        SetKeyValue(0, id);
        resultValue = id;
        StepProgress();
    }
    set.Write();
}

void TfROZLRozliczenie_aux::ActDeleteExecute()
{
    if (!HasRow() || IsInserting() || !CanModifyPosition(Master(), Purpose::Delete))
        return;
    if (!ConfirmPositionDelete(Field("status_potw").AsString()))
        return;
    TfABFDSetsDlg::ActDeleteExecute();
}
