/*
 * Builds the whole screen for entering a visit: the actions, the coupon and service lines above,
 * and the numbered tabs below. Layout() first creates the actions and keeps pointers to them, then
 * calls the page builders, which place those actions as buttons. Controls write either to the
 * visit's record or, with Source(Inputs()), to inputs that the form itself transfers. Nearly all
 * state is read through small conditions that are asked again while the form is open, so a change
 * of coupon, data kind or positions reaches the controls without rebuilding the tree. Additional
 * parts contribute pages and panels by the place they name.
 */
#include "core/activities/activity_data.h"
#include "core/activities/flow.h"
#include "core/app_context.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/theme.h"
#include "platform/values/format.h"
#include "settlement/forms/visit/visit_form.h"
#include "settlement/logic/positions/grid_writes.h"

#include <QCoreApplication>
#include <QKeyEvent>

using namespace ui;
using namespace TPF_RozlNfz_FunDod;

namespace {

/// The identifiers by which the doctor, the ordering person, the institution and the patient are typed: each is a
/// dictionary of its own.
const ListItems kDoctorKinds = {
    {"Nr prawa", "QOLT&UZYTK^PERS_NRP"},
    {"PESEL", "QOLT&UZYTK^PERS_PESEL"},
    {"ID.", "QOLT&UZYTK^PERS"},
};
// The second string is the value stored in typ_zlecajacy; OrderingKindChosen() hands it to the
// picker as its dictionary. ChooseIdentifierKinds() compares the same strings literally, so a
// changed identifier must be changed there too.
const ListItems kOrderingKinds = {
    {"Nr prawa", "QOLT&PERSONEL_NRP"},
    {"PESEL", "QOLT&PERSONEL_PESEL"},
    {"ID.", "QOLT&PERSONEL"},
};
// ChooseIdentifierKinds() preselects one of these only where the stored institution has that
// identifier. With REGON preferred but none recorded, it falls back to QOLT&INSTYTUCJA, the last
// entry, so that entry must stay in the list. The kind chosen also sets the length that the picker
// accepts.
const ListItems kInstitutionKinds = {
    {"Kod świadcz.", "QOLT&INST_KOD_SWIADCZ"},
    {"REGON", "QOLT&INST_REGON"},
    {"NIP", "QOLT&INST_NIP"},
    {"ID.", "QOLT&INSTYTUCJA"},
};
// The patient picker is created with the first kind's dictionary, so the two should stay in step.
// Its limit of 11 characters is the length of a PESEL.
const ListItems kPatientKinds = {
    {"PESEL", "QOLT&PACJENCI_PESEL"},
    {"ID", "QOLT&PACJENCI"},
    {"Dod. ID", "QOLT&PACJENCI_DODID"},
};

/// Codes of diseases and services are written with a point; the comma of the numeric keypad gives one.
template <class Word>
Word PointForComma(Word word)
{
    // The handler is stored in the control that it refers to, so the captured reference does not
    // outlive the widget. A widget that is not a DataControl gets no handler and keeps its comma.
    return word.With([](QWidget& edit) {
        if (auto* control = dynamic_cast<DataControl*>(&edit))
            control->onKey = [&edit](QKeyEvent& key) {
                // The typed text is compared, not the key code, so a comma is caught from
                // whichever key produces it. Returning false leaves every other key to the
                // control.
                if (key.text() != u",")
                    return false;
                // The replacement keeps the event's type and modifiers. It passes through this
                // same handler again, but its text is now a point, so it is let through and does
                // not loop. sendEvent delivers it before returning and takes no ownership, which
                // is why an event on the stack will do.
                QKeyEvent point(key.type(), Qt::Key_Period, key.modifiers(), ".");
                QCoreApplication::sendEvent(&edit, &point);
                // The comma itself must count as handled; otherwise the control would receive it
                // after the point.
                return true;
            };
    });
}

} // namespace

