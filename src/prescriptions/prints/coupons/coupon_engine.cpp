/*
 * Prints series of coupons and prescription forms, two sides to a sheet in most formats, and
 * obtains their numbers. TakeNumbers settles the size of the series and fills numbers_ from
 * position 1; PrintTaken then loads card, patient, doctor and provider as the source letter
 * requires. Fill turns that state and the caller's fields into one CouponSheet without numbers,
 * and PrintSheets copies it for each sheet, adds the numbers and sends a single print job. Print
 * runs both halves; calling them apart works only in that order, since PrintTaken relies on the
 * Count left by TakeNumbers.
 */
#include "prescriptions/prints/coupons/coupon_engine.h"

#include "core/identifiers.h"
#include "core/text/tokens.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "data/settings/setting.h"
#include "data/settings/shared_settings.h"
#include "data/users.h"
#include "office/logic/payer_info.h"
#include "office/logic/prescription_numbers.h"
#include "patients/logic/age.h"
#include "patients/logic/coupon_numbers.h"
#include "patients/logic/coupons.h"
#include "patients/logic/identity.h"
#include "patients/logic/insurance_card.h"
#include "platform/report/printer.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "prescriptions/prints/patient_documents.h"
#include "prescriptions/prints/print_runs.h"

namespace {

// Used for the right side's lines as well as the left's.
constexpr int kLeftLineLength = 30;

// Formats 2 to 4 are laid out as prescription forms. Format 1 and the others that reach
// PrintSheets are laid out as coupons, while PrintTaken handles 5 on its own.
bool IsPrescriptionFormat(int format)
{
    return format >= 2 && format <= 4;
}

/// Ten lines of 30 characters from the first 300 of the text.
std::array<QString, 10> CutIntoLines(const QString& text)
{
    std::array<QString, 10> lines{};
    // mid() past the end gives an empty string, so 70 characters fill lines of 30, 30 and 10 and
    // leave seven lines empty.
    for (size_t line = 0; line < lines.size(); ++line)
        lines[line] = text.mid(int(line) * kLeftLineLength, kLeftLineLength);
    return lines;
}

// Not the reverse of CutIntoLines: a word cut at character 30 comes back with a space in it. Ten
// empty lines give nine spaces and not an empty string, which is why Fill trims RightText before
// testing it.
QString JoinLines(const std::array<QString, 10>& lines)
{
    return QStringList(lines.begin(), lines.end()).join(' ');
}

QString StreetLine(const QString& street, const QString& house, const QString& flat)
{
    // A house number without a street is dropped with it.
    if (street.isEmpty())
        return {};
    // The values go in through one arg() call, so a percent sign in a street name is not taken for
    // a placeholder. Street Polna, house 5 and flat 3 give "ul. Polna 5/3".
    return flat.isEmpty() ? QString("ul. %1 %2").arg(street, house) : QString("ul. %1 %2/%3").arg(street, house, flat);
}

QString TownLine(const QString& postalCode, const QString& city, const QString& teryt)
{
    QString line = FormatPostalCode(postalCode) + " " + city;
    if (!teryt.isEmpty())
        line += " (" + teryt + ")";
    // Removes the joining space when the code or the town is empty.
    return line.trimmed();
}

} // namespace

// Only the value "1" of the template setting selects the new layout; with anything else OldLayout
// is true.
TDrukKuponow::TDrukKuponow(const TKuponUstawienia& settings, bool printEnabled)
    : PrintEnabled(printEnabled),
      Format(settings.PrintOnSheet()),
      OldLayout(ReadSetting(TPF_SysAdmin_FunDod::GetCouponTemplate.key, "USX", "1") != u"1"),
      settings_(settings)
{
}

// Case does not matter, and an unknown letter falls back to W: 's' becomes S, 'x' becomes W. The
// later switches treat W as their default branch.
void TDrukKuponow::SetSource(QChar source)
{
    source = source.toUpper();
    source_ = QString("PRSV").contains(source) ? source : QChar('W');
}

// Positions count from 1, as in the loops over the series. Callers can place their own numbers
// here before printing, which source R needs because it obtains none.
QString& TDrukKuponow::Number(int position)
{
    return numbers_.at(size_t(position));
}

// The first number is returned even when printing is off, since PrintTaken then does nothing.
QString TDrukKuponow::Print(int count)
{
    const QString first = TakeNumbers(count);
    PrintTaken();
    return first;
}

