// Where a compared firing's points go on the shown firing's point axis.
#include "analysis/ComparisonMapping.h"

#include <QTest>
#include <cmath>

namespace {

// Builds a point list in which only the time stamp is set. The braces value-initialize every other
// field of each point.
TBDP_List Points(const QList<int> &timeStamps)
{
    TBDP_List list;
    for (int t : timeStamps) {
        TBurnDataPoint point{};
        point.iBDP_TimeStamp = t;
        list.Add(point);
    }
    return list;
}

} // namespace

// ComparisonPositions gives each compared point a fractional index on the shown list, or NaN when
// the point is not drawn.
class TestComparisonMapping : public QObject {
    Q_OBJECT
private slots:
    void positions_data()
    {
        QTest::addColumn<QList<int>>("shown");
        QTest::addColumn<QList<int>>("compared");
        QTest::addColumn<QList<double>>("expected"); // -1: not drawn
        QTest::newRow("same stamps") << QList<int>{0, 30, 60} << QList<int>{0, 30, 60} << QList<double>{0, 1, 2};
        // 15 lies halfway between shown stamps 0 and 30, at indexes 0 and 1, so it maps to 0.5. In
        // the same way, 60 lies halfway between 30 and 90, so it maps to 1.5.
        QTest::newRow("between neighbours") << QList<int>{0, 30, 90} << QList<int>{15, 60}
                                            << QList<double>{0.5, 1.5};
        // Stamp 30 matches the last shown point exactly. 31 and 90 lie past it and map to NaN.
        QTest::newRow("beyond the shown end") << QList<int>{0, 30} << QList<int>{0, 30, 31, 90}
                                              << QList<double>{0, 1, -1, -1};
        QTest::newRow("before the shown start") << QList<int>{10, 20} << QList<int>{0, 10}
                                                << QList<double>{-1, 0};
        // An exact 0 maps to the first of the three zeros, at index 0. But 15 is placed between
        // the last zero, at index 2, and 30, at index 3, giving 2.5.
        QTest::newRow("repeated stamps take the first") << QList<int>{0, 0, 0, 30} << QList<int>{0, 15}
                                                        << QList<double>{0, 2.5};
        QTest::newRow("nothing shown") << QList<int>{} << QList<int>{0, 5} << QList<double>{-1, -1};
        QTest::newRow("nothing compared") << QList<int>{0, 5} << QList<int>{} << QList<double>{};
    }
    void positions()
    {
        QFETCH(QList<int>, shown);
        QFETCH(QList<int>, compared);
        QFETCH(QList<double>, expected);
        const std::vector<double> positions = ComparisonPositions(Points(shown), Points(compared));
        QCOMPARE(int(positions.size()), expected.size());
        // A negative expected value marks an expected NaN, which needs isnan because NaN never
        // compares equal to anything.
        for (size_t k = 0; k < positions.size(); ++k) {
            if (expected[qsizetype(k)] < 0)
                QVERIFY2(std::isnan(positions[k]), qPrintable(QString::number(positions[k])));
            else
                QCOMPARE(positions[k], expected[qsizetype(k)]);
        }
    }
};

QTEST_APPLESS_MAIN(TestComparisonMapping)
#include "test_comparisonmapping.moc"
