/*
 * Lists declarations, either as the whole register or, in patient mode, as those of one patient,
 * and hands the chosen rows to the activities started from it. Two builders narrow the rows:
 * qbldrMain holds the folding search panels, and SecondFilter() holds the strip above the grid,
 * the quick name search and the fixed patient. Inputs that need their own SQL are first turned
 * into _EXPR text, then both builders are posted. FilterStatement joins the conditions of the same
 * two builders, so bulk work and prints can select the set by query. Build comes first, as it
 * creates the query and the grid that the other methods use.
 */
#include "declarations/forms/register/declaration_register.h"

#include "core/activities/flow.h"
#include "core/rights.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "data/settings/setting.h"
#include "declarations/activities.h"
#include "declarations/logic/declarations.h"
#include "dictionaries/controls/words.h"
#include "platform/postgres/sql_text.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/markup.h"
#include "platform/ui/theme.h"

#include <QRegularExpression>

using namespace ui;

namespace {

// Names the filter field that holds the ticked facility codes as one comma-separated text. The
// panel fills it and qbldrMainApply reads it.
constexpr auto kFacilities = "placowki";

/// The whole name as the payer has it, matched by its beginning, or the beginning of the PESEL.
constexpr auto kNameOrPesel =
    R"frag(((upper(d.nazwisko || coalesce('-' || d.nazwisko_cz2, '') || ' ' || d.imie || coalesce(' ' || d.imie_2, ''))
             LIKE upper('#EXPR_VALUE1#%')) OR (d.pesel LIKE '#EXPR_VALUE1#%')))frag";

/// The same for a name, which begins with the surname (EXPR_VALUE2, up to the first blank or dash): the range on the
/// list's own order lets the server walk it from that surname on, as the patient register does, instead of sorting
/// every match. The CASE keeps the server from taking the name condition for a selective one.
constexpr auto kName =
    R"frag(upper(d.nazwisko) >= upper('#EXPR_VALUE2#') AND upper(d.nazwisko) < upper('#EXPR_VALUE2#') || chr(65535)
       AND CASE WHEN upper(d.nazwisko || coalesce('-' || d.nazwisko_cz2, '') || ' ' || d.imie
                           || coalesce(' ' || d.imie_2, '')) LIKE upper('#EXPR_VALUE1#%') THEN 1 ELSE 0 END <> 0)frag";

// The 11=11 is a marker that is true as it stands. SetVerificationSearch swaps it for a date
// condition, so the text there and here has to stay identical.
constexpr auto kVerified = R"frag(d.lid_dekl IN (SELECT w.lid_dekl FROM poz_weryf_wyniki w, poz_weryf_nagl n
        WHERE w.st_weryf = '#st_weryf_VALUE#' AND w.lid_pozycji = n.lid_pozycji AND 11=11))frag";

} // namespace

// Chooses the condition by the first character. "Kowalska-Nowak Anna" gives EXPR_VALUE2
// "Kowalska", which bounds the surname range, while the whole text in EXPR_VALUE1 is still matched
// by the LIKE. "8501" takes the PESEL variant, which has no use for EXPR_VALUE2. EXPR_VALUE1 has
// to be set by the caller, and nothing is posted here.
void SetNameSearch(TBrySQLQryBuilder& builder, const QString& text)
{
    // Empty text clears the condition as well as the surname, or the last search would stay in
    // force.
    if (text.isEmpty()) {
        builder.Set("WHERE_EXPR", Variant::Null());
        builder.Set("EXPR_VALUE2", Variant::Null());
        return;
    }
    // A PESEL never begins with a letter, nor a name with a digit.
    const bool name = !text.front().isDigit();
    builder.Set("EXPR_VALUE2", name ? Variant(text.section(QRegularExpression("[ -]"), 0, 0)) : Variant::Null());
    builder.Set("WHERE_EXPR", name ? kName : kNameOrPesel);
}

// The complete quick search for a builder without a name control: it stores the text, derives the
// condition and posts. An empty text takes the search away.
void SearchByName(TBrySQLQryBuilder& builder, const QString& text)
{
    builder.Set("EXPR_VALUE1", text.isEmpty() ? Variant::Null() : Variant(text));
    SetNameSearch(builder, text);
    builder.Post();
}