// Returns the first number of the series, or an empty string for a count of zero or less. With
// ObtainNumbers off, the numbers already in numbers_ stand.
QString TDrukKuponow::TakeNumbers(int count)
{
    Count = count;
    // Outside formats 1 and 5 a sheet holds two positions, so an odd series grows by one to fill
    // the last sheet: 3 becomes 4. Without printing, visit data or source R the count stays as
    // asked.
    if (Count % 2 == 1 && (PrintEnabled || WithVisitData || source_ == u'R') && Format != 1 && Format != 5)
        ++Count;
    // Both limits are even, so the cut keeps the pairs whole: 51 is first raised to 52 and then
    // cut to 50.
    const int largest = settings_.PrintFullSize() ? 100 : 50;
    Count = std::min(Count, largest);
    if (Count <= 0)
        return {};
    if (ObtainNumbers)
        ObtainTheNumbers();
    return numbers_[1];
}

void TDrukKuponow::PrintTaken()
{
    if (Count <= 0 || !PrintEnabled)
        return;
    // Format 5 hands each number to the prescription printer separately and returns before any of
    // the loading below. Only source S is printed with struck off.
    if (Format == 5) {
        const bool struck = source_ != u'S';
        for (int position = 1; position <= Count; ++position)
            TrRecepta::PrintOnePrescription(numbers_[size_t(position)], PatientId, struck, LeftText, ContractNumber,
                                            UnitId, DoctorId);
        return;
    }
    // Descriptive mode works from the texts and the other mode from the ten lines, so whichever
    // form the caller filled is converted to the one needed. In descriptive mode a given text wins
    // over the lines; in the other a given text replaces them.
    if (DescriptiveMode || Format == 5) {
        if (LeftText.isEmpty())
            LeftText = JoinLines(LeftLines);
        if (RightText.isEmpty())
            RightText = JoinLines(RightLines);
    } else {
        if (!LeftText.isEmpty())
            LeftLines = CutIntoLines(LeftText);
        if (!RightText.isEmpty())
            RightLines = CutIntoLines(RightText);
    }
    switch (source_.unicode()) {
    case 'V': LoadPatient(false), LoadDoctor(), LoadProvider(); break;
    case 'S':
        // The card is read first because LoadPatient takes the holder from CardData. A reader
        // failure is not caught here and stops the print, unlike for source R.
        CardData = TCzytnikKartUbezp::ReadPatientData();
        LoadDoctor(), LoadProvider(), LoadPatient(true);
        break;
    case 'R':
        // For a written prescription the card is optional. Without an initialized reader CardData
        // stays as it was, and a failed read empties it, so LoadPatient falls back to the
        // register.
        if (TCzytnikKartUbezp::IsInitialized()) {
            try {
                CardData = TCzytnikKartUbezp::ReadPatientData();
            } catch (const ECzytnikKartUbezpException&) {
                CardData = {};
            }
        }
        LoadDoctor(), LoadProvider(), LoadPatient(true);
        break;
    case 'P':
        LoadPatient(false), LoadDoctor(), LoadProvider();
        // Replaces the drugs of both sides with five default entries each; Fill passes them on to
        // the sheet.
        LeftDrugs = RightDrugs = TLekInfos(5);
        break;
    default: LoadProvider(), LoadDoctor();
    }
    // Fill only reads members, so the loaders have to be finished by now.
    PrintSheets(Fill());
}

// Sources R and P accept only prescription formats, and the check throws before any number is
// taken. R keeps the numbers it was given, P draws from the pool of the doctor's user, and the
// remaining sources create a coupon for each position.
void TDrukKuponow::ObtainTheNumbers()
{
    if (source_ == u'R' || source_ == u'P') {
        if (!IsPrescriptionFormat(Format))
            throw Error("Błędny format druku");
        if (source_ == u'R' || WithoutNumbers)
            return;
        const int user = UserIdOfDoctor(DoctorId);
        for (int position = 1; position <= Count; ++position) {
            numbers_[size_t(position)] = TPulaRecept::TakeNumber(user, UnitId);
            // Only a number drawn for a known patient is registered.
            if (PatientId > 0)
                TKupony::RegisterCouponNumber(numbers_[size_t(position)], PatientId, UnitId);
        }
        return;
    }
    const auto kind = source_ == u'S'   ? TKupony::Source::Card
                      : source_ == u'V' ? TKupony::Source::Free
                                        : TKupony::Source::Blank;
    // Blank coupons are created with patient 0 even if PatientId is set. The last argument records
    // whether this run also prints them.
    for (int position = 1; position <= Count; ++position)
        numbers_[size_t(position)] =
            TKupony::CreateCoupon(kind, kind == TKupony::Source::Blank ? 0 : PatientId, UnitId,
                                  PrintEnabled ? TKupony::Printed::Here : TKupony::Printed::No);
}

