/*
 * Lists one patient's referrals, newest first, and opens the selected one in a read-only preview.
 * The list query works out a kind and a line of detail for each row, and the kind travels with the
 * row's ids as keys into the preview. The preview turns the kind into an editor through a factory
 * that is plugged in only while a user is logged on, then embeds that editor in its own window.
 * The room and the editor may be ready in either order, so both paths end in one method that acts
 * once it has both.
 */
#include "office/forms/medical_data/referrals_tab.h"

#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"

using namespace ui;

namespace {

// Null outside a logged-on session, so the preview tests it before each call.
ReferralPreviewFactory editors = nullptr;

/// The three groups of kinds count as one kind each.
constexpr auto kReferrals = R"sql(
    SELECT *
      FROM (SELECT s.dt_wystawienia, s.id_opi, s.id_skier, w.nazwa,
                   concat_ws(' ', l.nazwisko, l.imie) AS lekarz,
                   CASE WHEN s.t_elecz IN ('BLXXX', 'BDXXX', 'KNXXX') THEN s.t_elecz ELSE s.kod_elecz END AS rodzaj,
                   CASE
                   WHEN s.t_elecz = 'BLXXX' THEN coalesce(
                       (SELECT string_agg(b.nazwa, ', ' ORDER BY upper(b.nazwa))
                          FROM skier_badania_lab k JOIN badania_lab b ON b.id_badania = k.id_badania
                         WHERE k.id_skier = s.id_skier),
                       nullif(s.nazwa, 'Skierowanie do laboratorium'))
                   WHEN s.t_elecz = 'BDXXX' THEN coalesce(
                       (SELECT b.nazwa FROM skier_badania_diag k JOIN badania_diag b ON b.id_badania = k.id_badania
                         WHERE k.id_skier = s.id_skier LIMIT 1),
                       nullif(s.nazwa, 'Skierowanie do pracowni diagnostycznej'))
                   WHEN s.t_elecz = 'KNXXX' THEN coalesce(nullif(slu_nazwa('QOLT', 'PORADNIA_SPEC', s.kod_res_8_do), ''),
                                                          nullif(s.nazwa, 'Skierowanie do specjalisty'))
                   WHEN s.kod_elecz = 'SKSZP' THEN slu_nazwa('QOLT', 'ODDZIAL_SZPIT', s.kod_res_8_do)
                   WHEN s.kod_elecz = 'RHXXX' THEN
                       (SELECT string_agg(z.nazwa, ', ' ORDER BY r.numer)
                          FROM skier_zabiegi_rehab r JOIN zabiegi_rehab z ON z.id_zabiegu = r.id_zabiegu
                         WHERE r.id_skier = s.id_skier)
                   WHEN s.kod_elecz = 'TRZEW' THEN
                       (SELECT trim(concat(to_char(t.data_transportu, 'YYYY-MM-DD'),
                                           ' ' || to_char(t.godzina_transportu, 'HH24:MI'),
                                           ', ' || CASE t.cel_przewozu
                                                   WHEN '1' THEN 'konieczność podjęcia natychmiastowego leczenia'
                                                   WHEN '2' THEN 'potrzeba kontynuacji leczenia'
                                                   WHEN '3' THEN 'dysfunkcja narządu ruchu'
                                                   WHEN '4' THEN 'inne' END))
                          FROM skier_transport t WHERE t.id_skier = s.id_skier)
                   WHEN s.kod_elecz = 'TRZEWPOZ' THEN
                       (SELECT CASE t.cel_przewozu WHEN '2' THEN 'konieczność kontynuacji leczenia'
                                                   WHEN '5' THEN 'zakończenie leczenia' END
                          FROM skier_transport t WHERE t.id_skier = s.id_skier)
                   WHEN s.kod_elecz = 'SKSAN' THEN
                       (SELECT concat(nullif(slu_nazwa('QOLT', 'RODZ_SWIADCZ_UZDR', u.rodzaj_swiadcz), '') || ', ',
                                      CASE u.typ_uzdrowiska WHEN 'M' THEN 'uzdrowisko nadmorskie'
                                                            WHEN 'N' THEN 'uzdrowisko nizinne'
                                                            WHEN 'P' THEN 'uzdrowisko podgórskie'
                                                            WHEN 'G' THEN 'uzdrowisko górskie' END)
                          FROM skier_uzdr u WHERE u.id_skier = s.id_skier)
                   END AS dane,
                   s.id_lekarza_kier
              FROM skierowanie s
              LEFT JOIN lekarz l ON l.id_lekarza = s.id_lekarza_kier
              LEFT JOIN wart_kodowa w ON w.slownik = 'RODZAJ_SKIER'
                                     AND w.kod = CASE WHEN s.t_elecz IN ('BLXXX', 'BDXXX', 'KNXXX') THEN s.t_elecz
                                                      ELSE s.kod_elecz END
             WHERE s.id_pac = :idpac) q
     --WHERE_PHRASE
     ORDER BY q.dt_wystawienia DESC, q.nazwa)sql";

} // namespace

