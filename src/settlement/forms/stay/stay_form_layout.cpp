/*
 * Builds the whole screen of the stay as a tree of ui elements: Layout puts the coupon field above
 * seven tabs, and each tab's content comes from its own method. Controls are bound by column name
 * to the stay's record, except those given Source(Inputs()), which hold choices of the form only,
 * and the grids, which show the detail datasets. As() leaves a pointer to a control in a member,
 * through which the change handlers later reach it. Conditions such as EnabledWhen and VisibleWhen
 * are lambdas over the form's current state, so they belong here while the change rules they call
 * are class methods.
 */
#include "core/activities/activity_data.h"
#include "core/activities/flow.h"
#include "core/rights.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/theme.h"
#include "platform/values/format.h"
#include "settlement/forms/reports/position_colours.h"
#include "settlement/forms/stay/stay_form.h"
#include "settlement/logic/payer_codes.h"
#include "settlement/logic/positions/grid_writes.h"
#include "settlement/logic/stays/stay_writes.h"

#include <QApplication>

#include <QKeyEvent>

using namespace ui;

namespace {

// The caption comes first, the stored value second. This is the full set for all periods: it holds
// "4" beside "5" and "7", which do not apply on the same dates, so the list alone does not tell
// what may be chosen for a given admission.
const ListItems kAdmissionModes = {
    {"w trybie nagłym w wyniku przekazania przez zespół rat. med.", "2"},
    {"w trybie nagłym - inne przypadki", "3"},
    {"w trybie nagłym bez skierowania", "4"},
    {"noworodka w wyniku porodu w tym szpitalu", "5"},
    {"planowe na podstawie skierowania", "6"},
    {"planowe osoby, która skorzystała ze świadczeń poza kolejnością", "7"},
    {"przeniesienie z innego szpitala", "8"},
    {"przyjęcie osoby podlegającej obowiązkowemu leczeniu", "9"},
    {"przyjęcie przymusowe", "10"},
};

// The position in the list is not the value: there is no "5", so the fifth entry is "6" and the
// last, ninth, is "10". The entry for the patient's death must keep the value of Stays::kDeath,
// because AdmissionPage compares the field with that constant to open the cause-of-death fields.
const ListItems kDischargeModes = {
    {"zakończenie procesu terapeutyczno lub diagnostycznego", "1"},
    {"skierowanie do dalszego leczenia w lecznictwie ambulatoryjnym", "2"},
    {"skierowanie do dalszego leczenia w innym szpitalu", "3"},
    {"skierowanie do dalszego leczenia w innym niż szpital, ZOS'ie", "4"},
    {"wypisanie na własne żądanie", "6"},
    {"osoba leczona samowolnie opuściła ZOS", "7"},
    {"wypisanie na podstawie art. 22 ust. 1 pkt 3 ustawy o ZOZ", "8"},
    {"zgon pacjenta", "9"},
    {"osoba leczona, która samowolnie opuściła podmiot leczniczy", "10"},
};

// Shared by the diagnosis lookups of the admission, referral and hospital pages, which reach it
// through Disease, so a change here moves them all to another dictionary together.
constexpr const char* kDiseases = "QOLT&KOD_CHOR^ICD10";

// One list serves both the ordering and the performing doctor. The values, not the captions, end
// up in the inputs "typ_zlecajacego" and "typ_realizujacego"; for the licence number the two
// differ.
const ListItems kDoctorIdKinds = {{"Nr prawa", "NRP"}, {"PESEL", "PESEL"}, {"ID", "ID"}};

/// A typed "," in a diagnosis is the point of its code.
bool CommaIsPoint(QKeyEvent& key)
{
    // The typed text is compared, not the key code, so a comma counts whichever key produced it.
    // Any other key is reported as not handled.
    if (key.text() != u",")
        return false;
    // The event carries "." as its text because Qt's editors insert the text of a key event, not
    // its key code. Should this event come back through the same handler, the test above lets it
    // pass, so there is no endless loop.
    QKeyEvent point(QEvent::KeyPress, Qt::Key_Period, key.modifiers(), ".");
    // sendEvent delivers at once and does not take ownership, so an event on the stack is enough;
    // a posted one would have to live on the heap. With no focused widget nothing is sent.
    if (QWidget* target = qobject_cast<QWidget*>(QApplication::focusWidget()))
        QApplication::sendEvent(target, &point);
    // The original comma is reported as handled, so that it does not follow the point into the
    // field: typing "J18,1" gives "J18.1".
    return true;
}

// A diagnosis field should be made here and not with a bare Lookup, otherwise a typed comma stays
// a comma. The lookup is returned by value, so callers can go on setting it up.
Lookup Disease(const char* field)
{
    return Lookup{field, kDiseases}.Width(30).CodeWidth(8).OnKey(CommaIsPoint);
}

/// One of a row of five: the code alone, its name in the chooser.
Lookup AccompanyingCause(const char* field)
{
    // Width is set again after the 30 that Disease gives, since five of these share one row; the
    // order of the calls matters.
    return Disease(field).CodeOnly().Width(10);
}

} // namespace

