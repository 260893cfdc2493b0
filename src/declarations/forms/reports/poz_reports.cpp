/*
 * Shows the register of monthly reports, creates new ones and lets the counted lines of one report
 * be corrected. The register's filter and current row feed the activities it starts, and a new
 * report is stored with its lines, or with its attachments and their lines, in one transaction.
 * The line dialog edits the stored values or counts them again, and writes them only on accept.
 * Attachments are tied to their "Z" report partly by lid_spraw_nadrz and partly by contract, year
 * and month, so these columns must stay in step. The export status st_exp decides what can be
 * closed, and correcting an attachment can set it back on both reports.
 */
#include "declarations/forms/reports/poz_reports.h"

#include "core/activities/callable.h"
#include "core/activities/flow.h"
#include "core/message_box.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "declarations/logic/reports/poz_reports.h"
#include "dictionaries/controls/words.h"
#include "platform/postgres/database_error.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/markup.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "platform/values/scoped.h"
#include "settlement/logic/payer_codes.h"

using namespace ui;
using namespace TPF_Dekl_FunDod;

namespace {

// These must equal the numbers in the activity table, or the enabling rules below would apply to
// the wrong calls.
constexpr int kConsultations = 1576;
constexpr int kAttachmentData = 1711;
constexpr int kAttachmentPrint = 1712;

/// The attachments that a "Z" report brings, in their order.
const QStringList kAttachmentKinds{"3", "5", "6", "7", "3A", "3B", "3A_NS", "3B_TS", "3B_T", "4_NS"};

// Decides whether the line dialog can be opened from the register; it is asked both for the button
// and for the activation of a row.
bool HasLines(const QString& kind)
{
    return kind == "B" || kind == "4" || IsPozReportType(kind);
}

QDate LastDayOf(int year, int month)
{
    // Going through the first of the next month avoids month lengths and leap years: for February
    // 2024 it takes 1 March 2024 less one day, 29 February; for December it passes through 1
    // January of the next year.
    return QDate(year, month, 1).addMonths(1).addDays(-1);
}

} // namespace

// --- The register

void TfDEKLSprawozdaniaPOZ::Build()
{
    SetCaption("Sprawozdania POZ");
    const QString year = GetKeyValue(0).AsString();
    // Within a contract and month, reports without a parent come first and attachments follow,
    // grouped by the parent's number.
    Query(R"sql(
        SELECT * FROM poz_sprawozdania WHERE umowa_rok = :rok --WHERE_COND
         ORDER BY umowa_nr, miesiac, lid_spraw_nadrz NULLS FIRST, lid_sprawozdania)sql")
        .Link("rok", Key{0});
    // Together with the year that RetrieveAFData adds, these are the values that
    // OpenAttachmentData requires.
    Selects({"poz_sprawozdania/lid_sprawozdania", "poz_sprawozdania/rodzaj_spraw"});
    // RetrieveAFData reads these three filter fields by name as the proposal for a new report, so
    // renaming one here changes that too.
    SetFilter(Fields{
        {"Nr umowy:", Combo{"umowa_nr__EQ", "QOLT&PS_UMOWY^POZAOS"}.AllowEmpty().Params(year)},
        {"Rodzaj sprawozdania:", Combo{"rodzaj_spraw__EQ", "QOLT&POZ_RODZ_SPRAW"}.AllowEmpty()},
        {"Miesiąc:", Combo{"miesiac__EQ", "QOLT&MIESIACE"}.AllowEmpty()},
    });
    // The tag lets the activity table and IsActivityCallEnabled address this action as
    // call::Tagged(kClose).
    AddAction("Zamknij sprawozdanie", [this] { Close(); }).Tag(poz_reports_tag::kClose).Icon("document-close");
    // Deleting needs its own routine because lines, and for a "Z" report the attachments, must go
    // along with the row.
    datamgrMain.onDeleteData = [this] { Delete(); };
    SetContent(Grid{{"rodzaj_spraw", 22, "Rodzaj~Sprawozdania", "QOLT&POZ_RODZ_SPRAW"},
                    {"umowa_rok", 6, "Rok"},
                    {"umowa_nr", 18, "Nr umowy"},
                    {"lista_akt", 14, "Lista aktywna", "QOLT&POZ_TYP_DEKL"},
                    {"miesiac", 12, "Miesiąc", "QOLT&MIESIACE"},
                    {"nr_wersji", 8, "Numer~wersji"},
                    {"st_exp", 18, "Status~eksportu", "QOLT&SL_ST_EXP"},
                    {"dt_exp", 11, "Data~eksportu"}}
                   .Proportional()
                   .WhenEmpty("Brak sprawozdań.")
                   .OnActivate([this] {
                       // Activating a row does not pass through the button, so the rule is asked
                       // here as well; a row without lines then does nothing.
                       if (IsActivityCallEnabled(kAttachmentData))
                           Flow().RunCallable(kAttachmentData, this);
                   }));
    // The month has to be in the filter before ApplyFilter, so that the first list already shows
    // one month: key 1, or the current month when the key is blank.
    Filter("miesiac__EQ") = GetKeyValue(1).IsBlank() ? Variant(Today().month()) : GetKeyValue(1);
    ApplyFilter();
}

