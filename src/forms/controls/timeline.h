// A read-only strip of dates: markers at days, coloured bars over periods, and the months and years of its range.
#pragma once

#include <QColor>
#include <QDate>
#include <QWidget>

class TtvTimeline : public QWidget {
public:
    enum class Shape { None, Circle, Diamond };

    struct Indicator {
        QDate date;
        Shape shape = Shape::Circle;
        QColor colour;
        /// Under the strip.
        QString annotation;
    };

    struct Section {
        QDate from;
        QDate to;
        QColor colour;
    };

    struct Range {
        QDate first;
        QDate last;
        /// Across the whole range; each has its year written.
        int divisions = 12;
        /// Within a division; each has its month written, unless the format is blank.
        int subdivisions = 1;
        /// "mmm" for the month's short name; a blank writes nothing.
        QString subdivisionFormat = "mmm";

        bool operator==(const Range&) const = default;
    };

    TtvTimeline();

    /// Takes all that follow in one go, so that the strip is painted once.
    void Clear();
    void SetRange(const Range& range);
    void AddIndicator(const Indicator& indicator);
    void AddSection(const Section& section);

    const Range& GetRange() const { return range_; }
    const std::vector<Indicator>& Indicators() const { return indicators_; }
    const std::vector<Section>& Sections() const { return sections_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double X(QDate date, const QRect& strip) const;

    Range range_;
    std::vector<Indicator> indicators_;
    std::vector<Section> sections_;
};
