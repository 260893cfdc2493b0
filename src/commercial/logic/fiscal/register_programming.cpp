/*
 * Checks the departments and goods meant for a cash register, then sends them to it.
 * CheckDepartments and CheckGoods count the numbers and names of the whole list first, then test
 * row by row and return the first refusal, so a clean list gives an empty result.
 * ProgramCashRegister does not call these checks itself. It talks to the register on a worker
 * thread and shares one mutex-guarded Progress with the calling thread, which loops to pass on
 * stage texts and handle events until the worker has finished.
 */
#include "commercial/logic/fiscal/register_programming.h"

#include "platform/values/format.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace {

/// What the worker asks the screen to show; one that it has not read yet is replaced.
struct Progress {
    // Guards status and finished. The error is written by the worker before it sets finished and
    // is read only after the join, so it needs no lock.
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<QString> status;
    bool finished = false;
    std::exception_ptr error;
};

QString Money(const Decimal& amount)
{
    return FormatNumber(amount, ",0.00");
}

/// The numbers and the names (regardless of letter case) that more than one row has.
struct Duplicates {
    // Counts rows by number and by case-folded name. Two rows numbered 5 give numbers[5] == 2, and
    // both of them then count as taken, so the refusal falls on the first one.
    std::map<qint64, int> numbers;
    std::map<QString, int> names;

    template <class Item>
    explicit Duplicates(const std::vector<Item>& items)
    {
        for (const Item& item : items) {
            // Blank numbers and empty names are not counted; otherwise several unfilled rows would
            // be duplicates of each other.
            if (!item.number.IsBlank())
                ++numbers[item.number.AsInt()];
            if (!item.name.isEmpty())
                ++names[item.name.toCaseFolded()];
        }
    }

    bool NumberTaken(const ProgrammedItem& item) const
    {
        // at() throws for a key that was never counted, so the item must come from the list that
        // built this object, with its number and name unchanged since.
        return !item.number.IsBlank() && numbers.at(item.number.AsInt()) > 1;
    }
    bool NameTaken(const ProgrammedItem& item) const
    {
        return !item.name.isEmpty() && names.at(item.name.toCaseFolded()) > 1;
    }
};

// One set of texts and one name column for each kind of row, so that CheckItem can serve both. The
// order of the fields matters, because the constants below are filled by position.
struct Messages {
    const char* noNumber;
    const char* numberRange;
    const char* noName;
    const char* nameLength;
    const char* numberTaken;
    const char* nameTaken;
    const char* nameField;
};

constexpr Messages kDepartment{"Brak numeru zakresu na kasie.",
                               "Kod zakresu na kasie musi się zawierać w przedziale %d - %d.",
                               "Brak nazwy zakresu na kasie.",
                               "Nazwa zakresu na kasie nie może być dłuższa niż %d znaków.",
                               "Numer zakresu na kasie jest już wykorzystany.",
                               "Nazwa zakresu na kasie jest już wykorzystana.",
                               "nazwa_kasa"};
constexpr Messages kGood{"Brak numeru usługi na kasie.",
                         "Kod usługi na kasie musi się zawierać w przedziale %d - %d.",
                         "Brak nazwy usługi na kasie.",
                         "Nazwa usługi na kasie nie może być dłuższa niż %d znaków.",
                         "Numer usługi na kasie jest już wykorzystany.",
                         "Nazwa usługi na kasie jest już wykorzystana.",
                         "nazwa_paragon"};

// Tests run from missing to out of range to duplicate, and the first failure wins. A missing
// number or name matters only on a selected row, but a value that is present is checked on
// unselected rows too: a number 0 is refused either way.
std::optional<ProgrammingRefusal> CheckItem(const ProgrammedItem& item, int row, const Duplicates& duplicates,
                                            int maxNumber, int maxName, const Messages& text)
{
    const auto refuse = [&](const QString& field, const QString& message) {
        return ProgrammingRefusal{row, field, message};
    };
    if (item.selected && item.number.IsBlank())
        return refuse("nr_kasa", text.noNumber);
    if (!item.number.IsBlank() && (item.number.AsInt() < 1 || item.number.AsInt() > maxNumber))
        return refuse("nr_kasa", Format(text.numberRange, 1, maxNumber));
    if (item.selected && item.name.isEmpty())
        return refuse(text.nameField, text.noName);
    if (item.name.size() > maxName)
        return refuse(text.nameField, Format(text.nameLength, maxName));
    if (duplicates.NumberTaken(item))
        return refuse("nr_kasa", text.numberTaken);
    if (duplicates.NameTaken(item))
        return refuse(text.nameField, text.nameTaken);
    return std::nullopt;
}