// The status leads: with no status chosen the whole condition is dropped, even if a date is filled
// in. With a status and a date, both have to hold for the same verification, because the date
// condition goes inside the subquery.
void SetVerificationSearch(TBrySQLQryBuilder& builder)
{
    if (builder["st_weryf_VALUE"].IsBlank()) {
        builder.Set("st_weryf_EXPR", Variant::Null());
        return;
    }
    QString verified = kVerified;
    if (!builder["dt_weryf_VALUE"].IsBlank())
        verified.replace("11=11", "n.m_weryf >= '#dt_weryf_VALUE#'");
    builder.Set("st_weryf_EXPR", verified);
}

namespace {

// The status alone decides, so a row with a withdrawal date but an active status still counts as
// active.
bool IsActive(const DataRow& row)
{
    return row["st_deklar"] == DeclarationStatus::kActive;
}

} // namespace

// The query and the grid both depend on the mode and on two settings. Optional columns are
// gathered first as text, then placed in the query, and the grid columns follow from that same
// text.
void TfDeklaracje::Build()
{
    SetCaption("Przegląd deklaracji");
    QString columns;
    if (ReadSetting("ORGANIZACJA.POZ_FUNKCJE_MS") == "1")
        columns += ", d.ms_id_szkoly, d.ms_typ_szkoly, d.ms_klasa, d.ms_klasa_symbol, d.rok_szkolny, d.ms_czy_prof_fluor";
    if (IsFacilityValidated())
        columns += ", d.idk_jos_zloz";
    if (IsPatientMode())
        columns += R"frag(, coalesce(v.st_weryf, '-')::varchar(1) AS st_weryf, coalesce(v.kod_problemu, '-')::varchar(10)
                             AS kod_problemu)frag";
    // Takes the newest result by year and month, one row at most, so a declaration verified
    // several times is still listed once. LEFT JOIN with ON true keeps those never verified, whose
    // status and problem code then read "-".
    const QString verification =
        IsPatientMode() ? R"frag(LEFT JOIN LATERAL (
            SELECT w.st_weryf, w.kod_problemu FROM poz_weryf_wyniki w JOIN poz_weryf_nagl n ON n.lid_pozycji = w.lid_pozycji
             WHERE w.lid_dekl = d.lid_dekl ORDER BY n.rok_weryf DESC, n.miesiac_weryf DESC LIMIT 1) v ON true)frag"
                        : "";
    // Completed at run time with the optional columns, so checked by the tests that open it.
    Query(QString(R"frag(
        SELECT d.lid_dekl, d.nr_inst_rum, d.d_podpisania, d.d_wycof, d.typ_podopiecz, d.plec, d.id_pac_podop,
               d.id_pac_podop AS id_pac, d.kod_platnika, d.typ_dekl, d.podtyp_dekl, d.id_pers, d.st_deklar, d.st_exp,
               d.uzy_mod, d.nazwisko_rodowe, d.d_urodz, d.pesel,
               (CASE WHEN p.kod_poczt IS NULL THEN '' ELSE ' ' || p.kod_poczt END
                || CASE WHEN p.miasto IS NULL THEN '' ELSE ' ' || p.miasto END)::varchar(80) AS miasto,
               concat_ws(' ', p.ulica, p.nr_domu || coalesce('/' || p.nr_lokalu, ''))::varchar(80) AS adres,
               (d.nazwisko || coalesce('-' || d.nazwisko_cz2, '') || ' ' || d.imie || coalesce(' ' || d.imie_2, ''))::varchar(160)
                   AS podop
               /*COLUMNS_START*/%1/*COLUMNS_END*/
          FROM poz_deklaracja d
          LEFT JOIN ms_szkola s ON s.id_szkoly = d.ms_id_szkoly
          LEFT JOIN pacjent p ON p.id_pac = d.id_pac_podop %2
         WHERE 1=1 /*@FILTER_COND_BEG0*//*@FILTER_COND_END0*/ /*@FILTER_COND_BEG1*//*@FILTER_COND_END1*/
         ORDER BY upper(d.nazwisko), upper(d.imie), d.typ_dekl, d.st_deklar, d.lid_dekl)frag")
              .arg(columns, verification))
        .FetchOnDemand();
    // These are the names under which other activities ask for the current row. The query selects
    // id_pac_podop a second time as id_pac, so that the patient can be found under that name too.
    Selects({"poz_deklaracja/lid_dekl", "poz_deklaracja/nr_inst_rum", "poz_deklaracja/st_exp", "poz_deklaracja/id_pac",
             "pacjent/id_pac"});
    waitsForFilter = true;

    // WHERE_EXPR has no control in the strip above the grid, so it is added by hand. SearchRow
    // fills it through SearchByName.
    TBrySQLQryBuilder& second = SecondFilter();
    second.AddField("WHERE_EXPR");
    // Under a patient's card the list is that patient's, and a filter panel would have nothing to filter by.
    if (!IsPatientMode())
        SetFilter(Folds{Collapsible{"Szukaj", SearchPanel()}.Collapsed(searchFolded_),
                        Collapsible{"Szukaj szczegółowo", DetailPanel()}.Collapsed(detailFolded_)});

    // Read from the query's own column text rather than from the settings again, so the grid
    // cannot show a column that the query lacks.
    const bool school = columns.contains("ms_id_szkoly");
    const bool facility = columns.contains("idk_jos_zloz");
    std::vector<GridColumn> columnsShown{
        {"lid_dekl", 8, "ID"},
        {"nr_inst_rum", 6, "Nr instalacji"},
        {"d_podpisania", 10, "Data~zgłoszenia"},
        GridColumn{"podop", 26, "Nazwisko i imię"}.Hidden(IsPatientMode()),
        {"st_deklar", 12, "Status deklaracji", "QOLT&POZ_ST_DEKL"},
        {"typ_dekl", 12, "Lista aktywna", "QOLT&POZ_TYP_DEKL"},
        {"id_pers", 20, "Personel", "QOLT&PERSONEL"},
        {"st_exp", 12, "Status eksportu", "QOLT&SL_ST_EXP"},
        {"typ_podopiecz", 12, "Status podopiecznego", "QOLT&POZ_TYP_PODOP"},
        {"podtyp_dekl", 12, "Miejsce złożenia", "QOLT&POZ_PODTYP_DEKL"},
        {"d_wycof", 10, "Data~wycofania"},
        GridColumn{"d_urodz", 10, "Data~urodzenia"}.Hidden(IsPatientMode()),
        {"nazwisko_rodowe", 14, "Nazwisko rodowe"},
        GridColumn{"pesel", 12, "PESEL"}.Hidden(IsPatientMode()),
        {"miasto", 18, "Miejscowość"},
        {"adres", 20, "Adres"},
        GridColumn{"kod_platnika", 10, "Płatnik", "QOLT&PLATNIK"}.Hidden(IsPatientMode()),
        {"uzy_mod", 14, "Ostatnia zmiana", "QOLT&UZYTK"},
    };
    // Another name for the same vector, not a copy: what is pushed here lands at the end of
    // columnsShown. It has to happen before the grid is made from it.
    std::vector<GridColumn>& optional = columnsShown;
    if (facility)
        optional.push_back({"idk_jos_zloz", 12, "Placówka", "QOLT&JOS"});
    if (school) {
        optional.push_back({"ms_id_szkoly", 20, "Szkoła", "QOLT&MS_SZKOLY"});
        optional.push_back({"ms_typ_szkoly", 8, "Typ szkoły"});
        optional.push_back({"rok_szkolny", 6, "Rok szkolny"});
        optional.push_back({"ms_klasa", 5, "Klasa"});
        optional.push_back({"ms_klasa_symbol", 5, "Symbol"});
        optional.push_back({"ms_czy_prof_fluor", 6, "Fluoryzacja", "QOLT&TAK_NIE_10"});
    }
    if (IsPatientMode()) {
        optional.push_back({"st_weryf", 10, "Statu weryfikacji", "QOLT&POZ_ST_WERYF"});
        optional.push_back({"kod_problemu", 10, "Kod problemu"});
        optional.push_back({"kod_problemu", 24, "Problem", "QOLT&POZ_KOD_PROBLEMU"});
    }

    // The two modes bind different fields of the second builder. Patient mode stores a whole
    // condition in st_deklar_EXPR, where every status other than 0 counts as withdrawn, while the
    // register stores a status code in st_deklar__EQ. IntActInitiateExecute sets the starting
    // value of the same field in each mode.
    const Element above =
        IsPatientMode()
            ? Element(Form{{"Pokaż:", Choice{"st_deklar_EXPR", {{"Wszystkie deklaracje", "1=1"},
                                                                  {"Tylko aktywne", "st_deklar='0'"},
                                                                  {"Tylko wycofane", "st_deklar<>'0'"}}}
                                          .Width(20)}}
                          .Source(second))
            : Element(Form{{"Status deklaracji:", Combo{"st_deklar__EQ", "QOLT&POZ_ST_DEKL"}.AllowEmpty().Width(24)}}
                          .Source(second));
    SetContent(Column{
        above,
        Grid(columnsShown).As(grid_)
            .MultiSelect()
            .Style([](const DataRow& row) {
                return CellStyle{.text = IsActive(row) ? theme::kText : theme::kDanger};
            })
            .WhenEmpty("Brak deklaracji spełniających warunki.")
            .OnActivate([this] {
                // Opening a row by activation asks for the right to change declarations and shows
                // the refusal, so a user who may only view learns why nothing opens.
                if (HasRow() && Rights().HasRight(Right::ChangeDeclarations, Refusal::Shown))
                    Flow().RunCallable(kDeclarationData, this);
            }),
    });
}

