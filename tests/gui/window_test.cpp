// The window as it opens: its layout, its start state, the error report, a minimise.

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include "number_conversion.h"
#include "screen.h"
#include "window_fixture.h"

namespace tessivo::testing {
namespace {

TEST_F(WindowTest, IsFixedCentredAndTitledExactly) {
  EXPECT_EQ(form->windowTitle().toStdString(), "Tessivo - 2D (versão 1.0)");
  EXPECT_EQ(form->size(), QSize(660, 488));
  EXPECT_EQ(form->minimumSize(), QSize(660, 488));
  EXPECT_EQ(form->maximumSize(), QSize(660, 488));
  EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
  const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
  EXPECT_LE((form->frameGeometry().center() - screenCentre).manhattanLength(), 4);
}

TEST_F(WindowTest, ControlsStandWhereTheLayoutPutsThem) {
  struct Control {
    const char* name;
    const char* className;
    const char* parent;
    QRect geometry;
    const char* text;
  };
  const Control controls[] = {
      {"GroupBox1", "TGroupBox", "Form1", {0, 0, 660, 105}, "Regra"},
      {"Image1", "TImage", "Form1", {0, 105, 660, 358}, nullptr},
      {"StatusBar1", "TStatusBar", "Form1", {0, 463, 660, 25}, nullptr},
      {"Bevel1", "TBevel", "GroupBox1", {8, 16, 161, 81}, nullptr},
      {"Image2", "TImage", "GroupBox1", {8, 16, 160, 80}, nullptr},
      {"Label2", "TLabel", "GroupBox1", {232, 66, 54, 13}, "Percentual:"},
      {"Label1", "TLabel", "GroupBox1", {232, 82, 53, 13}, "Interações:"},
      {"Button1", "TButton", "GroupBox1", {176, 64, 49, 17}, "Aleatório"},
      {"BitBtn1", "TBitBtn", "GroupBox1", {176, 80, 49, 17}, "Executar"},
      {"Edit2", "TEdit", "GroupBox1", {296, 60, 41, 21}, "85"},
      {"Edit1", "TEdit", "GroupBox1", {296, 80, 41, 21}, "100"},
  };
  for (const Control& c : controls) {
    SCOPED_TRACE(c.name);
    auto* widget = form->findChild<QWidget*>(c.name);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->metaObject()->className(), std::string(c.className));
    EXPECT_EQ(widget->parentWidget()->objectName().toStdString(), c.parent);
    // Labels may grow to the right to fit their text; their place is fixed.
    if (std::string(c.className) == "TLabel") {
      EXPECT_EQ(widget->pos(), c.geometry.topLeft());
      EXPECT_GE(widget->width(), c.geometry.width());
      EXPECT_GE(widget->width(), widget->sizeHint().width()) << "text cut";
    } else {
      EXPECT_EQ(widget->geometry(), c.geometry);
    }
    if (c.text == nullptr) continue;
    QString text;
    if (auto* box = qobject_cast<QGroupBox*>(widget)) text = box->title();
    if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) text = edit->text();
    EXPECT_EQ(text.toStdString(), c.text);
  }
  for (int k = 1; k <= 9; ++k) {
    SCOPED_TRACE(k);
    auto* square = form->findChild<TShape*>(QString("Shape%1").arg(k));
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->parentWidget(), form->GroupBox1);
    EXPECT_EQ(square->geometry(), QRect(176 + 16 * ((k - 1) % 3), 16 + 16 * ((k - 1) / 3), 17, 17));
  }
  // The editor lies over its bevel.
  EXPECT_GT(form->GroupBox1->children().indexOf(form->Image2),
            form->GroupBox1->children().indexOf(form->Bevel1));
}

TEST_F(WindowTest, TabGoesThroughTheButtonsThenTheFields) {
  form->activateWindow();
  form->BitBtn1->setFocus();
  const QWidget* expected[] = {form->Button1, form->Edit1, form->Edit2, form->BitBtn1};
  for (const QWidget* next : expected) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
  }
  // Space and Enter press the focused button.
  form->Edit1->SetText("0");
  form->BitBtn1->setFocus();
  QTest::keyClick(form->BitBtn1, Qt::Key_Return);
  QTest::qWait(300);
  EXPECT_EQ(form->StatusBar1->SimpleText(), "Pronto");
}

