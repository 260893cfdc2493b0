/*
 * Gives the editors of all kinds their common saving, change tracking and printing. A kind fills
 * `record` in Build, and AfterBuild then connects the lists and takes over the data manager's
 * apply and delete steps. ApplyDataset sends each changed dataset to its own saver; the master has
 * to be stored before the lists, because their rows carry the id that SaveMaster puts into key 0.
 * Print saves with the checks switched on and then prints by that id.
 */
#include "referrals/forms/referral_editor.h"

#include "data/db.h"
#include "data/settings/setting.h"
#include "dictionaries/controls/words.h"
#include "office/logic/referral.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/scoped.h"
#include "referrals/forms/diagnoses_frame.h"
#include "templates/logic/print_templates.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace ui;

// The kind is held by reference, so it must outlive the editor.
TfSkierowanieBase::TfSkierowanieBase(const ReferralKind& kind) : kind_(kind) {}

// Defined here because the header only declares TfrmSkierRozpoznania, and destroying the
// unique_ptr needs the full type.
TfSkierowanieBase::~TfSkierowanieBase() = default;

int TfSkierowanieBase::GetReferralId() const
{
    return GetKeyValue(0).AsInt();
}

int TfSkierowanieBase::GetVisitId() const
{
    return GetKeyValue(1).AsInt();
}

int TfSkierowanieBase::GetPatientId() const
{
    return GetKeyValue(2).AsInt();
}

void TfSkierowanieBase::SetReferralId(int id)
{
    SetKeyValue(0, id);
}

void TfSkierowanieBase::AfterBuild()
{
    TfABFDSetsDlg::AfterBuild();
    SetCaption(kind_.caption);
    // The frame exists only if the kind called DiagnosesPart while building its screen.
    if (diagnoses_) {
        Query(diagnoses_->list, diagnoses_->list.CommandText())
            .Link("idskier", Key{0})
            .Link("idopi", Key{1})
            .Link("idpac", Key{2});
        diagnoses_->PrepareOpen();
    }
    // A tick in a list is a change of the referral as much as a typed field.
    const auto noteChange = [this](::Field* field) {
        if (field && !fillingDefaults_)
            modified_ = true;
    };
    if (diagnoses_)
        diagnoses_->list.source.onDataChange = noteChange;
    for (const ReferralCheckList& checkList : record.checkLists)
        checkList.list->source.onDataChange = noteChange;

    datamgrMain.onApplyDSet = [this](Dataset& dataset) { ApplyDataset(dataset); };
    // Key 0 is cleared before the reload, so the form does not go on asking for the deleted
    // referral.
    datamgrMain.onDeleteData = [this] {
        DeleteReferral();
        SetReferralId(0);
        RefreshData();
    };
}

// The || binds tighter than the ?:, so either sign of a new row selects modified_; a stored
// referral is left to the base class.
bool TfSkierowanieBase::HoldsChanges()
{
    // A new referral counts as changed only once the user has touched what its defaults filled in.
    return IsInserting() || (Master().UpdateStatus() == RowStatus::Inserted) ? modified_ : TfABFDSetsDlg::HoldsChanges();
}

// The flag keeps the defaults from counting as the user's changes. The reset at the end also drops
// marks that bypass the flag, such as a MarkModified called by a kind's defaults.
void TfSkierowanieBase::InitNewRecord()
{
    const ScopedValue filling(fillingDefaults_, true);
    NewDataDefaults();
    modified_ = false;
}

void TfSkierowanieBase::NewDataDefaults()
{
    // Looks up contracts by the visit's unit and the year it began, and takes the first by number.
    // With no match the field is left alone.
    const QString contract = db::Scalar<QString>(R"sql(
        SELECT umowa_nr FROM v_umowy_komorek
         WHERE (idk_jos, umowa_rok) IN (SELECT o.idk_jos, extract(YEAR FROM o.dt_od) FROM opieka o WHERE o.id_opi = :0)
         ORDER BY umowa_nr LIMIT 1)sql",
                                                 GetVisitId());
    if (!contract.isEmpty())
        Field("nr_umowy") = contract;
}

void TfSkierowanieBase::dsMainDataChange(::Field* field)
{
    TfABFDSetsDlg::dsMainDataChange(field);
    if (field && !fillingDefaults_)
        modified_ = true;
}

void TfSkierowanieBase::Validate()
{
    if (!printing_)
        return;
    ValidateKind();
}

