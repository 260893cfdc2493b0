#include "payer_import/logic/importer.h"

#include "core/app_context.h"
#include "data/settings/installation.h"
#include "data/settings/setting.h"
#include "office/logic/import_texts.h"
#include "platform/values/clock.h"
#include "platform/values/scoped.h"
#include "settlement/logic/message_values.h"
#include "settlement/logic/payer_codes.h"

namespace {

int AsInteger(const QString& text)
{
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    return number ? value : 0;
}

} // namespace

/// Routes the reader's events: the header elements to the checks, the rest to the format.
class TRN_Importy::Handler : public XmlStreamHandler {
public:
    explicit Handler(TRN_Importy& importer) : importer_(importer) {}

    void StartDocument() override
    {
        importer_.Failed = false;
        if (importer_.CountingPass)
            return;
        importer_.Report(ProgressKind::Percent, {}, 0);
        Guard([&] { importer_.DoStartDocument(); });
    }

    void StartElement(const QString&, const QString& name, const QString&, const XmlAttributes& attributes) override
    {
        if (importer_.Failed)
            throw Abort();
        ++importer_.ElementNo;
        if (importer_.CountingPass) {
            ++importer_.ElementTotal;
            return;
        }
        if (name == u"komunikat" || name == u"swiadczeniodawca" || (name == u"problem" && !importer_.bodyStarted_))
            importer_.ProcessHeaderElement(name, attributes);
        else
            importer_.bodyStarted_ = true;
        Guard([&] { importer_.DoStartElement(name, attributes); });
        if (importer_.ElementTotal > 0)
            importer_.Report(ProgressKind::Percent, {}, importer_.ElementNo * 100 / importer_.ElementTotal);
    }

    void EndElement(const QString&, const QString& name, const QString&) override
    {
        if (!importer_.CountingPass)
            Guard([&] { importer_.DoEndElement(name); });
    }

    void Characters(const QString& text) override
    {
        if (!importer_.CountingPass)
            Guard([&] { importer_.DoCharacters(text); });
    }

    void EndDocument() override
    {
        // A cancel during the last element must not let the end of the document run outside any transaction.
        if (importer_.CountingPass)
            return;
        if (importer_.Failed)
            throw Abort();
        Guard([&] { importer_.DoEndDocument(); });
    }

private:
    /// A failure of the format is reported once, and ends the reading.
    void Guard(const std::function<void()>& work)
    {
        try {
            work();
        } catch (const Abort&) {
            Fail({});
            throw;
        } catch (const std::exception& error) {
            Fail(ErrorText(error));
            throw Abort();
        }
    }

    void Fail(const QString& message)
    {
        if (importer_.Failed)
            return;
        if (!message.isEmpty())
            importer_.Report(ProgressKind::Error, message);
        importer_.HandleParseError(ErrorKind::Fatal, 0, -1, -1, message);
        importer_.Failed = true;
    }

    TRN_Importy& importer_;
};

TRN_Importy::TRN_Importy() = default;
TRN_Importy::~TRN_Importy() = default;

bool TRN_Importy::Import(const QString&, TProgressCallback)
{
    return true;
}

void TRN_Importy::HandleParseError(ErrorKind, int, int, int, const QString&) {}
void TRN_Importy::DoStartElement(const QString&, const XmlAttributes&) {}
void TRN_Importy::DoEndElement(const QString&) {}
void TRN_Importy::DoCharacters(const QString&) {}

void TRN_Importy::Report(ProgressKind kind, const QString& text, int value) const
{
    if (OnProgress)
        OnProgress(kind, text, value);
}

