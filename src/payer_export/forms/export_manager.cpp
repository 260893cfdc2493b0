/*
 * Edits export schemes and runs the chosen one from its grid. Opening the entries builds their
 * exporters, kept under each row's bookmark; the state of the last run is kept the same way, so
 * reopening the entries drops both. An edit lands either in the dataset or in an exporter's
 * filters, and saving writes the two in one atomic step. A run turns the ticked, saved rows into
 * pipeline entries whose hooks find their grid row through running_. The filter panel and the
 * pipeline hold plain pointers or references into the exporters, so an exporter must not be
 * replaced while either still uses it.
 */
#include "payer_export/forms/export_manager.h"

#include "core/app_context.h"
#include "core/message_box.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "payer_export/logic/pipeline/export_steps.h"
#include "payer_export/prints/export_report_print.h"
#include "platform/dataset/provider.h"
#include "platform/ui/dialogs/input_box.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/markup.h"
#include "platform/ui/report_pane.h"
#include "platform/values/clock.h"
#include "platform/values/scoped.h"

#include <QFileInfo>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTextDocumentFragment>

using namespace ui;

namespace {

constexpr auto kCaption = "Menedżer eksportów";
/// The entry that stands for the backup between the exports and the mail.
constexpr auto kBackup = "BACKUP";

// The backup is told by its message code, not by its id or place, so the test also holds for a row
// read through a bookmark.
bool IsBackup(const DataRow& row)
{
    return row["rodzaj"] == kBackup;
}

// Indexed by EntryRun::picture: 0 running, 1 done, 2 failed. The value -1 means not run and has to
// be ruled out before the lookup, as the grid's columns do.
const char* const kPictures[] = {"media-playback-start", "dialog-ok-apply", "dialog-error"};

/// A text of the report made safe for its markup, each line of a many-line text (a visit's errors) kept as a line.
QString ReportMarkup(const QString& text)
{
    // The two-character ends stand first in the pattern, so "\r\n" becomes one break and not two.
    static const QRegularExpression lineEnd("\r\n|\n\r|\r|\n");
    static const QRegularExpression lastLineEnds("(\r|\n)+$");
    // Escaping comes before the breaks go in; the other way round the inserted tags would be
    // escaped too. For example "a<b\r\nc\n" loses its last line end, gets its "<" escaped and ends
    // as two lines joined by one "<br>".
    return EscapeMarkup(QString(text).remove(lastLineEnds)).replace(lineEnd, "<br>");
}

} // namespace

