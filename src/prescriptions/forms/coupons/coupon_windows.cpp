/*
 * Runs the windows that print, register, cancel and restore coupons. Printing starts in
 * PrintPatientCoupons, which uses the inserted insurance card to settle whose coupons they are and
 * hands patient, card and duplicate number to the print dialog as its keys. That dialog works on
 * three kinds of coupon, numbered 0 to 2 across its settings, field names and counts, and passes
 * over a kind that shares the common format. The registering and cancelling windows stay open
 * after a success, ready for the next number.
 */
#include "prescriptions/forms/coupons/coupon_windows.h"

#include "core/activities/running_activity.h"
#include "core/app_context.h"
#include "core/message_box.h"
#include "core/rights.h"
#include "data/db.h"
#include "data/settings/installation.h"
#include "data/settings/setting.h"
#include "data/settings/staff_defaults.h"
#include "dictionaries/controls/words.h"
#include "patients/logic/coupon_numbers.h"
#include "patients/logic/coupons.h"
#include "patients/logic/insurance_card.h"
#include "patients/logic/patient_records.h"
#include "platform/ui/layout.h"
#include "platform/ui/leaving.h"
#include "platform/ui/markup.h"
#include "platform/values/format.h"
#include "prescriptions/prints/coupons/coupon_engine.h"
#include "shell/activity.h"

using namespace ui;

namespace {

// Narrower than the 999 that the fields accept, so Print has to check it; its messages spell the
// number out.
constexpr int kMostCoupons = 100;
// Indexed by kind, like the array below. The order has to match settings_ in Build and the values
// of CouponKind, since kinds are cast to it.
const char* const kCountFields[] = {"liczba", "liczba_ew", "liczba_sk"};
const char* const kWithoutPrintFields[] = {"bez_wydruku", "bez_wydruku_ew", "bez_wydruku_sk"};

constexpr TextSetting GetLastUnit{"ORGANIZACJA.KUPON\\PORADNIA", "U"};
constexpr TextSetting GetLastContract{"ORGANIZACJA.KUPON\\UMOWA", "U"};
constexpr TextSetting GetLastDoctor{"ORGANIZACJA.KUPON\\LEKARZ", "U"};
constexpr Switch IsCurrentUnitsOnly{"ORGANIZACJA.KUPON\\TYLKO_AKTUALNE_JOS", "U"};
constexpr TextSetting GetRegistrationUnit{"ORGANIZACJA.KUPON\\REJESTRACJA", "U"};
constexpr TextSetting GetAuthorisationKind{GetAuthorizationKind.key, "X", "1"};

QString PatientHeader(int patient)
{
    const db::Result found = db::Rows(R"sql(
        SELECT left(concat_ws(' ', nazwisko, imiona), 150) AS nii, plec FROM pacjent WHERE id_pac = :0)sql",
                                      patient);
    if (found.IsEmpty())
        return {};
    return Markup(" <B>%1</B> (%2)", found[0]["nii"].AsString(), found[0]["plec"].AsString());
}

/// The register keeps card numbers as numbers, without their leading zeros.
bool IsSameCard(QString read, QString stored)
{
    // Both texts are copies, so the callers keep their zeros. A card read as 000123 matches a
    // stored 123.
    while (read.startsWith('0'))
        read.remove(0, 1);
    while (stored.startsWith('0'))
        stored.remove(0, 1);
    return read == stored;
}

/// The extra kinds printed on the common format have no group, nor fields, of their own.
bool HasOwnGroup(int kind)
{
    // Kind 0 falls through to true, so at least one group is shown.
    if (kind == 1)
        return !TKuponUstawienia::IsEwCommonFormat();
    if (kind == 2)
        return !TKuponUstawienia::IsSkCommonFormat();
    return true;
}

QString WorkYear()
{
    return QString::number(AppCtxGeneral().GetWorkYear());
}

} // namespace

// --- Printing