// Starts from the register's row and, when the card may be used, overwrites it with the card's
// data. Then it builds the text block and the PESEL for the barcode. With no patient or no row,
// patient_ stays blank.
void TDrukKuponow::LoadPatient(bool fromCard)
{
    patient_ = {};
    if (PatientId <= 0)
        return;
    // The card's number loses its leading zeros before the comparison, so "00123" matches a stored
    // 123. A patient whose eighteenth birthday is today no longer counts as a minor.
    const db::Result found = db::Rows(R"sql(
        SELECT p.*, adres_as_string(p.ulica, p.nr_domu, p.nr_lokalu, p.kod_poczt, p.miasto) AS adres,
               p.data_ur > CURRENT_DATE - INTERVAL '18 years' AS czy_nieletni,
               p.nr_karty_ubezp::text = ltrim(:1, '0') AS karta_pacjenta
          FROM pacjent p WHERE p.id_pac = :0)sql",
                                      PatientId, CardData.cardNumber);
    if (found.IsEmpty())
        return;
    const db::Row row = found[0];
    const auto text = [&](const char* column) { return row[column].AsString(); };
    // A written prescription names the card's holder only when the card is this patient's.
    const bool cardIsPatients = source_ == u'S' || row["karta_pacjenta"].AsBool();
    // Source S takes the card without comparing numbers, while R needs the match. An empty card
    // number rules the card out for both.
    const bool useCard = fromCard && cardIsPatients && !CardData.cardNumber.isEmpty();
    QString address = text("adres");
    bool minor = row["czy_nieletni"].AsBool();
    bool infant = text("status_nr_pesel") == u"D";
    const PayerPrintInfo payer = TPF_Gabinet_FunDod::GetPayerPrintInfo(text("kod_kasa_ch"), PatientId);
    patient_.surname = text("nazwisko");
    patient_.names = text("imiona");
    patient_.pesel = text("pesel");
    patient_.payer = payer.payer;
    patient_.extraPayer = payer.document;
    patient_.street = text("ulica");
    patient_.house = text("nr_domu");
    patient_.flat = text("nr_lokalu");
    patient_.city = text("miasto");
    patient_.postalCode = text("kod_poczt");
    patient_.teryt = text("kod_teryt");
    if (useCard) {
        const TPF_Pacjent_FunDod::CardHolder holder = TPF_Pacjent_FunDod::CardDataToPatientData(CardData);
        patient_.surname = holder.surname;
        patient_.names = JoinGiven({holder.firstName, holder.secondName});
        patient_.pesel = holder.pesel;
        patient_.payer = holder.payerBranch;
        // The document came with the register's payer, so it must not appear beside the payer from
        // the card.
        patient_.extraPayer.clear();
        patient_.street = holder.address.street;
        patient_.house = holder.address.house;
        patient_.flat = holder.address.flat;
        patient_.city = holder.address.city;
        const QString cardCode = QString(holder.address.postalCode).remove(' ');
        if (!(cardCode.isEmpty() || cardCode == u"00-000") || holder.address.city != patient_.city)
            patient_.postalCode = holder.address.postalCode;
        patient_.teryt = holder.teryt;
        // The block prints this string and not the separate fields, so it is rebuilt from the
        // card's address.
        address = TPF_Pacjent_FunDod::FormatAddress(
            {patient_.street, patient_.house, patient_.flat, patient_.postalCode, patient_.city});
        // The card decides both flags anew from its birth date. Without a valid date both are
        // false, whatever the register said.
        minor = holder.birthDate.isValid() && TPF_Pacjent_FunDod::AgeInYears(holder.birthDate) < 18;
        infant = holder.birthDate.isValid() && TPF_Pacjent_FunDod::AgeInMonths(holder.birthDate) < 6;
    }

    QString block = JoinGiven({patient_.surname, patient_.names});
    // Comes from the register even when the card supplied the names, so the printed age and birth
    // date follow the register.
    const QDate born = row["data_ur"].AsDate();
    if (settings_.PrintBirthAndSex()) {
        block += "\r\nPłeć: " + text("plec");
        if (born.isValid())
            block += ", data ur.: " + FormatDate(born);
    }
    if (minor && born.isValid())
        block += ", wiek: " + TPF_Pacjent_FunDod::FormatAge(born);
    if (!address.isEmpty())
        block += "\r\n" + address;
    const bool guardian = settings_.PrintPatientGuardian();
    // Without a PESEL an identity document stands in. A guardian's PESEL is used only for an
    // infant without a document, and only when the guardian lines are switched off, as these are
    // added further down. The first guardian goes before the second.
    if (!IsGivenPesel(patient_.pesel)) {
        const QString document = IdentityDocumentLine(row);
        const bool documented = !document.isEmpty();
        if (documented)
            block += "\r\n" + document;
        if (!documented && infant && !guardian) {
            if (IsGivenPesel(text("opiekun_pesel")))
                block += "\r\nPESEL opiekuna: " + text("opiekun_pesel");
            else if (IsGivenPesel(text("opiekun2_pesel")))
                block += "\r\nPESEL opiekuna: " + text("opiekun2_pesel");
        }
    }
    if (!patient_.extraPayer.isEmpty())
        block += "\r\n" + patient_.extraPayer;
    const bool underOne = born.isValid() && TPF_Pacjent_FunDod::AgeInYears(born) < 1;
    // Guardian lines appear for minors and for legally incapacitated adults. The flag passed on is
    // true only for a minor under one year.
    if (guardian && (minor || row["czy_ubezwlasnowolniony"].AsBool()))
        block += GuardianLines(row, minor && underOne);
    patient_.block = block;

    // The patient's own PESEL goes into the barcode whenever it is given. Otherwise, with status D
    // and no guardian printing, the first guardian's is taken, then the second's. With guardian
    // printing, a minor under one gets the mother's. An empty result makes Fill fall back to the
    // patient's own value.
    patient_.barcodePesel = patient_.pesel;
    if (!IsGivenPesel(patient_.pesel)) {
        if (text("status_nr_pesel") != u"D" || guardian)
            patient_.barcodePesel = guardian && minor && underOne ? text("matka_pesel") : patient_.pesel;
        else
            patient_.barcodePesel =
                IsGivenPesel(text("opiekun_pesel")) ? text("opiekun_pesel") : text("opiekun2_pesel");
    }
}

