/*
 * Programs an Elzab cash register and reads its reports through a library that takes its input and
 * gives its answer in files. Open loads the library, makes a work folder, writes the configuration
 * there and reads the unique number; the other jobs need that state and go through CallLibrary,
 * which writes the input file, runs one function and reads the answer. Close drops the library
 * pointer and the folder, so each job must lie between an Open and a Close. TestConnection does
 * both itself.
 */
#include "commercial/logic/fiscal/elzab_register.h"

#include "core/message_box.h"
#include "platform/devices/cash_register_library.h"
#include "platform/values/code_page.h"
#include "platform/values/scoped.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

namespace {

// Open checks these before first use, so a name passed to CallLibrary belongs here too.
const char* const kFunctions[] = {"__KGrupMax", "__KTowMax", "__OIKas", "__ONrUnik", "__ZGrupa", "__ZTowar"};

// The temporary folder of the user is shared with every other user of the machine, so the work folders lie in one
// that this process made for itself and that no one else may enter.
QString PrivateFolder()
{
    // Made on the first call and kept until the process ends, when Qt deletes it with its
    // contents.
    static QTemporaryDir folder;
    if (!folder.isValid())
        throw Error("Nie można utworzyć katalogu roboczego kasy: " + folder.errorString());
    return folder.path();
}

// Shared by all objects of the process and raised by each Open, so a new work folder never meets
// one that an earlier Close could not delete.
int workFolderCounter = 0;

// Raises the type that ProgramEach catches for a single item. A plain Error, such as an input file
// that cannot be written, is not caught there and stops the whole run.
[[noreturn]] void Fail(const QString& text)
{
    throw EFiscalException(text);
}

QByteArray Cp852Lines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += Encode(line, CodePage::Dos852) + "\r\n";
    return bytes;
}

// "B" gives 2 and "G" gives 7. ProgramGoods refuses other letters beforehand, so the fallback to 1
// does not come into play there.
int RateNumber(const QString& letter)
{
    return letter.size() == 1 && letter >= "A" && letter <= "G" ? letter[0].unicode() - 'A' + 1 : 1;
}

template <class Item, class Check, class Program>
void ProgramEach(std::vector<Item>& items, Check check, Program program)
{
    // If the second of three items is refused, the first and third are still stored, and the
    // second's message is raised at the end.
    std::optional<QString> firstFailure;
    for (Item& item : items) {
        item.stored = false;
        item.status.clear();
        try {
            check(item);
            program(item);
            item.stored = true;
        } catch (const EFiscalException& error) {
            item.status = error.Message();
            if (!firstFailure)
                firstFailure = error.Message();
        }
    }
    if (firstFailure)
        Fail(*firstFailure);
}

} // namespace

TFiscal_ElzabKasa::~TFiscal_ElzabKasa()
{
    // Covers an Open that raised after making the folder and was never followed by Close.
    RemoveWorkFolder();
}

QString TFiscal_ElzabKasa::GroupLine(const TDaneDzialu& group)
{
    // Tabs separate the fields, so FieldText must take them out of the name. Group 3 gives "$3", a
    // tab and the name filled up to 19 characters.
    return QString("$%1\t%2").arg(group.number).arg(FieldText(group.name).leftJustified(19, ' '));
}

QString TFiscal_ElzabKasa::GoodsLine(const TDaneTowaru& goods)
{
    // A price of 12.50 is written as 1250 and the letter B as 2. The name takes 18 characters and
    // one more blank.
    return QString("$%1\t%2 \t%3\t%4\t0\t0\t0\t0\t%5\t0\t0\t%6\t0\t1\t0")
        .arg(goods.goodsNumber)
        .arg(FieldText(goods.name).leftJustified(18, ' '))
        .arg(RateNumber(goods.vatLetter))
        .arg(goods.departmentNumber)
        .arg((goods.price * 100).ToInt64())
        .arg(goods.freePrice ? 1 : 0);
}