Element TfRozlHospitalizacja::Layout()
{
    // The right is asked for once, while the layout is built, and the answer is copied into the
    // lambda below. A right granted or withdrawn later does not reach a form already open. Without
    // the right the positions tab is still there, but disabled.
    const bool seesPositions = Rights().HasRight(Right::ViewPositions, Refusal::Silent);
    // The coupon is locked only when the form was opened for an existing stay and the field is
    // filled. The test uses openedForNewStay_ and not IsNewStay(), because a new stay gets its key
    // on saving and its coupon must remain changeable after that. An older stay with an empty
    // coupon can still be given one.
    return Column{
        Form{{"Nr kuponu:",
              Combo{"kupon_rum_nr", "QOLT&KUPON_PUSTY_PAC"}
                  .Params({}, {}, GetKeyValue(0).AsString())
                  .AllowEmpty()
                  .As(couponPicker_)
                  .Width(24)
                  .Required()
                  .ReadOnlyWhen([this] { return !openedForNewStay_ && !Field("kupon_rum_nr").IsBlank(); })}}
            .VisibleWhen([this] { return couponRequired_; }),
        Tabs{Page{"&1. Przyjęcie / Wypis", Scroll{AdmissionPage()}},
             Page{"&2. Hospitalizacja / Rozpoznania", Scroll{HospitalPage()}}, Page{"&3. Procedury", ProceduresPage()},
             Page{"&4. Rehabilitacja", RehabilitationPage()},
             Page{"&5. Rozliczanie świadczeń", PositionsPage()}.EnabledWhen([seesPositions] { return seesPositions; }),
             Page{"&6. Przepustki", PassesPage()}, Page{"&7. Dane dodatkowe", AdditionalPage()}}
            .Stretch(),
    };
}

Element TfRozlHospitalizacja::AdmissionPage()
{
    // The discharge date opens the discharge mode and the causes of discharge. The date field
    // itself stays outside this condition, otherwise a stay without a discharge could never be
    // given one.
    const auto discharged = [this] { return !Field("dt_do").IsBlank(); };
    // Depends on the mode alone. As the mode can be chosen only once there is a discharge date,
    // the user's way to the cause of death is date, then mode, then cause.
    const auto death = [this] { return Field("tryb_wypisu") == Stays::kDeath; };
    // The admission radio is kept in admissionModes_ so that the rules can reach it after the page
    // is built. The export tick stands outside the conditions and can be set before discharge.
    return Column{
        Row{Group{"Przyjęcie",
                  Column{Form{{"Data przyjęcia:", DateTime{"dt_od"}.Required()}},
                         Group{" Tryb przyjęcia:  ",
                               Radio{"tryb_przyj_skier_k", kAdmissionModes}.Vertical().As(admissionModes_)},
                         Check{"czy_decycja_sadu", "Na podstawie decyzji sądu"},
                         Form{{"Tryb hospitalizacji:", Combo{"tryb_hosp", "QOLT&TRYB_HOSP"}.Width(30)},
                              {"Liczba dni:", Number{"liczba_dni"}.Width(6)}}}},
            ReferralGroup()},
        Group{"Wypis",
              Column{Form{{"Data wypisu:", DateTime{"dt_do"}}},
                     Group{" Tryb wypisu ", Radio{"tryb_wypisu", kDischargeModes}.Columns(3)}.EnabledWhen(discharged),
                     Form{{"Główna przyczyna wypisu:", Disease("przycz_wyp_gl")},
                          {"Przyczyny współistniejące:",
                           Row{AccompanyingCause("przycz_wyp_wsp1"), AccompanyingCause("przycz_wyp_wsp2"),
                               AccompanyingCause("przycz_wyp_wsp3"), AccompanyingCause("przycz_wyp_wsp4"),
                               AccompanyingCause("przycz_wyp_wsp5"), Spacer{}}}}
                         .EnabledWhen(discharged),
                     Form{{"Główna przyczyna zgonu:", Disease("przycz_zgonu_gl")},
                          {"Rozpoznanie sekcyjne:", Disease("rozpoznanie_sekc")}}
                         .EnabledWhen(death),
                     Check{"czy_eksport", "Czy eksport"}}},
    };
}

