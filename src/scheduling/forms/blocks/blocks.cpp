/*
 * Lists the periods in which staff are blocked and edits one of them in a form below. The list
 * passes on the selected entry and its staff member, which become keys 0 and 1 of the lower form.
 * That form loads the entry, counts the bookings and blocks it collides with, and checks the input
 * before saving. After a save or a deletion it asks the calling form to refresh through the flow.
 */
#include "scheduling/forms/blocks/blocks.h"

#include "core/activities/flow.h"
#include "core/message_box.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "platform/postgres/database_error.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/markup.h"
#include "scheduling/logic/schedule_scope.h"
#include "scheduling/prints/bookings_to_move.h"

using namespace ui;

namespace {

constexpr auto kStaff = "QOLT&ZASOB^OSO";
constexpr auto kReasons = "QOLT&TER_POW_BLOK";

} // namespace

void TfTerm_HarmonogramBlokada::Build()
{
    SetCaption("Blokady personelu");
    // Blocks share ter_wpis_grafik with other schedule entries and are told apart by a non-null
    // pow_niedost. A null key 0 lists the blocks of all staff. The trailing marker is an SQL
    // comment, so ORDER BY has to start on a new line.
    Query(R"sql(
        SELECT t.id_wpisu_grafiku, t.idk_zas, t.pow_niedost, t.dt_start, t.dt_stop, z.nazwa
          FROM ter_wpis_grafik t LEFT JOIN zasob z USING (idk_zas)
         WHERE t.pow_niedost IS NOT NULL AND (:idkzas IS NULL OR t.idk_zas = :idkzas) --WHERE_COND
         ORDER BY t.dt_start DESC, t.dt_stop DESC)sql")
        .Link("idkzas", Key{0})
        .Table("ter_wpis_grafik")
        .UpdateByKey("id_wpisu_grafiku");
    Selects({"ter_wpis_grafik/id_wpisu_grafiku", "ter_wpis_grafik/idk_zas"});

    // Together the two dates pick blocks that overlap the period, not only those inside it: a
    // block from the 10th to the 20th is listed for the 15th to the 30th.
    SetFilter(Fields{
        {"Rodzaj blokady:", Combo{"pow_niedost__EQ", kReasons}.AllowEmpty()},
        {"Okres blokady od - do:",
         Row{Date{"data_od"}.Where("t.dt_stop >= '#data_od#'").Stretch(),
             Date{"data_do"}.Where("t.dt_start <= '#data_do#'").Stretch()}},
    });
    SetContent(Column{
        Form{{"Personel:", Lookup{{}, kStaff}.Width(40).As(staff_).OnChange([this] {
                  // The lookup is not a column of the query; it sets key 0, which the query reads
                  // as :idkzas on the refresh.
                  SetKeyValue(0, staff_->Value());
                  PostRefresh();
              })}},
        Grid{
            {"pow_niedost", 24, "Rodzaj", kReasons},
            {"dt_start", 12, "Data od"},
            {"dt_stop", 12, "Data do"},
            {"nazwa", 30, "Personel"},
        }
            .Proportional()
            .Stretch(),
    });
    ApplyFilter();
}

// Shows in the lookup the staff member the activity was started with, so that the field agrees
// with the rows listed.
void TfTerm_HarmonogramBlokada::IntActInitiateExecute()
{
    TfABFDSetsBrw::IntActInitiateExecute();
    if (GetKeyValue(0).HasValue())
        staff_->SetValue(GetKeyValue(0));
}

TStructuredData TfTerm_HarmonogramBlokada::GetSelectionData()
{
    auto selection = TStructuredData::CreateRecord(kSelection);
    if (HasRow()) {
        selection.Put("ter_wpis_grafik/id_wpisu_grafiku", Field("id_wpisu_grafiku"));
        selection.Put("ter_wpis_grafik/idk_zas", Field("idk_zas"));
    } else {
        // With no row there is no entry to open, but the chosen staff member is still passed on,
        // and InitNewRecord uses it to fill in a new block.
        selection.Put("ter_wpis_grafik/id_wpisu_grafiku", Variant::Null());
        selection.Put("ter_wpis_grafik/idk_zas", GetKeyValue(0));
    }
    return selection;
}