bool TfDEKLSprawozdaniaPOZ::IsActivityCallEnabled(int code)
{
    // Without a row the kind is an empty string, so comparisons such as the one with "P" below
    // fail without touching a field.
    const QString kind = HasRow() ? Field("rodzaj_spraw").AsString() : QString();
    // Only the statuses "O" and "A" can be closed. They are also the two that Correct sets on a
    // changed attachment, which can therefore be closed again.
    if (code == call::Tagged(poz_reports_tag::kClose))
        return HasRow() && (Field("st_exp") == "O" || Field("st_exp") == "A") &&
               (kind == "Z" || kind == "B" || IsPozReportType(kind));
    // The list leaves out the attachment kinds, such as "3" or "3A_NS": they are removed with
    // their "Z" report and not one by one.
    if (code == call::kDelete)
        return HasRow() && QStringList({"4", "B", "D", "Z", "P"}).contains(kind);
    if (code == kConsultations)
        return kind == "P";
    if (code == kAttachmentData)
        return HasRow() && HasLines(kind);
    return TfABFDSetsBrw::IsActivityCallEnabled(code);
}

/// What a new report, the consultations and the attachment data are opened with.
TStructuredData TfDEKLSprawozdaniaPOZ::RetrieveAFData(TBryAFDataKind kind, int activityId)
{
    TStructuredData selection = TfABFDSetsBrw::RetrieveAFData(kind, activityId);
    // The additions below serve only activities started from here; other requests get the base
    // selection unchanged.
    if (kind != TBryAFDataKind::StartedActivity)
        return selection;
    // The base may return nothing, for instance when no row is there to select, yet the proposal
    // for a new report must still be passed on.
    if (selection.IsEmpty())
        selection = TStructuredData::CreateRecord("#SELECTION");
    // The consultations take month and contract from the current row, and blank values when the
    // list is empty.
    selection.Put("PORADY/MIESIAC", HasRow() ? Field("miesiac").Value() : Variant());
    selection.Put("PORADY/UMOWA_NR_NFZ", HasRow() ? Field("umowa_nr").Value() : Variant());
    selection.Put("SPRAWOZDANIE_POZ/UMOWA_ROK", GetKeyValue(0));
    // A new report follows the filter, not the current row. With the month filter cleared in
    // March, the proposal is 3; a blank contract or kind stays blank and is left for the user to
    // choose.
    selection.Put("SPRAWOZDANIE_POZ/MIESIAC",
                  Filter("miesiac__EQ").IsBlank() ? Variant(Today().month()) : Filter("miesiac__EQ").Value());
    selection.Put("SPRAWOZDANIE_POZ/UMOWA_NR", Filter("umowa_nr__EQ").Value());
    selection.Put("SPRAWOZDANIE_POZ/RODZAJ_SPRAW", Filter("rodzaj_spraw__EQ").Value());
    // The year is added only with a row, as the lines can be opened only for an existing report.
    if (HasRow())
        selection.Put("poz_sprawozdania/rok", GetKeyValue(0).AsString());
    return selection;
}