void PrintPatientCoupons(TBryRunningActivity& activity, int patient)
{
    QString card;
    QString duplicate;
    // For free coupons the reader is not consulted, and the dialog gets an empty card number.
    if (patient != 0) {
        const db::Result found = db::Rows(R"sql(
            SELECT nr_karty_ubezp::text AS karta, nr_dupl_karty_ub FROM pacjent WHERE id_pac = :0)sql",
                                          patient);
        const QString own = found.IsEmpty() ? QString() : found[0]["karta"].AsString();
        // The card is read only for a patient with a number on record; without one the coupons are
        // printed as if no card were inserted.
        if (!own.isEmpty() && TCzytnikKartUbezp::IsInitialized()) {
            try {
                const TSDanePacjentaZKarty read = TCzytnikKartUbezp::ReadPatientData();
                card = read.cardNumber;
                duplicate = read.duplicateNumber;
            } catch (const ECzytnikKartUbezpException&) {
                // A card that cannot be read counts as no card and does not stop the printing.
                card.clear();
            }
        }
        if (!card.isEmpty() && !IsSameCard(card, own)) {
            // Yes moves the printing to the card's owner, No keeps the listed patient and forgets
            // the card, and Cancel ends without opening the dialog.
            const Answer answer = TMessageBox::YesNoCancel(
                "Włożona karta pacjenta nie jest kartą pacjenta wybranego z listy.\r\n\r\n"
                "Czy chcesz wydrukować kupony dla pacjenta z karty?\r\n"
                "Tak - wydrukowane zostaną kupony dla pacjenta z karty.\r\n"
                "Nie - wydrukowane zostaną kupony dla pacjenta wybranego z listy.\r\n"
                "Anuluj - nie zostaną wydrukowane kupony.");
            if (answer == Answer::Cancel)
                throw Abort();
            if (answer == Answer::Yes) {
                patient = TPF_Pacjent_FunDod::FindPatientByCardNumber(card);
                if (patient == 0)
                    throw Error("W bazie nie odnaleziono pacjenta, do którego należy włożona karta ubezpieczenia.");
            } else {
                // From here on an empty number means coupons without a card: the validity check is
                // skipped and Print does not ask for the card again.
                card.clear();
            }
        }
        if (!card.isEmpty()) {
            // Checked after the question of ownership, so it concerns only a card that will really
            // be used. An invalid card needs both the right and a confirmation.
            if (const auto invalid = TPF_Pacjent_FunDod::GetCardInvalidationReason(card, duplicate)) {
                if (!Rights().HasRight(Right::PrintCouponsForInvalidCard))
                    throw Error(Format("Włożona karta ubezpieczenia jest nieważna (powód: %s).\r\n"
                                       "Wydruk kuponów jest niemożliwy.",
                                       invalid->reason));
                if (!TMessageBox::Question(Format("Włożona karta ubezpieczenia jest nieważna (powód: %s).\r\n"
                                                  "Czy na pewno chcesz wydrukować kupon?",
                                                  invalid->reason)))
                    throw Abort();
            }
        }
    }
    // The patient may by now be the card's owner instead of the one selected in the list.
    Modal<TfKuponWydruk>().With({.keys = {patient, card, duplicate}, .start = Op::None, .allow = {}})(activity);
}

// Both are defined where TKuponUstawienia is a complete type, which the unique_ptrs in settings_
// need to delete their objects.
TfKuponWydruk::TfKuponWydruk() = default;
TfKuponWydruk::~TfKuponWydruk() = default;