void TfTerm_HarmonogramBlokada::ActDeleteExecute()
{
    // A deletion the database rejects ends in a message, and the list is read again to show what
    // is really stored.
    try {
        TfABFDSetsBrw::ActDeleteExecute();
    } catch (const db::DatabaseError&) {
        TMessageBox::Error("Nie można usunąć blokady.", "Błąd");
        RefreshData();
    }
}

void TfTerm_HarmonogramBlokada_aux::Build()
{
    SetCaption("Blokada personelu");
    Query(R"sql(
        SELECT id_wpisu_grafiku, idk_zas, r_szablonu_dnia, dt_start, dt_stop, status, idk_zas_miejsca, pow_niedost,
               czy_platnik_nfz
          FROM ter_wpis_grafik WHERE id_wpisu_grafiku = :idwpisu)sql")
        .Link("idwpisu", Key{0})
        .Id("id_wpisu_grafiku", "ter_seq")
        .UpdateByKey("id_wpisu_grafiku");
    FollowsSelection({"ter_wpis_grafik/id_wpisu_grafiku", "ter_wpis_grafik/idk_zas"});

    // Counted once for each row shown, and not for a new one.
    dsetMain.afterOpen = [this](Dataset&) { CountConflicts(); };
    // Cancelling brings back the stored values, so the counts are taken again for them.
    dsetMain.afterCancel = [this](Dataset&) { CountConflicts(); };

    SetContent(Column{
        Group{"Dane blokady",
              Form{
                  {"Personel:", Lookup{"idk_zas", kStaff}.Required()},
                  {"Rodzaj:", Combo{"pow_niedost", kReasons}.Required()},
                  {"Data:", Row{"od", Date{"dt_start"}.Required(), "do", Date{"dt_stop"}.Required()}},
              }},
        Group{"Konflikty",
              Form{
                  {"Liczba rezerwacji pozostających w konflikcie z blokadą:",
                   Label{[this] { return conflicts_ ? QString::number(conflicts_->bookings) : QString(); }}},
                  {"Liczba konfliktów z innymi blokadami:",
                   Label{[this] { return conflicts_ ? QString::number(conflicts_->blocks) : QString(); }}},
              }},
        Label{"Jeżeli chcesz zobaczyć szczegóły, <a href = \"link\">wydrukuj raport</a>."}.OnLink(
            [this] { PrintBookingsToMove(); }),
    });
}

// Clears the old counts first, so that an early return leaves both labels empty rather than
// showing figures of the previous row. A new record or one lacking a date is not counted.
void TfTerm_HarmonogramBlokada_aux::CountConflicts()
{
    conflicts_.reset();
    if (!HasRow() || IsInserting() || Field("dt_start").IsNull() || Field("dt_stop").IsNull())
        return;
    // A SELECT of two subqueries without FROM yields exactly one row, which is why the result is
    // dereferenced without a test.
    const std::optional<db::Row> counts = db::FirstRow(R"sql(
        SELECT (SELECT count(*) FROM ter_wydarzenie
                 WHERE idk_zas = :1 AND status = 'P' AND schedule_covers(:2, :3, dt_pocz)) AS bookings,
               (SELECT count(*) FROM ter_wpis_grafik
                 WHERE pow_niedost IS NOT NULL AND id_wpisu_grafiku <> :0
                   AND NOT (dt_stop <= :2 OR dt_start >= :3)) AS blocks)sql",
                                                       Field("id_wpisu_grafiku"), Field("idk_zas"),
                                                       Field("dt_start"), Field("dt_stop"));
    conflicts_ = Conflicts{(*counts)["bookings"].AsInt(), (*counts)["blocks"].AsInt()};
}

