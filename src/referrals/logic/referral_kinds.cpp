/*
 * Keeps the fixed table of document kinds and answers how a kind is printed and worded. A code
 * leads through FindReferralKind to a row, and DefaultPrintFormat takes that row's stored setting
 * through ParsePrintFormat and then ClampPrintFormat. The texts of the tab go another way:
 * DocumentOf sorts the code into a wording group, and each text method switches on that group. A
 * new kind therefore needs a row in the table and, unless it is worded as a referral, an entry in
 * DocumentOf too.
 */
#include "referrals/logic/referral_kinds.h"

#include "data/settings/setting.h"

namespace {

using enum PrintFormat;
// Template is in both sets and in each set spelled out in the table, so the clamps can let it
// through for any kind.
constexpr PrintFormats kAll{A4, A5, Prescription, Template};
constexpr PrintFormats kA4Only{A4, Template};

// Groups of wording only, with no effect on formats. TransportOrder is apart from Order because
// DeleteQuestion words the two differently.
enum class Document { Referral, Order, TransportOrder, Certificate, Information, Refusal };

// Compares the whole code, letter case included, so "TRZEW" does not also catch "TRZEWPOZ". A code
// that is not listed, even one of no kind, counts as a referral.
Document DocumentOf(const QString& code)
{
    static const std::pair<const char*, Document> kDocuments[] = {
        {"ZAKIE", Document::Information},     {"ODODM", Document::Refusal},    {"ZALEK", Document::Certificate},
        {"ZASTZ", Document::Certificate},     {"ZANPS", Document::Certificate}, {"ZASZCZ", Document::Certificate},
        {"SKPIE", Document::Order},           {"ZAOPA", Document::Order},       {"ZAOPAMIES", Document::Order},
        {"TRZEW", Document::TransportOrder},  {"TRZEWPOZ", Document::TransportOrder},
    };
    for (const auto& [kind, document] : kDocuments)
        if (code == QLatin1String(kind))
            return document;
    return Document::Referral;
}

} // namespace

// Parsing comes first because the clamp works on formats, not on stored text. For "ZALEK" a stored
// "A4" parses to A4 and is clamped to A5; for "TRZEW" an absent setting reads "REC", which becomes
// Prescription and then A4.
PrintFormat ReferralKind::DefaultPrintFormat() const
{
    const PrintFormat configured =
        TPF_Skierowania_FunDod::ParsePrintFormat(ReadSetting("ORGANIZACJA." + FormatKey(), "UX", "REC"));
    return TPF_Skierowania_FunDod::ClampPrintFormat(configured, clamp);
}

QString ReferralKind::PrintCaption() const
{
    switch (DocumentOf(code)) {
    case Document::Information: return "Drukuj informację";
    case Document::Refusal: return "Drukuj odmowę";
    case Document::Certificate: return "Drukuj zaświadczenie";
    case Document::Order:
    case Document::TransportOrder: return "Drukuj zlecenie";
    case Document::Referral: break;
    }
    return "Drukuj skierowanie";
}

QString ReferralKind::NoneIssuedText() const
{
    switch (DocumentOf(code)) {
    case Document::Information: return "Brak wystawionych informacji";
    case Document::Refusal: return "Brak wystawionych odmów";
    case Document::Certificate: return "Brak wystawionych zaświadczeń";
    case Document::Order:
    case Document::TransportOrder: return "Brak wystawionych zleceń";
    case Document::Referral: break;
    }
    return "Brak wystawionych skierowań";
}

// Transport orders share the question of referrals here, while the other two texts word them as
// orders.
QString ReferralKind::DeleteQuestion() const
{
    switch (DocumentOf(code)) {
    case Document::Information: return "Czy na pewno usunąć informację?";
    case Document::Refusal: return "Czy na pewno usunąć odmowę?";
    case Document::Certificate: return "Czy na pewno usunąć zaświadczenie?";
    case Document::Order: return "Czy na pewno usunąć zlecenie?";
    case Document::TransportOrder:
    case Document::Referral: break;
    }
    return "Czy na pewno usunąć skierowanie?";
}

