// The payer's parameters of the grouper (PGJ): the import keeps the log row and shows what the message is, and hands
// the whole message to the grouper's own reader, which writes the version and its parameters inside the import's
// transaction.

#include "grouper/logic/parameter_import.h"
#include "payer_import/logic/formats/dictionaries/dictionary_message.h"
#include "payer_import/logic/import_format_file.h"

class TRN_ImportPGJ : public TRN_Importy {
protected:
    MessageDescription Description() const override
    {
        return dictionary_message::Described(dictionary_message::LogYear::Working);
    }

    void DoStartDocument() override
    {
        const auto root = [this](const char* name) { return AttributeByLocalName(Header().registering, name); };
        Report(ProgressKind::Information, "Typ grupera: " + root("typ-grupera"));
        Report(ProgressKind::Information, "Wersja słownika ICD9: " + root("wersja-procedur"));
        Report(ProgressKind::Information, "Wersja algorytmu grupera: " + root("wersja-algorytmu"));
        Report(ProgressKind::Information, "Wersja parametrów grupera: " + root("wersja-parametrow"));
        Report(ProgressKind::Information, "Instytucja publikująca: " + root("instytucja"));
    }

    void DoEndDocument() override
    {
        const JgpResult result = TJGPAnalizaXML::ImportGrouperParameters(DecodedMessageText(FileName), Forwarding());
        if (!result.Ok())
            throw Error(result.error);
    }
};

template std::unique_ptr<TRN_Importy> MakeImporter<TRN_ImportPGJ>();
