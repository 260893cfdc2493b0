// A tree whose nodes are lines of markup (bold, underline, colour, pictures), such as the history of a patient's
// dental chart. A picture is written <IMG src="idx:N">, and `imageOf` gives picture N.
#pragma once

#include <QImage>
#include <QTreeWidget>

#include <functional>

class MarkupTree : public QTreeWidget {
public:
    MarkupTree();

    std::function<QImage(int index)> imageOf;
    /// Shown while the tree has no nodes.
    QString emptyText;

    /// Under `parent`, or at the top; `data` is the caller's, -1 for none.
    QTreeWidgetItem* Add(QTreeWidgetItem* parent, const QString& markup, int data = -1);
    /// Makes the node the last child of `parent`.
    void MoveUnder(QTreeWidgetItem* node, QTreeWidgetItem* parent);
    static int DataOf(const QTreeWidgetItem& node);
    /// Every node, depth first.
    std::vector<QTreeWidgetItem*> Nodes() const;
    void SetLineHeight(int pixels);
    int LineHeight() const { return lineHeight_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int lineHeight_ = 32;
};
