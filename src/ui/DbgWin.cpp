/*
 * A resizable top-level window with a read-only, unwrapped text list and a gradient strip along
 * the bottom holding a button that clears the list. Debug channels append to the list through the
 * TMemoTarget that Target hands out. The destructor disconnects the channels of the listed modules
 * before deleting that target. Layout is done by hand in FormResize on every resize.
 */
#include "DbgWin.h"

#include "Gradient.h"
#include "core/DebugChannel.h"
#include "core/ResourceStrings.h"

#include <QPlainTextEdit>
#include <QPushButton>

TDbgWin *DbgWin = nullptr;

namespace {
constexpr int kClientWidth = 454;
constexpr int kClientHeight = 395;
constexpr int kButtonRowHeight = 39;
// The gap below the list is 395 - 364 = 31 pixels, while the button strip is 39 pixels high, so
// the list overlaps the strip by 8 pixels.
constexpr int kMemoBottomGap = kClientHeight - 364;
} // namespace

// Adapter from the debug channel interface to the list: each line becomes a new paragraph.
class TDbgWin::TMemoTarget final : public TDebugTarget {
public:
    explicit TMemoTarget(QPlainTextEdit *memo) : FMemo(memo) {}
    void AppendDebugLine(const QString &line) override { FMemo->appendPlainText(line); }

private:
    QPlainTextEdit *FMemo;
};

TDbgWin::TDbgWin(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , FMemo1(nullptr)
{
    setObjectName(QStringLiteral("DbgWin"));
    FGradient1 = new TGradient(this);
    FGradient1->setObjectName(QStringLiteral("Gradient1"));
    // The strip fades from a fixed light colour to the palette's button colour.
    FGradient1->SetColors(QColor(244, 247, 251), palette().color(QPalette::Button));
    FMemo1 = new QPlainTextEdit(this);
    FMemo1->setObjectName(QStringLiteral("Memo1"));
    FMemo1->setReadOnly(true);
    FMemo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    FMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FMemo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FButton1 = new QPushButton(QStringLiteral("Liste löschen"), this);
    FButton1->setObjectName(QStringLiteral("Button1"));
    FButton1->resize(75, 25);
    connect(FButton1, &QPushButton::clicked, this, &TDbgWin::Button1Click);
    // The window owns the target; it is not a Qt child and is deleted in the destructor.
    FTarget = new TMemoTarget(FMemo1);
    if (!DbgWin)
        DbgWin = this;
    FormCreate();
}

TDbgWin::~TDbgWin()
{
    if (DbgWin == this)
        DbgWin = nullptr;
    // No channel may keep writing into a list that is gone.
    for (TDebugModule module : {TDebugModule::Utilities, TDebugModule::ProcessData, TDebugModule::Gauge,
                                TDebugModule::Database, TDebugModule::Cryptography, TDebugModule::Main})
        DebugChannel(module).Connect(nullptr);
    delete FTarget;
}

void TDbgWin::FormCreate()
{
    // An 11-pixel font set on the window also applies to its children.
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    setWindowTitle(LoadResString(rszProgramCaption) + LoadResString(rszTitleDebug));
    setMinimumSize(250, 200);
    resize(kClientWidth, kClientHeight);
}

TDebugTarget *TDbgWin::Target() const
{
    return FTarget;
}

QStringList TDbgWin::Lines() const
{
    const QString text = FMemo1->toPlainText();
    // An empty list yields no lines rather than one empty string.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TDbgWin::Button1Click()
{
    FMemo1->clear();
}

void TDbgWin::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TDbgWin::FormResize()
{
    // The list fills everything above the button row; the button stays centred.
    FGradient1->setGeometry(0, height() - kButtonRowHeight, width(), kButtonRowHeight);
    FMemo1->setGeometry(0, 0, width(), height() - kMemoBottomGap);
    // With a height of 395, the button's top is 395 - 31 + 6 = 370, so the 25-pixel button ends at
    // the window's bottom edge.
    FButton1->move(width() / 2 - FButton1->width() / 2, height() - kMemoBottomGap + 6);
}