// Not every field here is a finished condition. EXPR_VALUE1, miasto_VALUE and ulica_VALUE hold
// plain text that qbldrMainApply turns into SQL, while the two check boxes carry their SQL as
// values, with 1=1 for unticked.
Element TfDeklaracje::SearchPanel()
{
    return Form{
        {"ID pacjenta:", Lookup{"id_pac_podop__EQ", "QOLT&PACJENCI"}},
        {"Nazwisko i imię / PESEL:", Text{"EXPR_VALUE1"}},
        {"Data urodzenia od - do:", Row{Date{"d_urodz__GE"}, Date{"d_urodz__LE"}}},
        {"Płeć:", Combo{"d.plec__EQ", "QOLT&PLEC"}.AllowEmpty()},
        {"Data złożenia dekl. od - do:", Row{Date{"d_podpisania__GE"}, Date{"d_podpisania__LE"}}},
        {"Data wycofania dekl. od - do:", Row{Date{"d_wycof__GE"}, Date{"d_wycof__LE"}}},
        {"Personel:", Lookup{"id_pers__EQ", "QOLT&PERSONEL_POZ"}},
        {"Lista aktywna:", Combo{"typ_dekl__EQ", "QOLT&POZ_TYP_DEKL"}.AllowEmpty()},
        {"", Check{"BEZPERS_EXPR", "Tylko bez uzupeł.. pers."}.Values("d.id_pers IS NULL", "1=1")},
        {"", Check{"placówka_EXPR", "Tylko bez uzupełnionej plac."}.Values("d.idk_jos_zloz IS NULL", "1=1")},
        {"Miasto:", Text{"miasto_VALUE"}},
        {"Ulica:", Text{"ulica_VALUE"}},
    };
}