void TDrukKuponow::LoadDoctor()
{
    // Cleared first, so an unknown doctor leaves empty fields and not those of an earlier print.
    doctor_ = {};
    const db::Result found = db::Rows(R"sql(
        SELECT l.imie, l.nazwisko, l.nr_prawa_zawodu, l.rec_opis,
               (SELECT string_agg(slu_nazwa('QOLT', 'R_PERSONELU', g.kod_g), ', ' ORDER BY 1)
                  FROM lekarz_gr_zaw g WHERE g.id_lekarza = l.id_lekarza AND g.kod_g <> '0') AS grupy,
               (SELECT string_agg(slu_nazwa('QOLT', 'SPECJALNOSC_PERS', s.kod), ', ' ORDER BY 1)
                  FROM lekarz_spec s WHERE s.id_lekarza = l.id_lekarza) AS specjalnosci
          FROM lekarz l WHERE l.id_lekarza = :0)sql",
                                      DoctorId);
    if (found.IsEmpty())
        return;
    const db::Row row = found[0];
    doctor_.name = JoinGiven({row["imie"].AsString(), row["nazwisko"].AsString()});
    doctor_.licence = row["nr_prawa_zawodu"].AsString();
    doctor_.description = row["rec_opis"].AsString();
    doctor_.groups = row["grupy"].AsString();
    doctor_.specialties = row["specjalnosci"].AsString();
    // Avoids printing the group twice: groups "Lekarz" with specialties "lekarz rodzinny" leave
    // only the specialties.
    if (!doctor_.groups.isEmpty() && doctor_.specialties.startsWith(doctor_.groups, Qt::CaseInsensitive))
        doctor_.groups.clear();
}