QString TfTerm_HarmonogramBlokada_aux::GetFormTitle()
{
    // Tested first because InitNewRecord blanks key 0; in the other order a new block would be
    // titled as if nothing were selected.
    if (IsInserting())
        return "Nowa blokada";
    if (GetKeyValue(0).IsBlank() || !HasRow())
        return "Nie wybrano pozycji";
    return Markup("Blokada: <B>%1</B>", Slu().GetItemName(kReasons, Field("pow_niedost").AsString()));
}

// Key 0 is dropped because the new block is not the entry selected in the list, while key 1, its
// staff member, is proposed as the owner.
void TfTerm_HarmonogramBlokada_aux::InitNewRecord()
{
    SetKeyValue(0, Variant::Null());
    Field("idk_zas") = GetKeyValue(1);
    Post([this] { Focus("idk_zas"); });
}

// The presence checks come before the comparisons that use the same fields. Equal start and end
// dates are accepted, since only a start later than the end is refused.
void TfTerm_HarmonogramBlokada_aux::Validate()
{
    Require("idk_zas", "Brak rodzaju personelu.");
    Refuse(Field("idk_zas") == kOfficeResource, "idk_zas", "Nie można zakładać blokad na zasób GABINET.");
    Require("pow_niedost", "Brak rodzaju blokady.");
    Require("dt_start", "Brak daty początku obowiązywania blokady.");
    Require("dt_stop", "Brak daty końca obowiązywania blokady.");
    Refuse(Field("dt_start").AsDateTime() > Field("dt_stop").AsDateTime(), "dt_stop",
           "Data końca obowiązywania blokady nie może być mniejsza od daty początku obowiązywania.");
    // IS DISTINCT FROM leaves out the block being edited and still works when its id is null: with
    // <> the comparison would be null for each row and no clash would be found. The search is
    // limited to the same kind of block and the same staff member.
    Refuse(db::Exists(R"sql(
               SELECT 1 FROM ter_wpis_grafik
                WHERE pow_niedost = :0 AND idk_zas = :1 AND id_wpisu_grafiku IS DISTINCT FROM :2::integer
                  AND NOT (dt_stop <= :3 OR dt_start >= :4))sql",
                      Field("pow_niedost"), Field("idk_zas"), Field("id_wpisu_grafiku"), Field("dt_start"),
                      Field("dt_stop")),
           "dt_start", "W podanym terminie już istnieje blokada tego samego typu.");
}

// Fills columns that the form has no fields for. Only a new row gets them, so editing a block
// keeps the values it was stored with.
void TfTerm_HarmonogramBlokada_aux::Correct()
{
    if (IsInserting())
        dsetMain.Set({{"r_szablonu_dnia", "X"}, {"status", "N"}, {"czy_platnik_nfz", "0"}});
}

void TfTerm_HarmonogramBlokada_aux::AfterAccept()
{
    // Hands the caller the id of the saved entry along with the refresh. Without a flow there is
    // no caller to tell.
    if (HasFlow())
        Flow().RefreshCaller(CreateRefreshData({{"id_wpisu_grafiku", resultValue}}));
}

void TfTerm_HarmonogramBlokada_aux::ActDeleteExecute()
{
    TfABFDSetsDlg::ActDeleteExecute();
    if (HasFlow())
        Post([] { Flow().RefreshCaller(); });
}

// Prints from the values in the form, including edits not yet saved. Without a staff member there
// is nothing to report on, so it returns.
void TfTerm_HarmonogramBlokada_aux::PrintBookingsToMove()
{
    if (Field("idk_zas").IsBlank())
        return;
    // Reduces a field to its date and keeps a null as null, so a missing limit reaches the report
    // as missing.
    const auto day = [this](const char* field) {
        return Field(field).IsNull() ? Variant::Null() : Variant(Field(field).AsDate());
    };
    ShowModalEx<TfTerm_RapRezerwacje>(
        {.keys = {Field("idk_zas"), day("dt_start"), day("dt_stop")}, .start = Op::Refresh, .allow = {}});
}