// The order matters: PositionsPage(), OrderPage() and CouponLines() dereference the action
// pointers assigned here, so every action that has a button must be created before the pages are.
// The conditions and handlers only run later and read the form's state at that moment.
Element TfRozlUzupelnianieSwiadczen::Layout()
{
    const auto notWithdrawn = [this] { return !visitWithdrawn_; };
    // The position dialog is an activity of its own: without it there is no new position to offer.
    newPosition_ = &AddAction("Nowa pozycja", [this] { NewPosition(); })
                        .Icon("list-add")
                        .EnabledWhen([this] { return PagesOpen(); })
                        .VisibleWhen([] { return HasFlow() && Flow().CanStart(kPositionDialog); });
    // A position that the user's data rights bar stays as it is.
    positionData_ = &AddAction("Dane pozycji",
                               [this] {
                                   // The rights are asked at the click and not in the condition
                                   // below, because conditions are evaluated again after every
                                   // batch of events.
                                   if (CanModifyPosition(positions_, Purpose::Edit))
                                       Flow().CallFromForm(kPositionData, *this);
                               })
                         .EnabledWhen([this] {
                             // The emptiness test comes first so that the identifier is read only
                             // when there is a current row. Positions that come from the dental
                             // chart are not opened here.
                             return !positions_.IsEmpty() && !IsChartPosition(positions_["id_rozliczenia"].Value());
                         })
                         .VisibleWhen([] { return HasFlow() && Flow().CanStart(kPositionData); });
    // Follows the same rule for chart positions as the position data, and also needs an open form:
    // a withdrawn visit, or one whose coupon is still awaited, keeps its positions.
    deletePosition_ = &AddAction("Usuń pozycję", [this] { DeletePosition(); }).Icon("list-remove").EnabledWhen([this] {
        return PagesOpen() && !positions_.IsEmpty() && !IsChartPosition(positions_["id_rozliczenia"].Value());
    });
    // A blank second key means that the visit is not stored yet, so the series by dates can only
    // start from a new realisation.
    AddAction("Zbiorczo wizyty wg dat", [this] { AddVisitsByDates(); }).Tag(3).EnabledWhen([this] {
        return PagesOpen() && GetKeyValue(1).IsBlank() && IsRealisation();
    });
    // The card of services given to a person entitled in another country of the union.
    infoCard_ = &AddAction("Karta informacyjna", [this] {
                     // The identifier is read when the action runs, so the card gets the visit
                     // shown at that moment and not the one present when the layout was built.
                     Flow().StartActivity(kInformationCard, CreateActivityInput({{"opieka/id_opi", Field("id_opi")}}));
                 }).VisibleWhen([this] { return infoCardOffered_ && HasFlow() && Flow().CanStart(kInformationCard); });
    // The screens that these actions open are activities of their own, offered where they are installed.
    const auto offered = [](int activity) { return [activity] { return HasFlow() && Flow().CanStart(activity); }; };
    // The condition returned by offered() holds its own copy of the activity number and so stays
    // valid after Layout() returns. HasFlow() is asked before Flow() is used.
    dentalChart_ = &AddAction("Stomatologia", [this] {
                        OpenDentalChart();
                    }).EnabledWhen([this] {
                          return !visitWithdrawn_ && !IsBulk() && IsRealisation();
                      }).VisibleWhen(offered(kDentalChart));
    verification_ = &AddAction("Weryfikacja wizyty", [this] { VerifyVisit(); })
                         .EnabledWhen([this] {
                             // Both keys must be filled, so a visit that is still being entered
                             // cannot be verified; nor can one without a patient.
                             return !GetKeyValue(0).IsBlank() && !GetKeyValue(1).IsBlank() && patient_.HasValue();
                         })
                         .VisibleWhen(offered(kVisitVerification));
    // Grouping waits until the visit has an identifier above zero and no unsaved changes: after
    // editing a stored visit the action stays closed until the save. Its visibility follows the
    // position dialog, not an activity of its own.
    grouper_ = &AddAction("Wyznacz JGP", [this] { GroupVisit(); })
                    .Hint("Świadczenia JGP")
                    .EnabledWhen(
                        [this] { return !datamgrMain.IsModified() && Field("id_opi").AsInt() > 0 && !visitWithdrawn_; })
                    .VisibleWhen(offered(kPositionDialog));
    // VisitChoiceOffered() relies on overlappingVisit_, which UpdateVisitChoice() looks up when
    // the patient's or the visit's data change. The condition itself must not query the database.
    // A visit already attached closes the choice.
    visitChoice_ = &AddAction("Wybierz", [this] { ChooseVisit(); })
                        .Hint("Wybierz wizytę pacjenta")
                        .EnabledWhen([this] { return VisitChoiceOffered() && !HasAttachedVisit(); })
                        .VisibleWhen(offered(kVisitChoice));
    // The counterpart of the choice: that one needs no attached visit and this one needs one, so
    // the two are never enabled together. For a realisation the attached visit is a filled id_opi,
    // for a prescription or a referral a non-zero orderVisit_.
    detachVisit_ =
        &AddAction("Odłącz", [this] { DetachVisit(); })
             .Hint("Zapisz dane jako nową wizytę")
             .EnabledWhen([this] { return orderVisitFound_ && HasAttachedVisit() && IsInserting() && !IsBulk(); })
             .VisibleWhen(offered(kVisitChoice));
    referralChoice_ = &AddAction("&Wybierz skierowanie", [this] {
                           ChooseReferral();
                       }).EnabledWhen([this] {
                             // The same condition that locks the ordering inputs opens this
                             // action: with admission "Q" on a realisation the data come from the
                             // referral chosen, not from typing.
                             return OrderingLocked();
                         }).VisibleWhen(offered(kReferralChoice));
    AddAction("Usuń pozycję lub procedurę", [this] { DeleteRowOfPage(); }).Shortcut("Shift+F8");
    ActNew.EnabledWhen(notWithdrawn);
    // The accept that stays on the visit; a bulk save is only the one of F9.
    ActAcceptEx.caption = "Zatwierdź (Shift+F9)";
    ActAcceptEx.VisibleWhen([this] { return !IsBulk(); });
    // The two halves differ: a realisation must be stored and not withdrawn, while for a
    // prescription or a referral neither is asked. A new realisation with a blank key therefore
    // has nothing to delete, but a coupon's prescription can be deleted with the same blank key.
    ActDelete.EnabledWhen([this] { return (!GetKeyValue(1).IsBlank() && !visitWithdrawn_) || !IsRealisation(); });

    // Some conditions stand on the page and others on the column inside it, so they govern
    // different elements. The second page depends on the admission: for an open realisation "S" or
    // "Q" opens its contents and any other value closes them, while a prescription or a referral
    // needs only PagesOpen(). Its title is a function because the data kind can change while the
    // form is open.
    std::vector<Page> pages = {
        Page{"&1.  Realizacja", RealisationPage()}.EnabledWhen([this] { return PagesOpen() && IsRealisation(); }),
        Page{"&2.  Skierowanie", Column{OrderPage()}.EnabledWhen([this] { return OrderPageOpen(); })}.Titled(
            [this] { return dataKind_ == u"R" ? QString("&2.  Recepta") : QString("&2.  Skierowanie"); }),
        Page{"&3.  Rozliczanie świadczeń",
             Column{PositionsPage()}.EnabledWhen([this] { return PagesOpen() && IsRealisation(); })},
        Page{"&4.  Dane techniczne", TechnicalPage()}.EnabledWhen([this] { return IsRealisation(); }),
        Page{"&5. Tekst do wydruku", PrintTextPage()}.VisibleWhen(
            [this] { return printOnCoupon_ && Field("id_opi").IsBlank(); }),
    };
    // Pages of the parts go after the built-in ones, so the built-in pages keep their positions
    // whichever parts are present. The vector returned is a temporary that lives until the loop
    // ends, so its pages can be moved out.
    for (Page& page : PartPages(VisitFormPart::Place::FormPage))
        pages.push_back(std::move(page));
    return Column{
        DefaultsPanel(),
        PartPanels(VisitFormPart::Place::AbovePanel),
        // The coupon and the service share their captions' column.
        Form{[this] {
            // The lambda is called at once, only to join two lists into one form; two separate
            // forms would each align their own captions.
            std::vector<FormLine> lines = CouponLines();
            std::ranges::move(ServiceLines(), std::back_inserter(lines));
            return lines;
        }()},
        Tabs{std::move(pages)}.OnChange([this](int page) { currentPage_ = page; }),
    };
}