void TfRN_EksportManager::Build()
{
    SetCaption(kCaption);
    Query(R"sql(SELECT id_eksp_sch, nazwa_sch FROM ekspmng_schematy WHERE id_eksp_sch = :sch)sql")
        .Link("sch", Key{0})
        .Id("id_eksp_sch", "ekspmng_seq")
        .UpdateByKey("id_eksp_sch");
    Query(entries_, R"sql(
        SELECT e.id_eksportu, e.id_eksp_sch, e.lp, e.rodzaj, e.wersja, e.status, e.czy_oblig,
               (SELECT COALESCE(CAST(MAX(date_trunc('seconds', pe.komunikat_data)) AS varchar), 'Brak')
                  FROM ps_eksporty pe WHERE pe.komunikat_typ = e.rodzaj) AS ost_eksp
          FROM ekspmng_eksporty e
         WHERE e.id_eksp_sch IS NULL OR e.id_eksp_sch = :sch
         ORDER BY e.lp)sql")
        // The backup entry belongs to no scheme and is never written here.
        .Link("sch", "id_eksp_sch", "id_eksp_sch", [](Dataset& row) { return row["rodzaj"] != kBackup; })
        .Id("id_eksportu", "ekspmng_seq")
        .UpdateByKey("id_eksportu");
    // Runs at each opening of the entries, so the field handlers are in place before the exporters
    // are loaded. A changed version needs a new exporter, since message and version together
    // select it, and the panel must then be rebuilt on the new exporter's filters.
    entries_.afterOpen = [this](Dataset&) {
        entries_["rodzaj"].onChange = [this](::Field&) { TypeChanged(); };
        entries_["wersja"].onChange = [this](::Field&) {
            if (entries_.CurrentIndex() >= 0)
                MakeExporter(entries_.GetBookmark());
            ShowCurrentFilters();
        };
        LoadSchemeExporters();
    };
    // A walk over the rows, with the controls off, comes back to the row whose filters are shown.
    entries_.afterScroll = [this](Dataset&) {
        // Walks that move the cursor, such as those over the rows during a run, would otherwise
        // rebuild the filter panel at each step.
        if (!entries_.ControlsDisabled())
            ShowCurrentFilters();
    };
    // The rows and the filter values of their exporters are written together, so a failure in the
    // filters also takes back the rows.
    datamgrMain.onApplyData = [this] { datamgrMain.Atomically([this] { SaveEntries(); }); };

    // A run reads rows and filters as they stand, so it waits until changes are saved or
    // cancelled. The report's actions and the deleting of a scheme wait in the same way.
    const auto idle = [this] { return !busy_ && !Editing(); };
    // Editing, removing and moving need a real entry: the backup is ruled out both by the id -1
    // and by its message code.
    const auto chosenEntry = [this] {
        return !busy_ && entries_.CurrentIndex() >= 0 && entries_["id_eksportu"].AsInt() != -1 &&
               entries_["rodzaj"] != kBackup;
    };
    Action& run = AddAction("Eksportuj", [this] { RunScheme(); })
                      .Hint("Uruchom eksport")
                      .Icon("document-send")
                      .EnabledWhen([=, this] { return idle() && HasRow(); });
    // The one action here that needs a run in progress; the others are switched off by busy_.
    Action& stop = AddAction("Przerwij", [this] { StopRun(); })
                       .Icon("process-stop")
                       .EnabledWhen([this] { return busy_ && !Editing(); });
    Action& save = AddAction("Zapisz raport", [this] { SaveReport("XYZ"); })
                       .Icon("document-save")
                       .EnabledWhen([=, this] { return idle() && !reportText_.isEmpty(); });
    Action& print = AddAction("Drukuj raport", [this] {
                        TrRN_EksportRaport(Field("nazwa_sch").AsString(), report_->Text().split('\n')).Execute();
                    })
                        .Icon("document-print")
                        .EnabledWhen([=, this] { return idle() && !reportText_.isEmpty(); });
    // Page 0 holds the entry's fields and filters, page 1 the report. The filters are shown afresh
    // before the edit begins.
    Action& editEntry = AddAction("Edytuj eksport", [this] {
                            page_ = 0;
                            ShowCurrentFilters();
                            datamgrMain.EditData();
                        })
                            .Icon("document-edit")
                            .EnabledWhen(chosenEntry);
    Action& addScheme = AddAction("Dodaj schemat eksportów", [this] { AddScheme(); })
                            .Icon("list-add")
                            .EnabledWhen([this] { return !busy_; });
    Action& renameScheme = AddAction("Edytuj schemat", [this] { RenameScheme(); })
                               .Icon("document-edit")
                               .EnabledWhen([this] { return !busy_ && HasRow(); });
    Action& deleteScheme = AddAction("Usuń schemat eksportów", [this] { DeleteScheme(); })
                               .Icon("list-remove")
                               .EnabledWhen([=, this] { return idle() && HasRow(); });
    Action& addEntry = AddAction("Dodaj eksport", [this] { AddEntry(); })
                           .Icon("list-add")
                           .EnabledWhen([this] { return !busy_ && HasRow(); });
    Action& removeEntry = AddAction("Usuń eksport", [this] { RemoveEntry(); }).Icon("list-remove").EnabledWhen(chosenEntry);
    Action& up = AddAction("Przesuń eksport w górę", [this] {
                     const int lp = entries_["lp"].AsInt();
                     MoveEntry(lp, lp - 1);
                 })
                     .Icon("go-up")
                     .EnabledWhen([=, this] { return chosenEntry() && entries_["lp"].AsInt() > 1; });
    // Moving down needs another entry below, and the last row is taken to be the backup. With
    // three entries and the backup there are 4 rows: at index 1, 1 + 2 < 4 allows the move, at
    // index 2, 2 + 2 < 4 does not.
    Action& down = AddAction("Przesuń eksport w dół", [this] {
                       const int lp = entries_["lp"].AsInt();
                       MoveEntry(lp, lp + 1);
                   })
                       .Icon("go-down")
                       .EnabledWhen([=, this] {
                           return chosenEntry() && entries_.CurrentIndex() + 2 < entries_.RecordCount() &&
                                  entries_["lp"].AsInt() + 1 < 999999;
                       });

    // Reads the table at each call instead of keeping a list, so a scheme added or renamed
    // meanwhile is found.
    const auto schemes = [] {
        std::vector<DropItem> items;
        for (const db::Row& scheme :
             db::Rows(R"sql(SELECT id_eksp_sch, nazwa_sch FROM ekspmng_schematy ORDER BY nazwa_sch)sql"))
            items.push_back({.id = scheme[0].AsInt(), .name = scheme[1].AsString()});
        return items;
    };
    Grid grid{
        Col{"status", 3, "", Tick{"T", "N"}}.Editable([](const DataRow& row) { return !IsBackup(row); }),
        Col{"lp", 4, "Lp"}.Text([](const DataRow& row) {
            // The place 999999 is reserved for the end of the list and is shown as X; numbered
            // entries stay below it.
            return row["lp"].AsInt() == 999999 ? QString("X") : row["lp"].AsString();
        }),
        {"rodzaj", 7, "Rodzaj"},
        Col{"nazwa", 24, "Nazwa"}.Text(
            [](const DataRow& row) { return Slu().GetItemName("QOLT&EKSPORT_RODZ", row["rodzaj"].AsString()); }),
        {"wersja", 7, "Wersja"},
        Col{"ost_eksp", 16, "Ostatni eksport"}.Text([this](const DataRow& row) {
            // The value read after a run wins over the one that came with the row, which dates
            // from the opening of the entries.
            const auto found = lastExports_.find(row["rodzaj"].AsString());
            return found == lastExports_.end() ? row["ost_eksp"].AsString() : found->second;
        }),
        Col{"parametry", 40, "Parametry"}.Rich().Text([this](const DataRow& row) { return DescribeParameters(row); }),
        Col{"progress", 8, "Postęp"}.Text([this](const DataRow& row) {
            // An entry that the run has not reached has no record in runs_, and one with picture
            // -1 counts as not run; both leave the cell blank instead of showing 0%.
            const auto found = runs_.find(row.GetBookmark());
            return found == runs_.end() || found->second.picture < 0 ? QString()
                                                                     : QString("%1%").arg(found->second.percent);
        }),
        Col{"wykonano", 3, ""}.Text([](const DataRow&) { return QString(); }).Icon([this](const DataRow& row) {
            const auto found = runs_.find(row.GetBookmark());
            return found == runs_.end() || found->second.picture < 0 ? QString() : QString(kPictures[found->second.picture]);
        }),
        Col{"plik", 30, "Plik"}.Text([this](const DataRow& row) { return EntryFile(row); }),
    };
    // The page is chosen by page_, which the actions set: 0 for the entry's fields and filters, 1
    // for the report. The fields are bound to the entries, not to the scheme, and are switched off
    // on the backup.
    SetContent(Column{
        PathAndOptions("Ścieżka eksportu:"),
        Row{"Miesiąc:", Combo{{}, "QOLT&MIESIACE"}.AllowEmpty().Width(14).As(month_), Spacer{},
            Button{[this] { return Field("nazwa_sch").IsBlank() ? QString("Schematy eksportów")
                                                                 : Field("nazwa_sch").AsString(); },
                   schemes, [this](int id) { ChooseScheme(id); }}},
        Row{Button{run}, Button{stop}, Button{addScheme}, Button{renameScheme}, Button{deleteScheme}, Spacer{}},
        grid.Source(entries_).WhenEmpty("Schemat nie ma eksportów.").As(grid_).Stretch(),
        Row{Button{addEntry}, Button{editEntry}, Button{removeEntry}, Button{up}, Button{down}, Spacer{},
            Button{ActAccept}, Button{ActCancel}, Button{save}, Button{print}},
        Pages{[this] { return page_; },
              {Column{
                   Form{
                       {"Rodzaj:", Combo{"rodzaj", "QOLT&EKSPORT_RODZ"}.Params("X").Source(entries_)},
                       {"Wersja:", Combo{"wersja", "QOLT&WER_EKSP"}.As(versions_).Source(entries_)},
                       {"", Check{"status", "Aktualny"}.Values("T", "N").Source(entries_)},
                       {"", Check{"czy_oblig", "Wymagaj poprawnego zakończenie eksportu"}.Values("T", "N").Source(entries_)},
                   }
                       .EnabledWhen([this] { return entries_.CurrentIndex() >= 0 && entries_["rodzaj"] != kBackup; }),
                   FilterRoom(),
               },
               ReportRoom()}}
            .Stretch(),
        StatusLines(),
    });
    SetPreferredSize(1100, 720);
    progress_->setRange(0, 100);
    // An equal minimum and maximum of 0 makes Qt draw a moving busy bar, which suits a backup that
    // reports no percent. It stays hidden until the backup starts.
    backupBusy_->setRange(0, 0);
    backupBusy_->setVisible(false);
}

