// The payer's parameters of the grouper (PGJ): the import keeps the log row and shows what the message is, and hands
// the whole message to the grouper's own reader, which writes the version and its parameters inside the import's
// transaction.

#include "grouper/logic/parameter_import.h"
#include "payer_import/logic/formats/dictionaries/dictionary_message.h"
#include "payer_import/logic/import_formats.h"

#include <QFile>
#include <QStringDecoder>

namespace {

/// The message as text, in whatever encoding it declares; the declaration goes, since the text is Unicode now.
QString MessageText(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    QByteArray encoding = "UTF-8";
    if (bytes.startsWith("<?xml")) {
        const qsizetype end = bytes.indexOf("?>");
        const QByteArray declaration = bytes.left(end);
        if (const qsizetype at = declaration.indexOf("encoding"); at >= 0) {
            qsizetype start = declaration.indexOf('=', at) + 1;
            while (start < declaration.size() && QByteArrayView(" \"'").contains(declaration[start]))
                ++start;
            qsizetype stop = start;
            while (stop < declaration.size() && !QByteArrayView(" \"'").contains(declaration[stop]))
                ++stop;
            encoding = declaration.mid(start, stop - start);
        }
        bytes.remove(0, end < 0 ? 0 : end + 2);
    }
    QStringDecoder decoder(encoding.constData());
    if (!decoder.isValid())
        return {};
    const QString text = decoder(bytes);
    return decoder.hasError() ? QString() : text;
}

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
        const JgpResult result = TJGPAnalizaXML::ImportGrouperParameters(
            MessageText(FileName), [this](ProgressKind kind, const QString& text, int value) {
                Report(kind, text, value);
                return StopRequested();
            });
        if (!result.Ok())
            throw Error(result.error);
    }
};

const ImporterRegistration registration{"TRN_ImportPGJ", [] { return std::make_unique<TRN_ImportPGJ>(); }};

} // namespace