Element TfRozlHospitalizacja::ReferralGroup()
{
    // The kinds of identifier for the institution and the doctor live in Inputs(), not in the
    // stay's record: they say how the neighbouring lookup is used, while the lookup holds the
    // stored value. Changing a kind therefore calls a handler that works on institutionPicker_ or
    // ordererPicker_.
    return Group{
        "Skierowanie",
        Form{{"Data skierowania:", Date{"dt_skier"}},
             {"Typ zleceniodawcy:", Combo{"typ_zlec", "QOLT&TYP_ZLEC"}.AllowEmpty().Width(30)},
             {"Instytucja zlecająca:",
              Row{Combo{"typ_inst", "QOLT&CMBSLUTYPIDINST"}.Source(Inputs()).Width(12).OnChange(
                      [this] { InstitutionKindChosen(); }),
                  Lookup{"id_inst_kier", "QOLT&INST_KOD_SWIADCZ"}.Width(32).As(institutionPicker_)}},
             {"Lekarz zlecający:", Row{Choice{"typ_zlecajacego", kDoctorIdKinds}.Source(Inputs()).Width(10).OnChange(
                                           [this] { ShowDoctorBy(DoctorRole::Orderer); }),
                                       Lookup{"id_lekarza_kier", "QOLT&PERSONEL"}.Width(32).As(ordererPicker_)}},
             {"Kod res. VIII:",
              Row{Lookup{"jos_kier_kod_res8", "QOLT&KOD_RESORT8_SPEC_2"}.CodeOnly().Width(8),
                  "Kod res. VII:", Text{"jos_kier_kod_res7"}.Digits().MaxLength(4).Width(6), Spacer{}}},
             {"Rozpoznanie:", Disease("rozpoznanie_skier")}}
            .ByColumns()};
}

Element TfRozlHospitalizacja::HospitalPage()
{
    // The book and its year are shown only; the number in the book can be typed unless the form
    // numbers it by itself. Mind that "uprawnienia_po" and "uprawnienie_po" are two separate
    // columns whose names differ by one letter, each with its own dictionary.
    return Column{
        Group{
            "Hospitalizacja",
            Form{{"Księga główna:",
                  Row{Text{"nr_ksiegi"}.ReadOnly().Width(9), "Rok:", Number{"ks_glo_rok"}.ReadOnly().Width(6),
                      "Nr w księdze:",
                      Number{"ks_glo_nr"}.Width(8).ReadOnlyWhen([this] { return autoNumberMainBook_; }), Spacer{}}},
                 {"Komórka realizująca:", Lookup{"idk_jos", "QOLT&JOS"}.Width(40).As(cellPicker_).ReadOnlyWhen([this] {
                      // One position is enough to lock the cell. Positions carry an "idk_jos" of
                      // their own, shown in their grid, so the stay's cell may be changed only
                      // before the first position or after the last is deleted.
                      return !positions_.IsEmpty();
                  })},
                 {"Lekarz realizujący:",
                  Row{Choice{"typ_realizujacego", kDoctorIdKinds}.Source(Inputs()).Width(10).OnChange(
                          [this] { ShowDoctorBy(DoctorRole::Performer); }),
                      Lookup{"id_lek_prow", "QOLT&UZYTK^PERS"}.Width(32).As(performerPicker_), Spacer{}}},
                 {"Kod świadczenia:",
                  Row{Combo{"kod_swiadcz_wersja", "QOLT&FUN_OCH_ZDR_WERSJA"}.Width(14).OnChange(
                          [this] { ServiceVersionChanged(); }),
                      Lookup{"kod_swiadcz", "QOLT&FUN_OCH_ZDR_KOD_2"}.Width(30).As(serviceCode_), "Podtyp:",
                      Combo{"kod_swiadcz_podtyp", "QOLT&FUN_OCH_ZDR_PODTYP"}.AllowEmpty().Width(16), Spacer{}}},
                 {"Uprawnienie:", Row{Combo{"uprawnienia_po", "QOLT&UPRAWNIENIE_PO"}.AllowEmpty().Width(30),
                                      Combo{"uprawnienie_po", "QOLT&UPRAWNIENIE"}.AllowEmpty().Width(20), Spacer{}}},
                 {"Świadczenie zasadnicze:",
                  Row{Combo{"kod_jedn_kalk_pzh", "QOLT&JEDN_KALK^PZH"}.AllowEmpty().Width(24),
                      "Typ:", Combo{"typ_swiadcz_pzh", "QOLT&TYP_SWIADCZ^PZH"}.AllowEmpty().Width(24), Spacer{}}},
                 {"", Check{"czy_rat_zycie", "Czy ratujące życie"}}}},
        Group{"Rozpoznania",
              Form{{"Wstępne wg skutku:",
                    Row{Disease("rozp_wstepne_sk"), "kod dodatkowy:", Disease("rozp_wstepne_dod"), Spacer{}}},
                   {"Zasadnicze wg skutku:", Row{Disease("chor_zas_sk"), "wg przyczyny (V-Y):", Disease("chor_zas_vy"),
                                                 "kod dodatkowy:", Disease("chor_zas_dod"), Spacer{}}},
                   {"Współistniejące:",
                    Row{Disease("chor_wspol_1"), Disease("chor_wspol_2"), Disease("chor_wspol_3"), Spacer{}}}}},
    };
}