// Collects the pages of the parts that name the given place, in the order of parts_. The parts are
// asked once, while the layout is built, so parts_ must be filled before Layout() runs. A place
// that no part names gives an empty list, and the callers then add nothing.
std::vector<Page> TfRozlUzupelnianieSwiadczen::PartPages(VisitFormPart::Place place)
{
    std::vector<Page> pages;
    for (const std::unique_ptr<VisitFormPart>& part : parts_)
        if (part->Where() == place)
            pages.emplace_back(part->Title(), part->Layout());
    return pages;
}

Element TfRozlUzupelnianieSwiadczen::PartPanels(VisitFormPart::Place place)
{
    Elements panels;
    for (const std::unique_ptr<VisitFormPart>& part : parts_)
        if (part->Where() == place)
            panels.push_back(part->Layout());
    // Without a matching part an empty element is returned instead of a column with no content.
    return panels.empty() ? Element() : Element(Column{std::move(panels)});
}

/// Only for coupon completion: what a new visit starts with.
Element TfRozlUzupelnianieSwiadczen::DefaultsPanel()
{
    // These defaults are inputs, not fields of the visit. LoadDocumentOrder() copies the doctor,
    // the date and the cell into the ordering data when the coupon has no document yet. The cell
    // is locked once positions exist and the visit's cell equals the default; if the visit's cell
    // differs, the default stays open. The cells offered are those of the working year.
    return Group{"Dane domyślne:",
                 Row{"Komórka real.:",
                     Combo{"dom_jos", "QOLT&JOS"}
                         .Params(QString::number(AppCtxGeneral().GetWorkYear()))
                         .Width(24)
                         .OnChange([this] { DefaultCellChanged(); })
                         .EnabledWhen([this] { return !DefaultCellLocked(); }),
                     "Realizujący:",
                     Combo{"dom_lekarz", "QOLT&UZYTK^PERS"}.Width(28).OnChange([this] { DefaultDoctorChanged(); }),
                     "Data wizyty:", Date{"data_wizyty"}.OnChange([this] { DefaultDateChanged(); }), Spacer{}}
                     .Source(Inputs())}
        .VisibleWhen([this] { return Param() == kCouponCompletion && GetKeyValue(1).IsBlank() && !couponKnown_; });
}