QString TFiscal_ElzabKasa::LibraryError(int number)
{
    static const std::map<int, QString> kTexts = {
        {1, "Brak nazwy pliku wejściowego"},
        {6, "Nie można otworzyć pliku wejściowego"},
        {7, "Nie można otworzyć pliku konfiguracji"},
        {19, "Numer kasy poza zakresem"},
        {20, "Timeout nadawania"},
        {21, "Timeout odbierania"},
        {23, "Niepoprawna odpowiedź z kasy"},
        {26, "Nie włączona opcja \"serwis z PC\""},
        {47, "Awaria drukarki"},
        {48, "Brak papieru"},
        {62, "Nie można otworzyć portu szeregowego"},
        {102, "Błąd w nazwie towaru"},
        {103, "Błąd w stawce podatkowej towaru"},
        {105, "Błędny numer towaru"},
        {109, "Za duża cena"},
        {110, "Numer grupy towarowej poza dozwolonym zakresem"},
        {209, "Towar do skasowania lub zastąpienia ma niezerową sprzedaż lub zwroty, jeżeli jest opakowaniem"},
        {213, "Otwarty paragon"},
        {231, "Doba jest otwarta"},
        {232, "Towar do zmiany lub skasowania jest użyty w bieżącym paragonie"},
        {234, "Błąd rozszerzony"},
    };
    if (number < 1 || number > 255)
        return QString("Błąd nr %1").arg(number);
    const auto text = kTexts.find(number);
    // The library's own list is longer than what is known of it here.
    return text != kTexts.end() ? text->second : QString("Błąd nr %1").arg(number);
}

bool TFiscal_ElzabKasa::Open()
{
    ++workFolderCounter;
    if (!library_) {
        CashRegisterLibrary& library = cash_register_library::Load();
        for (const char* function : kFunctions)
            if (!library.HasFunction(function))
                throw Error(QString("Nie znaleziono funkcji %1 w bibliotece %2.")
                                .arg(function, cash_register_library::kFileName));
        library_ = &library;
    }
    const QString folder = PrivateFolder() + "/tvelzab" + QString::number(workFolderCounter);
    if (!QDir().mkpath(folder))
        throw Error("Nie można utworzyć katalogu " + folder + ".");
    // Set once the folder exists, and before the configuration is written into it.
    workFolder_ = folder;
    WriteConfiguration();

    QStringList output;
    CallLibrary("__ONrUnik", {}, OnError::Raise, &output);
    // The answer has one character before the number and one after its letters: "#ABC 12345678"
    // loses the first, then the one at index 3, and becomes "ABC12345678".
    QString number = output.join(QString()).trimmed();
    number.remove(0, 1);
    number.remove(3, 1);
    static const QRegularExpression kUniqueNumber("^[A-Z]{3}[0-9]{8}$");
    if (!kUniqueNumber.match(number).hasMatch())
        Fail("Błędny format numeru unikatowego kasy.");
    SetUniqueNumber(number);
    return true;
}

void TFiscal_ElzabKasa::Close()
{
    library_ = nullptr;
    RemoveWorkFolder();
}

void TFiscal_ElzabKasa::RemoveWorkFolder()
{
    if (workFolder_.isEmpty())
        return;
    QDir folder(workFolder_);
    // The folder must be empty for rmdir to remove it. After a file that cannot be deleted the
    // rest is left, and the path is forgotten all the same.
    for (const QString& file : folder.entryList(QDir::Files | QDir::Hidden))
        if (!folder.remove(file))
            break;
    QDir().rmdir(workFolder_);
    workFolder_.clear();
}

void TFiscal_ElzabKasa::WriteConfiguration() const
{
    const TPortSettings port = GetPortSettings();
    QFile file(workFolder_ + "/konfig.txt");
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error("Nie można zapisać pliku " + file.fileName() + ".");
    // Port 3 at 9600 with a timeout of 1000 gives "$1", a tab, "COM3:9600:MUX0:1", a tab and
    // "1000".
    file.write(
        QString("$1\tCOM%1:%2:MUX0:1\t%3").arg(port.portNumber).arg(port.baudRate).arg(port.timeoutMs).toLatin1());
}