bool TRN_Importy::ParseFile(const QString& fileName)
{
    FileName = fileName;
    ImportLogId = 0;
    RecordsRead = RecordsLoaded = 0;
    bodyStarted_ = false;
    const ScopedValue running(running_, true);
    Handler handler(*this);

    if (!IsProbe()) {
        ElementTotal = 0;
        CountingPass = true;
        try {
            StreamXmlFile(fileName, handler, kSizeLimit);
        } catch (const XmlStreamError& error) {
            CountingPass = false;
            Report(ProgressKind::Error, "Niewłaściwy format pliku. " + error.Message());
            return false;
        }
        CountingPass = false;
        ElementNo = 0;
    }

    bool imported = true;
    try {
        StreamXmlFile(fileName, handler, kSizeLimit);
        if (transaction_) {
            transaction_->Commit();
            transaction_.reset();
        }
    } catch (const XmlStreamError& error) {
        if (!Failed)
            HandleParseError(ErrorKind::Fatal, error.Line(), error.Column(), error.Code(), error.Reason());
        imported = false;
    } catch (const std::exception&) {
        imported = false;
    }
    transaction_.reset();
    if (!IsProbe() && ImportLogId != 0)
        SetStatus(imported && !Failed ? "O" : "B");
    return imported && !Failed;
}

void TRN_Importy::Rollback()
{
    Failed = true;
    transaction_.reset();
}

void TRN_Importy::SetStatus(const char* status) const
{
    db::Execute(R"sql(UPDATE ps_importy_log SET status_importu = :0 WHERE id_importu = :1)sql", status, ImportLogId);
}

void TRN_Importy::ProcessHeaderElement(const QString& name, const XmlAttributes& attributes)
{
    if (IsProbe())
        return;
    if (name == u"komunikat") {
        MessageSubVersion.clear();
        for (const XmlAttribute& attribute : attributes) {
            const QString& local = attribute.localName;
            const QString& value = attribute.value;
            if (local == u"typ")
                MessageType = value;
            else if (attribute.qualifiedName == u"wersja")
                MessageVersion = value;
            else if (attribute.qualifiedName == u"nfz:wersja")
                MessageSubVersion = value;
            else if (local == u"id-odb")
                RecipientId = value;
            else if (local == u"id-inst-odb")
                RecipientInstId = value;
            else if (local == u"id-nad")
                SenderId = value;
            else if (local == u"id-inst-nad")
                SenderInstId = value;
            else if (local == u"nr-gen" || local == u"id-nalicz")
                GenerationNo = value;
            else if (local == u"nr-gen-odb")
                RecipientGenerationNo = value;
            else if (local == u"czas-gen")
                GenerationTime = value;
            else if (local == u"info-aplik-nad")
                SenderAppInfo = value;
            else if (local == u"info-kontakt-nad")
                SenderContact = value;
        }
        const QString ownBranch = GetDepartmentCode();
        if (SenderId.size() == 1 && "0" + SenderId == ownBranch)
            SenderId = ownBranch;
        if (MessageType == u"RECD") {
            RecipientId = SenderId;
            SenderId = ownBranch;
        }
    } else if (name == u"problem") {
        ProblemWeight = AttributeByLocalName(attributes, "waga");
        ProblemCode = AttributeByLocalName(attributes, "kod");
        ProblemText = AttributeByLocalName(attributes, "opis");
        TPF_Gabinet_FunDod::AddImportText(RemarkSubject::Import, ImportLogId,
                                          {ProblemWeight, ProblemCode, ProblemText});
    } else if (name == u"swiadczeniodawca") {
        for (const XmlAttribute& attribute : attributes) {
            const QString& local = attribute.localName;
            if (local == u"typ-id-swd")
                ProviderIdType = attribute.value;
            else if (local == u"id-swd")
                (MessageType == u"R_UMX" ? RecipientId : ProviderId) = attribute.value;
            else if (local == u"id-inst")
                ProviderInstId = attribute.value;
            else if (local == u"info-kontakt")
                ProviderContact = attribute.value;
        }
        RegisterImport();
    }
}