// The caption of the number is chosen once, when the lines are built, so serviceAuthMode_ must be
// known before Layout(). The visibility of the lines is asked again later.
std::vector<FormLine> TfRozlUzupelnianieSwiadczen::CouponLines()
{
    // The patient's text appears in one place at a time: beside the coupon number, or beside the
    // picker while the patient is chosen on the form.
    const auto patientLabel = [this] { return !PatientPickerShown(); };
    // The patients selected have their coupons given at the save.
    const auto single = [this] { return !bulkForSelection_; };
    return {
        {serviceAuthMode_ == 3 ? "Nr ś&wiadcz.:" : "Nr &kuponu:",
         Row{Text{"nr_kuponu"}
                 .Source(Inputs())
                 .MaxLength(22)
                 .Width(24)
                 .ReadOnlyWhen([this] { return couponAccepted_; })
                 .OnExit([this] { CheckCouponNumber(); })
                 .OnKey([this](QKeyEvent& key) {
                     // Key_Return is the main Enter and Key_Enter the one of the numeric keypad;
                     // both confirm the number.
                     if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
                         return false;
                     // Posted instead of called directly, so that the key event is finished before
                     // the coupon's handling changes the form around the field.
                     Post([this] { CouponEntered(); });
                     return true;
                 }),
             Button(AddAction("R", [this] { RegisterCoupon(); })
                        .Hint("Rejestruj kupon")
                        .VisibleWhen([this] { return serviceAuthMode_ == 2; })
                        .EnabledWhen([this] {
                            // The field accepts 22 characters but only a number of exactly 20 can
                            // be registered. Surrounding spaces do not count: 20 characters and a
                            // trailing space pass, 21 characters do not.
                            return !couponAccepted_ && !visitWithdrawn_ && GetCouponNumber().trimmed().size() == 20;
                        }))
                 .Width(4),
             Label{[this] { return PatientLine(); }}.Stretch().VisibleWhen(patientLabel)}
             .VisibleWhen(single)},
        {"Pa&cjent:",
         Row{Choice{"typ_pac", kPatientKinds}.Source(Inputs()).Width(10).OnChange([this] { PatientKindChosen(); }),
             Lookup{"pacjent", "QOLT&PACJENCI_PESEL"}
                 .Source(Inputs())
                 .As(patientPicker_)
                 .Width(40)
                 .OnChange([this] { PatientChosen(); })
                 .With([](TtvSluEdit& edit) { edit.setMaxLength(11); }),
             Label{[this] { return PatientLine(); }}.Stretch()}
             .VisibleWhen([this, single] { return single() && PatientPickerShown(); })},
        {"Wizyta:",
         Row{Number{"id_opi"}.ReadOnly().Width(10).OnKey([this](QKeyEvent& key) {
                 if (key.key() != Qt::Key_F2)
                     return false;
                 // Runs the same action as the button beside the field, which is another reason
                 // for visitChoice_ to exist before these lines are used.
                 visitChoice_->Execute();
                 return true;
             }),
             Button(*visitChoice_), Button(*detachVisit_), Spacer{}}
             .VisibleWhen([this, single] { return single() && (IsRealisation() || !Field("id_opi").IsBlank()); })},
    };
}

