// The payer's receipt of one of our messages (P_ODB): it marks the export's log row as received, with or without a
// problem, and for a waiting-list message received whole it completes the deletion of the entries it sent as deleted.

#include "core/app_context.h"
#include "data/settings/installation.h"
#include "payer_import/logic/import_formats.h"
#include "platform/values/clock.h"
#include "settlement/logic/message_values.h"

namespace {

class TRN_ImportP_ODB : public TRN_Importy {
public:
    bool Import(const QString& fileName, TProgressCallback progress) override
    {
        OnProgress = std::move(progress);
        return ParseFile(fileName);
    }

protected:
    void DoStartDocument() override
    {
        ConfType = ConfVersion = ConfSenderId = ConfSenderInstId = ConfGenerationNo = ConfGenerationTime = {};
        HasProblem = false;
        KomProblemWeight = KomProblemCode = KomProblemText = {};
    }

    void DoStartElement(const QString& name, const XmlAttributes& attributes) override
    {
        const auto value = [&](const char* attribute) { return AttributeByLocalName(attributes, attribute); };
        if (name == u"potw-komun") {
            ConfType = value("typ");
            ConfVersion = value("wersja");
            ConfSenderId = value("id-nad");
            ConfSenderInstId = value("id-inst-nad");
            ConfGenerationNo = value("nr-gen");
            ConfGenerationTime = value("czas-gen");
        } else if (name == u"problem-kom") {
            HasProblem = true;
            KomProblemWeight = value("waga");
            KomProblemCode = value("kod");
            KomProblemText = value("opis");
        }
    }

    void DoEndDocument() override
    {
        // A receipt of another provider's message with the same number must not mark ours.
        if (!ConfSenderId.isEmpty() && ConfSenderId != u"0" && ConfSenderId != GetServiceProviderCode())
            throw Error("Niewłaściwy kod odbiorcy komunikatu.");

        const Variant generated = TRNFun::XmlDateTimeToVariant(ConfGenerationTime);
        const int user = AppCtxGeneral().GetUserId();
        if (HasProblem) {
            db::Execute(R"sql(
                UPDATE ps_eksporty
                   SET potw_status = :0, kod_bledu = :1, opis_bledu = :2, potw_dt_gen = CAST(:3 AS timestamp),
                       potw_dt_imp = CAST(:4 AS timestamp), oper_potw = :5
                 WHERE nr_eksportu = :6 AND komunikat_typ = :7 AND komunikat_wersja = :8)sql",
                        "1", KomProblemCode, KomProblemText.left(250), generated, Now(), user, ConfGenerationNo,
                        ConfType, ConfVersion);
            Report(ProgressKind::Information, "Dane komunikatu:");
            Report(ProgressKind::Error, "\tTyp:\t" + ConfType);
            Report(ProgressKind::Error, "\tWersja:\t" + ConfVersion);
            Report(ProgressKind::Error, "\tNr generacji:\t" + ConfGenerationNo);
            Report(ProgressKind::Error, "\tCzas generacji:\t" + QString(ConfGenerationTime).replace(u'T', u' '));
            const QString problem = KomProblemCode + "\t" + KomProblemText;
            if (KomProblemWeight == u"B")
                Report(ProgressKind::Error, problem);
            else if (KomProblemWeight == u"O")
                Report(ProgressKind::Warning, problem);
            else if (KomProblemWeight == u"I")
                Report(ProgressKind::Information, problem);
            return;
        }
        db::Execute(R"sql(
            UPDATE ps_eksporty
               SET potw_status = :0, potw_dt_gen = CAST(:1 AS timestamp), potw_dt_imp = CAST(:2 AS timestamp),
                   oper_potw = :3
             WHERE nr_eksportu = :4 AND komunikat_typ = :5 AND komunikat_wersja = :6)sql",
                    "0", generated, Now(), user, ConfGenerationNo, ConfType, ConfVersion);
        if (ConfType == u"LIOCZ")
            db::Execute(R"sql(
                UPDATE kolejka SET czy_usuniete = :0
                 WHERE czy_usuniete = :1 AND nr_generacji = :2 AND akt_nr_wersji = eksp_nr_wersji)sql",
                        "U", "T", ConfGenerationNo);
    }

private:
    QString ConfType, ConfVersion, ConfSenderId, ConfSenderInstId, ConfGenerationNo, ConfGenerationTime;
    bool HasProblem = false;
    QString KomProblemWeight, KomProblemCode, KomProblemText;
};

const ImporterRegistration registration{"TRN_ImportP_ODB", [] { return std::make_unique<TRN_ImportP_ODB>(); }};

} // namespace