void TfDEKLSprawozdaniaPOZ::Close()
{
    // The rule is checked again because the action can reach this method by itself, and
    // CloseReport must not get a report in another status.
    if (!IsActivityCallEnabled(call::Tagged(poz_reports_tag::kClose)))
        return;
    // The list is reloaded only when CloseReport reports success, since the status shown has
    // changed only then.
    if (CloseReport(Field("rodzaj_spraw").AsString(), Field("umowa_nr").AsString(), Field("lid_sprawozdania").AsInt(),
                    Field("umowa_rok").AsInt(), Field("miesiac").AsInt()))
        RefreshData();
}

/// A "Z" report takes the attachments of its contract and month with it; every report its lines.
void TfDEKLSprawozdaniaPOZ::Delete()
{
    const int report = Field("lid_sprawozdania").AsInt();
    // One transaction covers attachments, lines and head, so a failure part way does not leave a
    // report without its lines.
    db::InTransaction([&] {
        if (Field("rodzaj_spraw") == "Z") {
            if (!Field("lid_spraw_nadrz").IsNull())
                DeleteChildReports(Field("lid_spraw_nadrz").AsInt());
            else
                DeletePeriodAttachments(Field("umowa_nr").AsString(), Field("umowa_rok").AsInt(),
                                        Field("miesiac").AsInt());
        }
        // Lines go before their head, so that at no point does a line refer to a report that is
        // gone.
        db::Execute(R"sql(DELETE FROM poz_sprawozdania_poz WHERE lid_sprawozdania = :0)sql", report);
        db::Execute(R"sql(DELETE FROM poz_sprawozdania WHERE lid_sprawozdania = :0)sql", report);
    });
    RefreshData();
}

// --- A new report

bool TfDEKLNoweSprawozdaniePOZ::IsCreatableKind(const QString& kind)
{
    // The same five kinds stand in the choice list of Build and in the delete rule of the
    // register; a new kind has to be added to all three.
    return QStringList({"P", "D", "Z", "4", "B"}).contains(kind);
}

void TfDEKLNoweSprawozdaniePOZ::Build()
{
    SetCaption("Nowe sprawozdanie POZ");
    const QString year = GetKeyValue(0).AsString();
    // Only a new report is made here: the query reads none.
    Query(R"sql(SELECT * FROM poz_sprawozdania WHERE lid_sprawozdania = :id)sql")
        .Link("id", Key{9})
        .Id("lid_sprawozdania", "dekl_seq");
    // The dialog closes on the row as it was stored, which its output names.
    datamgrMain.refreshAfterAccept = false;
    // The head is written first because Store needs its number for the lines and for
    // lid_spraw_nadrz of the attachments. If Store fails, the head is undone with it.
    datamgrMain.onApplyData = [this] {
        datamgrMain.Atomically([this] {
            datamgrMain.DoApplyData();
            Store();
        });
    };
    // The half-year option depends on both kind and month, so a change of either must recheck it.
    Field("rodzaj_spraw").onChange = [this] { UpdateHalfYearOption(); };
    Field("miesiac").onChange = [this] { UpdateHalfYearOption(); };

    ListItems kinds;
    // The names come from the same dictionary that the register shows, but only the kinds that
    // IsCreatableKind accepts are offered.
    for (const char* kind : {"Z", "B", "4", "D", "P"})
        kinds.push_back({QString("%1 - %2").arg(kind, Slu().GetItemName("QOLT&POZ_RODZ_SPRAW", kind)), kind});
    SetContent(Column{
        Label{" <B>Rok " + EscapeMarkup(year) + "</B>"},
        Form{
            {"Rodzaj sprawozdania:", Choice{"rodzaj_spraw", kinds}},
            {"Nr umowy:", Combo{"umowa_nr", "QOLT&PS_UMOWY^POZAOS"}.Params(year)},
            {"Okres:", Row{Combo{"miesiac", "QOLT&MIESIACE"}.Width(14),
                           Check{"polroczne", "Półroczne"}.VisibleWhen([this] { return HalfYearOffered(); }), Spacer{}}},
            {"Lista aktywna:", Combo{"lista_akt", "QOLT&POZ_TYP_DEKL"}.VisibleWhen([this] {
                 return Field("rodzaj_spraw") == "D";
             })},
            {"Data sporządzenia:", Date{"dt_wyk"}},
        },
    });
    SetPreferredSize(520, 300);
}