/// The patient and the age on the visit's day; an archived patient in red.
QString TfRozlUzupelnianieSwiadczen::PatientLine() const
{
    // The text is escaped before the markup is added, since the line may be shown as rich text: a
    // "<" in the data must appear as a character, while the span's own tags must stay tags. With
    // patientText_ "X" and ageText_ "40" the line is "X, wiek: 40"; without an age the suffix is
    // left out.
    const QString line = (ageText_.isEmpty() ? patientText_ : patientText_ + ", wiek: " + ageText_).toHtmlEscaped();
    // Both values go into one arg() call, which replaces the markers in a single pass, so a "%1"
    // inside the patient's text is not taken for a marker.
    return patientArchived_ ? QString("<span style='color:%1'>%2 (archiwalny)</span>").arg(theme::kDanger.name(), line)
                            : line;
}

/// The diagnosis, what the coupon carries and how the patient came.
std::vector<FormLine> TfRozlUzupelnianieSwiadczen::ServiceLines()
{
    const auto open = [this] { return PagesOpen(); };
    // The admission chosen in the last line steers other controls: "S" or "Q" opens the ordering
    // page of a realisation, and "Q" also locks its inputs.
    return {
        {"Rozpozn.:", Row{PointForComma(Lookup{"rozp", "QOLT&KOD_CHOR"}.Source(Inputs()).Width(40)),
                          Label{"*"}.VisibleWhen([this] { return DiagnosisMarked(); }), Spacer{}}
                          .EnabledWhen(open)},
        {"Rodzaj danych:", Radio{"rodzaj_danych", {{"recepta", "R"}, {"skierowanie", "Z"}, {"realizacja", "-"}}}
                               .Columns(3)
                               .Source(Inputs())
                               .EnabledWhen([this, open] {
                                   // PagesOpen() is also true for a visit without a coupon and for
                                   // a bulk entry, so the accepted coupon is asked for separately.
                                   // The choice has consequences: DataKindChosen() deletes all
                                   // positions when "R" or "Z" is picked, and treats "-" as an
                                   // empty data kind, which is a realisation.
                                   return open() && couponAccepted_ && dataKindChoosable_ && serviceAuthMode_ == 1;
                               })
                               .OnChange([this] { DataKindChosen(); })},
        {"Przyjęcie:", Row{Combo{"tryb_przyj_skier", "QOLT&TRYB_PRZYJECIA"}.Width(28),
                           "Tryb przyj.:", Combo{"tryb_przyj_amb", "QOLT&TRYB_PRZYJ_AMB"}.Width(28), Spacer{}}
                           .VisibleWhen([this] { return IsRealisation(); })
                           .EnabledWhen(open)},
    };
}

