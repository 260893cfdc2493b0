// The prescription numbers that the payer assigned to the provider's doctors (RECD): each block of numbers becomes a
// pool of the doctor's, found by the licence number or the PESEL. The older form of the file (root `recepty`)
// lists every number of a doctor on its own and gives them one pool, from which the numbers that prescriptions used
// already leave; a pool left empty is dropped. A number that stands in a pool already is not added again, so a file
// read twice fills no second pool. The whole file is one transaction.

#include "data/settings/installation.h"
#include "office/logic/prescription_numbers.h"
#include "payer_import/logic/import_format_file.h"
#include "platform/postgres/db.h"
#include "platform/values/clock.h"

namespace {

bool OlderForm(const MessageHeader& header)
{
    return header.version == u"none";
}

} // namespace

class TRN_ImportRECD : public TRN_Importy {
protected:
    MessageDescription Description() const override
    {
        std::vector<HeaderAttribute> header = StandardHeader();
        header.push_back({"komunikat", "stan-na", &MessageHeader::asOf});
        return {
            .header = header,
            // The numbers are for the provider that the payer names as `id-nad`; the sender is our own branch. The
            // older form names neither.
            .adjust =
                [](MessageHeader& header) {
                    header.recipientId = OlderForm(header) ? GetServiceProviderCode() : header.senderId;
                    header.senderId = GetDepartmentCode();
                },
            .checks = {header_checks::Branch(), header_checks::Recipient(), header_checks::ReceivingSystem(true)},
            // The year of the day that the list stands on.
            .logColumns = {{"rok",
                            [](const MessageHeader& header) {
                                const QDate day = QDate::fromString(header.asOf.left(10), Qt::ISODate);
                                return day.isValid() ? Variant(day.year()) : Variant(Today().year());
                            }}},
            .unit = "lekarz",
            .elements = {{"wniosek", {}},
                         {"umowa_up", {{"nr_umowy"}, {"ulica"}, {"miasto"}, {"kod_poczt"}, {"poczta"}}},
                         {"lekarz",
                          {{"kod"},
                           {"pesel"},
                           {"nazwisko"},
                           {"imiona"},
                           {"imie_nazw"},
                           {"nr_prawa"},
                           {"pr_zawod"},
                           {"il_rec"}}},
                         {"bloczki",
                          {{"lp_bloczka"},
                           {"nr_recepty_od"},
                           {"nr_recepty_do"},
                           {"liczba_recept"},
                           {"offset"},
                           {"offset-dlugosc"}}},
                         {.element = "n", .occurrence = Occurrence::Each, .text = true}},
            // The older form bears no generation number: each of its files is new, and its numbers are kept once.
            .withoutDuplicateTest = OlderForm,
        };
    }

    void DoStartDocument() override
    {
        if (!OlderForm(Header()))
            Report(ProgressKind::Information, "Stan na: " + Header().asOf);
    }

    void DoElement(const ElementRecord& record) override
    {
        const QLatin1StringView name(record.Element());
        if (name == u"wniosek")
            contract_.clear();
        else if (name == u"umowa_up")
            contract_ = record.Text("nr_umowy");
    }

    UnitOutcome DoUnit(const ImportUnit& unit) override
    {
        return OlderForm(Header()) ? OlderDoctor(unit) : Doctor(unit);
    }

private:
    /// The doctor's user account, reported; nothing, with a warning, for a doctor that the system does not know.
    Variant FindDoctor(const QString& name, const QString& licence, const QString& pesel);
    UnitOutcome Doctor(const ImportUnit& unit);
    UnitOutcome OlderDoctor(const ImportUnit& unit);
    int OpenPool(const Variant& user);

    QString contract_;
};

Variant TRN_ImportRECD::FindDoctor(const QString& name, const QString& licence, const QString& pesel)
{
    // A doctor without a user account has no pool.
    const std::optional<db::Row> found = licence.isEmpty() ? db::FirstRow(R"sql(
        SELECT kod_uz_dbap FROM lekarz WHERE pesel = :0 AND kod_uz_dbap IS NOT NULL LIMIT 1)sql",
                                                                          pesel)
                                                           : db::FirstRow(R"sql(
        SELECT kod_uz_dbap FROM lekarz WHERE nr_prawa_zawodu = :0 AND kod_uz_dbap IS NOT NULL LIMIT 1)sql",
                                                                          licence);
    const Variant user = found ? (*found)["kod_uz_dbap"] : Variant::Null();
    const QString whom =
        licence.isEmpty() ? name + " o numerze PESEL: " + pesel : name + " o numerze prawa: " + licence;
    if (user.IsNull())
        Report(ProgressKind::Warning, "Nie znaleziono w systemie lekarza: " + whom);
    else
        Report(ProgressKind::Information, "Wczytywanie bloczków dla lekarza: " + whom);
    return user;
}