void TfRN_EksportManager::IntActInitiateExecute()
{
    TfRN_EksportBase::IntActInitiateExecute();
    // The month combo starts at the current month as a bare number, so May is "5". Clearing it
    // lets a run keep the months stored with the entries.
    month_->ShowValue(QString::number(Today().month()));
    page_ = 1;
}

bool TfRN_EksportManager::Editing()
{
    // A dialog that typing puts into edit is "editing" from the start; what counts is a change not yet saved.
    return IsModified();
}

// Filter values live in the exporters, outside the datasets, so the base's own check can't see
// them; without this addition a changed filter alone would not count as something to save.
bool TfRN_EksportManager::HoldsChanges()
{
    return TfRN_EksportBase::HoldsChanges() ||
           std::ranges::any_of(exporters_, [](const auto& entry) { return entry.second.filtersChanged; });
}

void TfRN_EksportManager::InitNewRecord()
{
    // The name was asked for in AddScheme before the new record was started, and waits in
    // pendingName_ until the record exists.
    Field("nazwa_sch") = pendingName_;
}

// The backup is passed over, so a scheme holding it alone is refused as empty. The message is
// tested before the version because the text about a missing version quotes it.
void TfRN_EksportManager::Validate()
{
    TfRN_EksportBase::Validate();
    Refuse(Field("nazwa_sch").IsBlank(), "Nie wypełniono nazwy schematu wizyty");
    bool any = false;
    for (const DataRow& row : entries_) {
        if (IsBackup(row))
            continue;
        any = true;
        Refuse(row["rodzaj"].IsBlank(), "Pole rodzaj nie może być puste.");
        Refuse(row["wersja"].IsBlank(), "Nie wybrano wersji eksportu " + row["rodzaj"].AsString() + ".");
    }
    Refuse(!any, "Schemat eksportów musi posiadać conajmniej jeden eksport");
}