Element TfRozlUzupelnianieSwiadczen::RealisationPage()
{
    // The parts' pages come before the diagnoses, while the parts of the outer level follow the
    // basic data.
    std::vector<Page> basicData = PartPages(VisitFormPart::Place::BasicDataPage);
    basicData.push_back(Page{"2. Rozpoznania", DiagnosesPage()});
    std::vector<Page> pages = {Page{"1.1. Dane podstawowe", Column{RealisationData(), Tabs{std::move(basicData)}}}};
    for (Page& page : PartPages(VisitFormPart::Place::RealisationPage))
        pages.push_back(std::move(page));
    return Tabs{std::move(pages)};
}

Element TfRozlUzupelnianieSwiadczen::RealisationData()
{
    // The pickers kept through As() are changed later by handlers: DoctorKindChosen(), for
    // example, switches the dictionary of doctor_. A booking locks the doctor, the cell and both
    // dates; a bulk entry by dates locks only the dates. The length of a visit, 5 to 60 minutes,
    // is asked only for a bulk entry over selected patients that does not go by dates. The
    // document of an additional entitlement opens once the entitlement is filled.
    return Form{
        {"&Realizujący:",
         Row{Choice{"typ_real", kDoctorKinds}.Source(Inputs()).Width(10).OnChange([this] { DoctorKindChosen(); }),
             Lookup{"id_lek_prow", "QOLT&UZYTK^PERS"}.As(doctor_).Required().Stretch().EnabledWhen(
                 [this] { return !visitHasAppointment_; })}},
        {"&Komórka realizująca:",
         Lookup{"idk_jos", "QOLT&JOS"}.As(cell_).Required().OnChange([this] { CellChanged(); }).EnabledWhen([this] {
             // Positions lock the cell only when it is filled. With positions present and a blank
             // cell the field stays open, since it is required and could not be completed
             // otherwise.
             return !CellLocked();
         })},
        {"&Data realizacji od:",
         Row{DateTime{"dt_od"}.Required().EnabledWhen([this] { return !StartLocked(); }),
             "do:", Date{"dt_opi_do"}.EnabledWhen([this] { return !EndLocked(); }),
             "Liczba dni:", Number{"liczba_dni"}.Width(5),
             Row{"Długość &wizyty:", Number{"dl_wizyty"}.Source(Inputs()).Range(5, 60).Spin().Width(5), "min"}
                 .VisibleWhen([this] { return bulkForSelection_ && !bulkByDates_; }),
             Spacer{}}},
        {"&Kod świadczenia:",
         Row{PointForComma(Lookup{"kod_swiadcz", "QOLT&FUN_OCH_ZDR_KOD_2"}.As(serviceCode_).Width(30)),
             "Wersja:", Combo{"kod_swiadcz_wersja", "QOLT&FUN_OCH_ZDR_WERSJA"}.Width(12).OnChange([this] {
                 ServiceVersionChanged();
             }),
             "Podtyp świadczenia:", Combo{"kod_swiadcz_podtyp", "QOLT&FUN_OCH_ZDR_PODTYP"}.AllowEmpty().Width(16),
             Spacer{}}},
        {"Wizyta:",
         Row{Combo{"r_wizyty", "QOLT&WIZYTA"}.Width(24).OnChange([this] { VisitKindChanged(); }),
             Row{"Nr umowy POZ:", Combo{"umowa_nr_nfz", "QOLT&PS_UMOWY^POZ"}.As(pozContract_).Width(24)}.VisibleWhen(
                 [this] { return PozVisit(); }),
             Spacer{}}},
        {"Upraw. dod.:", Row{Combo{"uprawnienia_po", "QOLT&UPRAWNIENIE_PO"}.AllowEmpty().Width(20).OnChange(
                                 [this] { EntitlementChanged(); }),
                             Lookup{"id_dok_inne", "QOLT&PAC_INNE_UBEZP"}.Width(24).EnabledWhen(
                                 [this] { return !Field("uprawnienia_po").IsBlank(); }),
                             "Uprawnienie:", Combo{"uprawnienie_po", "QOLT&UPRAWNIENIE"}.AllowEmpty().Width(20)}},
        {"&Sesja:", Lookup{"id_sesja", "QOLT&PS_SESJE_PSYCH"}.As(session_).Width(30)},
        {"", Row{Check{"czy_rat_zycie", "Czy ratujące życie"}, Check{"czy_eksport", "Czy eksport"}, Spacer{}}},
    };
}