int TRN_ImportRECD::OpenPool(const Variant& user)
{
    // A contract of the "98" series is a commercial one.
    return db::Scalar<int>(R"sql(
        INSERT INTO pula_recept (id_uzytk, czy_komercyjna, nr_umowy) VALUES (:0, :1, NULLIF(:2, ''))
        RETURNING id_puli)sql",
                           user, contract_.startsWith(u"98"), contract_);
}

UnitOutcome TRN_ImportRECD::Doctor(const ImportUnit& unit)
{
    const ElementRecord& doctor = unit.Head();
    const Variant user = FindDoctor(doctor.Text("nazwisko") + " " + doctor.Text("imiona"), doctor.Text("nr_prawa"),
                                    doctor.Text("pesel"));
    if (user.IsNull())
        return UnitOutcome::Bad;
    for (const ElementRecord* block : unit.All("bloczki")) {
        const QString first = block->Text("nr_recepty_od"), last = block->Text("nr_recepty_do");
        if (!TPulaRecept::IsValidPrescriptionNumber(first)) {
            Report(ProgressKind::Information, "Błędny numer początkowy bloczku: " + first + ".");
            continue;
        }
        if (!TPulaRecept::IsValidPrescriptionNumber(last)) {
            Report(ProgressKind::Information, "Błędny numer końcowy bloczku: " + last + ".");
            continue;
        }
        const qint64 count = TPulaRecept::CountNumbersInRange(first, last);
        if (count < 1 || count > 2147483647) {
            Report(ProgressKind::Information, QString("Nieprawidłowa pula recept: %1 - %2.").arg(first, last));
            continue;
        }
        // Every block is a pool of its own.
        const int pool = OpenPool(user);
        if (count < 2)
            db::Execute(R"sql(SELECT dodaj_do_puli_recept(:0, :1))sql", pool, first);
        else if (first.size() == 22)
            db::Execute(R"sql(SELECT dodaj_do_puli_recept_22(:0, :1, :2))sql", pool, first, static_cast<int>(count));
        else
            db::Execute(R"sql(SELECT dodaj_do_puli_recept(:0, :1, :2))sql", pool, first, static_cast<int>(count));
    }
    return UnitOutcome::Good;
}

UnitOutcome TRN_ImportRECD::OlderDoctor(const ImportUnit& unit)
{
    const ElementRecord& doctor = unit.Head();
    const Variant user = FindDoctor(doctor.Text("imie_nazw"), doctor.Text("pr_zawod"), doctor.Text("pesel"));
    if (user.IsNull())
        return UnitOutcome::Bad;
    Variant::List numbers;
    for (const ElementRecord* number : unit.All("n")) {
        // Only a text of exactly 20 characters is a number; blanks are not stripped.
        const QString& text = number->Content();
        if (text.size() != 20)
            continue;
        if (TPulaRecept::IsValidPrescriptionNumber(text))
            numbers.push_back(text);
        else
            Report(ProgressKind::Information, "Nieprawidłowy numer recepty: " + text + ".");
    }
    if (numbers.empty())
        return UnitOutcome::Good;
    const int pool = OpenPool(user);
    db::Execute(R"sql(SELECT dodaj_do_puli_recept(:0, n) FROM unnest(:1::text[]) n)sql", pool,
                Variant(std::move(numbers)));
    // The numbers that prescriptions have used leave the pool; a pool left empty goes.
    db::Execute(R"sql(
        DELETE FROM pula_recept_numery n USING recepta r WHERE n.id_puli = :0 AND n.nr_recepty = r.nr_recepty)sql",
                pool);
    const int count = db::Scalar<int>(R"sql(SELECT count(*) FROM pula_recept_numery WHERE id_puli = :0)sql", pool);
    if (count <= 0)
        db::Execute(R"sql(DELETE FROM pula_recept WHERE id_puli = :0)sql", pool);
    Report(ProgressKind::Information, QString("Liczba zapisanych numerów recept: %1.").arg(count));
    return UnitOutcome::Good;
}

template std::unique_ptr<TRN_Importy> MakeImporter<TRN_ImportRECD>();