// Null both for a row with no record and for one whose exporter could not be made, so callers have
// to test the result. The exporter stays owned by exporters_.
IRN_Eksporty* TfRN_EksportManager::ExporterOf(const DataRow& row) const
{
    const auto found = exporters_.find(row.GetBookmark());
    return found == exporters_.end() ? nullptr : found->second.exporter.get();
}

// Replaces the row's exporter together with its reason for missing and its mark of changed
// filters. Filter controls on the panel refer to the old exporter's filters, so callers follow
// this with ShowCurrentFilters, which rebuilds the panel.
void TfRN_EksportManager::MakeExporter(Bookmark row)
{
    const DataRow entry(entries_, row);
    EntryExporter& made = exporters_[row];
    // The old pointer has to leave rowOf_ while it is still known; the assignment below destroys
    // the exporter it names.
    if (made.exporter)
        rowOf_.erase(made.exporter.get());
    made = {};
    if (IsBackup(entry) || entry["rodzaj"].IsBlank())
        return;
    // An entry that has no id yet is passed as -1; SaveEntries hands the exporter its real id
    // later.
    const Variant id = entry["id_eksportu"];
    made.exporter = ::MakeExporter(entry["rodzaj"].AsString(), entry["wersja"].AsString(),
                                   id.IsBlank() ? -1 : id.AsInt(), made.missing);
    if (!made.exporter)
        return;
    rowOf_[made.exporter.get()] = row;
    made.exporter->SetSchemePosition(entry["lp"].AsInt());
    // The handler keeps the bookmark and looks the record up when called. Filters are not dataset
    // fields, so the scheme is put into edit by hand, and only from Browse: one already being
    // edited or inserted needs no second start.
    made.exporter->GetFilters().onChange = [this, row](const QString&, const Variant&) {
        exporters_[row].filtersChanged = true;
        if (!Master().IsEmpty() && Master().State() == DatasetState::Browse)
            datamgrMain.EditData();
    };
}

// Everything kept by bookmark belongs to the previous opening of the entries and goes first. The
// panel is rebuilt at the end, once the exporters exist, because its controls still refer to the
// filters just dropped.
void TfRN_EksportManager::LoadSchemeExporters()
{
    exporters_.clear();
    rowOf_.clear();
    runs_.clear();
    lastExports_.clear();
    std::vector<int> ids;
    for (const DataRow& row : entries_)
        if (!IsBackup(row) && !row["id_eksportu"].IsBlank() && row["id_eksportu"].AsInt() >= 0)
            ids.push_back(row["id_eksportu"].AsInt());
    // Given the ids of the saved entries together and kept in scope until the exporters below are
    // made; it must not be moved into the loop or made after it.
    const StoredFilterValues stored(ids);
    for (const DataRow& row : entries_)
        MakeExporter(row.GetBookmark());
    ShowCurrentFilters();
}

// A version belongs to one message, so the old choice is cleared before the combo gets the new
// message's versions. The exporter is then made without a version until the user picks one, which
// makes it again.
void TfRN_EksportManager::TypeChanged()
{
    if (entries_.CurrentIndex() < 0)
        return;
    entries_["wersja"] = Variant::Null();
    BindVersions();
    MakeExporter(entries_.GetBookmark());
    ShowCurrentFilters();
}

void TfRN_EksportManager::BindVersions()
{
    const QString type = entries_.CurrentIndex() < 0 ? QString() : entries_["rodzaj"].AsString();
    // Setting the parameter again is skipped while the message stays the same, as this runs at
    // each move to another row.
    if (!versions_ || type == versionsOf_)
        return;
    versionsOf_ = type;
    // The list is chosen by a parameter built from the message: for a message "ABC" it is
    // "WER_EKSP_ABC".
    versions_->SetParams({"WER_EKSP_" + type});
}

// With no row, or a row without an exporter such as the backup, null is passed on and the panel is
// just removed.
void TfRN_EksportManager::ShowCurrentFilters()
{
    IRN_Eksporty* exporter = entries_.CurrentIndex() < 0 ? nullptr : ExporterOf(DataRow(entries_, entries_.GetBookmark()));
    BindVersions();
    ShowFilters(exporter ? &exporter->GetFilters() : nullptr);
}