// The verification status and date work as a pair through SetVerificationSearch. The declaration
// id takes several numbers, such as "12, 15". "Nie" for fluoride accepts both 0 and N, as both
// occur as a negative mark. The school is looked up by REGON, but the chosen value is still its
// id_szkoly, which is what ms_id_szkoly is compared with.
Element TfDeklaracje::DetailPanel()
{
    return Form{
        {"Nr instalacji:", Text{"nr_inst_rum__EQ"}},
        {"Status eksportu:", Combo{"st_exp__EQ", "QOLT&SL_ST_EXP"}.AllowEmpty()},
        {"Klasa:", Text{"ms_klasa__EQ"}.Digits().MaxLength(2)},
        {"Status podopiecznego:", Combo{"typ_podopiecz__EQ", "QOLT&POZ_TYP_PODOP"}.AllowEmpty()},
        // Room for it only while the first panel is folded away.
        {"Typ szkoły:", Lookup{"ms_typ_szkoly__EQ", "QOLT&MS_TYP_SZKOLY"}.VisibleWhen([this] { return searchFolded_; })},
        {"Profilaktyka fluorkowa:",
         Choice{"prof_fluor_EXPR", {{"Wył.", "1=1"},
                                    {"Tak", "d.ms_czy_prof_fluor = '1'"},
                                    {"Nie", "(d.ms_czy_prof_fluor = '0' OR d.ms_czy_prof_fluor = 'N')"}}}},
        {"Szkoła:", Lookup{"ms_id_szkoly__EQ", "QOLT&MS_SZKOLY_REGON"}},
        {"Symbol klasy:", Text{"_U_ms_klasa_symbol__EQ"}.UpperCase().MaxLength(4)},
        {"Dekl. jest podstawą płatności",
         Choice{"kapitacja_EXPR", {{"Wył.", "1=1"}, {"Tak", "d.kapitacja = '1'"}, {"Nie", "d.kapitacja = '0'"}}}},
        {"ID deklaracji:", Text{"lid_dekl__IN"}.Only("0123456789, ")},
        {"OW NFZ:", Combo{"kod_platnika__EQ", "QOLT&KASA_CHORYCH"}.AllowEmpty()},
        {"Status weryfikacji:", Combo{"st_weryf_VALUE", "QOLT&POZ_ST_WERYF"}.AllowEmpty()},
        {"Weryfikacja po dacie:", Date{"dt_weryf_VALUE"}},
        {"Placówka:", CheckCombo{kFacilities, "QOLT&JOS"}},
    };
}