void TfDEKLNoweSprawozdaniePOZ::InitNewRecord()
{
    // The register's proposal wins over the defaults: the year falls back to key 0 and the month
    // to today's. A blank contract or kind is accepted here and caught by Validate.
    Master().Set({{"umowa_rok", ExtraValue(0).IsBlank() ? GetKeyValue(0) : ExtraValue(0)},
                  {"miesiac", ExtraValue(1).IsBlank() ? Variant(Today().month()) : ExtraValue(1)},
                  {"umowa_nr", ExtraValue(2)},
                  {"rodzaj_spraw", ExtraValue(3)},
                  {"nr_wersji", 0},
                  {"st_exp", "A"},
                  {"fl_usuniete", "N"},
                  {"polroczne", false},
                  {"dt_wyk", Today()}});
    // The proposed kind and month are in place only now, so the option is settled after the whole
    // record is filled.
    UpdateHalfYearOption();
}

bool TfDEKLNoweSprawozdaniePOZ::HalfYearOffered() const
{
    // A half-year ends in June or December, so a "B" report is offered the option in months 6 and
    // 12 and in no other.
    return Field("rodzaj_spraw") == "B" && (Field("miesiac").AsInt() == 6 || Field("miesiac").AsInt() == 12);
}

void TfDEKLNoweSprawozdaniePOZ::UpdateHalfYearOption()
{
    // A hidden tick would still reach FillReportPositions. If "B" for month 6 is ticked and the
    // month then changed to 7, the tick is cleared here. Outside editing the field is left alone.
    if (!HalfYearOffered() && Master().Editing() && Field("polroczne").AsBool())
        Field("polroczne") = false;
}

void TfDEKLNoweSprawozdaniePOZ::Validate()
{
    Require("rodzaj_spraw", "Brak rodzaju sprawozdania.");
    const QString kind = Field("rodzaj_spraw").AsString();
    // The kind may have been proposed from the register's filter instead of being picked in this
    // dialog's list, so it is checked here.
    Refuse(!IsCreatableKind(kind), "rodzaj_spraw", "Nieprawidłowy rodzaj sprawozdania.");
    Require("umowa_nr", "Brak numeru umowy.");
    Refuse(Field("umowa_rok").IsBlank(), "Brak roku.");
    Require("miesiac", "Brak miesiąca.");
    // The active list is shown for "D" only, and only there is it required.
    Refuse(kind == "D" && Field("lista_akt").IsBlank(), "lista_akt", "Brak listy aktywnej.");
    Require("dt_wyk", "Brak daty sporządzenia sprawozdania.");
    const QDate prepared = Field("dt_wyk").AsDate();
    Refuse(prepared > Today(), "dt_wyk", "Data sporządzenia sprawozdania nie może być datą w przyszłości.");
    // These kinds describe a finished month, while "D" and "P" may be prepared before the month
    // ends. The year and month were required above because LastDayOf needs them.
    if (kind == "B" || kind == "4" || kind == "Z") {
        const QDate last = LastDayOf(Field("umowa_rok").AsInt(), Field("miesiac").AsInt());
        Refuse(prepared < last, "dt_wyk",
               "Data sporządzenia sprawozdania musi być późniejsza niż koniec okresu, którego dotyczy sprawozdanie.");
        // The last day itself is allowed after a question. For February 2024, the 28th is refused,
        // the 29th asks, and 1 March passes without asking. Since the date starts as today, a
        // proposal for the running month is refused until its last day.
        if (prepared == last &&
            !TMessageBox::ConfirmWarning("Data sporządzenia sprawozdania powinna być późniejsza niż koniec okresu "
                                         "sprawozdawczego,\r\nw przeciwnym wypadku dane na sprawozdaniu mogą być "
                                         "niepełne. Czy mimo to kontynuować?",
                                         "Tavrel"))
            Refuse(true, "dt_wyk", "Nie można utworzyć sprawozdania");
    }
    // The database is asked last, when the fields it compares have passed their own checks.
    Refuse(ReportExists(), "rodzaj_spraw", "W bazie istnieje już takie sprawozdanie.");
}