// Needs the library and the folder that Open sets. With OnError::Raise a result other than zero is
// raised as text; otherwise the caller gets the number and must look at it. The output, if asked
// for, is the answer without its first three lines.
int TFiscal_ElzabKasa::CallLibrary(const char* function, const QStringList& lines, OnError onError, QStringList* output)
{
    const QString input = workFolder_ + "/we.txt";
    const QString answer = workFolder_ + "/wy.txt";
    {
        // The inner block closes the file, and so writes it out, before the library reads it.
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw Error("Nie można zapisać pliku " + input + ".");
        file.write(Cp852Lines(QStringList{"#1", "#", "#"} + lines));
    }
    // Files of the previous call must go, or its answer could be read as the answer to this one.
    QFile::remove(workFolder_ + "/raport.txt");
    QFile::remove(answer);

    const QString previous = QDir::currentPath();
    if (!QDir::setCurrent(workFolder_))
        Fail("Błąd zmiany bieżącego katalogu.");
    int result = 0;
    {
        // The current folder belongs to the whole process, so it is put back even when the call
        // raises.
        const Finally back([&] { QDir::setCurrent(previous); });
        result = library_->Call(function, input, answer);
    }

    if (output) {
        QFile file(answer);
        if (file.open(QIODevice::ReadOnly)) {
            // A line end after the last line leaves an empty piece behind it, which is not a line
            // of the answer.
            QStringList read = Decode(file.readAll(), CodePage::Dos852).split("\r\n");
            if (!read.isEmpty() && read.back().isEmpty())
                read.removeLast();
            *output = read.mid(3);
        } else if (result == 0) {
            Fail("Błąd odczytu danych z kasy (błąd otwarcia pliku wyjściowego).");
        }
    }
    if (result != 0 && onError == OnError::Raise)
        Fail("Błąd wywołania funkcji kasy: " + LibraryError(result) + ".");
    return result;
}

bool TFiscal_ElzabKasa::TestConnection(Report report)
{
    // Stands before Open so that a failed Open is cleaned up too. A register that was open before
    // the test is closed after it.
    const Finally close([this] { Close(); });
    Open();
    if (report == Report::WithMessage)
        TMessageBox::Info("Prawidłowe połączenie z kasą o numerze " + GetUniqueNumber() + ".", kFiscalDeviceCaption);
    return true;
}

void TFiscal_ElzabKasa::ProgramDepartments(TListaDzialow& departments)
{
    ProgramEach(
        departments,
        [](const TDaneDzialu& group) {
            if (group.number < 1 || group.number > 99)
                Fail("Numer grupy musi być z zakresu 1 - 99.");
            // The limit of 19 is the width that GroupLine fills up to; a longer name would widen
            // the field.
            if (group.name.size() >= 20)
                Fail("Nazwa grupy może mieć maksymalnie 19 znaków.");
        },
        [this](const TDaneDzialu& group) { CallLibrary("__ZGrupa", {GroupLine(group)}, OnError::Raise); });
}

void TFiscal_ElzabKasa::ProgramGoods(TListaTowarow& goods)
{
    ProgramEach(
        goods,
        [this](const TDaneTowaru& item) {
            if (item.goodsNumber < 1 || item.goodsNumber > 3071)
                Fail("Numer towaru musi być z zakresu 1 - 3071.");
            // The same 18 characters that GoodsLine fills up to.
            if (item.name.size() > 18)
                Fail("Nazwa towaru może mieć maksymalnie 18 znaków.");
            if (item.departmentNumber < 1 || item.departmentNumber > 99)
                Fail("Numer działu musi być z zakresu 1 - 99.");
            if (item.price < Decimal::FromUnits(1, 2) || item.price > MaxPrice())
                Fail("Cena towaru musi być z zakresu 0.01 - 999999.99.");
            if (item.vatLetter.size() != 1 || item.vatLetter < "A" || item.vatLetter > "G")
                Fail("Stawka PTU musi być z zakresu A - G.");
        },
        [this](const TDaneTowaru& item) { CallLibrary("__ZTowar", {GoodsLine(item)}, OnError::Raise); });
}

TListaRaportowKasjera TFiscal_ElzabKasa::GetCashierReports()
{
    QStringList output;
    // Asks for cashiers 1 to 5 in one call; the answer has one line for each report.
    CallLibrary("__OIKas", {"$1", "$2", "$3", "$4", "$5"}, OnError::Raise, &output);
    TListaRaportowKasjera reports;
    for (const QString& line : output) {
        const QStringList fields = line.split('\t');
        if (fields.size() < 27)
            Fail("Błędny format odpowiedzi z kasy.");
        // Amounts come in grosze, so 12345 is 123.45. The cashier's number follows a leading
        // character that is cut off: "$2" gives 2.
        reports.push_back({.cash = Decimal::FromUnits(fields[2].toLongLong(), 2),
                           .cashierNumber = fields[0].mid(1).toInt(),
                           .cashIns = Decimal::FromUnits(fields[3].toLongLong(), 2),
                           .cashOuts = Decimal::FromUnits(fields[4].toLongLong(), 2)});
    }
    return reports;
}

void TFiscal_ElzabKasa::ClearDepartments()
{
    CallLibrary("__KGrupMax", {}, OnError::Raise);
}

void TFiscal_ElzabKasa::ClearGoods()
{
    CallLibrary("__KTowMax", {}, OnError::Raise);
}