TEST_F(WindowTest, StartsWhiteEmptyAndIdle) {
  EXPECT_TRUE(form->Image1->HasPicture()) << "the first size message paints the display";
  for (int y = 0; y < 358; ++y)
    for (int x = 0; x < 660; ++x) ASSERT_EQ(ColourAt(*form->Image1, x, y), clWhite);
  EXPECT_FALSE(form->Image2->HasPicture()) << "the editor shows nothing of its own yet";
  for (int p = 0; p < RuleTable::kPatterns; ++p) ASSERT_EQ(form->Rule().NextState(p), 0);
  for (TShape* square : {form->Shape1, form->Shape5, form->Shape9}) {
    EXPECT_EQ(square->BrushColor(), clWhite);
    EXPECT_EQ(square->PenColor(), clGreen);
  }
  EXPECT_EQ(form->Edit1->Text(), "100");
  EXPECT_EQ(form->Edit2->Text(), "85");
  EXPECT_TRUE(form->StatusBar1->SimplePanel());
  EXPECT_FALSE(form->StatusBar1->SimpleText().empty());
  EXPECT_TRUE(form->BitBtn1->Enabled());
  EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(WindowTest, EachWindowFillsTheRandomRuleDifferently) {
  // The random source is seeded from the clock when the window is created.
  TForm1 other;
  other.Loaded();
  form->Edit2->SetText("50");
  other.Edit2->SetText("50");
  form->Button1->click();
  other.Button1->click();
  int differing = 0;
  for (int p = 0; p < RuleTable::kPatterns; ++p)
    differing += form->Rule().NextState(p) != other.Rule().NextState(p);
  EXPECT_GT(differing, 0);
}

TEST_F(WindowTest, CarriesTheProgramsIconInBothSizes) {
  const QList<QSize> sizes = form->windowIcon().availableSizes();
  EXPECT_TRUE(sizes.contains(QSize(16, 16)));
  EXPECT_TRUE(sizes.contains(QSize(32, 32)));
  EXPECT_EQ(QApplication::windowIcon().availableSizes(), sizes);
}

TEST_F(WindowTest, PicturesAndControlsHaveAccessibleNames) {
  for (QWidget* widget : std::initializer_list<QWidget*>{form->Image1, form->Image2, form->Shape1,
                                                         form->Shape9, form->Edit1, form->Edit2}) {
    EXPECT_FALSE(widget->accessibleName().isEmpty()) << widget->objectName().toStdString();
  }
}

TEST_F(WindowTest, MinimiseAndRestoreKeepBothPictures) {
  ClickPatterns({16, 0});
  Run("3");
  const QImage display = form->Image1->Picture()->Image().copy();
  const QImage editor = form->Image2->Picture()->Image().copy();
  form->showMinimized();
  QTest::qWait(50);
  form->showNormal();
  QTest::qWait(50);
  EXPECT_EQ(form->Image1->Picture()->Image(), display);
  EXPECT_EQ(form->Image2->Picture()->Image(), editor);
  // And what is on the screen is the picture.
  EXPECT_EQ(form->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32), display);
}

// Run again with QT_SCALE_FACTOR=2 by CTest: the display keeps its 660 × 358 cells and draws
// each as a sharp block of device pixels.
TEST_F(WindowTest, DisplayIsDrawnCellForCellAtAnyScale) {
  ClickPatterns({1, 2, 16, 32, 130});
  Run("30");
  const QImage cells = form->Image1->Picture()->Image();
  EXPECT_EQ(cells.size(), QSize(660, 358));
  const QPixmap shown = form->Image1->grab();
  const double scale = shown.devicePixelRatio();
  std::printf("display scale: %g\n", scale);
  const QImage pixels = shown.toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(pixels.width(), qRound(660 * scale));
  for (int y = 0; y < pixels.height(); ++y) {
    for (int x = 0; x < pixels.width(); ++x) {
      const int cellX = std::min(659, static_cast<int>(x / scale));
      const int cellY = std::min(357, static_cast<int>(y / scale));
      ASSERT_EQ(pixels.pixel(x, y), cells.pixel(cellX, cellY)) << x << "," << y;
    }
  }
}

TEST_F(WindowTest, TextsUseAnElevenPixelSansSerif) {
  const QFontInfo font(form->font());
  EXPECT_EQ(font.pixelSize(), 11);
  EXPECT_FALSE(font.fixedPitch());
  std::printf("window font: %s\n", font.family().toStdString().c_str());
}

TEST(ErrorReport, AddsAFullStopOnlyAfterCharactersThatSortAfterIt) {
  struct Case {
    const char* message;
    const char* shown;
  };
  const Case cases[] = {
      {"'0abc' is not a valid integer value", "'0abc' is not a valid integer value."},
      {"", ""},
      {"Done.", "Done."},
      {"Why?", "Why?."},
      {"list,", "list,"},
      {"a-", "a-"},
      {"path/", "path/."},
      {"número", "número."}};
  for (const Case& c : cases) EXPECT_EQ(ErrorReportText(c.message), c.shown) << c.message;
}

TEST(ErrorReport, DefaultReportIsAnErrorBoxTitledWithTheApplication) {
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    buttons = box->standardButtons();
    box->accept();
  });
  Application->RunHandler([] { StrToInt("0abc"); });
  EXPECT_EQ(title.toStdString(), "Tessivo 2D");
  EXPECT_EQ(text.toStdString(), "'0abc' is not a valid integer value.");
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_EQ(buttons, QMessageBox::Ok);
}

}  // namespace
}  // namespace tessivo::testing
