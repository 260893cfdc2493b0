#include "dictionaries/controls/words.h"
#include "core/activities/activity_data.h"
#include "core/activities/flow.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/format.h"
#include "settlement/logic/positions/grid_writes.h"
#include "settlement/forms/visit/visit_form.h"

#include <QKeyEvent>

using namespace ui;
using namespace TPF_RozlNfz_FunDod;

Element TfRozlUzupelnianieSwiadczen::Layout()
{
    // The position dialog is an activity of its own: without it there is no new position to offer.
    newPosition_ = &AddAction("Nowa pozycja", [this] { NewPosition(); })
                        .Icon("list-add")
                        .EnabledWhen([this] { return couponAccepted_ || visitWithoutCoupon_; })
                        .VisibleWhen([] { return HasFlow() && Flow().CanStart(kPositionDialog); });
    // A position that the user's data rights bar stays as it is.
    positionData_ = &AddAction("Dane pozycji", [this] {
                         if (CanModifyPosition(positions_, Purpose::Edit))
                             Flow().CallFromForm(kPositionData, *this);
                     })
                         .EnabledWhen([this] { return !positions_.IsEmpty(); })
                         .VisibleWhen([] { return HasFlow() && Flow().CanStart(kPositionData); });
    deletePosition_ = &AddAction("Usuń pozycję", [this] { DeletePosition(); }).Icon("list-remove").EnabledWhen([this] {
        return (couponAccepted_ || visitWithoutCoupon_) && !positions_.IsEmpty();
    });
    AddAction("Zbiorczo wizyty wg dat", [this] { AddVisitsByDates(); }).Tag(3).EnabledWhen([this] {
        return couponAccepted_ && GetKeyValue(1).IsBlank() && dataKind_ != u"R" && dataKind_ != u"Z";
    });
    // The card of services given to a person entitled in another country of the union.
    infoCard_ = &AddAction("Karta informacyjna", [this] {
                     Flow().StartActivity(kInformationCard, CreateActivityInput({{"opieka/id_opi", Field("id_opi")}}));
                 }).VisibleWhen([this] { return infoCardOffered_ && HasFlow() && Flow().CanStart(kInformationCard); });
    const auto accepted = [this] { return (couponAccepted_ || visitWithoutCoupon_) && !visitWithdrawn_; };
    return Column{
        DefaultsPanel(),
        pages_.TemplatePanel(),
        CouponPanel(),
        Tabs{Page{"&1.  Realizacja", Column{pages_.RealisationPages(RealisationPage())}.EnabledWhen([this, accepted] {
                 return accepted() && IsRealisation();
             })},
             Page{"&2.  Skierowanie", Column{OrderPage()}.EnabledWhen(accepted)}.Titled([this] {
                 return dataKind_ == u"R" ? QString("&2.  Recepta") : QString("&2.  Skierowanie");
             }),
             Page{"&3.  Rozliczanie świadczeń", Column{PositionsPage()}.EnabledWhen([this, accepted] {
                 return accepted() && IsRealisation();
             })},
             Page{"&4.  Dane techniczne", TechnicalPage()}},
    };
}

/// Only for coupon completion: what a new visit starts with.
Element TfRozlUzupelnianieSwiadczen::DefaultsPanel()
{
    return Group{"Dane domyślne:",
                 Row{"Komórka real.:", Combo{"dom_jos", "QOLT&JOS"}.Width(24).OnChange([this] { DefaultCellChanged(); }),
                     "Realizujący:",
                     Combo{"dom_lekarz", "QOLT&UZYTK^PERS"}.Width(28).OnChange([this] { DefaultDoctorChanged(); }),
                     "Data wizyty:", Date{"data_wizyty"}.OnChange([this] { DefaultDateChanged(); }), Spacer{}}
                     .Source(Inputs())}
        .VisibleWhen([this] { return Param() == kCouponCompletion && GetKeyValue(1).IsBlank(); });
}

Element TfRozlUzupelnianieSwiadczen::CouponPanel()
{
    return Form{
        {serviceAuthMode_ == 3 ? "Nr ś&wiadcz.:" : "Nr &kuponu:", Row{Text{"nr_kuponu"}
                                .Source(Inputs())
                                .MaxLength(22)
                                .Width(24)
                                .ReadOnlyWhen([this] { return couponAccepted_; })
                                .OnExit([this] { CheckCouponNumber(); })
                                .OnKey([this](QKeyEvent& key) {
                                    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
                                        return false;
                                    Post([this] { CouponEntered(); });
                                    return true;
                                }),
                            Button(AddAction("R", [this] { RegisterCoupon(); })
                                       .Hint("Rejestruj kupon")
                                       .EnabledWhen([this] { return !couponAccepted_ && !NumbersItself(); }))
                                .Width(4),
                            Label{[this] { return patientText_; }}.Stretch()}},
        {"Rodzaj danych:", Radio{"rodzaj_danych", {{"recepta", "R"}, {"skierowanie", "Z"}, {"realizacja", "-"}}}
                               .Source(Inputs())
                               .EnabledWhen([this] { return couponAccepted_ && dataKindChoosable_; })
                               .OnChange([this] { DataKindChosen(); })},
    };
}

