/*
 * Entry points that take declaration or patient ids, check that there is something to print, and
 * pass the data to the form classes. A missing declaration or a kind without a form ends in a
 * message and no printout. The old declaration form and the withdrawal can also be printed blank,
 * the new form cannot. Forms shown together share one modal preview and have to stay alive until
 * it closes.
 */
#include "declarations/prints/print_entries.h"

#include "core/message_box.h"
#include "data/db.h"
#include "declarations/prints/declaration_forms.h"
#include "forms/reports/preview_window.h"

#include <QGuiApplication>

namespace TDeklRapMainFun {

namespace {

// The kinds that have forms; any other is refused before a form is filled.
const QStringList kPrintedKinds{"L", "O", "P"};

/// The hourglass until the routine ends, however it ends.
struct Hourglass {
    Hourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time, while Qt keeps override cursors on a stack
    // and expects one restore for each set.
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// The user has already been told the reason when this returns nothing, so callers just leave.
std::optional<DeclarationOnPaper> ReadPrintable(int id, const QString& installation)
{
    std::optional<DeclarationOnPaper> data = DeclarationOnPaper::Read(id, installation);
    if (!data) {
        TMessageBox::Info("W bazie brak danych o deklaracji");
        return std::nullopt;
    }
    if (!kPrintedKinds.contains(data->type)) {
        TMessageBox::Info("Brak wydruku dla wybranego typu deklaracji: " + data->type);
        return std::nullopt;
    }
    return data;
}

} // namespace

void PrintWithdrawal(int id, const QString& installation)
{
    TqrDeklRapWycof form;
    if (id < 1 || installation.isEmpty()) {
        form.PrintBlank();
    } else {
        const auto row = db::FirstRow(R"sql(
            SELECT typ_dekl, d_wycof, nazwisko, nazwisko_cz2, imie, pesel
              FROM poz_deklaracja WHERE lid_dekl = :0 AND nr_inst_rum = :1)sql",
                                      id, installation);
        if (!row) {
            TMessageBox::Info("W bazie brak danych o deklaracji");
            return;
        }
        const QString type = (*row)["typ_dekl"].AsString();
        if (!kPrintedKinds.contains(type)) {
            TMessageBox::Info("Brak wydruku dla wybranego typu deklaracji: " + type);
            return;
        }
        QString surname = (*row)["nazwisko"].AsString();
        // The second part of a surname is joined with a hyphen only when there is one.
        if (const QString second = (*row)["nazwisko_cz2"].AsString(); !second.isEmpty())
            surname += "-" + second;
        // The flags stand in the order P, O, L, and exactly one is true because the kind was
        // checked above.
        form.Fill((*row)["d_wycof"].AsDate(), surname, (*row)["imie"].AsString(), (*row)["pesel"].AsString(),
                  type == "P", type == "O", type == "L");
    }
    form.Execute();
}

void PrintDeclarationOld(int id, const QString& installation, const QString& type, bool page1, bool page2)
{
    const Hourglass hourglass;
    std::optional<DeclarationOnPaper> data;
    if (id > 0 && !installation.isEmpty()) {
        data = ReadPrintable(id, installation);
        if (!data)
            return;
    } else if (!kPrintedKinds.contains(type)) {
        TMessageBox::Info("Brak wydruku dla wybranego typu deklaracji: " + type);
        return;
    }
    // The stored kind wins over the parameter, which counts only for a blank form.
    const QString kind = data ? data->type : type;
    TqrDeklaracjaStrona1 first(kind, page1, page2);
    TqrDeklaracjaStrona2 second;
    second.Fill(kind, {}, {}, {});
    // With the first page unwanted, the second goes out alone, or nothing at all when neither was
    // asked for.
    if (!page1) {
        if (page2)
            second.Execute();
        return;
    }
    if (data)
        first.Fill(kind, data->branch, *data);
    else
        first.PrintBlank(kind, "12");
    if (!page2) {
        first.Execute();
    } else if (TqrRapBaseClear::PreviewEnabled()) {
        // Both pages are local objects declared before the preview, so they outlive the modal
        // window that shows them.
        TfBryRapPreview preview;
        preview.AddReport(first);
        preview.AddReport(second);
        preview.ShowModal();
    } else {
        // Without the preview both pages go to the printer, the first one first.
        first.Execute();
        second.Execute();
    }
}

void PrintDeclarationNew(int first, int second, int third, const QString& installation, bool choices)
{
    const Hourglass hourglass;
    std::map<QString, DeclarationOnPaper::Choice> chosen;
    if (choices && first > 0 && !installation.isEmpty()) {
        const auto rows = db::Rows(R"sql(
            SELECT d.typ_dekl, d.d_podpisania, d.podtyp_dekl, d.nr_kol_wyb, o.nazwisko, o.imie
              FROM poz_deklaracja d
              LEFT JOIN lekarz o ON o.id_lekarza = d.id_pers
             WHERE d.lid_dekl IN (:0, :1, :2) AND d.nr_inst_rum = :3
             ORDER BY d.lid_dekl = :0, d.lid_dekl = :1, d.lid_dekl = :2)sql",
                                   first, second, third, installation);
        // False sorts before true, so the rows come as third, second, first, and a later row
        // replaces an earlier one of the same kind. If first and second are both of kind "L", the
        // choice of first is the one that remains.
        for (const db::Row& row : rows) {
            const QString type = row["typ_dekl"].AsString();
            if (!kPrintedKinds.contains(type))
                continue;
            bool number = false;
            DeclarationOnPaper::Choice choice{.signed_ = row["d_podpisania"].AsDate(),
                                              .subtype = row["podtyp_dekl"].AsString(),
                                              .staffSurname = row["nazwisko"].AsString(),
                                              .staffFirstName = row["imie"].AsString()};
            // Text that is empty or not a number becomes -1, which keeps it apart from a real 0.
            choice.number = row["nr_kol_wyb"].AsString().trimmed().toInt(&number);
            if (!number)
                choice.number = -1;
            chosen[type] = choice;
        }
    }
    if (first < 1 || installation.isEmpty())
        return;
    const std::optional<DeclarationOnPaper> data = ReadPrintable(first, installation);
    if (!data)
        return;
    TrDeklaracjaZlozenie form;
    // A kind with no row gets a default choice, since the map creates the missing entry; without
    // choices all three are such defaults.
    form.FillChoices(chosen["L"], chosen["P"], chosen["O"]);
    form.Fill(choices ? data->type : QString(), data->branch, *data);
    form.Execute();
}

void PrintBoxedSheets(const std::vector<int>& patients)
{
    std::vector<int> distinct;
    // Keeps the first occurrence and its place: patients 7, 3, 7 give sheets for 7 and 3.
    for (int patient : patients)
        if (std::ranges::find(distinct, patient) == distinct.end())
            distinct.push_back(patient);
    // Held by pointer so that a sheet keeps its address while the vector grows, and declared
    // before the preview so that the sheets are destroyed after it.
    std::vector<std::unique_ptr<TqrDEKLDruk>> sheets;
    TfBryRapPreview preview;
    for (int patient : distinct) {
        sheets.push_back(std::make_unique<TqrDEKLDruk>());
        sheets.back()->Setup(patient);
        preview.AddReport(*sheets.back());
    }
    // An empty list of patients opens no window.
    if (!sheets.empty())
        preview.ShowModal();
}

} // namespace TDeklRapMainFun