std::optional<QString> TRN_Importy::HeaderRefusal() const
{
    // Answers forwarded by another installation of the clinic were checked where they arrived.
    if (MessageType == u"Z_WDP_TV" || MessageType == u"P_DEK_TV")
        return std::nullopt;
    if (GetDepartmentCode() != SenderId)
        return "Niewłaściwy kod oddziału NFZ.";
    const QString provider = GetServiceProviderCode();
    if (provider != RecipientId && !(RecipientId == u"0" && MessageType == u"P_ODB"))
        return "Niewłaściwy kod odbiorcy komunikatu.";
    const QString family = TRNFun::GetBranchSystemFamily();
    const QString installation = GetInstallationNumber();
    bool system = true;
    if (family == u"KS")
        system = RecipientInstId == installation || RecipientInstId == provider ||
                 (RecipientInstId.isEmpty() && QStringList{"P_ODB", "R_UMX", "RECD"}.contains(MessageType));
    else if (family == u"CL")
        system = RecipientInstId.isEmpty() || RecipientInstId == installation ||
                 RecipientInstId == ReadSetting("SYSTEM.ID_SYSTEMU");
    if (!system)
        return "Niewłaściwy kod systemu odbiorcy komunikatu.";
    return std::nullopt;
}

void TRN_Importy::RegisterImport()
{
    if (db::Exists(R"sql(
            SELECT 1 FROM ps_importy_log
             WHERE komunikat_typ = :0 AND komunikat_wersja = :1 AND oddzial_nfz = :2 AND kod_swiadcz = :3
               AND nr_generacji = :4 AND status_importu = :5)sql",
                   MessageType, MessageVersion, SenderId, RecipientId, AsInteger(GenerationNo), "O")) {
        Report(ProgressKind::Error, "Dany import był już wczytywany.");
        Report(ProgressKind::Percent, {}, 0);
        throw Abort();
    }

    try {
        // The log row is the one write outside the message's transaction: a failure must still be on record.
        ImportLogId = db::Scalar<int>(R"sql(SELECT COALESCE(max(id_importu), 0) + 1 FROM ps_importy_log)sql");
        db::Execute(R"sql(
            INSERT INTO ps_importy_log (id_importu, kod_modulu, wersja_modulu, komunikat_typ, komunikat_wersja,
                                        oddzial_nfz, kod_swiadcz, nr_generacji, nr_generacji_odb, czas_generacji, rok,
                                        data_importu, status_importu, nazwa_pliku)
            VALUES (:0, :1, :2, :3, :4, :5, :6, :7, :8, CAST(:9 AS timestamp), :10, CAST(:11 AS timestamp), :12,
                    :13))sql",
                    ImportLogId, AppCtxGeneral().GetAppId(), AppCtxGeneral().GetAppVersion(4), MessageType,
                    MessageVersion, SenderId, RecipientId, AsInteger(GenerationNo), AsInteger(RecipientGenerationNo),
                    TRNFun::XmlDateTimeToVariant(GenerationTime), AppCtxGeneral().GetWorkYear(), Now(), "T",
                    FileName);
    } catch (const std::exception& error) {
        ImportLogId = 0;
        Report(ProgressKind::Error, "Nie można zapisać logu importu\r\n" + ErrorText(error));
        Report(ProgressKind::Percent, {}, 0);
        throw Abort();
    }

    if (const std::optional<QString> refusal = HeaderRefusal()) {
        Report(ProgressKind::Error, *refusal);
        db::Execute(R"sql(UPDATE ps_importy_log SET blad_opis = :0 WHERE id_importu = :1)sql", *refusal, ImportLogId);
        Report(ProgressKind::Percent, {}, 0);
        throw Abort();
    }

    Report(ProgressKind::Information, QString("Rozpoczęcie importu #%1.").arg(ImportLogId));
    if (!SenderAppInfo.isEmpty())
        Report(ProgressKind::Information, "Informacje o systemie nadawczym generującym komunikat: " + SenderAppInfo);
    if (!SenderContact.isEmpty())
        Report(ProgressKind::Information, "Kontakt do osoby odpowiedzialnej po stronie nadawcy: " + SenderContact);
    if (!ProviderContact.isEmpty())
        Report(ProgressKind::Information,
               "Kontakt do osoby odpowiedzialnej po stronie świadczeniodawcy: " + ProviderContact);
    if (Transaction() == ImportTransaction::WholeMessage && !transaction_)
        transaction_.emplace();
}