// The factory is a plain function pointer, so the logon callback can keep a copy of it without any
// question of lifetime.
void PlugReferralEditors(Program& program, ReferralPreviewFactory factory)
{
    program.AtLogon([factory] { editors = factory; });
    program.AtLogout([] { editors = nullptr; });
}

// --- The preview

void TfPodgladSkierowania::Build()
{
    SetCaption("Skierowanie");
    // The callback may run before or after the editor is prepared. It therefore only remembers the
    // room and lets ShowEditor decide whether there is something to put into it.
    SetContent(Embedded{[this](QWidget& host) {
        host_ = &host;
        ShowEditor();
    }});
    SetButtons(Row{Spacer(), Button("Wyjście", ModalResult::Cancel).Cancels()});
    SetPreferredSize(900, 650);
}

// Without a factory, or for a kind the factory has no editor for, prepared_ stays null and the
// window keeps its general caption and an empty room.
void TfPodgladSkierowania::IntActInitiateExecute()
{
    prepared_ = editors ? editors(GetKeyValue(0).AsString()) : nullptr;
    if (!prepared_)
        return;
    // The preview's own keys begin with the kind, so the editor's keys 0 to 2 are keys 1 to 3
    // here: referral, visit, patient. Refresh is both the starting and the only allowed operation,
    // which keeps the editor to viewing.
    prepared_->Prepare({.keys = {GetKeyValue(1), GetKeyValue(2), GetKeyValue(3)},
                        .start = Op::Refresh,
                        .allow = Op::Refresh,
                        .param = 1});
    prepared_->dsMain.autoEdit = false;
    ShowEditor();
}

// Called from both sides, and does nothing until the room and the prepared editor both exist. Once
// the editor has been shown prepared_ is null again, so a further call cannot embed it twice.
void TfPodgladSkierowania::ShowEditor()
{
    if (!host_ || !prepared_)
        return;
    prepared_->EmbedInto(host_);
    prepared_->Initiate();
    SetCaption(prepared_->Caption());
    // Comes last because the lines above still work through prepared_. release() gives up
    // ownership without deleting the editor, and editor_ is only a plain pointer to it from then
    // on.
    editor_ = prepared_.release();
}

// --- The tab

void TfDaneMedSkierowania::Build()
{
    SetCaption("Skierowania");
    // The kind and the detail line are computed inside the subquery q, and the filter's place is
    // outside it. That is why the filter fields below are named q.*: a WHERE beside the CASE could
    // not refer to rodzaj.
    Query(kReferrals).Link("idpac", Key{0});
    dsMain.autoEdit = false;
    filterOnTop = true;
    SetFilter(Row{
        "Data od:", Date{"q.dt_wystawienia__GE"},
        "Data do:", Date{"q.dt_wystawienia__LE"},
        "Wystawił:", Lookup{"q.id_lekarza_kier__EQ", "QOLT&PERSONEL"},
        "Rodzaj:", Combo{"q.rodzaj__EQ", "QOLT&RODZAJ_SKIER"}.AllowEmpty(),
    });
    // The kind is what picks the editor, so a row with a blank kind offers no preview.
    Action& show = AddAction("Dane skierowania", [this] { ShowReferral(); })
                       .Hint("Pokaż dane skierowania")
                       .Icon("document-preview")
                       .EnabledWhen([this] { return HasRow() && !Field("rodzaj").IsBlank(); });
    SetContent(Column{Row{Button(show), Spacer()},
                      Grid{{"nazwa", 30, "Rodzaj"}, {"dane", 50, "Dane"}, {"dt_wystawienia", 11, "Data wyst."},
                           {"lekarz", 24, "Wystawił"}}
                          .WhenEmpty("Pacjent nie ma skierowań.")
                          .OnActivate(show)
                          .Stretch()});
    SetPreferredSize(1000, 600);
    ApplyFilter();
}

void TfDaneMedSkierowania::IntActInitiateExecute()
{
    // The base runs first and the operations are narrowed after it, so that Refresh alone remains
    // whatever the window was opened with.
    TfBFDSetsBrw::IntActInitiateExecute();
    SetOperations(Op::Refresh);
    dsMain.autoEdit = false;
}

void TfDaneMedSkierowania::ShowReferral()
{
    // The order must match what the preview reads: kind, referral, visit, patient. The visit is
    // the referral's own, taken from the row, not the visit this tab was opened for.
    ShowModalKeys<TfPodgladSkierowania>({Field("rodzaj"), Field("id_skier"), Field("id_opi"), GetKeyValue(0)},
                                        Op::Refresh, Op::Refresh);
}
