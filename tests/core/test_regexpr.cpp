// The number scanner of table lines against the regular expression it stands
// for, walked the same way: leftmost match, next search right after a match or
// one character further after an empty one.
#include "processdata/RegExpr.h"

#include <QRandomGenerator>
#include <QString>
#include <QTest>
#include <regex>
#include <string>

namespace {

// Converts one match the way the scanner under test must: empty or sign-only matches are rejected,
// and so is any value outside int32_t, whether stoll returns it (2147483648 > INT32_MAX) or throws
// because it overflows long long (99999999999999999999).
bool convertLikeTheReader(const std::wstring &match, int32_t &value)
{
    if (match.empty() || match == L"+" || match == L"-")
        return false;
    try {
        const long long v = std::stoll(match);
        if (v < INT32_MIN || v > INT32_MAX)
            return false;
        value = static_cast<int32_t>(v);
        return true;
    } catch (const std::out_of_range &) {
        return false;
    }
}

// The reference: the pattern run by the standard library's engine.
bool referenceExtract(const QString &line, int minLength, int wanted, std::vector<int32_t> &numbers)
{
    // The pattern can match the empty string, so a search from any position up to the end always
    // succeeds; at a character that is neither sign nor digit the leftmost match is empty.
    static const std::wregex pattern(L"([+\\-]?\\d*)");
    // Slots never filled stay zero, as the examples expect: 1;2 with three wanted gives 1, 2, 0.
    numbers.assign(static_cast<size_t>(wanted), 0);
    if (line.isEmpty())
        return false;
    std::wstring text;
    // Each UTF-16 code unit becomes one wchar_t, so a surrogate pair stays two units here.
    for (QChar c : line)
        text.push_back(static_cast<wchar_t>(c.unicode()));
    int taken = 0;
    size_t position = 0;
    // Letting position equal the size allows an empty match at the very end before the loop stops.
    while (taken < wanted && position <= text.size()) {
        std::wsmatch match;
        if (!std::regex_search(text.cbegin() + static_cast<std::ptrdiff_t>(position), text.cend(), match, pattern))
            break;
        // match.position counts from where the search began, so it is offset to give an index into
        // the whole text.
        const size_t start = position + static_cast<size_t>(match.position(0));
        const size_t length = static_cast<size_t>(match.length(0));
        int32_t value;
        // A match shorter than minLength or not convertible is dropped but still moves the
        // position on; in +;-;+7 the lone signs are skipped and 7 is taken.
        if (static_cast<int>(length) >= minLength && convertLikeTheReader(match.str(0), value))
            numbers[static_cast<size_t>(taken++)] = value;
        // An empty match advances one character: in ;5 the empty match at 0 leads to a search from
        // 1, which finds 5.
        position = start + (length == 0 ? 1 : length);
    }
    return taken == wanted;
}

QString randomLine(QRandomGenerator &random)
{
    static const QStringList pieces = {
        "0", "1", "7", "9", "42", "-", "+", ";", ";", ";", " ", ".", "a", "Z", "\t", "ü", "\u0663", "\u00B2",
        "2147483647", "2147483648", "-2147483648", "-2147483649", "+2147483647", "99999999999999999999",
        "007", "--", "+-", "-0", "\u20AC", QString(QChar(0xD83D)) + QChar(0xDE00),
    };
    QString line;
    // The upper bound is exclusive, so a line has 0 to 15 pieces and empty lines are tested too.
    const int count = random.bounded(0, 16);
    for (int i = 0; i < count; ++i)
        line += pieces[random.bounded(static_cast<int>(pieces.size()))];
    return line;
}

} // namespace

class TestRegExpr : public QObject {
    Q_OBJECT
private slots:
    void examples_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("wanted");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QList<int>>("numbers");
        QTest::newRow("table line") << "403;450;120;0;0;0;0" << 7 << true << QList<int>{403, 450, 120, 0, 0, 0, 0};
        // Between the two semicolons only an empty match is found, which is not taken, so 60 and
        // the later values move one slot left and the seventh stays 0.
        QTest::newRow("empty field moves values left") << "100;200;;60;0;0;1" << 7 << false
                                                       << QList<int>{100, 200, 60, 0, 0, 1, 0};
        QTest::newRow("decimal point splits") << "12.5" << 2 << true << QList<int>{12, 5};
        QTest::newRow("minus separates") << "5-3" << 2 << true << QList<int>{5, -3};
        QTest::newRow("lone signs skipped") << "+;-;+7" << 1 << true << QList<int>{7};
        QTest::newRow("out of range skipped") << "2147483648;-2147483648;2147483647" << 2 << true
                                              << QList<int>{-2147483648, 2147483647};
        QTest::newRow("more numbers ignored") << "1;2;3;4" << 2 << true << QList<int>{1, 2};
        QTest::newRow("too few") << "1;2" << 3 << false << QList<int>{1, 2, 0};
        QTest::newRow("empty line fails") << "" << 0 << false << QList<int>{};
        QTest::newRow("no columns, non-empty line") << "x" << 0 << true << QList<int>{};
        QTest::newRow("blanks separate") << " -4  +5 " << 2 << true << QList<int>{-4, 5};
        QTest::newRow("only ASCII digits") << "1\u0663" "2" << 2 << true << QList<int>{1, 2};
    }
    void examples()
    {
        QFETCH(QString, line);
        QFETCH(int, wanted);
        QFETCH(bool, success);
        QFETCH(QList<int>, numbers);
        std::vector<int32_t> got;
        QCOMPARE(ExtractNumbers(line, 1, wanted, got), success);
        QCOMPARE(QList<int>(got.begin(), got.end()), numbers);
    }

    void scannerMatchesRegularExpression()
    {
        // A fixed seed gives the same lines on every run, so a reported failure can be reproduced.
        QRandomGenerator random(20260312);
        std::vector<int32_t> expected;
        std::vector<int32_t> got;
        for (int i = 0; i < 20000; ++i) {
            const QString line = randomLine(random);
            const int wanted = random.bounded(0, 9);
            const int minLength = random.bounded(1, 3);
            const bool expectedSuccess = referenceExtract(line, minLength, wanted, expected);
            const bool success = ExtractNumbers(line, minLength, wanted, got);
            if (success != expectedSuccess || got != expected)
                QFAIL(qPrintable(QStringLiteral("line \"%1\", %2 wanted, minimum length %3").arg(line).arg(wanted).arg(minLength)));
        }
    }
};

QTEST_GUILESS_MAIN(TestRegExpr)
#include "test_regexpr.moc"