// Filters with a value share the first line as caption and bold value, blank ones are left out,
// and each ticked check gets a line of its own after them. A month, a number 10 and one ticked
// check thus give "Month: May Number: 10", a break, then the check's caption. Captions and values
// are escaped, since the column is rich text.
QString TfRN_EksportManager::DescribeParameters(const DataRow& row) const
{
    const IRN_Eksporty* exporter = ExporterOf(row);
    if (!exporter)
        return {};
    QStringList parts;
    QStringList ticked;
    // The cast is there because GetFilters is not const; the loop just reads captions and values.
    for (const auto& filter : const_cast<IRN_Eksporty*>(exporter)->GetFilters().Items()) {
        const Variant value = filter->GetValue();
        const FilterSpec& shown = filter->shown;
        if (shown.control == FilterControl::Check) {
            if (value.AsBool())
                ticked << filter->GetCaption().trimmed().toHtmlEscaped();
            continue;
        }
        QString text = value.AsString().trimmed();
        if (shown.control == FilterControl::Month && !text.isEmpty())
            text = Slu().GetItemName("QOLT&MIESIACE", text);
        // An item of its own is held by its index.
        bool isIndex = false;
        // With the choices "A" and "B", a held "1" is shown as "B". Text that is no number, or an
        // index out of range, stays as it is; so does the value of a choice that comes from a
        // dictionary, because its own list is empty.
        if (const int index = text.toInt(&isIndex);
            shown.control == FilterControl::Choice && isIndex && index >= 0 && index < int(shown.choices.size()))
            text = QString::fromUtf8(shown.choices[size_t(index)]);
        if (!text.isEmpty())
            parts << filter->GetCaption().toHtmlEscaped() + ": <b>" + text.toHtmlEscaped() + "</b>";
    }
    return (QStringList{parts.join(" ")} + ticked).join("<br>");
}

QString TfRN_EksportManager::EntryFile(const DataRow& row) const
{
    const auto found = runs_.find(row.GetBookmark());
    return found == runs_.end() ? QString() : found->second.file;
}

// Unsaved changes are dealt with while the old key is still set; afterwards RefreshData reads the
// rows of the new scheme.
void TfRN_EksportManager::ChooseScheme(int id)
{
    SaveChangesQuery();
    SetKeyValue(0, id);
    RefreshData();
    page_ = 1;
}

// The name is asked for first, so cancelling the box leaves the current scheme and its report
// untouched.
void TfRN_EksportManager::AddScheme()
{
    const std::optional<QString> name = TInputDataBox::InputStringBox("Schemat eksportu", "Nazwa:", "Nowy schemat");
    if (!name)
        return;
    SaveChangesQuery();
    pendingName_ = *name;
    ClearReport();
    page_ = 0;
    StartOperation(Op::New);
}

void TfRN_EksportManager::RenameScheme()
{
    const std::optional<QString> name =
        TInputDataBox::InputStringBox("Schemat eksportu", "Nazwa:", Field("nazwa_sch").AsString());
    // An unchanged name is not assigned, so the scheme is not marked as modified for nothing. A
    // new one goes into the field and waits there for the scheme to be saved.
    if (name && *name != Field("nazwa_sch").AsString())
        Field("nazwa_sch") = *name;
    page_ = 0;
}

void TfRN_EksportManager::DeleteScheme()
{
    if (!TMessageBox::Question("Czy napewno chcesz usunąć wybrany schemat oraz\n\rwszystkie powiązane pozycje eksportów?",
                               kCaption))
        return;
    const Variant scheme = Field("id_eksp_sch").Value();
    // The parameters are found through the entries, so they go first, then the entries, then the
    // scheme. One transaction keeps a failure from leaving a scheme with half of its rows.
    db::InTransaction([&] {
        db::Execute(R"sql(DELETE FROM ekspmng_params ep USING ekspmng_eksporty e
                           WHERE ep.id_eksportu = e.id_eksportu AND e.id_eksp_sch = :0)sql",
                    scheme);
        db::Execute(R"sql(DELETE FROM ekspmng_eksporty WHERE id_eksp_sch = :0)sql", scheme);
        db::Execute(R"sql(DELETE FROM ekspmng_schematy WHERE id_eksp_sch = :0)sql", scheme);
    });
    // The deleted key must not be read again, so the refresh runs without one.
    SetKeyValue(0, Variant::Null());
    RefreshData();
}

// The new entry gets the highest number in use plus 1, with the backup and the reserved 999999
// left out of the count. An empty scheme therefore starts at 1.
void TfRN_EksportManager::AddEntry()
{
    int last = 0;
    for (const DataRow& row : entries_)
        if (!IsBackup(row) && row["lp"].AsInt() < 999999)
            last = std::max(last, row["lp"].AsInt());
    datamgrMain.EditData();
    // Before the backup, which stays last.
    entries_.First();
    while (!entries_.Eof() && entries_["lp"].AsInt() <= last)
        entries_.Next();
    // With entries 1, 2, 3 and the backup, the walk stops on the backup and the row is inserted
    // before it as 4. If no row has a higher number, the walk runs off the end and the row is
    // appended.
    if (entries_.Eof() && entries_["lp"].AsInt() <= last)
        entries_.Append();
    else
        entries_.Insert();
    entries_.Set({{"status", "T"}, {"czy_oblig", "N"}, {"lp", last + 1}, {"id_eksp_sch", Field("id_eksp_sch").Value()}});
    ClearReport();
    page_ = 0;
}