/// Two reports without an active list are the same report.
bool TfDEKLNoweSprawozdaniePOZ::ReportExists() const
{
    try {
        // A plain "=" would never match two empty lists, hence IS NOT DISTINCT FROM, and the cast
        // gives a null parameter a type. The half-year option is not compared, so a monthly and a
        // half-year "B" for June count as the same report.
        return db::Exists(R"sql(
            SELECT 1 FROM poz_sprawozdania
             WHERE umowa_rok = :0 AND umowa_nr = :1 AND rodzaj_spraw = :2 AND miesiac = :3
               AND lista_akt IS NOT DISTINCT FROM CAST(:4 AS varchar))sql",
                          Field("umowa_rok"), Field("umowa_nr"), Field("rodzaj_spraw"), Field("miesiac"),
                          Field("lista_akt"));
    } catch (const db::ConnectionError&) {
        // A lost connection is passed on as it is, so that it is not mistaken for a fault in the
        // check; other database errors become the message below.
        throw;
    } catch (const db::DatabaseError&) {
        throw Error("Błąd funkcji sprawdzającej dane sprawozdania. ");
    }
}

/// The lines of the report, or for a "Z" report its attachments of the month with theirs.
void TfDEKLNoweSprawozdaniePOZ::Store()
{
    const QString kind = Field("rodzaj_spraw").AsString();
    const int report = Field("lid_sprawozdania").AsInt();
    const int year = Field("umowa_rok").AsInt();
    const int month = Field("miesiac").AsInt();
    // Any kind but "Z" has lines of its own and no attachments, so it is finished here. Only this
    // path passes on the half-year option.
    if (kind != "Z") {
        FillReportPositions(kind, report, year, month, Field("polroczne").AsBool());
        return;
    }
    for (const QString& attachment : kAttachmentKinds) {
        // Not every attachment applies to every period; one that does not is left out without a
        // message, so the number of attachments varies with year and month.
        if (!IsPozReportTypeValidFor(attachment, year, month))
            continue;
        // Each attachment is a report row of its own, pointing to the "Z" report through
        // lid_spraw_nadrz. It starts with version 1, where the head starts with 0, and takes the
        // database's current date, not the date entered in the dialog. The returned number is
        // needed for its lines.
        const int child = db::Scalar<int>(R"sql(
            INSERT INTO poz_sprawozdania (umowa_rok, miesiac, umowa_nr, rodzaj_spraw, nr_wersji, st_exp, fl_usuniete,
                                          dt_wyk, lista_akt, lid_spraw_nadrz)
            VALUES (:0, :1, :2, :3, 1, 'A', 'N', current_date, :4, :5) RETURNING lid_sprawozdania)sql",
                                          year, month, Field("umowa_nr"), attachment, Field("lista_akt"), report);
        FillReportPositions(attachment, child, year, month, false);
    }
}

void TfDEKLNoweSprawozdaniePOZ::AfterAccept()
{
    // AfterNewReport recognises the result by this record name and reads these three fields. The
    // year is sent under "rok", the name that the line dialog's activity requires, though the
    // column is umowa_rok.
    TStructuredData output = TStructuredData::CreateRecord("poz_sprawozdania");
    output.Put("lid_sprawozdania", Field("lid_sprawozdania").Value());
    output.Put("rodzaj_spraw", Field("rodzaj_spraw").Value());
    output.Put("rok", Field("umowa_rok").AsString());
    // Without a flow or a running activity there is nobody to receive the output, and the stored
    // report is not affected.
    if (HasFlow())
        if (TBryRunningActivity* activity = Flow().ActivityOf(*this))
            activity->output = output;
}

// --- The lines of one report

