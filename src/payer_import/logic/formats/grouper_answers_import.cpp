// The payer's messages for the hospital grouper: its grouping results for the sets that the provider sent (JGZ) and
// the summation matrices of catalogues and products (MAS). The grouper reads their content from the whole text;
// the import checks the header, keeps the log row and hands the text over at the end of the file, telling the
// grouper when the user asks to stop. A summation matrix may be read any number of times, and its log row names our
// own branch and provider whatever its header says.

#include "data/settings/installation.h"
#include "grouper/logic/context.h"
#include "grouper/logic/messages.h"
#include "grouper/logic/parameter_import.h"
#include "payer_import/logic/import_format_file.h"
#include "platform/values/error.h"

namespace {

class GrouperAnswer : public TRN_Importy {
protected:
    void Check(const JgpResult& result)
    {
        if (!result.Ok())
            throw Error(result.error);
        if (StopRequested())
            throw Abort();
    }
};

} // namespace

class TRN_ImportJGZ : public GrouperAnswer {
protected:
    MessageDescription Description() const override
    {
        return {
            .registeringElement = "komunikat",
            // The grouper's own transactions hold its results.
            .transaction = UnitTransaction::UnitByUnit,
        };
    }

    void DoEndDocument() override
    {
        const MessageHeader& header = Header();
        // The roles are the request's: the payer that answers stands as its recipient, and we as its sender.
        const QString configuration = QString(R"(<konfiguracja><komunikat wersja-jgp="1.0" wersja-jgp-wyj="1.0" )"
                                              R"(id-odb="%1" id-inst-odb="" id-nad="%2" id-inst-nad="%3"/>)"
                                              "</konfiguracja>")
                                          .arg(header.senderId.toHtmlEscaped(), header.recipientId.toHtmlEscaped(),
                                               header.recipientInstId.toHtmlEscaped());
        if (const JgpResult read = TJGPAnalizaXML::ReadMessageHeader(configuration); !read.Ok())
            throw Error(read.error);
        TJGPAnalizaXML::ImportRun run;
        Check(TJGPAnalizaXML::ImportGroupingResults(DecodedMessageText(FileName), run, Forwarding()));
    }
};

class TRN_ImportMAS : public GrouperAnswer {
protected:
    MessageDescription Description() const override
    {
        return {
            .registeringElement = "komunikat",
            .adjust =
                [](MessageHeader& header) {
                    header.senderId = GetDepartmentCode();
                    header.recipientId = GetServiceProviderCode();
                },
            .checks = {},
            .transaction = UnitTransaction::UnitByUnit,
            .withoutDuplicateTest = MessageDescription::Always,
        };
    }

    void DoEndDocument() override
    {
        Check(TJGPAnalizaXML::ImportSummationMatrices(DecodedMessageText(FileName), Forwarding()));
    }
};

template std::unique_ptr<TRN_Importy> MakeImporter<TRN_ImportJGZ>();
template std::unique_ptr<TRN_Importy> MakeImporter<TRN_ImportMAS>();