Element TfRozlHospitalizacja::ProceduresPage()
{
    // New procedures come through the chooser; this button does not append an empty row to the
    // grid.
    Action& add = AddAction("&Dodaj...", [this] { ChooseProcedures(); }).Icon("list-add").Hint("Dodaj procedury");
    // Three pages have an action captioned "&Usuń", so each is given a name of its own. This one
    // deletes the current row of the dataset directly, whereas positions go through
    // DeletePosition.
    Action& remove = AddAction("&Usuń", [this] { procedures_.Delete(); })
                         .Named("Usuń procedurę")
                         .Icon("list-remove")
                         .EnabledWhen([this] { return !procedures_.IsEmpty(); });
    // Despite the name, this is true while dsetMain is being edited. The year and month filters
    // are thus locked during editing and free otherwise.
    const auto browsing = [this] { return dsetMain.Editing(); };
    return Column{
        Row{"Edycja:", Combo{"edycja_icd9", "QOLT&EDYCJA_ICD9"}.Source(Inputs()).Width(16).OnChange([this] {
                // The pointer is set by As() in the grid further down, hence the test for null.
                // Only the picker's dictionary changes: this handler rewrites no procedure already
                // listed, and each row shows its edition in a column of its own.
                if (procedureCode_)
                    procedureCode_->SetDictId(GetProcedureDictKey(Classification()));
            }),
            "Rok:",
            Combo{"proc_rok", "QOLT&LATA"}.Source(Inputs()).AllowEmpty().Width(8).ReadOnlyWhen(browsing).OnChange(
                [this] { FilterProcedures(Input("proc_rok").AsString(), Input("proc_miesiac").AsString()); }),
            "Miesiąc:",
            Combo{"proc_miesiac", "QOLT&MIESIACE"}
                .Source(Inputs())
                .AllowEmpty()
                .Width(14)
                .ReadOnlyWhen(browsing)
                .OnChange([this] { FilterProcedures(Input("proc_rok").AsString(), Input("proc_miesiac").AsString()); }),
            Spacer{}, Button{add}, Button{remove}},
        Grid{Col{"kod_proc", 12, "Kod~procedury"}.Editor(
                 Lookup{"kod_proc", GetProcedureDictKey()}.CodeOnly().As(procedureCode_).OnKey([this](QKeyEvent& key) {
                     // A lambda is needed here because ProcedureCodeKey is a method, unlike the
                     // free function used for diagnoses. Its result tells the lookup whether the
                     // key has been dealt with.
                     return ProcedureCodeKey(key);
                 })),
             {"nazwa", 40, "Nazwa procedury"},
             {"klasyf_proc_edycja", 10, "Edycja"},
             Col{"krotnosc", 9, "Krotność~procedury"}.Editable(),
             Col{"dt_wykon", 17, "Data rozpoczęcia"}.Format("yyyy-mm-dd hh:nn").Editable(),
             Col{"dt_zakoncz", 17, "Data zakończenia"}.Format("yyyy-mm-dd hh:nn").Editable()}
            .Source(procedures_)
            .WhenEmpty("Hospitalizacja nie ma procedur.")
            .Stretch(),
    };
}