void TfSprawozdanieZalacznik45::Build()
{
    SetCaption("Załącznik do sprawozdania POZ");
    Query(R"sql(
        SELECT polroczne, lid_sprawozdania, rodzaj_spraw, umowa_nr, umowa_rok, miesiac, dt_wyk, st_exp, liczba_1
          FROM poz_sprawozdania WHERE lid_sprawozdania = :idspraw)sql")
        .Link("idspraw", Key{0});
    // The monthly report of a reopened attachment is reopened with it, in the same transaction.
    datamgrMain.onApplyData = [this] {
        datamgrMain.Atomically([this] {
            datamgrMain.DoApplyData();
            // The "Z" report is found by contract, year and month, not by parent number. It
            // receives the attachment's new status, and its export date is emptied because it has
            // to be exported anew.
            if (reopened_)
                db::Execute(R"sql(
                    UPDATE poz_sprawozdania SET st_exp = :0, dt_exp = NULL
                     WHERE umowa_nr = :1 AND umowa_rok = :2 AND miesiac = :3 AND rodzaj_spraw = 'Z')sql",
                            Field("st_exp"), Field("umowa_nr"), Field("umowa_rok"), Field("miesiac"));
            // Reached only when both writes went through; an error leaves the flag set.
            reopened_ = false;
        });
    };
    // Codes are sorted by the number after the dot, not as text. The added '0' turns "1.2" into 20
    // and "1.10" into 100, which keeps their order, and makes a code without a second part 0
    // instead of an invalid cast. The part before the first dot is still compared as text.
    Query(positions_, R"sql(
        SELECT p.lid_sprawozdania, p.rodzaj_spraw, p.kod, d.kod_wlasciwy, p.wartosc_1, d.nazwa, d.rok_wersja
          FROM poz_sprawozdania_poz p
          JOIN poz_sprawozdania_def d ON d.kod = p.kod AND d.rok_wersja = p.rok_wersja
         WHERE p.lid_sprawozdania = :idspraw AND d.rodzaj_spraw = :rodzajspraw AND d.rok = :rok
         ORDER BY split_part(p.kod, '.', 1), CAST(split_part(p.kod, '.', 2) || '0' AS double precision))sql")
        .Link("idspraw", "lid_sprawozdania")
        .Link("rodzajspraw", "rodzaj_spraw")
        .Link("rok", "umowa_rok")
        .Table("poz_sprawozdania_poz")
        .UpdateByKey("lid_sprawozdania;rodzaj_spraw;kod;wartosc_1");
    // These columns are read from the definition table through the join, so they must not go into
    // the update of poz_sprawozdania_poz.
    positions_.NeverWrite("kod_wlasciwy;nazwa;rok_wersja");

    // The layout follows the opening keys, not the row, so a caller must pass the report's true
    // kind and year.
    const QString kind = Kind();
    const int year = GetKeyValue(2).IsBlank() ? 0 : GetKeyValue(2).AsInt();
    QString countLabel;
    Element period = Text{"miesiac"}.ReadOnly();
    QString periodLabel = "Okres:";
    if (kind == "B") {
        // From 2011 on, a "B" report names a month; up to 2010 the same column is read as a
        // half-year. A blank year counts as 0 and so takes the half-year labels.
        const bool monthly = year > 2010;
        periodLabel = monthly ? "Miesiąc:" : "Półrocze:";
        period = Combo{"miesiac", monthly ? "QOLT&MIESIACE" : "QOLT&POLROCZE"}.ReadOnly();
        countLabel = "Liczba populacji zadekl.\r\nna koniec okresu rozl.:";
    } else if (kind == "4") {
        periodLabel = "Miesiąc:";
        period = Combo{"miesiac", "QOLT&MIESIACE"}.ReadOnly();
        countLabel = "Łączna liczba podopiecznych:";
    } else if (kind == "6") {
        countLabel = "Liczba świadczeniobiorców\r\nobj. opieką w okr. sprawozd.:";
    }
    // Changes only the display: a code such as "21.4" loses its first three characters and is
    // shown as "2a.4". The stored code stays the key for update and count.
    const auto lineNumber = [](const DataRow& row) {
        const QString code = row["kod"].AsString();
        return code.startsWith("21") ? "2a." + code.mid(3) : code;
    };
    // Four codes are shown as a reference to the catalogue or contract annex instead of the code.
    // Recount reads the raw column, so these texts never enter the calculation.
    const auto counted = [](const DataRow& row) {
        const QString code = row["kod_wlasciwy"].AsString();
        if (code == "#1.1" || code == "#2.1")
            return QString("Zgodnie z \"Katalogiem świadczeń pielęgniarskich w POZ");
        if (code == "#1.19")
            return QString("Zgodnie z załącznikiem nr 7 do umowy");
        if (code == "#1.20")
            return QString("Zgodnie z załacznikiem nr 6 do umowy");
        return code;
    };
    // Recounting overwrites values, so it needs the same permission as editing by hand.
    Action& recount = AddAction("Przelicz ponownie", [this] { Recount(); })
                          .Shortcut("F1")
                          .Icon("view-refresh")
                          .EnabledWhen([this] { return Allows(Op::Edit); });
    // The count field is visible only for kinds that were given a label above: "B", "4" and "6".
    SetContent(Column{
        Form{
            {"Rodzaj sprawozdania:", Combo{"rodzaj_spraw", "QOLT&POZ_RODZ_SPRAW"}.ReadOnly()},
            {"Nr umowy:", Text{"umowa_nr"}.ReadOnly()},
            {periodLabel, period},
            {"Data sporządzenia:", Date{"dt_wyk"}},
            {countLabel.isEmpty() ? QString("Liczba:") : countLabel,
             Number{"liczba_1"}.Range(0, 99'999'999).Width(10).VisibleWhen([countLabel] { return !countLabel.isEmpty(); })},
        },
        Fields{{"Pozycje sprawozdania:",
                Grid{Col{"kod", 6, "Lp."}.Text(lineNumber),
                     Col{"kod_wlasciwy", 18, "Kod"}.Text(counted),
                     {"nazwa", 50, "Nazwa"},
                     Col{"wartosc_1", 10, "Wartość"}.Right().Editable().Editor(Text{"wartosc_1"}.Only("0123456789"))}
                    .Source(positions_)
                    .Named("pozycje")
                    .WhenEmpty("Brak pozycji sprawozdania.")
                    .Stretch()}},
        Row{Button{recount}, Spacer{}},
    });
    SetPreferredSize(900, 600);
}

