// Tabs that a form adds, closes and moves while it runs, one for each of its records, each holding a window of its
// own (an editor of that record). The form keeps a TabSet member, and the word `FormTabs{set}` puts it on the screen:
//
//     ui::TabSet notes_;
//     FormTabs{notes_}.Titled([this](int index) { return QString::number(index + 1); })
//                     .Closable([this](int) { return Allows(Op::Delete); }, [this](int index) { DeleteNote(index); })
//                     .Adding("Dodaj", [this] { AddNote(); });
#pragma once

#include "platform/values/variant.h"

#include <QPointer>

#include <memory>
#include <vector>

class QTabWidget;
class Window;

namespace ui {

class TabSet {
public:
    TabSet();
    ~TabSet();
    TabSet(const TabSet&) = delete;
    TabSet& operator=(const TabSet&) = delete;

    /// Puts `window` into a new tab at `index` (at the end when out of range) and owns it from then on. `key` names
    /// the record that the tab shows, for IndexOf. The current tab stays the one that was current, unless there was none.
    Window& Insert(int index, std::unique_ptr<Window> window, const Variant& key = {});
    Window& Append(std::unique_ptr<Window> window, const Variant& key = {});
    /// A tab with its title and key but no window yet, for one whose window is made (and its rows read) only when
    /// it is first shown: Fill gives it one. At is null for it until then.
    void InsertEmpty(int index, const Variant& key = {});
    /// Puts `window` into the tab at `index`, which has none yet, and owns it from then on.
    Window& Fill(int index, std::unique_ptr<Window> window);
    /// Takes the tab away and deletes its window, after its FormClose. The current tab stays, or else its neighbour.
    void Remove(int index);
    void Clear();
    void Move(int from, int to);

    int Count() const { return int(tabs_.size()); }
    bool IsEmpty() const { return tabs_.empty(); }
    /// Null out of range.
    Window* At(int index) const;
    template <class Form>
    Form* As(int index) const
    {
        return dynamic_cast<Form*>(At(index));
    }
    Variant KeyOf(int index) const;
    void SetKey(int index, const Variant& key);
    /// -1 when no tab shows it.
    int IndexOf(const Window* window) const;
    int IndexOf(const Variant& key) const;

    /// -1 when there are no tabs.
    int Current() const;
    Window* CurrentWindow() const { return At(Current()); }
    template <class Form>
    Form* CurrentAs() const
    {
        return dynamic_cast<Form*>(CurrentWindow());
    }
    void SetCurrent(int index);
    /// Brings the tab of this record to the front; false when there is none.
    bool ShowKey(const Variant& key);

    /// Used by the word: the tab widget that shows the set, and the page that holds a tab's window.
    void Attach(QTabWidget* widget);
    QWidget* PageOf(int index) const;

private:
    struct Tab {
        QPointer<QWidget> page;
        Window* window = nullptr;
        Variant key;
    };

    std::vector<Tab> tabs_;
    QPointer<QTabWidget> widget_;
    int current_ = -1; ///< Kept while no widget is attached.
};

} // namespace ui
