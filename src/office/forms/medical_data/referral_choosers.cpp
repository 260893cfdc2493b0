/*
 * Lets the user pick one of a patient's issued referrals, or go on without one. The base builds
 * the list, the common actions and the buttons; each derived dialog supplies its query, its
 * columns and any extra button. The choice travels in resultValue with an Ok result, while leaving
 * the dialog gives Cancel. Both queries keep only status W, so a referral marked with another
 * status drops out at the refresh.
 */
#include "office/forms/medical_data/referral_choosers.h"

#include "core/message_box.h"
#include "dictionaries/controls/words.h"
#include "office/logic/referral.h"
#include "platform/ui/grid/grid.h"

using namespace ui;

void TfWyborSkierowaniaBase::BuildList(const QString& sql, std::vector<GridColumn> columns, std::vector<Element> buttons)
{
    SetCaption("Wybierz skierowanie");
    // Each query passed in must use :idpac and return id_skier, which both the choice and the
    // marking read.
    Query(sql).Link("idpac", Key{0});
    dsMain.autoEdit = false;
    const auto any = [this] { return HasRow(); };
    Action& choose = AddAction("Wybierz", [this] {
                         resultValue = Field("id_skier").Value();
                         Close(ModalResult::Ok);
                     }).EnabledWhen(any);
    // Enabled even on an empty list. Null together with Ok tells the caller that no referral is
    // wanted, unlike Cancel, which means that nothing was decided.
    Action& without = AddAction("Bez skierowania", [this] {
        resultValue = Variant::Null();
        Close(ModalResult::Ok);
    });
    Action& outdated = AddAction("Oznacz jako nieaktualne", [this] {
                           MarkCurrent("Czy na pewno oznaczyć skierowanie jako nieaktualne?", ReferralStatus::kOutdated);
                       }).EnabledWhen(any);
    SetContent(Grid(std::move(columns)).WhenEmpty("Pacjent nie ma wystawionych skierowań.").OnActivate(choose));
    // The extra buttons go after the three common ones and before the spacer that sets the exit
    // button apart.
    std::vector<Element> row{Button(choose).Primary(), Button(without), Button(outdated)};
    for (Element& button : buttons)
        row.push_back(std::move(button));
    row.push_back(Spacer());
    row.push_back(Button("Wyjście", ModalResult::Cancel).Cancels());
    SetButtons(Row(row));
    SetPreferredSize(760, 420);
}

void TfWyborSkierowaniaBase::MarkCurrent(const QString& question, const QString& status, bool warning)
{
    if (!(warning ? TMessageBox::ConfirmWarning(question) : TMessageBox::Question(question)))
        return;
    // The status must be stored before the refresh, because it is the query that filters by
    // status.
    TSkierowanie::SetStatus(Field("id_skier").AsInt(), status);
    RefreshData();
}

void TfWyborSkierowaniaSanatorium::Build()
{
    Action& rejected = AddAction("Oznacz jako odrzucone", [this] {
                           MarkCurrent("Czy na pewno oznaczyć skierowanie jako odrzucone?", "O", true);
                       }).EnabledWhen([this] { return HasRow(); });
    // The left joins keep a referral that lacks spa details or a known disease code. The CASE
    // leaves the diagnosis null when no code matches, where concat_ws alone would give an empty
    // text.
    BuildList(R"sql(
        SELECT s.id_skier, s.dt_wystawienia, u.rodzaj_swiadcz, u.typ_uzdrowiska,
               CASE WHEN k.kod_ch IS NOT NULL THEN concat_ws(' - ', k.kod_ch, k.nazwa) END AS rozpoznanie
          FROM skierowanie s
          LEFT JOIN skier_uzdr u ON u.id_skier = s.id_skier
          LEFT JOIN kod_choroby k ON k.klasyf_ch = 'ICD10' AND k.kod_ch = s.kod_ch
         WHERE s.id_pac = :idpac AND s.kod_elecz = 'SKSAN' AND s.status = 'W')sql",
              {{"dt_wystawienia", 11, "Data wyst."},
               {"rodzaj_swiadcz", 22, "Rodzaj świadczenia", "QOLT&RODZ_SWIADCZ_UZDR"},
               {"typ_uzdrowiska", 14, "Uzdrowisko", "QOLT&TYP_UZDROWISKA"},
               {"rozpoznanie", 40, "Rozpoznanie"}},
              {Button(rejected)});
}

void TfWyborSkierowaniaRehab::Build()
{
    // The treatments are gathered in a subquery, so that a referral with three of them is still
    // one row to choose, with their names joined in the order of numer.
    BuildList(R"sql(
        SELECT s.id_skier, s.dt_wystawienia, concat_ws(' ', l.nazwisko, l.imie) AS wystawil,
               (SELECT string_agg(z.nazwa, ', ' ORDER BY r.numer)
                  FROM skier_zabiegi_rehab r JOIN zabiegi_rehab z ON z.id_zabiegu = r.id_zabiegu
                 WHERE r.id_skier = s.id_skier) AS zabiegi
          FROM skierowanie s
          LEFT JOIN lekarz l ON l.id_lekarza = s.id_lekarza_kier
         WHERE s.id_pac = :idpac AND s.kod_elecz = 'RHXXX' AND s.status = 'W')sql",
              {{"dt_wystawienia", 11, "Data wyst."}, {"wystawil", 24, "Wystawił"}, {"zabiegi", 50, "Zabiegi"}});
}