bool TfSprawozdanieZalacznik45::IsActivityCallEnabled(int code)
{
    // The print is handed only the number and kind of the report, so values still being edited
    // would not reach it; the user has to accept them first.
    if (code == kAttachmentPrint)
        return HasRow() && !Master().Editing() && !IsModified();
    return TfABFDSetsDlg::IsActivityCallEnabled(code);
}

TStructuredData TfSprawozdanieZalacznik45::RetrieveAFData(TBryAFDataKind kind, int activityId)
{
    TStructuredData selection = TfABFDSetsDlg::RetrieveAFData(kind, activityId);
    // An empty base selection is replaced by a record, since the print cannot start without the
    // two values put into it below.
    if (selection.IsEmpty())
        selection = TStructuredData::CreateRecord("#SELECTION");
    selection.Put("poz_sprawozdania/lid_sprawozdania", Field("lid_sprawozdania").Value());
    selection.Put("poz_sprawozdania/rodzaj_spraw", Field("rodzaj_spraw").Value());
    return selection;
}

/// Everything is counted again from the period's data; nothing is stored until the user accepts.
void TfSprawozdanieZalacznik45::Recount()
{
    if (!TMessageBox::ConfirmWarning("Ponowne przeliczenie spowoduje nadpisanie obecnie wprowadzonych wartości "
                                     "sprawozdania.\r\nCzy napewno chcesz kontynuować?",
                                     "Ponowne przeliczanie pozycji sprawozdania"))
        return;
    const QString kind = Field("rodzaj_spraw").AsString();
    const int year = Field("umowa_rok").AsInt();
    const int month = Field("miesiac").AsInt();
    // The stored half-year option decides the period, so a half-year report is counted again over
    // the same kind of span as when it was created.
    const ReportPeriod period = GetReportPeriod(kind, year, month, Field("polroczne").AsBool());
    // The record must be in edit mode before the count is assigned, and Correct also looks at this
    // mode.
    Master().Edit();
    Field("liczba_1") = CountReportDeclarations(kind, year, month, period.start, period.end);
    const int report = Field("lid_sprawozdania").AsInt();
    // Each line is counted by its own code and definition version from the row. Values typed by
    // hand are overwritten, as the question above warns.
    datamgrMain.ForEachRecord(positions_, [&](Dataset& row) {
        row.Set({{"wartosc_1", CountReportPosition(kind, report, row["kod"].AsString(), row["kod_wlasciwy"].AsString(),
                                                   row["rok_wersja"].AsInt(), period.start, period.end)}});
    });
    // The walk moves through the lines, so the grid is put back on the first one.
    positions_.First();
}