void TfSkierowanieBase::Print(PrintFormat format)
{
    // An editor without the right to edit skips the save and prints what is stored.
    if (Allows(Op::Edit) || IsInserting()) {
        try {
            // The flag makes Validate call ValidateKind. It lasts for this block only and is
            // restored even when the save ends in Abort.
            const ScopedValue printing(printing_, true);
            datamgrMain.AcceptData();
        } catch (const Abort&) {
            return;
        }
        // A refusal, or a question answered No, leaves the referral unsaved and prints nothing.
        if (GetReferralId() == 0 || IsModified())
            return;
    }
    if (GetReferralId() == 0)
        return;
    // Templates bypass CreatePrintout. The setting holds the view's number; a missing setting or a
    // text that is no number gives view 0.
    if (format == PrintFormat::Template) {
        const int view = ReadSetting("ORGANIZACJA." + kind_.TemplateKey(), "USX", "0").toInt();
        TPF_WykPis::PrintTemplateForView(QString::number(view), {GetReferralId()});
        return;
    }
    if (const std::unique_ptr<TqrRapBaseClear> printout = CreatePrintout(format))
        printout->Execute();
}

void TfSkierowanieBase::DeleteReferral()
{
    if (GetReferralId() != 0)
        TSkierowanie(GetReferralId()).Delete();
}

std::unique_ptr<TqrRapBaseClear> TfSkierowanieBase::CreatePrintout(PrintFormat /*format*/)
{
    return nullptr;
}

void TfSkierowanieBase::ApplyDataset(Dataset& dataset)
{
    // Datasets are recognised by address, so `record` must point at the very lists that the screen
    // uses.
    if (&dataset == &Master()) {
        SaveMaster();
        return;
    }
    if (diagnoses_ && &dataset == &diagnoses_->list) {
        if (dataset.ChangeCount() > 0)
            diagnoses_->SaveDiagnoses(GetReferralId());
        return;
    }
    for (const ReferralCheckList& checkList : record.checkLists)
        if (&dataset == checkList.list) {
            SaveCheckList(checkList);
            return;
        }
    for (const ReferralLinkList& linkList : record.linkLists)
        if (&dataset == linkList.list) {
            SaveLinkList(linkList);
            return;
        }
    // Datasets that `record` does not describe get the data manager's ordinary save.
    datamgrMain.DoApplyDSet(dataset);
}

void TfSkierowanieBase::SaveLinkList(const ReferralLinkList& linkList)
{
    Dataset& list = *linkList.list;
    // Posts a row still being edited, so that its values are counted and written.
    list.PostIfEditing();
    if (list.ChangeCount() == 0)
        return;
    QJsonArray rows;
    int number = 0;
    for (const DataRow row : list) {
        QJsonObject values{{"id_skier", GetReferralId()}};
        // A blank is sent as JSON null and stored as NULL; an empty text would fail to convert for
        // a numeric or date column.
        for (const QString& column : linkList.columns)
            values.insert(column, row[column].IsBlank() ? QJsonValue() : QJsonValue(row[column].AsString()));
        if (!linkList.ordinal.isEmpty())
            values.insert(linkList.ordinal, ++number);
        rows.append(values);
    }
    // The table comes from the kind's description; the rows travel as one value, whatever their number.
    db::Run(db::Statement(QString(R"frag(DELETE FROM %1 WHERE id_skier = :0)frag").arg(linkList.table), GetReferralId()));
    // An emptied list ends with the DELETE alone. The insert names no columns, so a column of the
    // table absent from the JSON is written as NULL and its default is not applied.
    if (!rows.isEmpty())
        db::Run(db::Statement(
            QString(R"frag(INSERT INTO %1 SELECT * FROM jsonb_populate_recordset(NULL::%1, :0::jsonb))frag").arg(linkList.table),
            QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact))));
    // Clears the pending changes, so the next save returns early at the ChangeCount test.
    list.MergeChangeLog();
}