namespace TPF_Skierowania_FunDod {

// The table is built on the first call and lives until the program ends, so references and
// pointers into it stay valid. Rows are filled by position and must follow the field order of
// ReferralKind; a row that ends after its formats gets FormatClamp::None.
const std::vector<ReferralKind>& ReferralKinds()
{
    using enum FormatClamp;
    // In the order in which a code is looked up; the buttons have their own order on the bar.
    static const std::vector<ReferralKind> kinds = {
        {"BDXXX", "Skierowanie na badanie diagnostyczne", "Badania diag.", 24, "SKIER_BADDIAG", kAll},
        {"BLXXX", "Skierowanie na badania laboratoryjne", "Badania lab.", 23, "SKIER_BADLAB", kAll},
        {"ZAKIE", "Informacja dla lekarza kierującego", "Informacja dla lekarza kier.", 39, "SKIER_INFOKIER", kAll},
        {"KNXXX", "Skierowanie do specjalisty", "Do specjalisty", 25, "SKIER_SPEC", kAll},
        {"ODODM", "Odmowa pacjenta", "Odmowa pacjenta", 40, "SKIER_ODMPAC", {A4, A5, Template}, PrescriptionToA5},
        {"RHXXX", "Skierowanie na zabiegi rehabilitacyjne", "Zabiegi rehab.", 27, "SKIER_REHAB", kAll},
        {"RHOGO", "Skierowanie na rehabilitację ogólnoustrojową w ośrodku dziennym", "Rehabilitacja ogólnoustr.", 31,
         "SKIER_REHOGUSTR", kAll},
        {"SKPIE", "Zlecenie do pielęgniarki/położnej", "Pielęgniarka / Położna", 32, "SKIER_PIEL",
         {Prescription, Template}, OnlyPrescription},
        {"SKSAN", "Skierowanie do sanatorium", "Sanatorium", 30, "SKIER_SANAT", kA4Only, OnlyA4},
        {"SKSZP", "Skierowanie do szpitala", "Do szpitala", 26, "SKIER_SZPIT", kAll},
        {"TRZEW", "Zlecenie na transport sanitarny", "Transport", 28, "SKIER_TRANS", kA4Only, OnlyA4},
        {"TRZEWPOZ", "Zlecenie na transport sanitarny w POZ powyżej 120 km", "Transport >120km", 29, "SKIER_TRANSPOZ",
         kA4Only, OnlyA4},
        {"ZAOPA", "Zlecenie na zaopatrzenie w pomoce ortopedyczne i środki pomocnicze", "Zaopatrzenie rehab.", 33,
         "SKIER_ZAOP", kA4Only, OnlyA4},
        {"ZAOPAMIES", "Zlecenie na comiesięczne zaopatrzenie w środki pomocnicze", "Zaopatrzenie rehab. (comies.)", 34,
         "SKIER_ZAOPMIES", kA4Only, OnlyA4},
        {"ZALEK", "Zaświadczenie lekarskie", "Zaśw. lekarskie", 35, "SKIER_ZASWLEK", {A5, Prescription, Template},
         A4ToA5},
        {"ZANPS", "Zaświadczenie dla Zespołu ds. Orzekania o Niepełnosprawności", "Zaśw. dla Zespołu ds. OoN", 37,
         "SKIER_ZASWNIEP", kA4Only, OnlyA4},
        {"ZASTZ", "Zaświadczenie o stanie zdrowia (druk ZUS N-9)", "Druk N9 (stan zdrowia)", 36, "SKIER_ZUSN9",
         kA4Only, OnlyA4},
        {"ZASZCZ", "Zaświadczenie o badaniu przed szczepieniem", "Zaśw. przed szczepieniem", 38, "SKIER_ZASWSZCZ",
         kAll},
    };
    return kinds;
}

// The pointer leads into the shared table: the caller must not delete it and has to test it for
// null before use.
const ReferralKind* FindReferralKind(const QString& code)
{
    for (const ReferralKind& kind : ReferralKinds())
        if (kind.code == code)
            return &kind;
    return nullptr;
}

// The match is exact, so "a4" or an empty text gives None, which only some clamps then turn into a
// real format.
PrintFormat ParsePrintFormat(const QString& stored)
{
    static const std::pair<const char*, PrintFormat> kStored[] = {
        {"A4", A4}, {"A5", A5}, {"REC", Prescription}, {"SZAB", Template}};
    for (const auto& [text, format] : kStored)
        if (stored == QLatin1String(text))
            return format;
    return None;
}

// Clamping twice gives the same result as clamping once, as each replacement format is one that
// its clamp leaves alone.
PrintFormat ClampPrintFormat(PrintFormat format, FormatClamp clamp)
{
    switch (clamp) {
    case FormatClamp::None: break;
    // This clamp and the next move just the one format that their kind lacks, so None stays None.
    case FormatClamp::PrescriptionToA5: return format == Prescription ? A5 : format;
    case FormatClamp::A4ToA5: return format == A4 ? A5 : format;
    // Here and in the next case everything else is replaced, None included: an unknown stored text
    // still ends in a format that the kind can print.
    case FormatClamp::OnlyA4: return format == A4 || format == Template ? format : A4;
    case FormatClamp::OnlyPrescription: return format == Prescription || format == Template ? format : Prescription;
    }
    return format;
}

bool IsListedByGroup(const QString& code)
{
    return code == u"BLXXX" || code == u"BDXXX" || code == u"KNXXX";
}

} // namespace TPF_Skierowania_FunDod