// An own print names the doctor as the provider, and regon_ stays empty. Any other print describes
// the institution and the unit. All three fields are cleared first, so a missing row leaves no
// earlier text behind.
void TDrukKuponow::LoadProvider()
{
    provider_ = regon_ = footer_ = {};
    if (OwnPrint) {
        const db::Result found = db::Rows(R"sql(
            SELECT nazwisko || ' ' || imie AS nazwa, adres_as_string(ulica, nr_domu, NULL, kod_poczt, miasto) AS adres,
                   telefon FROM lekarz WHERE id_lekarza = :0)sql",
                                          DoctorId);
        if (!found.IsEmpty()) {
            const db::Row row = found[0];
            QString text = row["nazwa"].AsString();
            if (!row["adres"].AsString().isEmpty())
                text += "\r\n" + row["adres"].AsString();
            if (!row["telefon"].AsString().isEmpty())
                text += "\r\nTel.: " + row["telefon"].AsString();
            if (!OwnPrintText.isEmpty())
                text += "\r\n" + OwnPrintText;
            if (!ContractNumber.isEmpty() && settings_.PrintContractNumber())
                text += "\r\nUmowa: " + ContractNumber;
            provider_ = text;
        }
        // Set even when the doctor's row was not found.
        footer_ = "Wydruk własny";
        return;
    }
    const bool prescriptionForm = IsPrescriptionFormat(Format);
    // Coupons print code VIII whenever the unit has one; prescription forms do so only if the
    // setting allows. The contract number is for prescription forms alone.
    const bool code8 = prescriptionForm ? settings_.PrintResortCodePart8() : true;
    const bool contract = prescriptionForm && settings_.PrintContractNumber();
    const QDate today = Today();
    // The left joins keep the institution's row when the unit is unknown or has no codes for the
    // current month. LIMIT 1 prevents overlapping month ranges from multiplying that row.
    const db::Result found = db::Rows(R"sql(
        SELECT i.nazwa, i.adr_ulica_nr, i.adr_kod_poczt, i.adr_miejsc, left(i.regon, 9) AS regon, i.ofic_tel,
               i.kod_resort1, i.nr_wpisu_rej, j.kod_resort5, j.nazwa AS jos_nazwa, j.nazwa_jedn_org,
               k.kod_res_7, k.kod_res_8
          FROM instytucja i
          LEFT JOIN jos j ON j.idk_jos = :0
          LEFT JOIN LATERAL (SELECT kod_res_7, kod_res_8 FROM jos_kody_nfz
                              WHERE idk_jos = j.idk_jos AND rok = :1 AND :2 BETWEEN miesiac_od AND miesiac_do
                              ORDER BY miesiac_od LIMIT 1) k ON true
         WHERE i.id_inst = -1)sql",
                                      UnitId, today.year(), today.month());
    if (found.IsEmpty())
        return;
    const db::Row row = found[0];
    const auto text = [&](const char* column) { return row[column].AsString(); };
    // The street is often stored with its "ul." already.
    const QString street = text("adr_ulica_nr");
    QString block = text("nazwa") + "\n\r" + FormatPostalCode(text("adr_kod_poczt")) + " " + text("adr_miejsc") +
                    (street.startsWith("ul.") ? " " : " ul. ") + street + "\n\r" + "REGON: " + text("regon");
    if (!text("ofic_tel").isEmpty())
        block += ", tel. " + text("ofic_tel");
    // Joining the four codes tests them at once: the line is added if at least one has a value.
    if (prescriptionForm &&
        !(text("kod_resort1") + text("nr_wpisu_rej") + text("kod_resort5") + text("kod_res_7")).isEmpty()) {
        QString line = !text("kod_resort1").isEmpty()
                           ? "Kod res. I: " + text("kod_resort1")
                           : (text("nr_wpisu_rej").isEmpty() ? QString() : "Nr wpisu do rej.: " + text("nr_wpisu_rej"));
        if (!text("kod_resort5").isEmpty()) {
            line += (line.isEmpty() ? "K" : "; k") + QString("od res. V: ") + text("kod_resort5");
            if (!text("nazwa_jedn_org").isEmpty())
                line += " - " + text("nazwa_jedn_org");
        }
        if (!text("kod_res_7").isEmpty())
            line += (line.isEmpty() ? "K" : "; k") + QString("od res. VII: ") + text("kod_res_7") + " - " +
                    text("jos_nazwa");
        block += "\r\n" + line;
    }
    if (code8 && !text("kod_res_8").isEmpty())
        block += "\r\nKod res. VIII: " + text("kod_res_8") + " - " +
                 Slu().GetItemName("QOLT&KOD_RESORT8_SPEC_2", text("kod_res_8"));
    if (contract && !ContractNumber.isEmpty())
        block += ", Umowa: " + ContractNumber;
    provider_ = block;
    regon_ = text("regon");
    footer_ = text("nazwa") + "\n\r" + "REGON: " + text("regon");
}