void TfSkierowanieBase::SaveMaster()
{
    Dataset& master = Master();
    if (master.IsEmpty())
        return;
    // A row counts as new by its status or by lacking an id, so a referral without an id is
    // inserted and not sent to an UPDATE that would match nothing.
    const bool inserted = master.UpdateStatus() == RowStatus::Inserted || GetReferralId() == 0;
    if (!inserted && master.ChangeCount() == 0)
        return;
    const auto text = [this](const ReferralText& named) { return Field(named.field).AsString(); };

    int id = GetReferralId();
    if (inserted) {
        TSkierowanie referral = TSkierowanie::CreateForVisit(GetVisitId());
        referral.kod_elecz = kind_.code;
        referral.nazwa = record.name;
        referral.nr_umowy = Field("nr_umowy").AsString();
        for (const ReferralText& named : record.texts)
            referral.SetText(named.code, text(named));
        referral.Insert();
        id = referral.id_skier;
        // The lists saved later read the id from here. A rollback puts 0 back, so the next attempt
        // inserts again instead of updating a row that was undone.
        SetReferralId(id);
        db::OnRollback([this] { SetReferralId(0); });
    } else {
        for (const ReferralText& named : record.texts)
            TSkierowanie::SaveText(id, named.code, text(named));
    }

    QStringList columns = record.columns;
    // A new referral got its contract with the insert above; a stored one needs it here.
    if (!inserted)
        columns.prepend("nr_umowy");
    // Setting id_skier to itself changes nothing but lets each column follow with a leading comma.
    // For kat_skier alone the statement reads SET id_skier = id_skier, kat_skier = its value. Each
    // fragment counts its own values from :0.
    if (!columns.isEmpty()) {
        // The names come from the kinds' own descriptions, never from input.
        db::Statement update(R"frag(UPDATE skierowanie SET id_skier = id_skier)frag");
        for (const QString& column : columns)
            update.Append(QString(R"frag(, %1 = :0)frag").arg(column), Field(column).Value());
        update.Append(R"frag( WHERE id_skier = :0)frag", id);
        db::Run(update);
    }
    // The insert makes sure that the row exists and does nothing when it does, so the UPDATE below
    // serves new and stored referrals alike.
    if (!record.detailTable.isEmpty()) {
        // The table and its columns come from the kind's description.
        db::Run(db::Statement(
            QString(R"frag(INSERT INTO %1 (id_skier) VALUES (:0) ON CONFLICT DO NOTHING)frag").arg(record.detailTable), id));
        db::Statement detail(QString(R"frag(UPDATE %1 SET id_skier = id_skier)frag").arg(record.detailTable));
        for (const QString& column : record.detailColumns)
            detail.Append(QString(R"frag(, %1 = :0)frag").arg(column), Field(column).Value());
        detail.Append(R"frag( WHERE id_skier = :0)frag", id);
        db::Run(detail);
    }
    SaveKindRows(id, inserted);
    // Comes last, so that an error in the steps above leaves the master's changes pending.
    master.MergeChangeLog();
}

void TfSkierowanieBase::SaveCheckList(const ReferralCheckList& checkList)
{
    Dataset& list = *checkList.list;
    list.PostIfEditing();
    if (list.ChangeCount() == 0)
        return;
    std::vector<int> ticked;
    std::vector<int> unticked;
    // Only changed rows matter. If 7 was ticked and 9 unticked, the link to 9 is deleted and one
    // to 7 added, while the other links stay as they are.
    for (const DataRow row : list) {
        if (row.Status() == RowStatus::Unmodified)
            continue;
        (row[checkList.tickField].AsBool() ? ticked : unticked).push_back(row[checkList.idColumn].AsInt());
    }
    // The table and column come from the kind's description.
    const QString table = checkList.table;
    const QString column = checkList.idColumn;
    if (!unticked.empty())
        db::Run(db::Statement(QString(R"frag(DELETE FROM %1 WHERE id_skier = :0 AND %2 = ANY(:1))frag").arg(table, column),
                              GetReferralId(), unticked));
    // A link that is already stored is passed over, so ticking it again does no harm.
    if (!ticked.empty())
        db::Run(db::Statement(QString(R"frag(INSERT INTO %1 (id_skier, %2) SELECT :0::integer, unnest(:1::integer[])
                                             ON CONFLICT DO NOTHING)frag")
                                  .arg(table, column),
                              GetReferralId(), ticked));
    list.MergeChangeLog();
}

Element TfSkierowanieBase::GeneralPart()
{
    return Column{
        Heading{"Dane ogólne"},
        Form{{"Nr umowy:", Row{Combo{"nr_umowy", "QOLT&PS_UMOWY^OPI"}
                                   .AllowEmpty()
                                   .Params(QString::number(GetVisitId()))
                                   .Width(24),
                               Spacer{}}}},
    };
}

// Puts the tick column before the kind's own. Its field name equals the default of
// ReferralCheckList::tickField, from which SaveCheckList reads the ticks.
Element TfSkierowanieBase::CheckListPart(Detail& list, std::vector<GridColumn> columns, const QString& memoField)
{
    columns.insert(columns.begin(), Col{"czy_wybrany", 3, " ", Tick{true, false}}.Editable());
    return Column{
        Grid(std::move(columns)).Source(list).PostAtOnce().Proportional().Height(4).Stretch(),
        Form{{"INNE", Memo{memoField}.Height(3)}},
    };
}

// Must be called during Build, since AfterBuild links the frame's list only if it exists by then.
// Further calls reuse the same frame.
Element TfSkierowanieBase::DiagnosesPart()
{
    if (!diagnoses_)
        diagnoses_ = std::make_unique<TfrmSkierRozpoznania>(kind_.code);
    return diagnoses_->Layout();
}

// Valid only after DiagnosesPart has created the frame; before that the pointer is null.
TfrmSkierRozpoznania& TfSkierowanieBase::Diagnoses()
{
    return *diagnoses_;
}