void TfRN_EksportManager::RemoveEntry()
{
    if (!TMessageBox::Question("Czy napewno chcesz usunąć wybraną pozycję?", kCaption))
        return;
    datamgrMain.EditData();
    // The exporter is dropped while the cursor still stands on the row; after the delete the
    // bookmark would be that of another one.
    exporters_.erase(entries_.GetBookmark());
    entries_.Delete();
    Renumber();
}

// Closes the gaps that a removal leaves: 1, 3, 4 becomes 1, 2, 3. The bookmarks are gathered
// before anything is written, so that the walk isn't disturbed by its own changes.
void TfRN_EksportManager::Renumber()
{
    std::vector<std::pair<int, Bookmark>> order;
    for (const DataRow& row : entries_)
        if (!IsBackup(row) && row["lp"].AsInt() < 999999)
            order.emplace_back(row["lp"].AsInt(), row.GetBookmark());
    std::ranges::sort(order);
    const Bookmark current = entries_.GetBookmark();
    for (size_t place = 0; place < order.size(); ++place) {
        entries_.MoveTo(entries_.IndexOf(order[place].second));
        // Rows already in the right place are not written, so they are not marked as changed.
        if (entries_["lp"].AsInt() != int(place) + 1)
            entries_.Set({{"lp", int(place) + 1}});
        entries_.PostIfEditing();
    }
    // The passes above moved the cursor, so it goes back to the row that was current.
    if (current)
        entries_.MoveTo(entries_.IndexOf(current));
}

// Moving 4 to 2 gives low 2 and high 4: entries 2 and 3 shift by +1 to 3 and 4, and the moved one
// becomes 2. Moving 1 to 3 shifts 2 and 3 by -1. The backup is passed over even if its number lies
// in the range.
void TfRN_EksportManager::MoveEntry(int from, int to)
{
    if (from == to)
        return;
    datamgrMain.EditData();
    const auto [low, high] = std::minmax(from, to);
    Bookmark moved;
    std::vector<Bookmark> between;
    for (const DataRow& row : entries_) {
        const int lp = row["lp"].AsInt();
        if (IsBackup(row) || lp < low || lp > high)
            continue;
        if (lp == from)
            moved = row.GetBookmark();
        else
            between.push_back(row.GetBookmark());
    }
    // No entry has the number `from`, so nothing is shifted; otherwise the shift would leave a
    // gap.
    if (!moved)
        return;
    const int shift = from < to ? -1 : 1;
    for (const Bookmark row : between) {
        entries_.MoveTo(entries_.IndexOf(row));
        entries_.Set({{"lp", entries_["lp"].AsInt() + shift}});
        entries_.Post();
    }
    // Written last, so the cursor ends on the moved entry and the user can move it again.
    entries_.MoveTo(entries_.IndexOf(moved));
    entries_.Set({{"lp", to}});
    entries_.Post();
}

// Runs inside the atomic step set up in Build. The rows are applied first because the filter
// values are stored under the entry's id.
void TfRN_EksportManager::SaveEntries()
{
    datamgrMain.DoApplyData();
    for (const DataRow& row : entries_) {
        const auto found = exporters_.find(row.GetBookmark());
        if (found == exporters_.end() || !found->second.exporter || IsBackup(row))
            continue;
        // Only what this desk changed is written, so another desk's change to another filter stays.
        try {
            found->second.exporter->GetFilters().Save(row["id_eksportu"].AsInt());
        } catch (const RecordChangedError& error) {
            // A clash on a filter value is handed to the handler that serves clashes on the rows,
            // so both are treated alike.
            dsetProvMainUpdateError(error, UpdateKind::Modify);
        }
        // An exporter made for a new entry still carries -1; from here on it knows the id under
        // which it was saved.
        found->second.exporter->SetExportId(row["id_eksportu"].AsInt());
        // The mark is cleared before the transaction has ended, so a rollback has to set it again,
        // or the unsaved filters would no longer count as changes. The record is looked up by
        // bookmark at that time because it may be gone by then.
        if (std::exchange(found->second.filtersChanged, false))
            db::OnRollback([this, bookmark = row.GetBookmark()] {
                if (const auto entry = exporters_.find(bookmark); entry != exporters_.end())
                    entry->second.filtersChanged = true;
            });
    }
    page_ = 1;
}

QString TfRN_EksportManager::Time()
{
    return Now().toString("hh:mm:ss:zzz");
}