void TfKuponWydruk::Build()
{
    // The position is the kind's number, used as an index throughout the dialog.
    settings_ = {std::make_unique<TKuponUstawienia>(CouponKind::Plain),
                 std::make_unique<TKuponUstawienia>(CouponKind::Visit),
                 std::make_unique<TKuponUstawienia>(CouponKind::Referral)};
    const bool personal = !CardNumber().isEmpty();
    SetCaption(Patient() == 0 ? "Wydruk kuponów wolnych"
                              : personal ? "Wydruk kuponów spersonalizowanych" : "Wydruk kuponów wolnych pacjenta");
    // One kind that prints the contract number is enough to show the row. When none does,
    // contracts_ stays null. The doctor's row follows the same pattern.
    const bool contract = std::ranges::any_of(settings_, [](const auto& s) { return s->PrintContractNumber(); });
    const bool doctor = std::ranges::any_of(
        settings_, [](const auto& s) { return s->PrintDoctorData() || s->PrintLicenceBarcode(); });
    const bool ewShared = !HasOwnGroup(1);
    const bool skShared = !HasOwnGroup(2);

    Action& print = AddAction("Drukuj", [this] { Print(); }).Icon("document-print").Shortcut("F9");
    // A free coupon has no patient to look up, so the header is fixed text.
    const QString header = Patient() == 0 ? QString(" <B>Kupon wolny</B>") : PatientHeader(Patient());
    SetContent(Column{
                   Label{header}.Title(),
                   Form{
                       {"Poradnia:", Row{Combo{"poradnia", "QOLT&JOS"}.As(units_).OnChange([this] { UnitChanged(false); }),
                                         Check{"biezacy_rok", "Bieżący rok"}.Hint("Tylko poradnie z bieżącego roku").OnChange([this] {
                                             units_->SetDictPar1(Input("biezacy_rok").AsBool() ? WorkYear() : QString());
                                         })}},
                       contract ? FormLine{{"Umowa:", Combo{"umowa", "QOLT&PS_UMOWY^JOS"}.AllowEmpty().As(contracts_)}}
                                : FormLine{Spacer{}},
                       doctor ? FormLine{{"Lekarz:", Combo{"lekarz", "QOLT&LEKARZ_KUPON_JOS"}.AllowEmpty().OnChange([this] {
                                             // True lets the doctor's defaults replace the unit
                                             // and contract; the unit's own handler passes false.
                                             UnitChanged(true);
                                         })}}
                              : FormLine{Spacer{}},
                   },
                   Label{"Nie wybrano Lekarza. Wydruk nie będzie Receptą"}.Warning().VisibleWhen([this] {
                       return Input("lekarz").IsBlank() && CardNumber().isEmpty() && GetAuthorisationKind() == u"1";
                   }),
                   KindGroup(0, ewShared && skShared ? QString() : QString("Kupony (recepty)")),
                   ewShared ? Element() : KindGroup(1, "Kupony (ewidencja)"),
                   skShared ? Element() : KindGroup(2, "Kupony (skierowania)"),
               }
                   .Source(Inputs()));
    SetButtons(Row{Spacer{}, Button{print}.Primary().Default(), Button{"Wyjście (Alt-F4)", ModalResult::Cancel}.Cancels()});
}

Element TfKuponWydruk::KindGroup(int kind, const QString& caption)
{
    // Alone, the count cannot go below one.
    const int least = HasOwnGroup(1) || HasOwnGroup(2) ? 0 : 1;
    // With several groups 0 is allowed, so that a kind can be left out of the printing.
    const Element body = Form{
        {"Liczba kuponów do wydruku:", Number{kCountFields[kind]}.Range(least, 999).Width(4).Spin()},
        {"", Check{kWithoutPrintFields[kind], "Tylko generacja numerów kuponów (bez wydruku)"}},
    };
    // The caption is empty only when the plain kind stands alone, and a frame around it would be
    // pointless.
    return caption.isEmpty() ? body : Element(Group{caption, body});
}

void TfKuponWydruk::IntActInitiateExecute()
{
    for (int kind = 0; kind < 3; ++kind) {
        // A kind on the common format has no fields on the form to fill.
        if (!HasOwnGroup(kind))
            continue;
        // A starting value only: UnitChanged below replaces it when a unit is remembered.
        Input(kCountFields[kind]) = 1;
        Input(kWithoutPrintFields[kind]) = settings_[size_t(kind)]->WithoutPrintout();
    }
    Input("biezacy_rok") = IsCurrentUnitsOnly();
    // The list is limited to the work year before the remembered unit is put in.
    if (Input("biezacy_rok").AsBool())
        units_->SetDictPar1(WorkYear());
    Input("poradnia") = GetLastUnit();
    Input("umowa") = GetLastContract();
    Input("lekarz") = GetLastDoctor();
    // False keeps the remembered unit and contract, which the doctor's defaults could otherwise
    // replace. The call still loads the counts and the contract list for that unit.
    UnitChanged(false);
}

void TfKuponWydruk::UnitChanged(bool doctorChanged)
{
    // Picking a doctor can move the unit, but picking a unit never changes the doctor. Empty
    // defaults leave the fields as they are.
    if (doctorChanged && !Input("lekarz").IsBlank()) {
        const TParDomPers defaults = TPF_SysAdmin_FunDod::LoadStaffDefaults(Input("lekarz").AsInt());
        if (!defaults.Jos.isEmpty())
            Input("poradnia") = defaults.Jos;
        if (!defaults.UmowaNr.isEmpty())
            Input("umowa") = defaults.UmowaNr;
    }
    // Read only now, because the doctor's default may just have replaced it.
    const QString unit = Input("poradnia").AsString();
    if (!unit.isEmpty())
        for (int kind = 0; kind < 3; ++kind) {
            if (!HasOwnGroup(kind))
                continue;
            const QMap<QString, int> counts = TPF_Pacjent_FunDod::GetCouponCopyCounts(CouponKind(kind));
            // A unit without a stored count gets the default. A stored 3 is shown as 3, while a
            // stored 0 leaves the field blank.
            const int count = counts.value(unit, TPF_Pacjent_FunDod::kDefaultCouponCopies);
            Input(kCountFields[kind]) = count == 0 ? Variant::Null() : Variant(count);
        }
    // Null when no kind prints the contract number, as the row is then not built.
    if (contracts_)
        contracts_->SetParams({.par1 = WorkYear(), .par3 = unit});
}