// Puts the filters into their starting state. 1=1 is the value that the check boxes and choices
// use for off, so the controls start on a defined option and their conditions let all rows
// through.
void TfDeklaracje::IntActInitiateExecute()
{
    for (const char* field : {"BEZPERS_EXPR", "placówka_EXPR", "prof_fluor_EXPR", "kapitacja_EXPR"})
        qbldrMain.Set(field, "1=1");
    TBrySQLQryBuilder& second = SecondFilter();
    // Patient mode starts with active and withdrawn declarations together.
    if (IsPatientMode())
        second.Set("st_deklar_EXPR", "1=1");
    else
        // The register first lists only the active declarations.
        second.Set("st_deklar__EQ", DeclarationStatus::kActive);
}

// Derives the _EXPR conditions from the raw inputs before the base class applies the builder; done
// afterwards, the list would run with the conditions of the previous search.
void TfDeklaracje::qbldrMainApply()
{
    // One patient's list has no search panels: only the patient and "Pokaż:" choose its rows.
    if (IsPatientMode()) {
        TfABFDSetsBrw::qbldrMainApply();
        SecondFilter().Post();
        return;
    }
    // The text is placed between quotes in SQL, so an apostrophe is doubled: O'Brien becomes
    // O''Brien.
    const auto literalContent = [](const QString& text) { return QString(text).replace('\'', "''"); };
    // A town is matched anywhere in its name, so "bor" finds "Zaborów". An empty field gives null,
    // which removes the condition.
    const QString city = qbldrMain["miasto_VALUE"].AsString();
    qbldrMain.Set("miasto_EXPR", city.isEmpty() ? Variant::Null()
                                                : Variant("UPPER(p.miasto) LIKE UPPER('%" + literalContent(city) + "%')"));
    // A street is matched by its beginning only: "Dług" finds "Długa" but not "Nowa Długa".
    const QString street = qbldrMain["ulica_VALUE"].AsString();
    qbldrMain.Set("ulica_EXPR", street.isEmpty()
                                    ? Variant::Null()
                                    : Variant("UPPER(p.ulica) like UPPER('" + literalContent(street) + "%')"));
    // The panel's own control has already stored EXPR_VALUE1 in this builder, so only the
    // condition and the surname are still to be derived.
    SetNameSearch(qbldrMain, qbldrMain["EXPR_VALUE1"].AsString());

    SetVerificationSearch(qbldrMain);

    // Turns "A1, B2" into an IN list of two literals, trimming the blank after the comma. With
    // nothing ticked the condition is null, because an empty IN () is not valid SQL.
    QStringList facilities;
    for (const QString& code : qbldrMain[kFacilities].AsString().split(',', Qt::SkipEmptyParts))
        facilities << db::Literal(code.trimmed());
    qbldrMain.Set("idk_jos_zloz_EXPR",
                  facilities.isEmpty() ? Variant::Null() : Variant("idk_jos_zloz IN (" + facilities.join(",") + ")"));
    TfABFDSetsBrw::qbldrMainApply();
    // Both builders apply together.
    SecondFilter().Post();
}