Element TfRozlUzupelnianieSwiadczen::DiagnosesPage()
{
    // Captions and inputs are paired by index, so a change in the order of kDiagnosisInputs must
    // be repeated here. An added input needs its caption as well, because the array takes its size
    // from the inputs and the missing entries would be null.
    constexpr std::array<const char*, kDiagnosisInputs.size()> captions = {
        "Główne:", "Współistniejące 1:", "Współistniejące 2:", "Współistniejące 3:"};
    std::vector<FormLine> lines;
    for (size_t i = 0; i < kDiagnosisInputs.size(); ++i)
        lines.push_back({captions[i], PointForComma(Lookup{kDiagnosisInputs[i], "QOLT&KOD_CHOR"})});
    // The source is set on the form and applies to all the diagnosis pickers, which therefore edit
    // the form's inputs and not the visit's fields.
    return Form{std::move(lines)}.Source(Inputs());
}

/// Who ordered the service: for a realisation the referral that the patient came with, for a prescription or a
/// referral of the coupon its issuer.
Element TfRozlUzupelnianieSwiadczen::OrderPage()
{
    const auto realisation = [this] { return IsRealisation(); };
    const auto document = [this] { return !IsRealisation(); };
    // Here "open" means that the ordering data are not taken over from a continued referral. It is
    // always true for a prescription or a referral, because OrderingLocked() requires a
    // realisation.
    const auto open = [this] { return !OrderingLocked(); };
    // The handlers that propose values return early while loadingInputs_ is set, so loaded data
    // are not overwritten by defaults. Otherwise a choice can replace what was typed: changing the
    // ordering cell writes its resort code VII, or "000" where none is found, but replaces code
    // VIII only when the cell has one. The referral's number names dsMain itself because the
    // form's source is the inputs.
    return Form{
        {"Typ zleceniodawcy:", Combo{"typ_zlec", "QOLT&TYP_ZLEC"}.VisibleWhen(realisation).EnabledWhen(open)},
        {"Instytucja zlecająca:",
         Row{Choice{"typ_inst", kInstitutionKinds}.Width(12).OnChange([this] { InstitutionKindChosen(); }),
             Lookup{"inst_zlec", "QOLT&INSTYTUCJA"}
                 .As(institution_)
                 .Stretch()
                 .OnChange([this] { InstitutionChanged(); })
                 .EnabledWhen([this] { return !InstitutionLocked(); })}
             .VisibleWhen(realisation)},
        {"Zlecający:", Row{Choice{"typ_zlecajacy", kOrderingKinds}.Width(12).OnChange([this] { OrderingKindChosen(); }),
                           Lookup{"zlecajacy", "QOLT&PERSONEL"}
                               .As(orderingPerson_)
                               .Stretch()
                               .OnChange([this] { OrderingPersonChanged(); })
                               .EnabledWhen(open)}
                           .VisibleWhen(realisation)},
        {"Wystawiający:", Lookup{"zlecajacy_uzy", "QOLT&UZYTK^PERS"}.VisibleWhen(document).OnChange(
                              [this] { OrderingPersonChanged(); })},
        {"Kod res. cz. VIII/VII:", Row{Text{"kodres8"}.Digits().MaxLength(4).Width(6).EnabledWhen(open), "/",
                                       Text{"kodres7"}.Digits().MaxLength(4).Width(6).EnabledWhen(open), Spacer{}}
                                       .VisibleWhen([this] { return dataKind_ != u"R"; })},
        {"Data zlecenia:", Date{"data_zlec"}.EnabledWhen(open).OnChange([this] { OrderDateChanged(); })},
        {"Komórka zlecająca:",
         Combo{"jos_zlec", "QOLT&JOS"}.VisibleWhen(document).OnChange([this] { OrderingCellChanged(); })},
        {"Skierowanie: ",
         Row{Number{"id_opi_skier"}.Source(dsMain).ReadOnly().Width(10), Button(*referralChoice_), Spacer{}}
             .VisibleWhen(realisation)},
    }
        .Source(Inputs());
}