Element TfRozlHospitalizacja::RehabilitationPage()
{
    // The scales belong to the stay's record, the grid to the dysfunctions. The grid lists the
    // kinds from the dictionary with a tick for those chosen, so an empty grid means an empty
    // dictionary and not a patient without dysfunctions.
    return Column{
        Form{{"Czas od zachorowania (mies.):", Number{"reh_uplyw_czas"}.Width(6)},
             {"Dni od wypisu z leczenia ostrego:", Number{"reh_przyj_wypis"}.Width(6)},
             {"Skala Barthel ADL:", Number{"reh_barthel_adl"}.Width(6)},
             {"Skala ASIA:", Number{"reh_asia"}.Width(6)},
             {"Skala GMFCS:", Number{"reh_gmfcs"}.Width(6)}}
            .ByColumns(),
        // Each kind of assessment heads its group once.
        Grid{Col{"grupowanie", 40, "Ocena zaburzenia"}.Text([](const DataRow& row) {
                 // The heading relies on the flag in the row and not on a comparison with the row
                 // above, so the rows of a group must stay together. For a group of three rows the
                 // cells show the name, then two blanks; the value in the dataset is untouched.
                 return row["czy_pierwszy_w_grupie"].AsBool() ? row["grupowanie"].AsString() : QString();
             }),
             Col{"czy_wybrany", 4, " ", Tick{1, 0}}.Editable(),
             {"nazwa", 50, "Nazwa"},
             Col{"stopien", 8, "Stopień"}.Editable()}
            .Source(dysfunctions_)
            .WhenEmpty("Brak rodzajów dysfunkcji w słowniku.")
            .Stretch(),
    };
}

Element TfRozlHospitalizacja::PositionsPage()
{
    // HasFlow() must come before Flow() in the condition, as the form may be open without one. The
    // button is hidden, not greyed, when the activity cannot be started.
    Action& add = AddAction("&Nowa", [this] { NewPosition(); }).Named("Nowa pozycja").Icon("list-add").VisibleWhen([] {
        return HasFlow() && Flow().CanStart(kPositionDialog);
    });
    Action& open =
        AddAction("&Dane",
                  [this] {
                      // Whether the current position may be changed is asked at the moment of the
                      // click, since the button's own condition only checks that there is a
                      // position. The activity is given this form, whose GetSelectionData supplies
                      // the positions.
                      if (TPF_RozlNfz_FunDod::CanModifyPosition(positions_, TPF_RozlNfz_FunDod::Purpose::Edit))
                          Flow().CallFromForm(kPositionData, *this);
                  })
            .Named("Dane pozycji")
            .EnabledWhen([this] { return !positions_.IsEmpty(); })
            .VisibleWhen([] { return HasFlow() && Flow().CanStart(kPositionData); });
    Action& remove =
        AddAction("&Usuń", [this] { DeletePosition(); }).Named("Usuń pozycję").Icon("list-remove").EnabledWhen([this] {
            return !positions_.IsEmpty();
        });
    Action& jgp = AddAction("Wyznacz JGP", [this] { GroupJgp(); }).EnabledWhen([this] {
        // Grouping works on the stored stay, so it needs both a key and no unsaved change. After
        // any edit the button is off until the stay is saved.
        return !IsNewStay() && !datamgrMain.IsModified();
    });
    Action& card = AddAction("Karta informacyjna", [this] {
                       // Flow() is used without a test because the action is visible only when a
                       // flow exists. The activity receives the stay's key as "opieka/id_opi" and
                       // not the form itself, unlike the verification below.
                       Flow().StartActivity(kInformationCard, CreateActivityInput({{"opieka/id_opi", GetKeyValue(1)}}));
                   }).VisibleWhen([this] {
        // The cheap tests of the form's own state come first, and HasFlow() guards the call after
        // it. A patient with another PESEL status never sees the button.
        return !IsNewStay() && peselStatus_ == u"U" && HasFlow() && Flow().CanStart(kInformationCard);
    });
    Action& verification =
        AddAction("Weryfikacja wizyty", [this] { Flow().CallFromForm(kVerification, *this); }).VisibleWhen([this] {
            return !IsNewStay() && HasFlow() && Flow().CanStart(kVerification);
        });
    // The units are not a stored column: each cell is worked out by UnitsOf and the footer by
    // UnitsTotal, so a change in the formula must keep the two in step. Activating a row runs the
    // same action as the "&Dane" button, including its check of the position.
    return Column{
        Row{Button{add}, Button{open}, Button{remove}, Spacer{}, Button{jgp}, Button{card}, Button{verification}},
        Grid{{"idk_jos", 10, "Miejsce realizacji"},
             {"umowa_nr", 16, "Nr umowy"},
             {"kod_prod", 12, "Zakres świadczeń"},
             {"nazwa_prod_kontr", 24, "Nazwa zakresu świadczeń"},
             {"kod_jedn", 12, "Kod świadczenia"},
             {"nazwa_prod_jedn", 24, "Nazwa świadczenia"},
             {"wyroznik", 8, "Wyróżnik"},
             Col{"liczba_wyk_jedn", 14, "Liczba wyk.~jednostek"}
                 .Text([](const DataRow& row) { return FormatNumber(UnitsOf(row), "0.####"); })
                 .Right()
                 .Footer([this] { return "Suma: " + FormatNumber(UnitsTotal(), "0.####"); }),
             Col{"krotnosc", 12, "Krotność"}.Format("0.####").Footer(
                 [this] { return "Suma: " + FormatNumber(MultiplicityTotal(), "0.####"); }),
             {"data_od", 10, "Data od"},
             {"data_do", 10, "Data do"},
             {"miesiac", 10, "Miesiąc~sprawozdawczy"},
             {"v_status", 20, "Status rozliczenia", "QOLT&PS_STATUS_POZ_ROZL"},
             {"podst_ubezp", 20, "Podstawa ubezpieczenia", "QOLT&SL_PODST_UBEZP"},
             {"dok_ue_podst_re", 12, "Dokument UE"},
             // The patient's decision by its number; one given in the position dialog since the stay was read, by its
             // id.
             Col{"id_dec", 12, "Decyzja~wójta/burmistrza"}.Text([](const DataRow& row) {
                 return row["numer_dec"].IsBlank() ? row["id_dec"].AsString() : row["numer_dec"].AsString();
             }),
             {"id_rozliczenia", 10, "Id rozliczenia"},
             {"id_rozl_kor", 10, "Id. rozliczenia~korygowanego"}}
            .Source(positions_)
            .Style(position_colours::OfPosition)
            .OnActivate(open)
            .WhenEmpty("Hospitalizacja nie ma pozycji rozliczeniowych.")
            .Stretch(),
    };
}