// Returns the refusal text and puts the column at fault in `field`. That is set ahead of each
// group of tests, so it holds a column name even when nothing is refused and means something only
// together with a message.
std::optional<QString> PriceRefusal(const ProgrammedGood& good, const Decimal& maxPrice, QString& field)
{
    const Decimal lowest = Decimal::FromUnits(1, 2);
    const auto outside = [&](const Variant& value) {
        return value.AsDecimal() < lowest || value.AsDecimal() > maxPrice;
    };
    const QString range = Money(lowest) + " - " + Money(maxPrice);
    // One limit is enough to make the row bounded, and then the price and both limits become
    // compulsory, even on a row that is not selected.
    const bool bounded = !good.lowest.IsBlank() || !good.highest.IsBlank();
    field = "cena";
    if ((good.selected || bounded) && good.price.IsBlank())
        return "Brak ceny usługi.";
    if (!good.price.IsBlank() && outside(good.price))
        return "Cena usługi musi się zawierać w przedziale " + range + ".";
    if (bounded) {
        field = "cena_min";
        if (good.lowest.IsBlank())
            return "Brak minimalnej ceny usługi.";
        if (outside(good.lowest))
            return "Minimalna cena usługi musi się zawierać w przedziale " + range + ".";
        field = "cena_max";
        if (good.highest.IsBlank())
            return "Brak maksymalnej ceny usługi.";
        if (outside(good.highest))
            return "Maksymalna cena usługi musi się zawierać w przedziale " + range + ".";
        // Both limits are known to be present here. Equal limits are refused: 10.00 and 10.00
        // fail, while 10.00 and 10.01 pass.
        if (good.lowest.AsDecimal() >= good.highest.AsDecimal())
            return "Maksymalna cena usługi musi być większa od ceny minimalnej.";
        field = "cena";
        // The limits themselves are allowed prices. The price cannot be blank at this point, since
        // a bounded row without one was refused at the top.
        if (good.price.AsDecimal() < good.lowest.AsDecimal() || good.price.AsDecimal() > good.highest.AsDecimal())
            return "Cena usługi musi się zawierać między wartością minimalną a maksymalną.";
    }
    field = "stawka_ptu";
    if (!good.price.IsBlank() && good.vatLetter.isEmpty())
        return "Brak stawki PTU usługi.";
    return std::nullopt;
}

} // namespace

std::optional<ProgrammingRefusal> CheckDepartments(const std::vector<ProgrammedItem>& ranges, const IFiscalKasa& limits)
{
    const Duplicates duplicates(ranges);
    for (std::size_t row = 0; row < ranges.size(); ++row)
        if (auto refusal = CheckItem(ranges[row], int(row), duplicates, limits.MaxDepartmentNumber(),
                                     limits.MaxDepartmentNameLength(), kDepartment))
            return refusal;
    return std::nullopt;
}

std::optional<ProgrammingRefusal> CheckGoods(const std::vector<ProgrammedGood>& services, const IFiscalKasa& limits)
{
    // Built once from all rows before the loop, so a clash with a later row is already known when
    // the earlier one is checked.
    const Duplicates duplicates(services);
    for (std::size_t row = 0; row < services.size(); ++row) {
        const ProgrammedGood& good = services[row];
        // The number and name are checked before the price, so a row with faults in both is
        // reported for its number or name first.
        if (auto refusal = CheckItem(good, int(row), duplicates, limits.MaxGoodsNumber(), limits.MaxGoodsNameLength(),
                                     kGood))
            return refusal;
        QString field;
        if (const std::optional<QString> message = PriceRefusal(good, limits.MaxPrice(), field))
            return ProgrammingRefusal{int(row), field, *message};
    }
    return std::nullopt;
}

// Blocks until the job is over, although events go on being handled meanwhile. The worker uses the
// register, the job and the local Progress by reference, so all of them must live until the join.
void ProgramCashRegister(IFiscalKasa& cashRegister, ProgrammingJob& job, const std::function<void(QString)>& status)
{
    Progress progress;
    const auto tell = [&](const QString& text) {
        const std::lock_guard lock(progress.mutex);
        // Overwrites a text that has not been fetched yet, so a very short stage may never reach
        // the screen.
        progress.status = text;
        progress.changed.notify_all();
    };
    std::thread worker([&] {
        try {
            tell("Inicjalizacja...");
            cashRegister.Open();
            try {
                if (job.clearGoods) {
                    tell("Czyszczenie bazy towarów...");
                    cashRegister.ClearGoods();
                    cashRegister.ClearDepartments();
                }
                tell("Programowanie zakresów usług...");
                cashRegister.ProgramDepartments(job.departments);
                tell("Programowanie usług...");
                cashRegister.ProgramGoods(job.goods);
            } catch (...) {
                // Reached only when a step after Open fails. The register is closed before the
                // error travels on to the outer handler.
                cashRegister.Close();
                throw;
            }
            cashRegister.Close();
        } catch (...) {
            // An exception that left the thread's function would end the program, so it is kept
            // here and raised again on the calling thread.
            progress.error = std::current_exception();
        }
        const std::lock_guard lock(progress.mutex);
        progress.finished = true;
        progress.changed.notify_all();
    });

    for (;;) {
        std::optional<QString> shown;
        bool finished = false;
        {
            std::unique_lock lock(progress.mutex);
            // Wakes early for a new text or the end, and otherwise after 50 ms, so that events are
            // handled even while a long stage reports nothing.
            progress.changed.wait_for(lock, std::chrono::milliseconds(50),
                                      [&] { return progress.finished || progress.status; });
            // Taking the text out also resets the wait condition; if it stayed, the loop would
            // spin without waiting. The finished flag is read under the same lock, so a last text
            // is still shown before the loop ends.
            shown = std::exchange(progress.status, std::nullopt);
            finished = progress.finished;
        }
        // Called with the mutex released, so a slow screen does not hold up the worker.
        if (shown)
            status(*shown);
        // Painting and timers go on, but clicks and keys are held back, so the user cannot start
        // something else in the middle of the job.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (finished)
            break;
    }
    worker.join();
    if (progress.error)
        std::rethrow_exception(progress.error);
}