// Takes markup, so plain text must come through ReportMarkup first. The pane gets the styled line
// and reportText_ its plain form, with breaks inside the line turned into kCrLf; the report
// actions are enabled by that text. An empty line still adds a line end.
void TfRN_EksportManager::Line(const QString& html)
{
    report_->AddMarkedLine(html);
    reportText_ += QTextDocumentFragment::fromHtml(html).toPlainText().replace('\n', kCrLf) + kCrLf;
    pump_();
}

void TfRN_EksportManager::BoldLine(const QString& text)
{
    Line("<b>" + ReportMarkup(text) + "</b>");
}

// Plain progress texts arrive here through the base's ReportProgress, and so share the indent of
// the marked ones.
void TfRN_EksportManager::AddReportLine(const QString& line)
{
    Line("&nbsp;&nbsp;" + ReportMarkup(line));
}

void TfRN_EksportManager::ReportProgress(ProgressKind kind, const QString& text, int value)
{
    static const std::pair<const char*, const char*> kMarks[] = {
        {"[Błąd]", "red"}, {"[Ostrzeżenie]", "green"}, {"[Informacja]", "black"}};
    if (kind == ProgressKind::Error || kind == ProgressKind::Warning || kind == ProgressKind::Information) {
        // The kind's number is the index into kMarks, so the table must keep the order of Error,
        // Warning and Information in the enum.
        const auto& [mark, colour] = kMarks[int(kind)];
        Line(QString("&nbsp;&nbsp;<span style=\"color:%1\">%2</span> %3").arg(colour, mark, ReportMarkup(text)));
        return;
    }
    // The percent goes to the running entry's row instead of the window's bar, and is dropped when
    // no entry is running.
    if (kind == ProgressKind::Percent) {
        if (running_)
            runs_[running_].percent = value;
        pump_();
        return;
    }
    TfRN_EksportBase::ReportProgress(kind, text, value);
}

// The description is rich text, so it is turned back into plain lines before BoldLine escapes it
// again. The first line carries the label, later ones are padded with 18 spaces.
void TfRN_EksportManager::PrintParameters(const QString& description)
{
    const QStringList pieces = QTextDocumentFragment::fromHtml(description).toPlainText().split('\n');
    bool first = true;
    for (const QString& piece : pieces) {
        BoldLine((first ? QString("Parametry: ") : QString(18, ' ')) + piece.trimmed());
        first = false;
    }
}

// Called by RunEntries after the mail import and before the first entry. The heading has its own
// markup and goes straight to Line, so the scheme's name is escaped here.
void TfRN_EksportManager::RunStarted()
{
    const QString version = AppCtxGeneral().GetAppVersion(4);
    Line(QString("<b>————— [%1] Rozpoczęto eksport schematu \"%2\", wersja %3. —————</b>")
             .arg(Now().toString("yyyy-MM-dd hh:mm:ss"), Field("nazwa_sch").AsString().toHtmlEscaped(), version));
    ReportProgress(ProgressKind::Status, "Eksport schematu rozpoczęty, wersja " + version + ".", 0);
}

