#include "office/forms/records/results/referral_chooser.h"

#include "core/message_box.h"
#include "dictionaries/controls/words.h"
#include "office/logic/referral.h"
#include "platform/ui/grid/grid.h"

using namespace ui;

TfWyborSkierowaniaBase::TfWyborSkierowaniaBase()
    : actOznaczNieaktualne(AddAction("Oznacz jako nieaktualne",
                                     [this] {
                                         if (!TMessageBox::Question(
                                                 "Czy na pewno oznaczyć skierowanie jako nieaktualne?", {},
                                                 Message::Icon::Warning))
                                             return;
                                         TSkierowanie::SetStatus(Field("id_skier").AsInt(), ReferralStatus::kOutdated);
                                         PostRefresh();
                                     })),
      actBezSkierowania(AddAction("Bez skierowania", [this] {
          resultValue = Variant::Null();
          Close(ModalResult::Ok);
      }))
{
    actOznaczNieaktualne.EnabledWhen([this] { return HasRow(); });
}

void TfWyborSkierowaniaBase::BuildChooser(const QString& sql, const Element& grid)
{
    SetCaption("Wybierz skierowanie");
    Query(sql).Link("idpac", Key{0}).Id("id_skier");
    dsMain.autoEdit = false;
    ActChoice.caption = "Wybierz";
    ActExit.caption = "Wyjście";
    SetContent(grid);
    SetButtons(Row{Button{ActChoice}.Primary().Default(), Button{actOznaczNieaktualne}, Spacer{},
                   Button{actBezSkierowania}, Button{ActExit}.Cancels()});
}

void TfWyborSkierowaniaBase::ActChoiceExecute()
{
    resultValue = Field("id_skier").Value();
    TfABFDSetsDlg::ActChoiceExecute();
}

void TfWyborSkierowaniaBadanieDiag::Build()
{
    BuildChooser(R"sql(
        SELECT s.id_skier, s.dt_wystawienia, CAST(concat_ws(' ', l.nazwisko, l.imie) AS varchar(60)) AS lekarz_nii,
               (SELECT b.nazwa FROM skier_badania_diag sb JOIN badania_diag b ON b.id_badania = sb.id_badania
                 WHERE sb.id_skier = s.id_skier ORDER BY sb.id_badania LIMIT 1) AS badanie
          FROM skierowanie s LEFT JOIN lekarz l ON l.id_lekarza = s.id_lekarza_kier
         WHERE s.t_elecz = 'BDXXX' AND s.status = 'W' AND s.id_pac = :idpac
         ORDER BY s.dt_wystawienia DESC, s.id_skier DESC)sql",
                 Grid{{"dt_wystawienia", 12, "Data wyst."}, {"lekarz_nii", 25, "Zlecający"}, {"badanie", 54, "Badanie"}}
                     .Proportional()
                     .OnActivate(ActChoice));
}

void TfWyborSkierowaniaBadanieLab::Build()
{
    BuildChooser(R"sql(
        SELECT s.id_skier, s.dt_wystawienia, CAST(concat_ws(' ', l.nazwisko, l.imie) AS varchar(60)) AS lekarz_nii,
               array_to_string(ARRAY(SELECT b.nazwa FROM skier_badania_lab sb
                                       JOIN badania_lab b ON b.id_badania = sb.id_badania
                                      WHERE sb.id_skier = s.id_skier ORDER BY upper(b.nazwa)), ', ') AS nazwa
          FROM skierowanie s LEFT JOIN lekarz l ON l.id_lekarza = s.id_lekarza_kier
         WHERE s.t_elecz = 'BLXXX' AND s.status = 'W' AND s.id_pac = :idpac
         ORDER BY s.dt_wystawienia DESC, s.id_skier DESC)sql",
                 Grid{{"dt_wystawienia", 12, "Data wyst."}, {"lekarz_nii", 25, "Zlecający"}, {"nazwa", 54, "Badania"}}
                     .Proportional()
                     .OnActivate(ActChoice));
}
