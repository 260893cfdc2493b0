/*
 * Supplies the common parts from which imports of the payer's XML messages are described. Header
 * tables map attributes to MessageHeader fields, and the header checks then compare those fields
 * with this installation's own codes. ElementRecord turns an element's attributes into typed
 * values according to a RecordElement, and ImportUnit finds such records by element name. A record
 * keeps a pointer to its RecordElement, which must therefore outlive it. Problems sent by the
 * payer are read from such a record, and their weight decides how they are reported.
 */
#include "payer_import/logic/importer.h"

#include "data/settings/installation.h"
#include "platform/values/decimal.h"
#include "platform/values/error.h"
#include "settlement/logic/message_values.h"
#include "settlement/logic/payer_codes.h"

// ---------------------------------------------------------------------------------------------------------------
// The description's parts

const std::vector<HeaderAttribute>& StandardHeader()
{
    // Both "nr-gen" and "id-nalicz" fill generationNo, so later code reads one field whichever
    // attribute a message carries.
    static const std::vector<HeaderAttribute> header{
        {"komunikat", "typ", &MessageHeader::type},
        {"komunikat", "wersja", &MessageHeader::version, true},
        {"komunikat", "nfz:wersja", &MessageHeader::subVersion},
        {"komunikat", "id-odb", &MessageHeader::recipientId},
        {"komunikat", "id-inst-odb", &MessageHeader::recipientInstId},
        {"komunikat", "id-nad", &MessageHeader::senderId},
        {"komunikat", "id-inst-nad", &MessageHeader::senderInstId},
        {"komunikat", "nr-gen", &MessageHeader::generationNo},
        {"komunikat", "id-nalicz", &MessageHeader::generationNo},
        {"komunikat", "nr-gen-odb", &MessageHeader::recipientGenerationNo},
        {"komunikat", "czas-gen", &MessageHeader::generationTime},
        {"komunikat", "info-aplik-nad", &MessageHeader::senderAppInfo},
        {"komunikat", "info-kontakt-nad", &MessageHeader::senderContact},
        {"swiadczeniodawca", "typ-id-swd", &MessageHeader::providerIdType},
        {"swiadczeniodawca", "id-swd", &MessageHeader::providerId},
        {"swiadczeniodawca", "id-inst", &MessageHeader::providerInstId},
        {"swiadczeniodawca", "info-kontakt", &MessageHeader::providerContact},
    };
    return header;
}

std::vector<HeaderAttribute> OlderRootHeader()
{
    // The branch and provider codes have other attribute names here but go to the same senderId
    // and recipientId, so Branch and Recipient work on this form too.
    return {{"komunikat", "typ", &MessageHeader::type},
            {"komunikat", "wersja", &MessageHeader::version, true},
            {"komunikat", "oddz-nfz", &MessageHeader::senderId},
            {"komunikat", "kod-swd", &MessageHeader::recipientId},
            {"komunikat", "nr-gen", &MessageHeader::generationNo},
            {"komunikat", "czas-gen", &MessageHeader::generationTime}};
}

HeaderCheck header_checks::Branch()
{
    // A check returns nullopt when the header passes and the message to show when it does not. The
    // installation's code is read when the check runs, not when it is built.
    return [](const MessageHeader& header) -> std::optional<QString> {
        if (GetDepartmentCode() != header.senderId)
            return "Niewłaściwy kod oddziału NFZ.";
        return std::nullopt;
    };
}

HeaderCheck header_checks::Recipient(const QString& anyone)
{
    // The value of anyone is a second accepted recipient. When it is empty that alternative is
    // off, so a header without a recipient is not accepted by matching empty with empty. It is
    // captured by value because the check outlives this call.
    return [anyone](const MessageHeader& header) -> std::optional<QString> {
        if (GetServiceProviderCode() != header.recipientId && !(!anyone.isEmpty() && header.recipientId == anyone))
            return "Niewłaściwy kod odbiorcy komunikatu.";
        return std::nullopt;
    };
}

HeaderCheck header_checks::ReceivingSystem(bool emptyAccepted)
{
    return [emptyAccepted](const MessageHeader& header) -> std::optional<QString> {
        const QString family = TRNFun::GetBranchSystemFamily();
        const QString installation = GetInstallationNumber();
        const QString& system = header.recipientInstId;
        // Stays true for a branch system other than KS and CL, so no receiving system is refused
        // there. KS accepts the installation number, the provider code and, if emptyAccepted is
        // set, an empty value. CL accepts an empty value whatever emptyAccepted says.
        bool ours = true;
        if (family == u"KS")
            ours = system == installation || system == GetServiceProviderCode() || (system.isEmpty() && emptyAccepted);
        else if (family == u"CL")
            ours = system.isEmpty() || system == installation || system == GetSystemId();
        if (!ours)
            return "Niewłaściwy kod systemu odbiorcy komunikatu.";
        return std::nullopt;
    };
}

std::vector<HeaderCheck> header_checks::Standard(const QString& anyone, bool emptyAccepted)
{
    return {Branch(), Recipient(anyone), ReceivingSystem(emptyAccepted)};
}

// ProblemOf asks for these same names, so the two must change together.
const RecordElement kProblemElement{"problem", {{"waga"}, {"kod"}, {"opis"}}};

ImportProblem ProblemOf(const ElementRecord& record)
{
    return {record.Text("waga"), record.Text("kod"), record.Text("opis")};
}