void TfRN_EksportManager::RunScheme()
{
    if (busy_)
        return;
    QString folder = Path();
    // A refusal here ends the call before the old report and the last run's results are cleared.
    if (!PrepareExportFile(folder, options.send, nullptr, Progress()))
        return;
    // Reset when the method is left by whatever way, an exception included; otherwise the actions
    // would stay switched off.
    const ScopedValue busy(busy_, true);
    ClearReport();
    progressCount_ = 0;
    runs_.clear();
    page_ = 1;

    std::vector<ExportEntry> entries;
    // The month chosen above the grid is the entries' month for this run only.
    std::vector<std::pair<TExpFilter*, Variant>> monthsBefore;
    bool lastActive = true;
    for (const DataRow& row : entries_) {
        // Overwritten by each row, so after the loop it holds the tick of the last one. The rows
        // come by lp with the backup at the end, so that tick decides on run.backup below.
        lastActive = row["status"] != "N";
        const Variant id = row["id_eksportu"];
        // Unticked rows, rows not saved yet and the backup give no pipeline entry; the backup is
        // asked for through the run's options instead.
        if (!lastActive || id.IsBlank() || id.AsInt() < 0 || IsBackup(row))
            continue;
        const Bookmark bookmark = row.GetBookmark();
        // Entries keep a plain pointer to the exporter, so exporters_ must not be rebuilt until
        // the run has ended. A row without an exporter is still queued, with the reason in
        // `missing`, instead of being left out silently.
        const EntryExporter& made = exporters_[bookmark];
        entries.push_back({.exporter = made.exporter.get(),
                           .missing = made.missing.isEmpty() ? QString("Nie można utworzyć eksportu %1 w wersji %2.")
                                                                   .arg(row["rodzaj"].AsString(), row["wersja"].AsString())
                                                             : made.missing,
                           .path = Path(),
                           .obligatory = row["czy_oblig"] == "T",
                           .prepare = true,
                           .before = [this, &monthsBefore, bookmark, type = row["rodzaj"].AsString(),
                                      version = row["wersja"].AsString()](ExportEntry& entry) {
                               // From here on, percents and the outcome are booked on this row.
                               running_ = bookmark;
                               runs_[bookmark] = {.picture = 0};
                               if (entry.exporter && month_ && !month_->Value().IsBlank())
                                   if (TExpFilter* filter = entry.exporter->GetFilters().Find("MIESIAC")) {
                                       // The stored month is noted before it is replaced and put
                                       // back after the run. Exporters without a MIESIAC filter
                                       // are left alone, as is everything when no month is chosen.
                                       monthsBefore.emplace_back(filter, filter->RawValue());
                                       filter->SetValue(month_->Value());
                                   }
                               Line({});
                               BoldLine(QString("[%1] Rozpoczęto eksport: %2 %3").arg(Time(), type, version));
                               // Printed after the month is set, so the report names the month
                               // really used.
                               PrintParameters(DescribeParameters(DataRow(entries_, bookmark)));
                               Line({});
                           }});
    }
    ExportRunOptions run = RunOptions();
    run.backup = lastActive;
    const ExportRun::End end = RunEntries(entries, run);
    // No entry is running any more, so a late percent must not reach the last row.
    running_ = {};
    ShowLastExports();
    // The months go back to those of the entries, so the run's month is not left in the filters.
    for (const auto& [filter, value] : monthsBefore)
        filter->SetValue(value);
    switch (end) {
    case ExportRun::End::Failed:
        BoldLine("[" + Time() + "] Eksport schematu przerwany.");
        ReportProgress(ProgressKind::Status, "Eksport schematu przerwany.", 0);
        // Calls the base directly, since this class's own ReportProgress keeps percents from the
        // window's bar.
        TfRN_EksportBase::ReportProgress(ProgressKind::Percent, {}, 0);
        break;
    case ExportRun::End::Stopped:
        BoldLine("[" + Time() + "] Eksport schematu przerwany przez użytkownika.");
        ReportProgress(ProgressKind::Status, "Eksport przerwany przez użytkownika.", 0);
        TfRN_EksportBase::ReportProgress(ProgressKind::Percent, {}, 0);
        break;
    case ExportRun::End::Done:
        BoldLine("[" + Time() + "] Eksport schematu zakończony pomyślnie.");
        ReportProgress(ProgressKind::Status, "Eksport schematu zakończony pomyślnie.", 0);
        break;
    }
    if (autoSaveReport_)
        SaveReport("XYZ");
}

// Reads the times without reopening the entries, which would clear runs_ and with it the outcomes
// in the grid. The left join keeps messages with no export and gives them "Brak"; a message used
// by two entries comes back once.
void TfRN_EksportManager::ShowLastExports()
{
    QStringList types;
    for (const DataRow& row : entries_)
        types << row["rodzaj"].AsString();
    lastExports_.clear();
    for (const db::Row& last : db::Rows(R"sql(
            SELECT t.rodzaj, COALESCE(CAST(MAX(date_trunc('seconds', pe.komunikat_data)) AS varchar), 'Brak')
              FROM unnest(:0::text[]) AS t(rodzaj)
              LEFT JOIN ps_eksporty pe ON pe.komunikat_typ = t.rodzaj
             GROUP BY t.rodzaj)sql",
                                        types))
        lastExports_[last[0].AsString()] = last[1].AsString();
    grid_->Redraw();
}

// Belongs to the row that the entry's `before` hook put into running_. An entry with no data to
// export is shown with the error picture, though its report lines are plain information, and the
// file column is filled for a finished one alone.
void TfRN_EksportManager::EntryDone(const ExportEntry& entry)
{
    EntryRun& run = runs_[running_];
    using State = ExportEntry::State;
    switch (entry.state) {
    case State::Done:
        ReportProgress(ProgressKind::Information, "[" + Time() + "] Eksport zakończony.", 0);
        ReportProgress(ProgressKind::Information, "[" + Time() + "] Eksport zapisany do pliku \"" + entry.path + "\".", 0);
        run.picture = 1;
        run.file = entry.path;
        break;
    case State::Empty:
        ReportProgress(ProgressKind::Information, "Brak poprawnych danych do wyeksportowania.", 0);
        ReportProgress(ProgressKind::Information, "Eksport zakończony.", 0);
        run.picture = 2;
        break;
    default:
        run.picture = 2;
        break;
    }
}

// Called from the base's hook just before the backup bar appears; the blank lines set the step
// apart from the entries in the report.
void TfRN_EksportManager::BackupStarting()
{
    Line({});
    BoldLine("[" + Time() + "] Rozpoczęto składowanie bazy");
    Line({});
}

void TfRN_EksportManager::MailStarting()
{
    Line({});
    BoldLine("[" + Time() + "] Rozpoczęto Wysyłanie plików eksportu");
    Line({});
}