// Builds what all sheets of the series share; PrintSheets adds the numbers. In the two-element
// members index 0 is the left side and 1 the right.
CouponSheet TDrukKuponow::Fill() const
{
    CouponSheet sheet;
    sheet.format = Format;
    sheet.oldLayout = OldLayout;
    sheet.withVisitData = WithVisitData;
    sheet.fullPrint = !settings_.IsOverprint();
    sheet.rightWithoutNumber = RightWithoutNumber;
    sheet.shiftVertical = settings_.GetDimension(TKuponUstawienia::Dimension::Vertical);
    sheet.shiftLeft = settings_.GetDimension(TKuponUstawienia::Dimension::Left);
    sheet.shiftRight = settings_.GetDimension(TKuponUstawienia::Dimension::Right);
    const bool prescription = IsPrescriptionFormat(Format);
    if (prescription) {
        sheet.provider = provider_;
        // A description that is not blank replaces the name, groups and specialties together.
        sheet.doctor = doctor_.description.trimmed().isEmpty()
                           ? JoinGiven({doctor_.name, JoinGiven({doctor_.groups, doctor_.specialties}, "\r\n")}, "\r\n")
                           : doctor_.description;
        sheet.licence = doctor_.licence;
        sheet.regon = regon_;
        sheet.footer = footer_;
        // Sources V and W strike the title. They also ask for the ruled lines setting with "0"
        // where the others pass "1".
        const bool free = source_ == u'V' || source_ == u'W';
        sheet.ruledLines = ReadSetting("ORGANIZACJA.KUPON\\DRUKUJ_LINIE", "USX", free ? "0" : "1") == u"1";
        sheet.strikeTitle = free;
    }
    const auto patientPart = [&] {
        sheet.patientBlock = patient_.block;
        sheet.pesel = patient_.pesel;
        // LoadPatient may have chosen a guardian's or the mother's PESEL for the barcode, so it
        // can differ from the printed one.
        sheet.peselBarcode = PeselBarcode(patient_.barcodePesel.isEmpty() ? patient_.pesel : patient_.barcodePesel);
    };
    switch (source_.unicode()) {
    case 'P':
        if (prescription)
            patientPart();
        sheet.payerBranch = patient_.payer;
        break;
    case 'R':
    case 'S':
        if (prescription) {
            patientPart();
            sheet.payerBranch = patient_.payer;
        } else {
            // A coupon takes its payer from the first two characters of the card number, while a
            // prescription form uses the payer chosen in LoadPatient.
            sheet.header = {JoinGiven({patient_.surname, patient_.names}),
                            StreetLine(patient_.street, patient_.house, patient_.flat),
                            TownLine(patient_.postalCode, patient_.city, patient_.teryt),
                            JoinGiven({CardData.cardNumber, CardData.duplicateNumber}),
                            "PESEL: " + patient_.pesel,
                            "Płatnik: " + CardData.cardNumber.left(2),
                            "Nr instalacji: " + TKupony::GetInstallationCode()};
        }
        if (source_ == u'R') {
            // Source R alone passes on the caller's data for each side.
            sheet.sides = Sides;
            sheet.sideData = true;
        }
        break;
    case 'V':
        // A coupon gets its header only when PrintPatientHeader is set; a prescription form gets
        // the patient regardless.
        if (PrintPatientHeader || prescription) {
            if (prescription) {
                patientPart();
                sheet.payerBranch = patient_.payer;
            } else {
                sheet.header = {JoinGiven({patient_.surname, patient_.names}),
                                StreetLine(patient_.street, patient_.house, patient_.flat),
                                TownLine(patient_.postalCode, patient_.city, patient_.teryt),
                                "PESEL: " + patient_.pesel,
                                "KUPON WOLNY",
                                "Płatnik: " + patient_.payer,
                                "Nr instalacji: " + TKupony::GetInstallationCode()};
            }
        }
        break;
    default:
        // No patient was loaded for this source, so a coupon gets the bare labels and a
        // prescription form leaves the patient's part empty.
        if (!prescription)
            sheet.header = {"Nazwisko:",
                            "Imię:",
                            "Adres:",
                            "Data ur.:",
                            "Płatnik:",
                            "PESEL:",
                            "Nr instalacji: " + TKupony::GetInstallationCode()};
    }

    // The coupon blocks
    if (!prescription) {
        if (PrintServiceCode)
            sheet.serviceCodes[0] = ServiceCode;
        if (PrintDiagnosis)
            sheet.diagnoses[0] = Diagnosis;
        if (PrintDates) {
            sheet.orderDates[0] = OrderDate;
            sheet.fromDates[0] = FromDate;
            sheet.toDates[0] = ToDate;
        }
        // Format 1 repeats one coupon on both sides, so the right side copies the left. In other
        // formats these right-hand fields stay empty.
        if (Format == 1) {
            sheet.serviceCodes[1] = sheet.serviceCodes[0];
            sheet.diagnoses[1] = sheet.diagnoses[0];
            sheet.orderDates[1] = sheet.orderDates[0];
            sheet.fromDates[1] = sheet.fromDates[0];
            sheet.toDates[1] = sheet.toDates[0];
        }
    } else if (source_ == u'R' || source_ == u'S' || (source_ == u'V' && WithVisitData)) {
        // Both sides carry the same date. Sources P and W, and V without visit data, leave it out.
        sheet.fromDates = {FromDate, FromDate};
    }

    // The texts of the two sides
    if (DescriptiveMode) {
        // The left side shows either drugs or text: drugs win if there are some, except in format
        // 1, which has text on both sides.
        if (Format == 1 || LeftDrugs.empty())
            sheet.descriptions[0] = LeftText;
        else
            sheet.drugs[0] = LeftDrugs;
        if (Format == 1)
            sheet.descriptions[1] = LeftText;
        else if (source_ == u'V' && RightDrugs.empty())
            sheet.descriptions[1] = RightText;
        else {
            // Unlike the left side, the right can carry drugs and text together.
            sheet.drugs[1] = RightDrugs;
            if (!RightText.trimmed().isEmpty())
                sheet.descriptions[1] = RightText;
        }
    } else {
        sheet.leftLines = LeftLines;
        sheet.rightLines = Format == 1 ? LeftLines : RightLines;
        if (source_ == u'V' && prescription && WithVisitData)
            sheet.extraLines = LeftLines;
        if (source_ == u'P') {
            // Outside descriptive mode only source P passes its drug lists on, beside the lines.
            sheet.drugs = {LeftDrugs, RightDrugs};
        }
    }
    return sheet;
}

