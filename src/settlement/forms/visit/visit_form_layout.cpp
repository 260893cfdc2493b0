#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "settlement/forms/visit/visit_form.h"

#include <QKeyEvent>

using namespace ui;

Element TfRozlUzupelnianieSwiadczen::Layout()
{
    AddAction("Nowa pozycja", [this] { NewPosition(); }).EnabledWhen([this] { return couponAccepted_; });
    AddAction("Usuń pozycję", [this] { DeletePosition(); }).EnabledWhen([this] {
        return couponAccepted_ && !positions_.IsEmpty();
    });
    AddAction("Zbiorczo wizyty wg dat", [this] { AddVisitsByDates(); }).Tag(3).EnabledWhen([this] {
        return couponAccepted_ && GetKeyValue(1).IsBlank() && dataKind_ != u"R" && dataKind_ != u"Z";
    });
    const auto accepted = [this] { return couponAccepted_ && !visitWithdrawn_; };
    return Column{
        DefaultsPanel(),
        CouponPanel(),
        Tabs{Page{"&1.  Realizacja", Column{RealisationPage()}.EnabledWhen(accepted)},
             Page{"&3.  Rozliczanie świadczeń", Column{PositionsPage()}.EnabledWhen(accepted)},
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
                                    Post([this] { CheckCouponNumber(); });
                                    return true;
                                }),
                            Label{[this] { return patientText_; }}.Stretch()}},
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

Element TfRozlUzupelnianieSwiadczen::PositionsPage()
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
