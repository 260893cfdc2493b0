/*
 * Checks how a referral record becomes the digits of its QR code. Fields are trimmed, each closed
 * by a hash, and wrapped in a prefix and a closing mark; the resulting text is then turned into
 * pairs of digits. Postcodes are normalised by a separate function.
 */
#include "referrals/logic/qr_payload.h"

#include <gtest/gtest.h>

using namespace TPF_Skierowania_FunDod;

TEST(QrPayload, AnEmptyRecordGivesThePrefixTheSeparatorsAndTheEnvelope)
{
    // The same text as below in digits: 64, 94 and 96 for the opening marks, 55 twice for "77",
    // then 35 for each of the 29 hashes.
    EXPECT_EQ(BuildQrPayload({}), "649496" "5555" + QString("35").repeated(29) + "646464");
    EXPECT_EQ(BuildQrText({.Kind = 1}), "@^`78" + QString("#").repeated(29) + "@@@");
    EXPECT_EQ(BuildQrText({.Kind = 2}), "@^`" + QString("#").repeated(29) + "@@@");
}

TEST(QrPayload, EveryCharacterIsOnePairOfDigits)
{
    // Case is lost, as both spellings of "Łódź" give 14 16 68 19. Characters without a pair, such
    // as "é" and "€", are left out.
    const std::pair<QString, QString> cases[] = {
        {"Łódź", "14166819"},
        {"ŁÓDŹ", "14166819"},
        {"a\r\nb", "65272666"},
        {"{|}~", "00010203"},
        {"\t\x1b", "2599"},
        {"Ąą Ćć Ęę Ńń Śś Żż", "1111321212321313321515321717321818"},
        {"é€", ""},
    };
    for (const auto& [text, digits] : cases)
        EXPECT_EQ(TranscodeQrText(text), digits) << text.toStdString();
}

TEST(QrPayload, FieldsAreTrimmedAndAHashInsideOneCannotEndItEarly)
{
    QString text;
    AppendQrField("  Nowak  ", text);
    AppendQrField("a#b", text);
    EXPECT_EQ(text, "Nowak#a b#");

    TQrCodeData data;
    data.Pac8.DataUr = QDate(2001, 3, 5);
    data.Pac8.Nazwisko = "Nowak";
    data.Skier.Cel = "kontrola #2";
    const QString wrapped = BuildQrText(data);
    EXPECT_TRUE(wrapped.startsWith("@^`77###Nowak#05032001#")) << wrapped.toStdString();
    // The hash inside the purpose became a space, so the count stays at 29.
    EXPECT_EQ(wrapped.count('#'), 29);
    EXPECT_TRUE(wrapped.endsWith("#kontrola  2##@@@")) << wrapped.toStdString();
}

TEST(QrPayload, PostcodesAreFiveDigitsOrNothing)
{
    // The dash is optional, but four digits, letters or all zeros give an empty text.
    const std::pair<QString, QString> cases[] = {
        {"00-950", "00950"}, {"00950", "00950"}, {"0095", ""}, {"00000", ""}, {"00-000", ""}, {"ab-cde", ""}, {"", ""},
    };
    for (const auto& [stored, normal] : cases)
        EXPECT_EQ(NormalizeQrPostcode(stored), normal) << stored.toStdString();
}