Element TfRozlUzupelnianieSwiadczen::RealisationPage()
{
    return Column{
        Form{
            {"Realizujący:", Lookup{"id_lek_prow", "QOLT&UZYTK^PERS"}.Required()},
            {"Komórka:", Lookup{"idk_jos", "QOLT&JOS"}.Required()},
            {"Data realizacji:", Row{DateTime{"dt_od"}.Required(), "do", DateTime{"dt_opi_do"}, Spacer{}}},
            {"Przyjęcie:", Combo{"tryb_przyj_skier", "QOLT&TRYB_PRZYJECIA"}},
            {"", Check{"czy_rat_zycie", "Ratujące życie"}},
        },
        Group{"Rozpoznania",
              Form{
                  {"Główne:", Lookup{"rozp", "QOLT&KOD_CHOR"}},
                  {"Współistniejące 1:", Lookup{"rozp_wsp1", "QOLT&KOD_CHOR"}},
                  {"Współistniejące 2:", Lookup{"rozp_wsp2", "QOLT&KOD_CHOR"}},
                  {"Współistniejące 3:", Lookup{"rozp_wsp3", "QOLT&KOD_CHOR"}},
              }
                  .Source(Inputs())},
    };
}

/// Who ordered the service: for a realisation the referral that the patient came with, for a prescription or a
/// referral of the coupon its issuer.
Element TfRozlUzupelnianieSwiadczen::OrderPage()
{
    const auto realisation = [this] { return IsRealisation(); };
    const auto document = [this] { return !IsRealisation(); };
    return Form{
        {"Data zlecenia:", Date{"data_zlec"}},
        {"Typ zleceniodawcy:", Combo{"typ_zlec", "QOLT&TYP_ZLEC"}.VisibleWhen(realisation)},
        {"Instytucja zlecająca:", Lookup{"inst_zlec", "QOLT&INSTYTUCJA"}.VisibleWhen(realisation)},
        {"Zlecający:", Lookup{"zlecajacy", "QOLT&PERSONEL"}.VisibleWhen(realisation)},
        {"Wystawiający:", Lookup{"zlecajacy_uzy", "QOLT&UZYTK^PERS"}.VisibleWhen(document)},
        {"Komórka zlecająca:", Combo{"jos_zlec", "QOLT&JOS"}.VisibleWhen(document)},
        {"Kod resortowy VII:", Row{Text{"kodres7"}.MaxLength(4).Width(6), "VIII:", Text{"kodres8"}.MaxLength(4).Width(6),
                                   Spacer{}}},
    }
        .Source(Inputs());
}

Element TfRozlUzupelnianieSwiadczen::PositionsPage()
{
    return Column{Row{Button(*infoCard_), Button(*newPosition_), Button(*positionData_), Button(*deletePosition_), Spacer{}},
                  PositionsGrid(),
                  Row{Label{[this] { return "Suma jednostek: " + FormatNumber(UnitsTotal(), "0.####"); }}, Spacer{}}};
}

Element TfRozlUzupelnianieSwiadczen::PositionsGrid()
{
    return Grid{
        {"id_rozliczenia", 10, "Id. rozliczenia"},
        {"id_rozl_kor", 10, "Id. rozliczenia~korygowanego"},
        {"umowa_nr", 24, "Numer umowy"},
        {"umowa_rok", 10, "Rok"},
        {"miesiac", 10, "Miesiąc"},
        {"kod_prod", 16, "Produkt"},
        {"kod_jedn", 16, "Świadczenie"},
        {"wyroznik", 10, "Wyr."},
        {"krotnosc", 13, "Krotność"},
        {"liczba_wyk_jedn", 10, "Liczba wyk.~jednostek"},
        {"data_od", 10, "Data od"},
        {"data_do", 10, "Data do"},
        {"v_status", 20, "Status rozliczenia"},
        {"podst_ubezp", 65, "Podstawa ubezpieczenia", "QOLT&SL_PODST_UBEZP"},
        {"uzy_wprow", 20, "Wprowadził", "QOLT&UZYTK"},
        {"uzy_mod", 20, "Zmodyfikował", "QOLT&UZYTK"},
        {"umiejsc_uslug", 13, "Umiejscowienie"},
        {"umiejsc_pow", 13, "Powierzchnia~zęba"},
    }
        .Source(positions_)
        .WhenEmpty("Wizyta nie ma pozycji rozliczeniowych.");
}

Element TfRozlUzupelnianieSwiadczen::TechnicalPage()
{
    return Form{
        {"Data wpisania:", Row{DateTime{"data_wprow"}.ReadOnly(), "przez", Combo{"uzy_wprow", "QOLT&UZYTK"}.ReadOnly()}},
        {"Data modyfikacji:", Row{DateTime{"data_mod"}.ReadOnly(), "przez", Combo{"uzy_mod", "QOLT&UZYTK"}.ReadOnly()}},
        {"Nr wersji:", Row{Number{"akt_nr_wersji"}.ReadOnly().Width(6), "wyeksportowanej:",
                           Number{"eksp_nr_wersji"}.ReadOnly().Width(6), Spacer{}}},
    };
}