void StoreProblem(RemarkSubject subject, int id, const ImportProblem& problem, std::optional<int> version)
{
    TPF_Gabinet_FunDod::AddImportText(subject, id, {problem.weight, problem.code, problem.text, version});
}

namespace {

// The comparison is exact: "b" or "B " is not a known weight.
std::optional<ProgressKind> KnownWeight(const QString& weight)
{
    if (weight == u"B")
        return ProgressKind::Error;
    if (weight == u"O")
        return ProgressKind::Warning;
    if (weight == u"I")
        return ProgressKind::Information;
    return std::nullopt;
}

} // namespace

ProgressKind ReportKindOf(const QString& weight)
{
    // A weight outside the known three is reported as a warning; UnknownWeight gives the prefix
    // that shows what was actually sent.
    return KnownWeight(weight).value_or(ProgressKind::Warning);
}

QString UnknownWeight(const QString& weight)
{
    if (KnownWeight(weight))
        return {};
    // The trailing space lets the result stand directly before a text: weight "X" gives "(waga X)
    // ", and a known weight adds nothing.
    return weight.isEmpty() ? QString("(bez wagi) ") : "(waga " + weight + ") ";
}

// ---------------------------------------------------------------------------------------------------------------
// Records and units

ElementRecord::ElementRecord(const RecordElement& spec, const XmlAttributes& attributes, int line)
    : spec_(&spec), values_(spec.attributes.size(), Variant(std::nullopt)), line_(line)
{
    // Keeps the attributes as they came, including those the specification does not name.
    if (spec.allAttributes)
        given_ = attributes;
    // values_ runs parallel to spec.attributes: the value at an index belongs to the attribute at
    // the same index, and operator[] relies on this.
    for (size_t index = 0; index < spec.attributes.size(); ++index) {
        const RecordAttribute& wanted = spec.attributes[index];
        const XmlAttribute* given = nullptr;
        // Matching is by local name, so a prefix makes no difference, and namespace declarations
        // are not taken for values. There is no break: if two attributes share a local name, the
        // last one counts.
        for (const XmlAttribute& attribute : attributes)
            if (!attribute.namespaceDeclaration && attribute.localName == QLatin1StringView(wanted.name))
                given = &attribute;
        // An empty value counts as a missing one: it is an error for a required attribute and
        // leaves an optional one null.
        if (!given || given->value.isEmpty()) {
            if (wanted.required)
                throw Error(QString("Brak wymaganego atrybutu %1 elementu %2 (linia %3).")
                                .arg(wanted.name, spec.element)
                                .arg(line));
            continue;
        }
        const QString& text = given->value;
        // Always throws, so the lines after a call to it can rely on a value that was read
        // correctly.
        const auto refuse = [&] {
            throw Error(QString("Niepoprawna wartość \"%1\" atrybutu %2 elementu %3 (linia %4).")
                            .arg(text, wanted.name, spec.element)
                            .arg(line));
        };
        Variant& value = values_[index];
        switch (wanted.kind) {
        case AttributeKind::Text: value = text; break;
        case AttributeKind::Integer: {
            bool number = false;
            // Text such as "12a" and numbers beyond 64 bits are refused rather than cut.
            const qlonglong read = text.trimmed().toLongLong(&number);
            if (!number)
                refuse();
            value = read;
            break;
        }
        case AttributeKind::Decimal: {
            const std::optional<Decimal> read = Decimal::Parse(QStringView(text).trimmed());
            if (!read)
                refuse();
            value = *read;
            break;
        }
        case AttributeKind::Date: {
            // Only the first ten characters are read, so a date followed by a time is accepted and
            // the time dropped. A day that is not in the calendar is refused.
            const QDate read = QDate::fromString(text.trimmed().left(10), Qt::ISODate);
            if (!read.isValid())
                refuse();
            value = read;
            break;
        }
        case AttributeKind::DateTime:
            value = TRNFun::XmlDateTimeToVariant(text);
            // A null result means the text could not be read. Refusing it keeps null in values_
            // for attributes that are missing or empty.
            if (value.IsNull())
                refuse();
            break;
        }
    }
}

const Variant& ElementRecord::operator[](const char* attribute) const
{
    static const Variant kNone{std::nullopt};
    if (spec_)
        for (size_t index = 0; index < spec_->attributes.size(); ++index)
            if (qstrcmp(spec_->attributes[index].name, attribute) == 0)
                return values_[index];
    // Asking for a name the specification lacks is a programming error. A debug build stops here;
    // a release build returns null, which looks the same as a missing attribute. The static value
    // keeps the returned reference valid.
    Q_ASSERT_X(false, "ElementRecord", attribute);
    return kNone;
}

// Returns the first record with this element name in stored order, or nullptr if there is none.
// The pointer leads into elements_, so it must not be used after the unit is gone.
const ElementRecord* ImportUnit::Find(const char* element) const
{
    for (const ElementRecord& record : elements_)
        if (qstrcmp(record.Element(), element) == 0)
            return &record;
    return nullptr;
}

// Keeps the stored order and gives an empty list when nothing matches. The pointers have the same
// limits as the one from Find.
std::vector<const ElementRecord*> ImportUnit::All(const char* element) const
{
    std::vector<const ElementRecord*> found;
    for (const ElementRecord& record : elements_)
        if (qstrcmp(record.Element(), element) == 0)
            found.push_back(&record);
    return found;
}