// The neutral values are put back after the base class has cleared the fields, so the check boxes
// and choices return to off instead of to blank. The second builder is not reset here.
void TfDeklaracje::ActFilterClearExecute()
{
    TfABFDSetsBrw::ActFilterClearExecute();
    for (const char* field : {"BEZPERS_EXPR", "placówka_EXPR", "prof_fluor_EXPR", "kapitacja_EXPR"})
        qbldrMain.Set(field, "1=1");
}

// Ties the list to the patient whose card is above it; the register ignores these parameters
// beyond the base class. The id is accepted under an upper-case or a lower-case path.
void TfDeklaracje::ApplyParams(const TStructuredData& params)
{
    TfABFDSetsBrw::ApplyParams(params);
    if (!IsPatientMode())
        return;
    const Variant patient = params.ValueAt("PACJENT/ID_PAC").Or(params.ValueAt("pacjent/id_pac"));
    // Without a patient the condition asks for id 0. Leaving it null would drop it and list the
    // declarations of all patients.
    SecondFilter().Set("id_pac_podop__EQ", patient.HasValue() ? patient : Variant(0));
    SecondFilter().Post();
}

// Marks are bookmarks into the rows now loaded, so they are cleared before the search replaces
// those rows. The search goes to the second builder and adds to the panels' conditions instead of
// overwriting the name typed there.
void TfDeklaracje::SearchRow(const QString& text)
{
    grid_->ClearSelection();
    SearchByName(SecondFilter(), text);
    RefreshData();
    FocusControl(*grid_);
}

// The patient's name is taken from the filter, not from the current row, so the title is right for
// a patient without declarations too.
QString TfDeklaracje::GetFormTitle()
{
    if (!IsPatientMode())
        return "Lista deklaracji";
    const Variant patient = SecondFilter()["id_pac_podop__EQ"].Value();
    return Markup("Deklaracje pacjenta: %1", Slu().GetItemName("QOLT&PACJENCI", patient.AsString()));
}

// Reads fields that the grid may not show: patient mode hides podop and pesel, and plec has no
// column, so the query has to keep selecting them.
QString TfDeklaracje::GetSelectionTitle()
{
    if (!HasRow())
        return "Nie wybrano deklaracji";
    return Markup("<IND x=\"0\"><B>%1</B> (%2)<IND x=\"635\">%3", Field("podop").AsString(), Field("plec").AsString(),
                  Field("pesel").AsString());
}

// Adds the declaration's patient for activities that work on a patient, such as the opening of the
// patient register. With no row the patient is left out.
TStructuredData TfDeklaracje::GetSelectionData()
{
    TStructuredData selection = TfABFDSetsBrw::GetSelectionData();
    if (HasRow())
        selection.Put("pacjent/id_pac", Field("id_pac_podop").AsString());
    return selection;
}