Element TfRozlUzupelnianieSwiadczen::PositionsPage()
{
    // The total is a function, so it follows the positions as they change. Its format shows at
    // most four decimals and drops trailing zeros.
    return Column{Row{Button(*infoCard_), Button(*newPosition_), Button(*positionData_), Button(*deletePosition_),
                      Button(*dentalChart_), Button(*verification_), Button(*grouper_), Spacer{}},
                  PositionsGrid(),
                  Row{Label{[this] { return "Suma jednostek: " + FormatNumber(UnitsTotal(), "0.####"); }}, Spacer{}}};
}

Element TfRozlUzupelnianieSwiadczen::PositionsGrid()
{
    // The grid shows positions_, the same rows whose current id_rozliczenia the position actions
    // test, and whose presence locks the visit's cell. An optional last value names the dictionary
    // that the column's codes belong to.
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
        {"z_diagramu", 12, "Z diagramu"},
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
    // Everything here is read-only: the page reports who entered and changed the visit and which
    // version was exported, and offers no input.
    return Form{
        {"Data wpisania:",
         Row{DateTime{"data_wprow"}.ReadOnly(), "przez", Combo{"uzy_wprow", "QOLT&UZYTK"}.ReadOnly()}},
        {"Data modyfikacji:", Row{DateTime{"data_mod"}.ReadOnly(), "przez", Combo{"uzy_mod", "QOLT&UZYTK"}.ReadOnly()}},
        {"Nr wersji:", Row{Number{"akt_nr_wersji"}.ReadOnly().Width(6),
                           "wyeksportowanej:", Number{"eksp_nr_wersji"}.ReadOnly().Width(6), Spacer{}}},
    };
}

/// What a coupon printed for the visit says where it has no procedures and no positions.
Element TfRozlUzupelnianieSwiadczen::PrintTextPage()
{
    // The limit of ten lines is stated both in the memo's setting and in the last label, so the
    // two must be changed together.
    return Column{
        Memo{"tekst_wydruku"}.Source(Inputs()).Lines(10).Stretch(),
        Label{"Tekst jest drukowany w części opisowej świadczenia w przypadku braku procedur oraz produktów "
              "jednostkowych."}
            .Wrapped(),
        Label{"Maksymalna liczba drukowanych lini wynosi 10."},
    };
}