void TfKuponWydruk::Print()
{
    // Brings in a value still being typed, such as a count confirmed with F9 from inside its
    // field.
    FlushFocusedEditor(this);
    const QString unit = Input("poradnia").AsString();
    Refuse(unit.isEmpty(), "poradnia", "Brak wybranej poradni.");
    // Starts at zero, so a kind without its own group keeps 0 and is passed over when printing.
    std::array<int, 3> counts{};
    // Only the plain count is on the form here, so it must be filled in and lie between 1 and 100.
    if (!HasOwnGroup(1) && !HasOwnGroup(2)) {
        Require(kCountFields[0], "Brak liczby kuponów do wydruku.");
        counts[0] = Input(kCountFields[0]).AsInt();
        Refuse(counts[0] < 1 || counts[0] > kMostCoupons, kCountFields[0],
               "Liczba kuponów musi się zawierać w przedziale 1 - 100.");
    } else {
        std::vector<int> shown;
        for (int kind = 0; kind < 3; ++kind)
            if (HasOwnGroup(kind))
                shown.push_back(kind);
        // Single blanks are accepted; only a form with every shown count blank is refused. The
        // later checks then let 0, 2 and 0 through but stop three zeros.
        Refuse(std::ranges::all_of(shown, [this](int kind) { return Input(kCountFields[kind]).IsBlank(); }),
               kCountFields[0], "Brak liczby kuponów do wydruku.");
        for (const int kind : shown) {
            counts[size_t(kind)] = Input(kCountFields[kind]).AsInt();
            Refuse(counts[size_t(kind)] < 0 || counts[size_t(kind)] > kMostCoupons, kCountFields[kind],
                   "Liczba kuponów musi się zawierać w przedziale 0 - 100.");
        }
        Refuse(std::ranges::all_of(counts, [](int count) { return count == 0; }), kCountFields[0],
               "Przynajmniej jedna z liczb kuponów musi być większa od 0.");
    }
    // The card was read before the dialog opened and may have been removed or swapped since. This
    // runs before the first coupon is printed, so an abort here leaves nothing printed or saved.
    const QString card = CardNumber();
    if (!card.isEmpty()) {
        QString inserted;
        try {
            inserted = TCzytnikKartUbezp::ReadCardNumber();
        } catch (const ECzytnikKartUbezpException&) {
            TMessageBox::Error("Wyjęto kartę pacjenta w czasie drukowania kuponów.\r\nDrukowanie zostanie zakończone.",
                               "Błąd");
            throw Abort();
        }
        // Compared exactly, without dropping zeros, because both numbers come from the reader.
        if (inserted != card) {
            TMessageBox::Error(
                "Włożona karta pacjenta jest inna niż na początku drukowania kuponów.\r\nDrukowanie zostanie zakończone.",
                "Błąd");
            throw Abort();
        }
    }

    // Becomes true as soon as one kind goes to the printer, and decides below how the whole run is
    // concluded.
    bool onPaper = false;
    for (int kind = 0; kind < 3; ++kind) {
        if (counts[size_t(kind)] <= 0)
            continue;
        const bool print = !Input(kWithoutPrintFields[kind]).AsBool();
        onPaper = onPaper || print;
        // Each kind gets an engine with its own settings. With print false it only generates the
        // numbers.
        TDrukKuponow engine(*settings_[size_t(kind)], print);
        // W stands for no patient, V for a patient without a card and S for a patient with one.
        engine.SetSource(Patient() == 0 ? 'W' : card.isEmpty() ? 'V' : 'S');
        engine.PatientId = Patient();
        engine.MarkerText = card;
        engine.UnitId = unit;
        engine.DoctorId = Input("lekarz").AsInt();
        engine.ContractNumber = Input("umowa").AsString();
        engine.Print(counts[size_t(kind)]);
    }
    // Shown only after the last kind has gone through its engine.
    if (!card.isEmpty())
        TMessageBox::Info("Można wyjąć kartę pacjenta.");
    // Called once for all kinds together. A run with at least one kind on paper goes through the
    // confirmation; one that only generated numbers is committed directly.
    if (onPaper)
        TKupony::ConfirmCouponsPrinted(Patient());
    else
        TKupony::CommitPrintedCoupons(Patient());
    for (int kind = 0; kind < 3; ++kind) {
        if (!HasOwnGroup(kind))
            continue;
        const QMap<QString, int> stored = TPF_Pacjent_FunDod::GetCouponCopyCounts(CouponKind(kind));
        // Written only when it differs from what UnitChanged would offer: with 2 stored, printing
        // 2 saves nothing and printing 3 saves 3. A 0 is saved too, and the field comes up blank
        // next time.
        if (counts[size_t(kind)] != stored.value(unit, TPF_Pacjent_FunDod::kDefaultCouponCopies))
            TPF_Pacjent_FunDod::SetCouponCopyCount(CouponKind(kind), unit, counts[size_t(kind)]);
    }
    GetLastUnit.Save(unit);
    GetLastContract.Save(Input("umowa").AsString());
    GetLastDoctor.Save(Input("lekarz").AsString());
    IsCurrentUnitsOnly.Save(Input("biezacy_rok").AsBool());
    // Tells the caller which patient was used, as the card may have led to another than the
    // selected one. Free coupons leave the result unset.
    if (Patient() != 0)
        resultValue = Patient();
    Close(ModalResult::Ok);
}