void TDrukKuponow::PrintSheets(const CouponSheet& filled)
{
    report::Document document(CouponPage(Format));
    const bool prescription = IsPrescriptionFormat(Format);
    // Format 1 uses one position for a sheet and the others two: a Count of 4 gives four sheets in
    // format 1 and two in format 2.
    for (int position = 1; position <= Count;) {
        // A fresh copy for each sheet, so that drugs cleared or flags set for one do not carry
        // over to the next.
        CouponSheet sheet = filled;
        if (Format == 1) {
            sheet.numbers = {numbers_[size_t(position)], numbers_[size_t(position)]};
            position += 1;
        } else {
            // TakeNumbers made Count even for a printed series, so the second position still
            // belongs to it.
            sheet.numbers = {numbers_[size_t(position)], numbers_[size_t(position + 1)]};
            // A right side without a number loses its drugs unless the caller asked for it to be
            // printed that way.
            if (prescription && sheet.numbers[1].isEmpty() && !sheet.rightWithoutNumber)
                sheet.drugs[1].clear();
            // Forms without numbers come in pairs, both copies printed.
            if (WithoutNumbers && position + 1 <= Count)
                sheet.rightWithoutNumber = true;
            position += 2;
        }
        if (prescription)
            LayOutPrescriptionForm(document, sheet, settings_);
        else
            LayOutCouponForm(document, sheet);
    }
    // One job for the series, on the coupons' printer and tray.
    const int tray = settings_.GetPrinterTray();
    // Sent once after the loop, so the series stays together. A tray setting of zero or less is
    // passed as 0.
    report::Print(document.LayOut(prescription ? "Recepty" : "Kupony"),
                  {.printer = settings_.GetPrinter(), .tray = tray > 0 ? tray : 0});
}