Element TfRozlHospitalizacja::PassesPage()
{
    // The grid takes no new row by itself: a new pass starts as the next number from its day of the stay.
    Action& add = AddAction("&Dodaj",
                            [this] {
                                // Starting from 0 makes the first pass number 1 when there are
                                // none.
                                int number = 0;
                                // The highest number is sought, not the count of rows: with passes
                                // 1, 2 and 4 the next is 5, where counting would give 4 again.
                                // Deleting the last pass frees its number for the next one.
                                for (int index = 0; index < passes_.RowCount(); ++index)
                                    number = std::max(number, passes_.RowAt(index)["nr_przepustki"].AsInt());
                                // The search must be over before this, as the new row joins the
                                // dataset and becomes the current one, into which the next line
                                // writes.
                                passes_.Append();
                                passes_["nr_przepustki"] = number + 1;
                            })
                      .Named("Dodaj przepustkę")
                      .Icon("list-add");
    // Needs at least one pass, because it deletes the current row of the dataset.
    Action& remove = AddAction("&Usuń", [this] { passes_.Delete(); })
                         .Named("Usuń przepustkę")
                         .Icon("list-remove")
                         .EnabledWhen([this] { return !passes_.IsEmpty(); });
    return Column{
        Row{Spacer{}, Button{add}, Button{remove}},
        Grid{Col{"nr_przepustki", 12, "Numer przepustki"}.Editable(),
             Col{"data_od", 17, "Data rozpoczęcia"}.Format("yyyy-mm-dd hh:mm").Editable(),
             Col{"data_do", 17, "Data zakończenia"}.Format("yyyy-mm-dd hh:mm").Editable()}
            .Source(passes_)
            .WhenEmpty("Hospitalizacja nie ma przepustek.")
            .Stretch(),
    };
}

Element TfRozlHospitalizacja::AdditionalPage()
{
    // The fields here depend on no other value and have no change handler on this page. The
    // deposit receipt number is cut off at 10 characters on entry, and the transport order can be
    // emptied again.
    return Form{{"", Check{"czy_pobrano_oplate", "Pobrano opłatę"}},
                {"Nr kwitu depozytowego:", Text{"nr_kwitu_depoz"}.MaxLength(10).Width(12)},
                {"Zlecenie transportu:", Combo{"zlec_transportu", "QOLT&ZLEC_TRANSPORTU"}.AllowEmpty().Width(30)}};
}