// --- Registering

void TfKuponRejestracja::Build()
{
    SetCaption("Rejestracja kuponów");
    // Kept in a member because Register may switch to the coupon's owner; the title reads it
    // through a lambda and so follows.
    patient_ = GetKeyValue(0).AsInt();
    Action& confirm = AddAction("Zatwierdź", [this] { Register(); }).Icon("dialog-ok").Shortcut("F9");
    SetContent(Column{
                   Label{[this] { return PatientLine(); }}.Title(),
                   Form{
                       {"Poradnia:", Combo{"poradnia", "QOLT&JOS"}.Params(WorkYear())},
                       {"Nr kuponu:", Text{"nr_kuponu"}.MaxLength(22).Width(24).OnChange([this] { status_.clear(); })},
                   },
                   Label{[this] { return status_; }}.Bold(),
               }
                   .Source(Inputs()));
    SetButtons(Row{Spacer{}, Button{confirm}.Primary().Default(), Button{"Wyjście (Alt-F4)", ModalResult::Cancel}.Cancels()});
    QString unit = GetRegistrationUnit();
    // With no remembered unit the window proposes the first one by name that has a code for the
    // work year. The grouping keeps a unit with several codes from counting more than once.
    if (unit.isEmpty())
        unit = db::Scalar<QString>(R"sql(
            SELECT j.idk_jos FROM jos j JOIN jos_kody_nfz k USING (idk_jos)
             WHERE j.stan_dostepn = 'D' AND k.rok = :0
             GROUP BY j.idk_jos, j.nazwa ORDER BY upper(j.nazwa), j.idk_jos LIMIT 1)sql",
                                   AppCtxGeneral().GetWorkYear());
    Input("poradnia") = unit;
}

QString TfKuponRejestracja::PatientLine() const
{
    const QString line = PatientHeader(patient_);
    // The placeholder's angle brackets would be taken for markup unless they are escaped.
    return line.isEmpty() ? EscapeMarkup("<Brak danych>") : line;
}