// Builds a query of ids and installations from the conditions of both builders. It repeats the
// aliases d, s and p and their joins, although it selects from d alone, because the conditions may
// name those tables. The column order matters: FirstChosen in the prints reads the id from the
// first column and the installation from the second.
QString TfDeklaracje::FilterStatement()
{
    QString sql = R"frag(SELECT d.lid_dekl, d.nr_inst_rum FROM poz_deklaracja d
        LEFT JOIN ms_szkola s ON s.id_szkoly = d.ms_id_szkoly LEFT JOIN pacjent p ON p.id_pac = id_pac_podop WHERE 1=1)frag";
    // An empty builder adds nothing, and the leading 1=1 lets each condition be joined with AND
    // whether or not another came before it.
    for (TBrySQLQryBuilder* builder : {&qbldrMain, &SecondFilter()})
        if (const QString condition = builder->BuildWhereText(); !condition.trimmed().isEmpty())
            sql += " AND " + condition;
    return sql;
}

// Other kinds of request get only the current row. A started activity also gets the marked rows as
// records and a summary of the whole filtered set. With 3 rows marked out of 250 that match, a
// bulk withdrawal receives 3 records, selected 3 and rows 250, and can offer either scope.
TStructuredData TfDeklaracje::RetrieveAFData(TBryAFDataKind kind, int activityId)
{
    TStructuredData selection = GetSelectionData();
    if (kind != TBryAFDataKind::StartedActivity)
        return selection;
    TStructuredData records = TStructuredData::CreateList("records");
    for (const Bookmark row : grid_->SelectedRows()) {
        const DataRow marked(dsetMain, row);
        records.AddChild(TStructuredData::CreateRecord(
            "poz_deklaracja",
            {{"id_pac", marked["id_pac_podop"]}, {"lid_dekl", marked["lid_dekl"]}, {"nr_inst_rum", marked["nr_inst_rum"]}}));
    }
    selection.AddChild(std::move(records));
    // The count runs the whole filter query again on the server. Activities outside these three
    // get a blank for rows, which does not mean zero.
    const QString filter = FilterStatement();
    // Counted only for what is started from here, never as the cursor moves.
    const bool counted = activityId == kBulkWithdrawal || activityId == kBulkCopy || activityId == kBulkCompletion;
    selection.AddChild(TStructuredData::CreateRecord(
        "summary", {{"filter", filter},
                    {"rows", counted ? db::Scalar<int>("SELECT count(*) FROM (" + filter + ") q") : Variant()},
                    {"selected", int(grid_->SelectedRows().size())}}));
    return selection;
}

// Counts marked rows only; the row under the cursor does not matter, and the result is 0 when none
// is marked.
int TfDeklaracje::MarkedCount() const
{
    return int(grid_->SelectedRows().size());
}

bool TfDeklaracje::MarkedAllActive() const
{
    const auto& marked = grid_->SelectedRows();
    return marked.size() == 1 && IsActive(DataRow(dsetMain, marked.front()));
}

// Commands on one record are closed once two rows are marked, as it would be unclear which is
// meant. Deleting looks at the current row and needs export status A. Copying and completion work
// on marked rows and need at least one. Codes not named here are left to the base class.
bool TfDeklaracje::IsActivityCallEnabled(int code)
{
    const bool rows = HasRow();
    switch (code) {
    case kPatientData:
    case kDeclarationData:
        return rows && MarkedCount() <= 1;
    case kDeleteDeclaration: return rows && Field("st_exp") == "A";
    case kBulkCopy:
    case kBulkCompletion: return rows && MarkedCount() >= 1;
    case kBulkWithdrawal:
    case kBoxedSubmission: return rows && (MarkedCount() > 1 || MarkedAllActive());
    default: return TfABFDSetsBrw::IsActivityCallEnabled(code);
    }
}

// Reloads if asked, then moves to the declaration that the child named. Both the id and the
// installation have to be present, since the row is located by the pair; a child that returns
// neither leaves the position as the reload left it. Marks are dropped at the end in any case, so
// the next bulk command does not act on rows chosen before the change.
void TfDeklaracje::AfterChild(bool reload, const TStructuredData& output)
{
    if (reload)
        RefreshData();
    const Variant id = output.ValueAt("poz_deklaracja/lid_dekl");
    const Variant installation = output.ValueAt("poz_deklaracja/nr_inst_rum");
    if (id.HasValue() && installation.HasValue())
        RefreshAndLocate("lid_dekl;nr_inst_rum", {id, installation});
    grid_->ClearSelection();
}