void TfSprawozdanieZalacznik45::Validate()
{
    Require("dt_wyk", "Brak daty sporządzenia sprawozdania.");
    const QDate prepared = Field("dt_wyk").AsDate();
    Refuse(prepared > Today(), "dt_wyk", "Data sporządzenia sprawozdania nie może być datą w przyszłości.");
    // Unlike for a new report, the last day passes here without a question: for June, the 29th is
    // refused and the 30th accepted.
    Refuse(prepared < LastDayOf(Field("umowa_rok").AsInt(), Field("miesiac").AsInt()), "dt_wyk",
           "Data sporządzenia sprawozdania musi być późniejsza niż koniec okresu, którego dotyczy sprawozdanie.");
    const QString kind = Field("rodzaj_spraw").AsString();
    // An empty count is accepted; a given one must lie between 1 and the number of rows in
    // pacjent. With 5000 patients, 0 and 5001 are refused.
    if ((kind == "4" || kind == "B") && !Field("liczba_1").IsNull()) {
        Refuse(Field("liczba_1").AsInt() < 1, "liczba_1", "Liczba musi być większa od 0.");
        const int patients = db::Scalar<int>(R"sql(SELECT count(1) FROM pacjent)sql");
        Refuse(Field("liczba_1").AsInt() > patients, "liczba_1",
               QString("Liczba nie może być większa od liczby pacjentów w bazie (%1).").arg(patients));
    }
    datamgrMain.ForEachRecord(positions_, [this](Dataset& row) {
        // A blank value is refused with its own message before the conversion, so that a missing
        // value is not reported as a wrong number.
        Refuse(row["wartosc_1"].IsBlank(), row["wartosc_1"], "Brak wartości pozycji sprawozdania.");
        bool whole = false;
        // The flag tells a real 0, which is allowed, from text that is not a number, which also
        // converts to 0. So "0" and "1000000" pass, while "1.5" and "1000001" are refused.
        const qlonglong value = row["wartosc_1"].AsString().trimmed().toLongLong(&whole);
        Refuse(!whole || value < 0 || value > 1'000'000, row["wartosc_1"],
               "Wartość pozycji musi być liczbą całkowitą z przedziału 0 - 1000000.");
    });
    positions_.First();
}

/// A changed attachment must be closed and sent again, and so must the monthly report that it belongs to.
void TfSprawozdanieZalacznik45::Correct()
{
    // Only kinds known to IsPozReportType are reopened, and only while the head is being edited.
    if (!Master().Editing() || !IsPozReportType(Field("rodzaj_spraw").AsString()))
        return;
    // Cleared first, so that a flag left by an earlier failed accept cannot reopen the monthly
    // report again.
    reopened_ = false;
    const QString before = Field("st_exp").AsString();
    // "W" goes back to "O" and "E" to "A"; any other status stays and nothing is reopened. An
    // attachment in "E" is thus stored with "A", and onApplyData writes "A" to the "Z" report as
    // well.
    const QString after = before == "W" ? "O" : before == "E" ? "A" : before;
    if (after == before)
        return;
    Field("st_exp") = after;
    // onApplyData acts on this flag, so it has to be set before the changes are written.
    reopened_ = true;
}