void TfKuponRejestracja::Register()
{
    FlushFocusedEditor(this);
    const QString number = Input("nr_kuponu").AsString().trimmed();
    Refuse(number.isEmpty(), "nr_kuponu", "Brak numeru kuponu.");
    // With kind 3 the number is not searched for an owner, and the coupon goes to the patient
    // already chosen.
    if (GetAuthorisationKind() != u"3") {
        QString pesel;
        // A card coupon carries the PESEL behind two leading characters, so positions 3 to 13 are
        // taken. The other personalised numbers begin with it. A free coupon has none, and pesel
        // stays empty.
        if (TKupony::IsCardCouponNumber(number))
            pesel = number.mid(2, 11);
        else if ((TKupony::IsPeselNumber53(number) || TKupony::IsPeselNumber22(number)) &&
                 !TKupony::IsFreeKindNumber(number))
            pesel = number.left(11);
        if (!pesel.isEmpty()) {
            // If several patients share the PESEL, the one with the lowest id is taken; 0 means
            // that nobody has it.
            int owner = db::Scalar<int>(R"sql(SELECT min(id_pac) FROM pacjent WHERE pesel = :0)sql", pesel);
            if (owner == 0) {
                // Refusing to add the patient ends the attempt, but the window stays open with the
                // number still in the field.
                if (!TMessageBox::ConfirmWarning(
                        "Wprowadzony numer kuponu dotyczy kuponu spersonalizowanego,\r\nlecz w kartotece nie znaleziono "
                        "pacjenta, którego ten kupon dotyczy.\r\n\r\nCzy chcesz dodać pacjenta, na którego zostanie "
                        "zarejestrowany ten kupon?")) {
                    TMessageBox::Error("Nie można zarejestrować kuponu.", "Błąd");
                    return;
                }
                owner = TPF_Pacjent_FunDod::InsertPatientFromPesel(pesel);
                if (owner == 0) {
                    TMessageBox::Error("Nie można dodać pacjenta.", "Błąd");
                    return;
                }
            } else if (owner != patient_ &&
                       !TMessageBox::ConfirmWarning(
                           "Kupon nie należy do pacjenta.\r\nCzy zarejestrować kupon na pacjenta, którego on dotyczy?")) {
                TMessageBox::Error("Nie można zarejestrować kuponu.", "Błąd");
                return;
            }
            // The owner becomes the window's patient, also for the coupons that follow. The result
            // is set already here, so the caller learns of the switch even if the registration
            // below fails.
            if (owner != patient_) {
                patient_ = owner;
                resultValue = patient_;
            }
        }
    }
    // Checked only after the search for an owner, because a personalised coupon can supply the
    // patient when none was selected.
    if (patient_ == 0) {
        TMessageBox::Warning("Nie wybrano pacjenta. Proszę wybrać pacjenta, dla którego ma być zarejestrowany kupon.");
        return;
    }
    const QString unit = Input("poradnia").AsString();
    // On failure the number stays in the field for correction, and the unit is not remembered.
    if (!TKupony::RegisterCouponNumber(number, patient_, unit)) {
        TMessageBox::Error("Nie można zarejestrować kuponu.", "Błąd");
        return;
    }
    registered_ = true;
    resultValue = patient_;
    // Cleared before the status is set, because the field's change handler empties the status and
    // could otherwise wipe the message.
    Input("nr_kuponu") = Variant::Null();
    status_ = "Zarejestrowano kupon";
    GetRegistrationUnit.Save(unit);
}

// --- Cancelling and restoring

void TfKuponAnulowaniePrzywracanie::Build()
{
    // The same parameter also picks the operation and the messages in Confirm.
    SetCaption(Param() == 0 ? "Anulowanie kuponów" : "Przywracanie kuponów");
    Action& confirm = AddAction("Zatwierdź", [this] { Confirm(); }).Icon("dialog-ok").Shortcut("F9");
    SetContent(Column{
                   Form{{"Nr kuponu:",
                         Text{"nr_kuponu"}.MaxLength(22).Width(24).Immediate().OnChange([this] { status_.clear(); })}},
                   Label{[this] { return status_; }}.Bold(),
               }
                   .Source(Inputs()));
    SetButtons(Row{Spacer{}, Button{confirm}.Primary().Default(), Button{"Wyjście (Alt-F4)", ModalResult::Cancel}.Cancels()});
}

void TfKuponAnulowaniePrzywracanie::Confirm()
{
    FlushFocusedEditor(this);
    const QString number = Input("nr_kuponu").AsString().trimmed();
    Refuse(number.isEmpty(), "nr_kuponu", "Brak numeru kuponu.");
    const bool cancelling = Param() == 0;
    const bool done = cancelling ? TKupony::CancelCoupon(number) : TKupony::RestoreCoupon(number);
    // The number is left in the field, so it can be corrected and tried again.
    if (!done) {
        TMessageBox::Error(cancelling ? "Nie można anulować kuponu." : "Nie można przywrócić kuponu.", "Błąd");
        return;
    }
    // The field goes first and the status second, for the same reason as in Register.
    Input("nr_kuponu") = Variant::Null();
    status_ = cancelling ? "Anulowano kupon" : "Przywrócono kupon";
}
